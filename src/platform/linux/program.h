// The native program on X11 once Qt runs: the main window from its table, the
// application on it, then the event loop until the window is closed.
#pragma once

class QApplication;

namespace vornick::x11 {

// Builds the main window, the adapters and the application on them, and runs
// until the window is closed; returns the process's exit status.
int RunProgram(QApplication& app);

}  // namespace vornick::x11
