#include "platform/linux/qt_window_system.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include "platform/linux/x11_display.h"
#include "platform/linux/xlib.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/screen_pixels.h"

namespace vornick::x11 {

std::vector<Monitor> QtWindowSystem::Monitors() {
  std::vector<Monitor> monitors;
  const QScreen* primary = QGuiApplication::primaryScreen();
  for (const QScreen* screen : QGuiApplication::screens()) {
    const Monitor m{qt::ScreenPixels(screen->geometry(), *screen),
                    qt::ScreenPixels(screen->availableGeometry(), *screen), screen->devicePixelRatio()};
    monitors.insert(screen == primary ? monitors.begin() : monitors.end(), m);
  }
  // Qt may briefly have no screen at all while the last one is replaced: the
  // root window is the desktop then.
  if (monitors.empty()) {
    Display* d = QtDisplay();
    const ScreenRect root = d ? ScreenRect{0, 0, DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d))}
                              : ScreenRect{0, 0, 1, 1};
    monitors.push_back({root, root, 1.0});
  }
  return monitors;
}

void QtWindowSystem::ShowMessage(std::string_view text, std::string_view caption) {
  // The box is its owner's modal transient, and a window manager will not
  // restore a window whose modal transient is already up (openbox keeps it
  // minimised): a minimised owner comes back first, as it would under the box.
  if (main_window_ && main_window_->isMinimized()) main_window_->showNormal();
  // On the heap with a guard: the main window, its parent, may close while it is open.
  const QPointer<QMessageBox> box = new QMessageBox(QMessageBox::Information, qt::ToQString(caption),
                                                    qt::ToQString(text), QMessageBox::Ok, main_window_);
  box->setWindowModality(Qt::ApplicationModal);
  box->exec();  // a nested loop: timers and other events go on meanwhile
  delete box.data();
}

}  // namespace vornick::x11
