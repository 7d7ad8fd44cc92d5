// The main window, described as one table of controls.
#pragma once

#include "platform/form_description.h"

namespace vornick {

// What the window is drawn with; the greyed caption under 启动 names it.
enum class Toolkit { Win32, Qt };

const WindowSpec& MainFormSpec(Toolkit toolkit);

}  // namespace vornick
