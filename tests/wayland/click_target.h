// A native Wayland window of the test that records the button events it
// receives, where it receives them: an xdg-shell toplevel painted white
// through wl_shm, on a connection of its own served by a thread of its own,
// so that it keeps reading while the test sends a burst.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <functional>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/qt/unique_fd.h"
#include "platform/wayland/output_layout.h"
#include "platform/wayland/wayland_handle.h"

struct wl_buffer;
struct wl_compositor;
struct wl_display;
struct wl_output;
struct wl_pointer;
struct wl_registry;
struct wl_seat;
struct wl_shm;
struct wl_surface;
struct xdg_surface;
struct xdg_toplevel;
struct xdg_wm_base;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;

namespace vornick::wayland::testing {

// A press or release with the button's evdev code (BTN_LEFT, BTN_RIGHT) and
// the pointer's surface-local place when it came; when it was read
// (CLOCK_MONOTONIC) is kept for the record and not compared.
struct ReceivedButton {
  std::uint32_t button = 0;
  bool down = false;
  double x = 0, y = 0;
  std::int64_t read_us = 0;
  bool operator==(const ReceivedButton& o) const {
    return button == o.button && down == o.down && x == o.x && y == o.y;
  }
  friend std::ostream& operator<<(std::ostream& out, const ReceivedButton& b) {
    return out << "button 0x" << std::hex << b.button << std::dec << (b.down ? " down" : " up") << " at " << b.x << ","
               << b.y;
  }
};

// An output as the compositor told it: its name, its place and size in the
// layout (xdg-output) and its current mode's size in pixels.
struct OutputPlace {
  std::string name;
  LayoutRect layout;
  std::int32_t mode_width = 0, mode_height = 0;
};

class ClickTarget {
 public:
  // Told of each event as it arrives, with the compositor's time of it (ms),
  // on the thread that reads them.
  using Listener = std::function<void(const ReceivedButton&, std::uint32_t time_ms)>;

  // Opens the toplevel, full screen on the output of that name when one is
  // given (as wl_output tells it, or xdg-output where wl_output is older than
  // version 4, as in mutter 43); check ok() before use.
  explicit ClickTarget(const std::string& app_id, const std::string& fullscreen_output = "", Listener listener = {});
  ClickTarget(const ClickTarget&) = delete;
  ClickTarget& operator=(const ClickTarget&) = delete;
  ~ClickTarget();

  bool ok() const { return ok_; }
  // The outputs as told when it opened full screen on one (none otherwise).
  const std::vector<OutputPlace>& Outputs() const { return places_; }
  const std::string& app_id() const { return app_id_; }

  // The size of the last buffer it showed, 0x0 before the first.
  std::pair<std::int32_t, std::int32_t> ShownSize();
  // Waits until the seat has given it a pointer (there is one once a pointer
  // device exists); false when that does not come (a hang guard).
  bool WaitForPointer();
  // Where the pointer is over it (surface-local, as its last enter or motion
  // said), nothing while it is not.
  std::optional<std::pair<double, double>> PointerAt();
  // How many events came that are not taken yet.
  std::size_t Pending();
  // Waits until that is at least `count`; false when it does not come (a hang guard).
  bool WaitPending(std::size_t count);
  // Waits for `count` events after those already taken and takes them; fewer
  // only when they do not come within `limit_ms` (a hang guard).
  std::vector<ReceivedButton> Take(std::size_t count, int limit_ms = 10000);

 private:
  void Serve();
  void OnGlobal(wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version);
  wl_output* OutputNamed(const std::string& name) const;
  void OnConfigure(std::uint32_t serial);
  void OnCapabilities(std::uint32_t capabilities);
  void OnPointerAt(bool over, double x, double y);
  void OnButton(std::uint32_t time_ms, std::uint32_t button, std::uint32_t state);
  void Show(std::int32_t width, std::int32_t height);

  std::string app_id_;
  Listener listener_;
  bool ok_ = false;
  WaylandHandle<wl_display> display_;
  WaylandHandle<wl_registry> registry_;
  WaylandHandle<wl_compositor> compositor_;
  WaylandHandle<wl_shm> shm_;
  WaylandHandle<xdg_wm_base> shell_;
  WaylandHandle<wl_seat> seat_;
  WaylandHandle<zxdg_output_manager_v1> output_manager_;
  struct Output {
    WaylandHandle<wl_output> output;
    WaylandHandle<zxdg_output_v1> logical;
    OutputPlace told;
  };
  // Stable addresses: each is its own listener's data.
  std::vector<std::unique_ptr<Output>> outputs_;
  std::vector<OutputPlace> places_;
  WaylandHandle<wl_pointer> pointer_;
  WaylandHandle<wl_surface> surface_;
  WaylandHandle<xdg_surface> shell_surface_;
  WaylandHandle<xdg_toplevel> toplevel_;
  WaylandHandle<wl_buffer> buffer_;
  // The size the compositor asked for in the configure being received.
  std::int32_t asked_width_ = 0, asked_height_ = 0;
  double pointer_x_ = 0, pointer_y_ = 0;
  qt::UniqueFd stop_fd_;
  std::thread server_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::int32_t shown_width_ = 0, shown_height_ = 0;
  bool has_pointer_ = false;
  bool pointer_over_ = false;
  double shown_pointer_x_ = 0, shown_pointer_y_ = 0;
  std::vector<ReceivedButton> received_;
  std::size_t taken_ = 0;
};

}  // namespace vornick::wayland::testing
