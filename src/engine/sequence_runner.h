// Replays the point table: passes of clicks with their delays, the pass
// counter and the status line, the window restored at the end.
#pragma once

#include "engine/program_state.h"
#include "platform/form.h"
#include "platform/input.h"

namespace vornick {

// The status line when the desktop does not let the program click.
inline constexpr const char* kClicksRefusedStatus = "当前状态：桌面未允许远程控制，无法点击！";

// Runs inside the click handler of 启动 and returns when the run is over:
// after the last pass, before the next click once run.stop_flag is 1, or
// when a click fails because the desktop withdrew the access to click (the
// window comes back and the status line says so).
// When the window closes during one of its waits it returns at once without
// touching any control.
void SequenceRunner(Form& form, Input& input, RunState& run);

}  // namespace vornick
