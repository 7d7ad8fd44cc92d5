#include "platform/wayland/program.h"

#include <QApplication>

#include "app/main_form.h"
#include "app/run_control.h"
#include "app/startup.h"
#include "platform/qt/main_window_loop.h"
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
  return qt::RunMainWindow(
      app, form, input, windows, [&input](EventSink* sink) { input.SetEventSink(sink); },
      [held_by_desktop](Form& main) {
        if (!held_by_desktop) OnStartedWithoutDesktopShortcut(main);
      });
}

}  // namespace vornick::wayland
