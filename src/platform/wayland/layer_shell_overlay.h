// The capture overlay's surfaces on wlroots compositors and KDE: one
// layer-shell surface on the overlay layer of every output, over everything,
// painted in each output's own pixels.
#pragma once

#include <QPoint>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/wayland/compositor_connection.h"
#include "platform/wayland/output_surface.h"
#include "platform/wayland/overlay_surfaces.h"
#include "platform/wayland/wayland_handle.h"

struct wl_keyboard;
struct wl_pointer;
struct wl_surface;

namespace vornick::wayland {

class LayerShellOverlay final : public OverlaySurfaces {
 public:
  // Puts up the (still empty) surfaces; the handlers are called as the
  // connection's events are dispatched. nullptr when the compositor has no
  // layer shell (or no compositor or shared memory globals).
  static std::unique_ptr<LayerShellOverlay> Create(CompositorConnection& connection, Handlers handlers);
  LayerShellOverlay(const LayerShellOverlay&) = delete;
  LayerShellOverlay& operator=(const LayerShellOverlay&) = delete;
  ~LayerShellOverlay() override;

  QPoint origin() const override;
  // Outputs that come while it is up get a surface of their own.
  void Show(std::vector<OverlayPicture> pictures) override;
  void Release() override;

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
