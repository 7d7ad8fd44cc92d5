#include "platform/linux/program.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "app/app.h"
#include "app/main_form.h"
#include "platform/control_names.h"
#include "platform/linux/posix_files.h"
#include "platform/linux/qt_form.h"
#include "platform/linux/qt_window_system.h"
#include "platform/linux/x11_input.h"
#include "platform/linux/x11_session.h"

namespace vornick::x11 {

void InstallQtTranslation(QApplication& app) {
  auto* translator = new QTranslator(&app);
  if (translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(translator);
  } else {
    delete translator;  // Qt's English texts then
  }
}

int RunProgram(QApplication& app) {
  QtWindowSystem windows;
  QtForm form(MainFormSpec());
  windows.AttachMainWindow(form.window());
  X11Input input([&form] { return form.Alive(); });
  PosixFiles files;
  App program(form, input, windows, files);
  form.SetSink(&program);
  input.SetEventSink(&program);  // the hotkey raises 标签4's Feedback on it
  form.RaiseCreated();
  // The greyed caption says what the program is made with: here Qt, not Win32.
  form.SetText(kMadeWithButton, "以 C++20 与 Qt 6 原生编写");
  if (InWaylandSession()) {
    // Say what cannot work there, in place of the usual status.
    form.SetText(kStatusLabel,
                 "当前状态：Wayland 会话下只能点击 X11 窗口，"
                 "急停快捷键 Alt+A 仅在 X11 窗口获得焦点时有效！");
  }
  form.Show();  // centred and on top, as the table says
  const int status = app.exec();
  form.SetSink(nullptr);  // the application goes first
  input.SetEventSink(nullptr);
  return status;
}

}  // namespace vornick::x11
