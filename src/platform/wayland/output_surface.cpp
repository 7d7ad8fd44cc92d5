#include "platform/wayland/output_surface.h"

#include <wayland-client.h>

#include <QPainter>

#include "platform/wayland/layer_shell_protocol.h"

namespace vornick::wayland {
namespace {

constexpr std::size_t kMostBuffers = 4;

QRect Scaled(const QRect& r, std::int32_t scale) {
  return QRect(r.x() * scale, r.y() * scale, r.width() * scale, r.height() * scale);
}

}  // namespace

OutputSurface::OutputSurface(CompositorConnection& connection, const CompositorConnection::PlacedOutput& output)
    : connection_(connection), output_(output) {
  surface_ = Own(wl_compositor_create_surface(connection.compositor()), wl_surface_destroy);
  layer_ = Own(zwlr_layer_shell_v1_get_layer_surface(connection.layer_shell(), surface_.get(), output.output,
                                                     ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "vornick-capture"),
               zwlr_layer_surface_v1_destroy);
  static const zwlr_layer_surface_v1_listener kListener = {
      [](void* data, zwlr_layer_surface_v1*, std::uint32_t serial, std::uint32_t width, std::uint32_t height) {
        static_cast<OutputSurface*>(data)->OnConfigure(serial, width, height);
      },
      [](void* data, zwlr_layer_surface_v1*) { static_cast<OutputSurface*>(data)->closed_ = true; }};
  zwlr_layer_surface_v1_add_listener(layer_.get(), &kListener, this);
  zwlr_layer_surface_v1_set_anchor(layer_.get(),
                                   ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                       ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
  // Over the panels too, not moved aside by them.
  zwlr_layer_surface_v1_set_exclusive_zone(layer_.get(), -1);
  // Esc must reach it whichever window had the keyboard.
  zwlr_layer_surface_v1_set_keyboard_interactivity(layer_.get(),
                                                   ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
  // The first commit has no buffer: it asks for the size.
  wl_surface_commit(surface_.get());
}

OutputSurface::~OutputSurface() {
  frame_.reset();
  layer_.reset();
  surface_.reset();
}

void OutputSurface::Follow(const CompositorConnection::PlacedOutput& output) {
  const bool rescaled = output.scale != output_.scale;
  output_ = output;
  if (rescaled) {
    buffers_.clear();
    damage_all_ = true;
    dirty_ = true;
    PaintNow();
  }
}

void OutputSurface::Paint(const std::vector<OverlayPicture>& pictures, QPoint origin) {
  pictures_ = pictures;
  origin_ = origin;
  dirty_ = true;
  PaintNow();
}

void OutputSurface::OnConfigure(std::uint32_t serial, std::uint32_t width, std::uint32_t height) {
  zwlr_layer_surface_v1_ack_configure(layer_.get(), serial);
  const QSize size(static_cast<int>(width), static_cast<int>(height));
  if (size != size_) {
    buffers_.clear();
    damage_all_ = true;
  }
  size_ = size;
  dirty_ = true;
  PaintNow();
}

void OutputSurface::OnFrameDone() {
  frame_.reset();
  PaintNow();
}

ShmBuffer* OutputSurface::FreeBuffer(QSize size) {
  for (auto& buffer : buffers_)
    if (!buffer->busy() && buffer->size() == size) return buffer.get();
  if (buffers_.size() >= kMostBuffers) return nullptr;
  std::unique_ptr<ShmBuffer> made = ShmBuffer::Create(connection_.shm(), size);
  if (!made) return nullptr;
  buffers_.push_back(std::move(made));
  return buffers_.back().get();
}

void OutputSurface::PaintNow() {
  if (!dirty_ || closed_ || frame_ || size_.isEmpty()) return;
  const std::int32_t scale = output_.scale;
  // A buffer still held waits for the next frame or call; a new one starts all transparent.
  ShmBuffer* buffer = FreeBuffer(size_ * scale);
  if (buffer == nullptr) return;
  dirty_ = false;

  QPainter painter(&buffer->image());
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  // Only what it showed when last painted is not transparent already.
  for (const QRect& r : buffer->painted) painter.fillRect(r, Qt::transparent);
  // The pictures in the output's logical pixels, each pixel a square of scale x scale.
  const QPoint from = origin_ - QPoint(output_.rect.x, output_.rect.y);
  const QRect area(QPoint(0, 0), size_);
  QRegion painted;
  painter.scale(scale, scale);
  for (const OverlayPicture& picture : pictures_) {
    const QRect place(picture.at + from, picture.image.size());
    if (picture.image.isNull() || !place.intersects(area)) continue;
    // Only its own pixels: the rest would cover a picture beneath.
    painter.setClipRegion(picture.opaque.translated(place.topLeft()));
    painter.drawImage(place.topLeft(), picture.image);
    painted += Scaled(place & area, scale);
  }
  painter.end();

  wl_surface* surface = surface_.get();
  if (buffer_scale_ != scale) {
    wl_surface_set_buffer_scale(surface, scale);
    buffer_scale_ = scale;
  }
  wl_surface_attach(surface, buffer->buffer(), 0, 0);
  if (damage_all_ || wl_surface_get_version(surface) < WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION) {
    wl_surface_damage(surface, 0, 0, size_.width(), size_.height());
    damage_all_ = false;
  } else {
    // Changed from the last buffer: what either shows.
    for (const QRect& r : shown_ + painted) wl_surface_damage_buffer(surface, r.x(), r.y(), r.width(), r.height());
  }
  buffer->painted = painted;
  shown_ = painted;
  frame_ = Own(wl_surface_frame(surface), wl_callback_destroy);
  static const wl_callback_listener kFrameListener = {
      [](void* data, wl_callback*, std::uint32_t) { static_cast<OutputSurface*>(data)->OnFrameDone(); }};
  wl_callback_add_listener(frame_.get(), &kFrameListener, this);
  wl_surface_commit(surface);
  buffer->Attached();
  connection_.Flush();
}

}  // namespace vornick::wayland
