// What the overlay shows: two lines through the cursor across the monitor
// it is on, and a read-out of its screen coordinates beside it. The overlay
// covers the whole desktop; its controls' places are screen pixels from its
// top-left corner.
#pragma once

#include <cstdint>
#include <string>

#include "platform/form.h"
#include "platform/input.h"
#include "platform/window_system.h"

namespace vornick {

std::string ReadOutText(std::int32_t screen_x, std::int32_t screen_y);

// Gives the overlay window the desktop's extent, before it is shown.
void CoverDesktop(Form& overlay, WindowSystem& windows);

// Keeps the overlay on top and moves the lines to the cursor, stretched over
// its monitor's width and height.
void CrosshairTick(Form& overlay, Input& input, WindowSystem& windows);

// Writes the cursor's screen coordinates into the read-out and places it
// below and to the right of the cursor, inside its monitor's work area.
void ReadOutTick(Form& overlay, Input& input, WindowSystem& windows);

}  // namespace vornick
