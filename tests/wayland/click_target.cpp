#include "click_target.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <utility>

#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace vornick::wayland::testing {

namespace {

ClickTarget* Self(void* data) { return static_cast<ClickTarget*>(data); }

// Its size when the compositor leaves the choice to it.
constexpr std::int32_t kDefaultWidth = 400, kDefaultHeight = 300;

// The first wl_output version that tells the output's name, and xdg-output's.
constexpr std::uint32_t kOutputNameVersion = 4;
constexpr std::uint32_t kXdgOutputNameVersion = 2;

}  // namespace

ClickTarget::ClickTarget(const std::string& app_id, const std::string& fullscreen_output, Listener listener)
    : app_id_(app_id), listener_(std::move(listener)) {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return;
  display_ = Own(display, wl_display_disconnect);
  registry_ = Own(wl_display_get_registry(display), wl_registry_destroy);
  static const wl_registry_listener kRegistry = {
      [](void* data, wl_registry* r, std::uint32_t name, const char* interface, std::uint32_t version) {
        Self(data)->OnGlobal(r, name, interface, version);
      },
      [](void*, wl_registry*, std::uint32_t) {}};
  wl_registry_add_listener(registry_.get(), &kRegistry, this);
  if (wl_display_roundtrip(display) < 0 || !compositor_ || !shm_ || !shell_ || !seat_) return;
  wl_output* fullscreen_on = nullptr;
  if (!fullscreen_output.empty()) {
    // Their places, and names where wl_output is older than version 4, through xdg-output.
    for (const auto& output : outputs_) {
      if (!output_manager_) break;
      output->logical = Own(zxdg_output_manager_v1_get_xdg_output(output_manager_.get(), output->output.get()),
                            zxdg_output_v1_destroy);
      static const zxdg_output_v1_listener kLogical = {
          [](void* data, zxdg_output_v1*, std::int32_t x, std::int32_t y) {
            static_cast<Output*>(data)->told.layout.x = x;
            static_cast<Output*>(data)->told.layout.y = y;
          },
          [](void* data, zxdg_output_v1*, std::int32_t width, std::int32_t height) {
            static_cast<Output*>(data)->told.layout.width = width;
            static_cast<Output*>(data)->told.layout.height = height;
          },
          [](void*, zxdg_output_v1*) {},
          [](void* data, zxdg_output_v1*, const char* name) { static_cast<Output*>(data)->told.name = name; },
          [](void*, zxdg_output_v1*, const char*) {}};
      zxdg_output_v1_add_listener(output->logical.get(), &kLogical, output.get());
    }
    // The second round trip brings what the outputs say of themselves.
    if (wl_display_roundtrip(display) < 0) return;
    for (const auto& output : outputs_) places_.push_back(output->told);
    fullscreen_on = OutputNamed(fullscreen_output);
    if (fullscreen_on == nullptr) return;
  }

  surface_ = Own(wl_compositor_create_surface(compositor_.get()), wl_surface_destroy);
  shell_surface_ = Own(xdg_wm_base_get_xdg_surface(shell_.get(), surface_.get()), xdg_surface_destroy);
  static const xdg_surface_listener kShellSurface = {
      [](void* data, xdg_surface*, std::uint32_t serial) { Self(data)->OnConfigure(serial); }};
  xdg_surface_add_listener(shell_surface_.get(), &kShellSurface, this);
  toplevel_ = Own(xdg_surface_get_toplevel(shell_surface_.get()), xdg_toplevel_destroy);
  static const xdg_toplevel_listener kToplevel = {
      [](void* data, xdg_toplevel*, std::int32_t width, std::int32_t height, wl_array*) {
        Self(data)->asked_width_ = width;
        Self(data)->asked_height_ = height;
      },
      [](void*, xdg_toplevel*) {}, nullptr, nullptr};  // from later versions than it binds
  xdg_toplevel_add_listener(toplevel_.get(), &kToplevel, this);
  xdg_toplevel_set_app_id(toplevel_.get(), app_id.c_str());
  xdg_toplevel_set_title(toplevel_.get(), app_id.c_str());
  if (fullscreen_on != nullptr) xdg_toplevel_set_fullscreen(toplevel_.get(), fullscreen_on);
  wl_surface_commit(surface_.get());
  if (wl_display_roundtrip(display) < 0) return;

  stop_fd_ = qt::UniqueFd(eventfd(0, EFD_CLOEXEC));
  if (!stop_fd_.valid()) return;
  server_ = std::thread([this] { Serve(); });
  ok_ = true;
}

