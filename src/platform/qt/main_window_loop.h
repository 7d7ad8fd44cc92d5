// The program on Qt once its ports exist, alike on every display server: the
// application on the main form, its Created event, the window shown, then
// Qt's loop until the window is closed.
#pragma once

#include <functional>

#include "platform/events.h"
#include "platform/form.h"
#include "platform/input.h"
#include "platform/window_system.h"

class QApplication;

namespace vornick::qt {

class QtForm;

// `connect_input` tells the input where its hotkey presses go (nullptr: nowhere
// any more); `after_created` may say on the status line what the start-up
// found, before the window shows. Returns the process's exit status.
int RunMainWindow(QApplication& app, QtForm& form, Input& input, WindowSystem& windows,
                  const std::function<void(EventSink*)>& connect_input, const std::function<void(Form&)>& after_created);

}  // namespace vornick::qt
