#include "platform/linux/program.h"

#include <QApplication>

#include "app/app.h"
#include "app/main_form.h"
#include "app/startup.h"
#include "platform/linux/x11_window_system.h"
#include "platform/linux/x11_input.h"
#include "platform/linux/x11_session.h"
#include "platform/qt/posix_files.h"
#include "platform/qt/qt_form.h"

namespace vornick::x11 {

int RunProgram(QApplication& app) {
  X11WindowSystem windows;
  qt::QtForm form(MainFormSpec(Toolkit::Qt));
  windows.AttachMainWindow(form.window());
  X11Input input([&form] { return form.Alive(); });
  // From before the hotkey's registration on: `vornick --stop` finds this
  // instance as soon as the window shows.
  input.AcceptStopRequests();
  qt::PosixFiles files;
  App program(form, input, windows, files);
  form.SetSink(&program);
  input.SetEventSink(&program);  // the hotkey raises 标签4's Feedback on it
  form.RaiseCreated();
  if (InWaylandSession()) OnStartedInWaylandSession(form);
  form.Show();  // centred and on top, as the table says
  const int status = app.exec();
  form.SetSink(nullptr);  // the application goes first
  input.SetEventSink(nullptr);
  return status;
}

}  // namespace vornick::x11
