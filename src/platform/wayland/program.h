// The native program as a Wayland client once Qt runs: the main window from
// its table, the application on it, then the event loop until the window is
// closed.
#pragma once

class QApplication;

namespace vornick::wayland {

class ClickPath;
class CompositorConnection;

// Clicks go through `clicks` on `connection`, both opened before Qt was.
// Returns the process's exit status.
int RunProgram(QApplication& app, CompositorConnection& connection, ClickPath& clicks);

}  // namespace vornick::wayland
