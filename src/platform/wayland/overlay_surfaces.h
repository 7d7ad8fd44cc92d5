// What shows the capture overlay on Wayland: surfaces over every output,
// transparent except for the pictures given. They take every pointer event
// and the keyboard while they are up, which is how the program learns where
// the pointer is: Wayland tells a client the pointer's place only over its
// own surfaces.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRegion>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vornick::wayland {

class CompositorConnection;

// A picture at a place in the overlay's coordinates (logical pixels from
// the layout's top-left corner), of which only the `opaque` pixels show.
struct OverlayPicture {
  QPoint at;
  QImage image;    // one pixel per logical pixel
  QRegion opaque;  // in the image's coordinates
};

class OverlaySurfaces {
 public:
  // A handler that takes the overlay down must do it later (a queued call):
  // they may be called while the compositor's events are being read.
  struct Handlers {
    // The pointer's place in global layout coordinates, as it enters or moves over the overlay.
    std::function<void(std::int32_t x, std::int32_t y)> pointer_moved;
    // A press (down) or release: 0 primary, 1 secondary, 2 middle.
    std::function<void(int button, bool down)> button;
    // Esc was pressed.
    std::function<void()> escape;
  };

  virtual ~OverlaySurfaces() = default;

  // Global layout coordinates of the overlay's top-left corner.
  virtual QPoint origin() const = 0;
  // What the overlay shows from now on, in place of what it showed, from
  // each output's next frame on.
  virtual void Show(std::vector<OverlayPicture> pictures) = 0;
  // Takes the surfaces down and returns once the compositor has dropped
  // them: a click sent through a ClickPath afterwards reaches the window
  // beneath. Nothing is reported after it.
  virtual void Release() = 0;
};

// The overlay's surfaces on this compositor: layer-shell surfaces where it
// has the protocol (wlroots, KDE), else a full-screen window on each screen
// (GNOME). nullptr when neither can be put up.
std::unique_ptr<OverlaySurfaces> OpenOverlaySurfaces(CompositorConnection& connection,
                                                     OverlaySurfaces::Handlers handlers);

}  // namespace vornick::wayland
