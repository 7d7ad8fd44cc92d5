#include "platform/linux/program.h"

#include <QApplication>

#include "app/main_form.h"
#include "app/startup.h"
#include "platform/linux/x11_window_system.h"
#include "platform/linux/x11_input.h"
#include "platform/linux/x11_session.h"
#include "platform/qt/main_window_loop.h"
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
  return qt::RunMainWindow(
      app, form, input, windows, [&input](EventSink* sink) { input.SetEventSink(sink); },
      [](Form& main) {
        if (InWaylandSession()) OnStartedInWaylandSession(main);
      });
}

}  // namespace vornick::x11
