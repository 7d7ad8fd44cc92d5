// The main window's controls and the machine: every port a handler may use.
#pragma once

#include "platform/control_names.h"
#include "platform/form.h"
#include "platform/system.h"

namespace vornick {

struct Ports {
  Form& form;
  Input& input;
  WindowSystem& windows;
  Files& files;
};

}  // namespace vornick
