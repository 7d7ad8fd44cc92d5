// What the test asks of sway through swaymsg (SWAYSOCK names the session's).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/wayland/output_layout.h"

namespace vornick::wayland::testing {

// Runs one sway command (e.g. "[app_id=x] move to output HEADLESS-2"); false when sway refuses it.
bool SwayCommand(const std::string& command);

// The outputs' rectangles in the global layout, as sway reports them.
std::vector<LayoutRect> SwayOutputs();

// Where the window of `app_id` shows its content in the global layout, once
// it is mapped; nothing before.
std::optional<LayoutRect> SwayWindowContent(const std::string& app_id);

}  // namespace vornick::wayland::testing