ClickTarget::~ClickTarget() {
  if (server_.joinable()) {
    const std::uint64_t one = 1;
    (void)!write(stop_fd_.get(), &one, sizeof one);
    server_.join();
  }
  // The proxies before their display.
  buffer_.reset();
  toplevel_.reset();
  shell_surface_.reset();
  surface_.reset();
  pointer_.reset();
  seat_.reset();
  outputs_.clear();
  output_manager_.reset();
  shell_.reset();
  shm_.reset();
  compositor_.reset();
  registry_.reset();
  if (display_) wl_display_flush(display_.get());
}

void ClickTarget::OnGlobal(wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version) {
  const auto bind = [&](const wl_interface& i) { return wl_registry_bind(registry, name, &i, 1); };
  if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
    compositor_ = Own(static_cast<wl_compositor*>(bind(wl_compositor_interface)), wl_compositor_destroy);
  } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
    shm_ = Own(static_cast<wl_shm*>(bind(wl_shm_interface)), wl_shm_destroy);
  } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
    shell_ = Own(static_cast<xdg_wm_base*>(bind(xdg_wm_base_interface)), xdg_wm_base_destroy);
    static const xdg_wm_base_listener kShell = {
        [](void*, xdg_wm_base* shell, std::uint32_t serial) { xdg_wm_base_pong(shell, serial); }};
    xdg_wm_base_add_listener(shell_.get(), &kShell, this);
  } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !seat_) {
    seat_ = Own(static_cast<wl_seat*>(bind(wl_seat_interface)), wl_seat_destroy);
    static const wl_seat_listener kSeat = {
        [](void* data, wl_seat*, std::uint32_t capabilities) { Self(data)->OnCapabilities(capabilities); },
        [](void*, wl_seat*, const char*) {}};
    wl_seat_add_listener(seat_.get(), &kSeat, this);
  } else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0 && version >= kXdgOutputNameVersion) {
    output_manager_ = Own(static_cast<zxdg_output_manager_v1*>(wl_registry_bind(
                              registry, name, &zxdg_output_manager_v1_interface, kXdgOutputNameVersion)),
                          zxdg_output_manager_v1_destroy);
  } else if (std::strcmp(interface, wl_output_interface.name) == 0 && version >= 3) {
    // Version 3 for wl_output_release; its events up to version 4 are all listened to.
    auto output = std::make_unique<Output>();
    output->output = Own(static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface,
                                                                  std::min(version, kOutputNameVersion))),
                         wl_output_release);
    static const wl_output_listener kOutput = {
        [](void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, const char*,
           const char*, std::int32_t) {},
        [](void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height, std::int32_t) {
          if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
          static_cast<Output*>(data)->told.mode_width = width;
          static_cast<Output*>(data)->told.mode_height = height;
        },
        [](void*, wl_output*) {},
        [](void*, wl_output*, std::int32_t) {},
        [](void* data, wl_output*, const char* name) { static_cast<Output*>(data)->told.name = name; },
        [](void*, wl_output*, const char*) {}};
    wl_output_add_listener(output->output.get(), &kOutput, output.get());
    outputs_.push_back(std::move(output));
  }
}

wl_output* ClickTarget::OutputNamed(const std::string& name) const {
  for (const auto& output : outputs_)
    if (output->told.name == name) return output->output.get();
  return nullptr;
}

void ClickTarget::OnConfigure(std::uint32_t serial) {
  xdg_surface_ack_configure(shell_surface_.get(), serial);
  Show(asked_width_ > 0 ? asked_width_ : kDefaultWidth, asked_height_ > 0 ? asked_height_ : kDefaultHeight);
}

void ClickTarget::Show(std::int32_t width, std::int32_t height) {
  // Clicks move the focus, and each focus change is a configure: at the same size the buffer stays, or a
  // burst would outpace this reader and the compositor would drop the connection.
  if (buffer_ && width == shown_width_ && height == shown_height_) {
    wl_surface_commit(surface_.get());
    return;
  }
  const std::int32_t stride = width * 4;
  const std::size_t bytes = static_cast<std::size_t>(stride) * height;
  const qt::UniqueFd fd(memfd_create("click-target", MFD_CLOEXEC));
  if (!fd.valid() || ftruncate(fd.get(), static_cast<off_t>(bytes)) != 0) return;
  void* pixels = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd.get(), 0);
  if (pixels != MAP_FAILED) {
    std::memset(pixels, 0xff, bytes);
    munmap(pixels, bytes);
  }
  wl_shm_pool* pool = wl_shm_create_pool(shm_.get(), fd.get(), static_cast<std::int32_t>(bytes));
  buffer_ = Own(wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888), wl_buffer_destroy);
  wl_shm_pool_destroy(pool);
  wl_surface_attach(surface_.get(), buffer_.get(), 0, 0);
  wl_surface_damage(surface_.get(), 0, 0, width, height);
  wl_surface_commit(surface_.get());
  std::lock_guard lock(mutex_);
  shown_width_ = width;
  shown_height_ = height;
  changed_.notify_all();
}

