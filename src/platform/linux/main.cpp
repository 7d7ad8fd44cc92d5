// The program `vornick`: a Qt program on X11 (or XWayland), never a Wayland
// window, since its clicks and its hotkey need X11.
#include <QApplication>

#include <cstdio>

#include "platform/linux/posix_files.h"
#include "platform/linux/program.h"
#include "platform/linux/x11_input.h"
#include "platform/linux/x11_session.h"

int main(int argc, char** argv) {
  if (!vornick::x11::X11DisplayReachable()) {
    std::fputs("vornick: needs an X11 display (X11 or XWayland)\n", stderr);
    return 1;
  }
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication app(argc, argv);
  vornick::x11::InstallQtTranslation(app);
  const vornick::Form* main_form = nullptr;
  vornick::x11::X11Input input([&main_form] { return main_form != nullptr && main_form->Alive(); });
  vornick::x11::PosixFiles files;
  return vornick::x11::RunProgram(app, input, files, [&](const vornick::Form* form, vornick::EventSink* program) {
    main_form = form;
    input.SetEventSink(program);
  });
}
