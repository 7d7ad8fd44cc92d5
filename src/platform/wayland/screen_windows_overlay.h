// The capture overlay's surfaces where the compositor has no layer shell
// (GNOME): a frameless, translucent window covering every screen, painted
// with the same pictures. Qt's own windows, so their pointer, button and key
// events arrive through Qt's loop.
#pragma once

#include <QObject>
#include <QPoint>

#include <memory>
#include <vector>

#include "platform/wayland/overlay_surfaces.h"

class QScreen;

namespace vornick::wayland {

class ScreenWindow;

// How a window covers its screen. mutter (43) paints black behind a
// full-screen window, whatever its alpha, so on GNOME it is maximised: it
// covers the screen's work area (the whole screen without a panel), on the
// screen mutter chooses (with several, often one for all). A tiling
// compositor (sway, where the tests also put it up) gives a maximised window
// only its tile: there it is full screen.
enum class ScreenCover { Maximised, FullScreen };

class ScreenWindowsOverlay final : public QObject, public OverlaySurfaces {
 public:
  // Puts up a window on every screen; `connection` (outliving this) gives
  // the layout and the round trip that Release waits for.
  static std::unique_ptr<ScreenWindowsOverlay> Create(CompositorConnection& connection, Handlers handlers,
                                                      ScreenCover cover);
  ScreenWindowsOverlay(const ScreenWindowsOverlay&) = delete;
  ScreenWindowsOverlay& operator=(const ScreenWindowsOverlay&) = delete;
  ~ScreenWindowsOverlay() override;

  QPoint origin() const override;
  // Screens that come while it is up get a window of their own.
  void Show(std::vector<OverlayPicture> pictures) override;
  void Release() override;

 private:
  friend class ScreenWindow;
  ScreenWindowsOverlay(CompositorConnection& connection, Handlers handlers, ScreenCover cover);
  void CoverScreen(QScreen* screen);

  CompositorConnection& connection_;
  Handlers handlers_;
  ScreenCover cover_;
  std::vector<OverlayPicture> pictures_;
  std::vector<std::unique_ptr<ScreenWindow>> windows_;
  bool released_ = false;
};

}  // namespace vornick::wayland
