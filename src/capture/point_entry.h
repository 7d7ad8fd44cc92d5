// The capture click: writes the cursor position into the first free row of
// the table and closes the overlay.
#pragma once

#include <cstdint>

#include "capture/capture_device.h"
#include "platform/ports.h"

namespace vornick {

// Handler of the capture device's event (InputIndex, ButtonStateCode): acts
// only on the primary button going down; stops `device` as it closes.
void EnterCapturedPoint(Ports& ports, CaptureDevice& device, std::int32_t index, std::int32_t code);

}  // namespace vornick
