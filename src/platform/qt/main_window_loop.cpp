#include "platform/qt/main_window_loop.h"

#include <QApplication>

#include "app/app.h"
#include "platform/qt/posix_files.h"
#include "platform/qt/qt_form.h"

namespace vornick::qt {

int RunMainWindow(QApplication& app, QtForm& form, Input& input, WindowSystem& windows,
                  const std::function<void(EventSink*)>& connect_input, const std::function<void(Form&)>& after_created) {
  PosixFiles files;
  App program(form, input, windows, files);
  form.SetSink(&program);
  connect_input(&program);  // the hotkey raises 标签4's Feedback on it
  form.RaiseCreated();
  after_created(form);
  form.Show();  // centred and on top, as the table says
  const int status = app.exec();
  form.SetSink(nullptr);  // the application goes first
  connect_input(nullptr);
  return status;
}

}  // namespace vornick::qt
