// The native program once Qt runs: the main window from its table, the
// application on it, then the event loop until the window is closed.
#pragma once

#include "platform/files.h"
#include "platform/input.h"

class QApplication;

namespace vornick::x11 {

// Loads Qt's own zh_CN texts (the message box's "确定") into `app`.
void InstallQtTranslation(QApplication& app);

// Runs the program with the given input and files adapters; returns the
// process's exit status.
int RunProgram(QApplication& app, Input& input, Files& files);

}  // namespace vornick::x11
