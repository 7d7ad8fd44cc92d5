// The capture overlay's surfaces where the compositor has no layer shell
// (GNOME): a frameless, translucent full-screen window on every screen,
// painted with the same pictures. Qt's own windows, so their pointer, button
// and key events arrive through Qt's loop.
#pragma once

#include <QObject>
#include <QPoint>

#include <memory>
#include <vector>

#include "platform/wayland/overlay_surfaces.h"

class QScreen;

namespace vornick::wayland {

class ScreenWindow;

class ScreenWindowsOverlay final : public QObject, public OverlaySurfaces {
 public:
  // Puts up a window on every screen; `connection` (outliving this) gives
  // the layout and the round trip that Release waits for.
  static std::unique_ptr<ScreenWindowsOverlay> Create(CompositorConnection& connection, Handlers handlers);
  ScreenWindowsOverlay(const ScreenWindowsOverlay&) = delete;
  ScreenWindowsOverlay& operator=(const ScreenWindowsOverlay&) = delete;
  ~ScreenWindowsOverlay() override;

  QPoint origin() const override;
  // Screens that come while it is up get a window of their own.
  void Show(std::vector<OverlayPicture> pictures) override;
  void Release() override;

 private:
  friend class ScreenWindow;
  ScreenWindowsOverlay(CompositorConnection& connection, Handlers handlers);
  void CoverScreen(QScreen* screen);

  CompositorConnection& connection_;
  Handlers handlers_;
  std::vector<OverlayPicture> pictures_;
  std::vector<std::unique_ptr<ScreenWindow>> windows_;
  bool released_ = false;
};

}  // namespace vornick::wayland
