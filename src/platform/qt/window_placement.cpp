#include "platform/qt/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "platform/form.h"
#include "platform/monitors.h"

namespace vornick::qt {
namespace {

QRect AvailableGeometry(const QWidget* window) {
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

bool Framed(const QWidget* window) { return !window->windowFlags().testFlag(Qt::FramelessWindowHint); }

// The screen that shares the most of `place`, as Windows picks the monitor
// nearest to a window; the primary one when none does.
const QScreen* NearestScreen(const QRect& place) {
  const QScreen* nearest = QGuiApplication::primaryScreen();
  long long most = 0;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect shared = screen->geometry().intersected(place);
    const long long area = static_cast<long long>(shared.width()) * shared.height();
    if (area > most) {
      most = area;
      nearest = screen;
    }
  }
  return nearest;
}

void MaximiseOverWorkArea(QWidget* window) {
  const QScreen* screen = NearestScreen(window->geometry());
  const QRect work = screen ? screen->availableGeometry() : QRect();
  if (Framed(window)) {
    window->showMaximized();
    return;
  }
  // A frameless window is maximised by covering the work area itself.
  window->setGeometry(work);
  window->showNormal();
}

}  // namespace

bool ApplyPositionState(QWidget* window, std::int32_t state) {
  switch (state) {
    case kPositionNormal:
      window->showNormal();
      window->raise();
      window->activateWindow();
      break;
    case kPositionCentred:
      if (window->isMinimized() || window->isMaximized() || !window->isVisible()) window->showNormal();
      return CentreOnScreen(window);
    case kPositionMinimised: window->showMinimized(); break;
    case kPositionMaximised: MaximiseOverWorkArea(window); break;
    default: break;
  }
  return true;
}

bool MinimisedWindowsComeBack() { return !QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

bool CentreOnScreen(QWidget* window) {
  const QRect work = AvailableGeometry(window);
  const QWindow* handle = window->windowHandle();
  QMargins frame = handle ? handle->frameMargins() : QMargins();
  // While the window manager is still building the frame, Qt can report it
  // from a frame window of 1 x 1 pixels: negative margins. Not known yet.
  const bool plausible = frame.left() >= 0 && frame.top() >= 0 && frame.right() >= 0 && frame.bottom() >= 0;
  if (!plausible) frame = QMargins();
  const bool frame_known = !Framed(window) || (plausible && !frame.isNull());
  // The outer size from the window's own (fixed) size and its frame: right
  // after a show, frameGeometry() can still be empty.
  const QSize outer = window->size().grownBy(frame);
  // move() places the frame's top-left corner.
  const Point place = PlaceInWorkArea(outer.width(), outer.height(),
                                      {work.left(), work.top(), work.width(), work.height()});
  const QPoint corner(place.x, place.y);
  if (window->pos() != corner) window->move(corner);
  return frame_known;
}

void SetAlwaysOnTop(QWidget* window, bool on) {
  Qt::WindowFlags flags = window->windowFlags();
  if (flags.testFlag(Qt::WindowStaysOnTopHint) == on) return;
  flags.setFlag(Qt::WindowStaysOnTopHint, on);
  if (QWindow* handle = window->windowHandle()) {
    // setWindowFlags would hide the widget and make a new X window.
    window->overrideWindowFlags(flags);
    handle->setFlags(flags);
  } else {
    window->setWindowFlags(flags);  // no X window yet: nothing to re-create
  }
}

bool IsAlwaysOnTop(const QWidget* window) { return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

}  // namespace vornick::qt
