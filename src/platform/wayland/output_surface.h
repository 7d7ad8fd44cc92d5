// The overlay on one output: a layer-shell surface on its overlay layer,
// anchored to its four edges, above the panels (exclusive zone -1), with the
// keyboard. Painted at the output's integer scale into shared-memory
// buffers, at most one frame a refresh and never into a buffer the
// compositor still reads.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QSize>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/wayland/compositor_connection.h"
#include "platform/wayland/overlay_surfaces.h"
#include "platform/wayland/shm_buffer.h"
#include "platform/wayland/wayland_handle.h"

struct wl_callback;
struct wl_surface;
struct zwlr_layer_surface_v1;

namespace vornick::wayland {

class OutputSurface {
 public:
  // Unmapped until the compositor has sized it and the first Paint.
  OutputSurface(CompositorConnection& connection, const CompositorConnection::PlacedOutput& output);
  OutputSurface(const OutputSurface&) = delete;
  OutputSurface& operator=(const OutputSurface&) = delete;
  ~OutputSurface();

  wl_surface* surface() const { return surface_.get(); }
  wl_output* output() const { return output_.output; }
  // The output's place in global layout coordinates.
  const LayoutRect& rect() const { return output_.rect; }
  // The compositor took it down (its output went): it shows nothing more.
  bool closed() const { return closed_; }

  // The output moved or rescaled.
  void Follow(const CompositorConnection::PlacedOutput& output);
  // Shows `pictures`, placed from `origin` in global layout coordinates, as
  // soon as the compositor takes a frame.
  void Paint(const std::vector<OverlayPicture>& pictures, QPoint origin);

 private:
  void OnConfigure(std::uint32_t serial, std::uint32_t width, std::uint32_t height);
  void OnFrameDone();
  void PaintNow();
  ShmBuffer* FreeBuffer(QSize size);

  CompositorConnection& connection_;
  CompositorConnection::PlacedOutput output_;
  WaylandHandle<wl_surface> surface_;
  WaylandHandle<zwlr_layer_surface_v1> layer_;
  WaylandHandle<wl_callback> frame_;
  std::vector<std::unique_ptr<ShmBuffer>> buffers_;
  std::vector<OverlayPicture> pictures_;
  QPoint origin_;
  QSize size_;  // logical, as configured; empty before
  std::int32_t buffer_scale_ = 1;
  QRegion shown_;           // what is not transparent in the last committed buffer, in buffer pixels
  bool dirty_ = false;      // something to paint when a frame is free
  bool damage_all_ = true;  // no buffer of this size and scale shown yet
  bool closed_ = false;
};

}  // namespace vornick::wayland
