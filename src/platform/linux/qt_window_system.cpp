#include "platform/linux/qt_window_system.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include <cmath>

#include "platform/linux/qt_text.h"

namespace vornick::x11 {
namespace {

// Physical pixels, as the table's coordinates are.
QSize PrimaryScreenPixels() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  const double ratio = screen->devicePixelRatio();
  const QSize size = screen->geometry().size();
  return {static_cast<int>(std::lround(size.width() * ratio)), static_cast<int>(std::lround(size.height() * ratio))};
}

}  // namespace

std::int32_t QtWindowSystem::ScreenWidth() { return PrimaryScreenPixels().width(); }

std::int32_t QtWindowSystem::ScreenHeight() { return PrimaryScreenPixels().height(); }

void QtWindowSystem::ShowMessage(std::string_view text, std::string_view caption) {
  // The box is its owner's modal transient, and a window manager will not
  // restore a window whose modal transient is already up (openbox keeps it
  // minimised): a minimised owner comes back first, as it would under the box.
  if (main_window_ && main_window_->isMinimized()) main_window_->showNormal();
  // On the heap with a guard: the main window, its parent, may close while it is open.
  const QPointer<QMessageBox> box =
      new QMessageBox(QMessageBox::Information, ToQString(caption), ToQString(text), QMessageBox::Ok, main_window_);
  box->setWindowModality(Qt::ApplicationModal);
  box->exec();  // a nested loop: timers and other events go on meanwhile
  delete box.data();
}

}  // namespace vornick::x11
