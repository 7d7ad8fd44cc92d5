// The program `vornick` on Linux. In a Wayland session it is a native Wayland
// client when the desktop lets it click (a virtual pointer, fake input, or
// the RemoteDesktop portal); otherwise, or with `--x11`, an X11 program (on
// XWayland there).
// `vornick --stop` asks the running instances to stop their runs, with no
// display needed.
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "platform/linux/program.h"
#include "platform/linux/x11_session.h"
#include "platform/qt/qt_translation.h"
#include "platform/qt/stop_requests.h"
#include "platform/wayland/click_path.h"
#include "platform/wayland/compositor_connection.h"
#include "platform/wayland/program.h"

namespace {

bool Asked(int argc, char** argv, std::string_view option) { return argc == 2 && std::string_view(argv[1]) == option; }

// Qt's platform is the user's when given.
bool WaylandWanted() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  return wayland && *wayland && !(platform && *platform);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vornick;
  if (Asked(argc, argv, "--stop")) return qt::RunStopCommand();
  if (!Asked(argc, argv, "--x11") && WaylandWanted()) {
    // Asked before Qt chooses its platform (the portal over a D-Bus connection
    // of the probe's own): without a way to click, XWayland.
    std::unique_ptr<wayland::CompositorConnection> connection = wayland::CompositorConnection::Open();
    std::unique_ptr<wayland::ClickPath> clicks = connection ? wayland::OpenClickPath(*connection) : nullptr;
    if (clicks) {
      qputenv("QT_QPA_PLATFORM", "wayland");
      QApplication app(argc, argv);
      // The app id the compositor and the desktop file know the window by.
      QGuiApplication::setDesktopFileName(QStringLiteral("vornick"));
      connection->ReadInEventLoop();
      qt::InstallQtTranslation(app);
      const int status = wayland::RunProgram(app, *connection, *clicks);
      clicks.reset();  // while Qt still runs: a portal session's Close is a D-Bus message of Qt's
      return status;
    }
  }
  if (!x11::X11DisplayReachable()) {
    std::fputs("vornick: needs a Wayland compositor that lets it click, or an X11 display (X11 or XWayland)\n", stderr);
    return 1;
  }
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication app(argc, argv);
  qt::InstallQtTranslation(app);
  return x11::RunProgram(app);
}
