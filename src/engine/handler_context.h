// What every handler of the main window gets: the ports and the program-wide
// state. A handler that needs no state takes the Ports alone.
#pragma once

#include "engine/program_state.h"
#include "platform/ports.h"

namespace vornick {

struct HandlerContext : Ports {
  ProgramState& state;
};

}  // namespace vornick
