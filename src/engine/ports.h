// What every handler gets: the main window's controls, the machine, and the
// program-wide state.
#pragma once

#include "engine/program_state.h"
#include "platform/control_names.h"
#include "platform/form.h"
#include "platform/system.h"

namespace vornick {

struct Ports {
  Form& form;
  Input& input;
  WindowSystem& windows;
  Files& files;
  ProgramState& state;
};

}  // namespace vornick
