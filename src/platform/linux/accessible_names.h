// What a screen reader calls the controls that show no caption of their own.
#pragma once

#include <QString>

#include <string_view>

namespace vornick::x11 {

// The accessible name of the control `control` of the window `window`
// ("坐标1 X" for the main window's X坐标1), or an empty string where the
// widget's own text says enough.
QString AccessibleName(std::string_view window, std::string_view control);

}  // namespace vornick::x11
