// The program's message pump, the keyboard step of every loop, and the main loop.
#pragma once

#include <windows.h>

namespace vornick::win32 {

// What every message loop does before TranslateMessage: Esc closes a form
// that asks for it (whichever of its controls has the focus), Tab and the
// arrow keys move between a form's tab stops. True: the message was handled
// and must not be dispatched again.
bool PreTranslateFormMessage(MSG& msg);

// The one message pump of the program: takes one message off the thread's
// queue (waiting for it when `wait`), through the keyboard step, and
// dispatches it.
enum class Pumped {
  Dispatched,
  Empty,  // nothing was queued (only when not waiting)
  Quit,   // WM_QUIT was taken off the queue; `quit_code` holds its exit code
};
Pumped PumpMessage(bool wait, int& quit_code);

// The main loop: runs until WM_QUIT and returns its exit code.
int RunMessageLoop();

}  // namespace vornick::win32
