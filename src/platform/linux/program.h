// The native program once Qt runs: the main window from its table, the
// application on it, then the event loop until the window is closed.
#pragma once

#include <functional>

#include "platform/events.h"
#include "platform/files.h"
#include "platform/form.h"
#include "platform/input.h"

class QApplication;

namespace vornick::x11 {

// Loads Qt's own zh_CN texts (the message box's "确定") into `app`.
void InstallQtTranslation(QApplication& app);

// Tells the input adapter the main window's form (it asks whether it is
// still alive) and where the hotkey's events go; called with both before the
// window's Created event and with nullptr for both once the loop has ended.
using AttachProgram = std::function<void(const Form* main, EventSink* program)>;

// Runs the program with the given input and files adapters; returns the
// process's exit status.
int RunProgram(QApplication& app, Input& input, Files& files, const AttachProgram& attach = {});

}  // namespace vornick::x11
