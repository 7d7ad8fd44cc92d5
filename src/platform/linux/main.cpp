// The program `vornick`: a Qt program on X11 (or XWayland), never a Wayland
// window, since its clicks and its hotkey need X11. `vornick --stop` asks the
// running instances to stop their runs, with no display needed.
#include <QApplication>

#include <cstdio>
#include <string_view>

#include "platform/linux/program.h"
#include "platform/linux/x11_session.h"
#include "platform/qt/stop_requests.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--stop") return vornick::qt::RunStopCommand();
  if (!vornick::x11::X11DisplayReachable()) {
    std::fputs("vornick: needs an X11 display (X11 or XWayland)\n", stderr);
    return 1;
  }
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication app(argc, argv);
  vornick::x11::InstallQtTranslation(app);
  return vornick::x11::RunProgram(app);
}
