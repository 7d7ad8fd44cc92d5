#include "platform/qt/screen_pixels.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <vector>

namespace vornick::qt {

ScreenRect ScreenPixels(const QRect& logical, const QScreen& screen) {
  const double ratio = screen.devicePixelRatio();
  const QPoint origin = screen.geometry().topLeft();
  auto scaled = [ratio](int length) { return static_cast<std::int32_t>(std::lround(length * ratio)); };
  return {origin.x() + scaled(logical.left() - origin.x()), origin.y() + scaled(logical.top() - origin.y()),
          scaled(logical.width()), scaled(logical.height())};
}

const QScreen* ScreenAtPixel(QPoint p) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (screens.isEmpty()) return nullptr;
  std::vector<Monitor> monitors;
  for (const QScreen* screen : screens) monitors.push_back({ScreenPixels(screen->geometry(), *screen), {}, 1.0});
  const Monitor& at = MonitorAt(monitors, {p.x(), p.y()});
  return screens[static_cast<int>(&at - monitors.data())];
}

}  // namespace vornick::qt
