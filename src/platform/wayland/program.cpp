#include "platform/wayland/program.h"

#include <QApplication>

#include "app/app.h"
#include "app/main_form.h"
#include "app/run_control.h"
#include "app/startup.h"
#include "platform/qt/posix_files.h"
#include "platform/qt/qt_form.h"
#include "platform/wayland/wayland_input.h"
#include "platform/wayland/wayland_window_system.h"

namespace vornick::wayland {

int RunProgram(QApplication& app, CompositorConnection& connection, ClickPath& clicks) {
  qt::QtForm form(MainFormSpec(Toolkit::Qt));
  WaylandInput input(clicks, [&form] { return form.Alive(); });
  WaylandWindowSystem windows(connection, clicks, [&input](Point p) { input.PointerAt(p); });
  windows.AttachMainWindow(form.window());
  // Before the stop's registration: it counts on them.
  input.AcceptStopRequests();
  const bool held_by_desktop = input.HoldThroughDesktop(kEmergencyStopKeys);
  qt::PosixFiles files;
  App program(form, input, windows, files);
  form.SetSink(&program);
  input.SetEventSink(&program);  // a stop request raises 标签4's Feedback on it
  form.RaiseCreated();
  if (!held_by_desktop) OnStartedWithoutDesktopShortcut(form);
  form.Show();
  const int status = app.exec();
  form.SetSink(nullptr);  // the application goes first
  input.SetEventSink(nullptr);
  return status;
}

}  // namespace vornick::wayland
