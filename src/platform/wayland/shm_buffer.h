// A wl_buffer in shared memory, painted with QPainter through an image over
// the same memory. The compositor reads it from the commit that shows it
// until it releases it: it must not be painted meanwhile.
#pragma once

#include <QImage>
#include <QRegion>

#include <cstddef>
#include <memory>

#include "platform/wayland/wayland_handle.h"

struct wl_buffer;
struct wl_shm;

namespace vornick::wayland {

class ShmBuffer {
 public:
  // ARGB32 premultiplied, all transparent. nullptr when the memory cannot be had.
  static std::unique_ptr<ShmBuffer> Create(wl_shm* shm, QSize size);
  ShmBuffer(const ShmBuffer&) = delete;
  ShmBuffer& operator=(const ShmBuffer&) = delete;
  ~ShmBuffer();

  wl_buffer* buffer() const { return buffer_.get(); }
  QSize size() const { return image_.size(); }
  // Its pixels, to paint while it is not busy.
  QImage& image() { return image_; }
  // Held by the compositor: from Attached() to its release.
  bool busy() const { return busy_; }
  void Attached() { busy_ = true; }
  // What is not transparent in it, as last painted.
  QRegion painted;

 private:
  ShmBuffer(void* memory, std::size_t length, QSize size, wl_buffer* buffer);

  void* memory_;
  std::size_t length_;
  QImage image_;
  WaylandHandle<wl_buffer> buffer_;
  bool busy_ = false;
};

}  // namespace vornick::wayland
