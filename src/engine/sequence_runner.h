// Replays the point table: passes of clicks with their delays, the pass
// counter and the status line, the window restored at the end.
#pragma once

#include "engine/program_state.h"
#include "platform/form.h"
#include "platform/input.h"

namespace vornick {

// Runs inside the click handler of 启动 and returns when the run is over:
// after the last pass, or before the next click once run.stop_flag is 1.
// When the window closes during one of its waits it returns at once without
// touching any control.
void SequenceRunner(Form& form, Input& input, RunState& run);

}  // namespace vornick
