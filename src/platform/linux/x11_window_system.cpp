#include "platform/linux/x11_window_system.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/linux/raw_mouse.h"
#include "platform/linux/shaped_overlay.h"
#include "platform/linux/x11_display.h"
#include "platform/linux/xlib.h"
#include "platform/qt/screen_pixels.h"

namespace vornick::x11 {

std::vector<Monitor> X11WindowSystem::Monitors() {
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

std::unique_ptr<RawButtonWatch> X11WindowSystem::WatchRawButtons(RawButtonListener& listener,
                                                                 std::array<bool, kMouseButtons>& down_now) {
  auto mouse = std::make_unique<RawMouse>(listener);
  if (!mouse->Start(down_now)) return nullptr;
  return mouse;
}

std::unique_ptr<qt::OverlaySurface> X11WindowSystem::MakeOverlaySurface(qt::QtForm& form, const WindowSpec& layout,
                                                                        OverlayLook look) {
  return std::make_unique<ShapedOverlay>(form, layout, look);
}

}  // namespace vornick::x11
