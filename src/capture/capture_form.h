// The capture overlay, described as a table like the main window.
#pragma once

#include "platform/control_names.h"
#include "platform/form_description.h"

namespace vornick {

// Background and colour key of the overlay: light blue, never shown.
constexpr Colour kOverlayKeyColour = 16045489;

const WindowSpec& CaptureFormSpec();

}  // namespace vornick
