// The capture overlay's life: opened modally from the crosshair picture,
// set up before it is shown, animated by its two timers, closed by the
// capture click or Esc, and the main window restored afterwards.
#pragma once

#include <vector>

#include "engine/event_routes.h"
#include "platform/ports.h"

namespace vornick {

// Handler of a left-button press on the crosshair picture: returns once the
// overlay has closed.
void OpenCaptureOverlay(Ports& ports);

// Every (control, event) of the overlay that the program handles.
std::vector<RoutedEvent> CaptureOverlayRoutes();

}  // namespace vornick