void ClickTarget::OnCapabilities(std::uint32_t capabilities) {
  // A pointer that went with its last device is inert: a new device needs a new one.
  if ((capabilities & WL_SEAT_CAPABILITY_POINTER) == 0) {
    pointer_.reset();
    return;
  }
  if (pointer_) return;
  pointer_ = Own(wl_seat_get_pointer(seat_.get()), wl_pointer_destroy);
  static const wl_pointer_listener kPointer = {
      [](void* data, wl_pointer*, std::uint32_t, wl_surface*, wl_fixed_t x, wl_fixed_t y) {
        Self(data)->OnPointerAt(true, wl_fixed_to_double(x), wl_fixed_to_double(y));
      },
      [](void* data, wl_pointer*, std::uint32_t, wl_surface*) { Self(data)->OnPointerAt(false, 0, 0); },
      [](void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
        Self(data)->OnPointerAt(true, wl_fixed_to_double(x), wl_fixed_to_double(y));
      },
      [](void* data, wl_pointer*, std::uint32_t, std::uint32_t time_ms, std::uint32_t button, std::uint32_t state) {
        Self(data)->OnButton(time_ms, button, state);
      },
      [](void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {},
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr};  // from later seat versions than it binds
  wl_pointer_add_listener(pointer_.get(), &kPointer, this);
  std::lock_guard lock(mutex_);
  has_pointer_ = true;
  changed_.notify_all();
}

void ClickTarget::OnPointerAt(bool over, double x, double y) {
  if (over) {
    pointer_x_ = x;
    pointer_y_ = y;
  }
  std::lock_guard lock(mutex_);
  pointer_over_ = over;
  shown_pointer_x_ = pointer_x_;
  shown_pointer_y_ = pointer_y_;
  changed_.notify_all();
}

void ClickTarget::OnButton(std::uint32_t time_ms, std::uint32_t button, std::uint32_t state) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const std::int64_t read_us = std::int64_t{now.tv_sec} * 1'000'000 + now.tv_nsec / 1000;
  const ReceivedButton received{button, state == WL_POINTER_BUTTON_STATE_PRESSED, pointer_x_, pointer_y_, read_us};
  if (listener_) listener_(received, time_ms);
  std::lock_guard lock(mutex_);
  received_.push_back(received);
  changed_.notify_all();
}

void ClickTarget::Serve() {
  wl_display* d = display_.get();
  // Said, because the events stop coming without it.
  const auto broken = [&] { std::fprintf(stderr, "click target %s: the connection broke (%s)\n", app_id_.c_str(), std::strerror(wl_display_get_error(d))); };
  for (;;) {
    while (wl_display_prepare_read(d) != 0) {
      if (wl_display_dispatch_pending(d) < 0) return broken();
    }
    wl_display_flush(d);
    pollfd fds[] = {{wl_display_get_fd(d), POLLIN, 0}, {stop_fd_.get(), POLLIN, 0}};
    if (poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN) != 0) {
      wl_display_cancel_read(d);
      return;
    }
    // Read also after a hang-up: the compositor's last words may say why.
    if (wl_display_read_events(d) < 0 || wl_display_dispatch_pending(d) < 0) return broken();
  }
}

std::pair<std::int32_t, std::int32_t> ClickTarget::ShownSize() {
  std::lock_guard lock(mutex_);
  return {shown_width_, shown_height_};
}

bool ClickTarget::WaitForPointer() {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::seconds(10), [this] { return has_pointer_; });
}

std::optional<std::pair<double, double>> ClickTarget::PointerAt() {
  std::lock_guard lock(mutex_);
  if (!pointer_over_) return std::nullopt;
  return std::pair{shown_pointer_x_, shown_pointer_y_};
}

std::size_t ClickTarget::Pending() {
  std::lock_guard lock(mutex_);
  return received_.size() - taken_;
}

bool ClickTarget::WaitPending(std::size_t count) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return received_.size() >= taken_ + count; });
}

std::vector<ReceivedButton> ClickTarget::Take(std::size_t count, int limit_ms) {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, std::chrono::milliseconds(limit_ms), [&] { return received_.size() >= taken_ + count; });
  const std::size_t end = std::min(received_.size(), taken_ + count);
  std::vector<ReceivedButton> taken(received_.begin() + static_cast<std::ptrdiff_t>(taken_),
                                    received_.begin() + static_cast<std::ptrdiff_t>(end));
  taken_ = end;
  return taken;
}

}  // namespace vornick::wayland::testing
