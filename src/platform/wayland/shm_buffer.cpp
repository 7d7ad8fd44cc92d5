#include "platform/wayland/shm_buffer.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include "platform/qt/unique_fd.h"

namespace vornick::wayland {

std::unique_ptr<ShmBuffer> ShmBuffer::Create(wl_shm* shm, QSize size) {
  if (shm == nullptr || size.isEmpty()) return nullptr;
  const std::int32_t stride = size.width() * 4;
  const std::size_t length = static_cast<std::size_t>(stride) * static_cast<std::size_t>(size.height());
  const qt::UniqueFd fd(memfd_create("vornick-overlay", MFD_CLOEXEC));
  if (!fd.valid() || ftruncate(fd.get(), static_cast<off_t>(length)) != 0) return nullptr;
  // A fresh file reads as zeros: every pixel transparent.
  void* memory = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd.get(), 0);
  if (memory == MAP_FAILED) return nullptr;
  // The buffer keeps the pool's memory; the pool and the file are not needed after.
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd.get(), static_cast<std::int32_t>(length));
  wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, size.width(), size.height(), stride, WL_SHM_FORMAT_ARGB8888);
  wl_shm_pool_destroy(pool);
  std::unique_ptr<ShmBuffer> made(new ShmBuffer(memory, length, size, buffer));
  static const wl_buffer_listener kListener = {
      [](void* data, wl_buffer*) { static_cast<ShmBuffer*>(data)->busy_ = false; }};
  wl_buffer_add_listener(buffer, &kListener, made.get());
  return made;
}

ShmBuffer::ShmBuffer(void* memory, std::size_t length, QSize size, wl_buffer* buffer)
    : memory_(memory),
      length_(length),
      // ARGB8888 little-endian is Qt's premultiplied ARGB32 on this machine's byte order.
      image_(static_cast<uchar*>(memory), size.width(), size.height(), size.width() * 4,
             QImage::Format_ARGB32_Premultiplied),
      buffer_(Own(buffer, wl_buffer_destroy)) {}

ShmBuffer::~ShmBuffer() {
  buffer_.reset();
  image_ = QImage();
  munmap(memory_, length_);
}

}  // namespace vornick::wayland
