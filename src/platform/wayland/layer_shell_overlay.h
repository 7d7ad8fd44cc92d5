// The capture overlay's surfaces on wlroots compositors and KDE: one
// layer-shell surface on the overlay layer of every output, over everything,
// transparent except for the pictures given, painted in each output's own
// pixels. They take every pointer event and the keyboard while they are up,
// which is how the program learns where the pointer is: Wayland tells a
// client the pointer's place only over its own surfaces.
#pragma once

#include <QPoint>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/wayland/compositor_connection.h"
#include "platform/wayland/output_surface.h"
#include "platform/wayland/wayland_handle.h"

struct wl_keyboard;
struct wl_pointer;
struct wl_surface;

namespace vornick::wayland {

class LayerShellOverlay {
 public:
  // Called as the connection's events are dispatched: a handler that takes
  // the overlay down must do it later (a queued call).
  struct Handlers {
    // The pointer's place in global layout coordinates, as it enters or moves over the overlay.
    std::function<void(std::int32_t x, std::int32_t y)> pointer_moved;
    // A press (down) or release: 0 primary, 1 secondary, 2 middle.
    std::function<void(int button, bool down)> button;
    // Esc was pressed.
    std::function<void()> escape;
  };

  // Puts up the (still empty) surfaces. nullptr when the compositor has no
  // layer shell (or no compositor or shared memory globals).
  static std::unique_ptr<LayerShellOverlay> Create(CompositorConnection& connection, Handlers handlers);
  LayerShellOverlay(const LayerShellOverlay&) = delete;
  LayerShellOverlay& operator=(const LayerShellOverlay&) = delete;
  ~LayerShellOverlay();

  // Global layout coordinates of the overlay's top-left corner.
  QPoint origin() const;
  // What the overlay shows from now on, in place of what it showed; each
  // output shows it from its next frame on. Outputs that come while it is
  // up get a surface of their own.
  void Show(std::vector<OverlayPicture> pictures);
  // Takes the surfaces down and returns once the compositor has dropped
  // them: a click sent through a ClickPath afterwards reaches the window
  // beneath. Nothing is reported after it.
  void Release();

 private:
  LayerShellOverlay(CompositorConnection& connection, Handlers handlers);
  // A surface on each output, and the pictures painted on them all.
  void PaintOnEveryOutput();
  // A pointer and a keyboard while the seat has them.
  void FollowSeat();
  OutputSurface* SurfaceOf(wl_surface* surface) const;
  void OnPointerAt(wl_surface* surface, double x, double y);

  CompositorConnection& connection_;
  Handlers handlers_;
  std::vector<OverlayPicture> pictures_;
  std::vector<std::unique_ptr<OutputSurface>> surfaces_;
  WaylandHandle<wl_pointer> pointer_;
  WaylandHandle<wl_keyboard> keyboard_;
  OutputSurface* pointer_over_ = nullptr;
  bool released_ = false;
};

}  // namespace vornick::wayland
