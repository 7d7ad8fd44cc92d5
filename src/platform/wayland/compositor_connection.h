// A connection of the program's own to the Wayland compositor, beside the one
// Qt keeps for its windows (Qt exposes neither its display nor its globals):
// the globals the clicks need, the outputs' layout, and its events dispatched
// in Qt's loop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/wayland/output_layout.h"
#include "platform/wayland/wayland_handle.h"

struct wl_compositor;
struct wl_display;
struct wl_registry;
struct wl_seat;
struct wl_shm;
struct wl_output;
struct zwlr_layer_shell_v1;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;
struct zwlr_virtual_pointer_manager_v1;
struct org_kde_kwin_fake_input;
class QSocketNotifier;

namespace vornick::wayland {

class CompositorConnection {
 public:
  // Connects to `socket` (a name in XDG_RUNTIME_DIR or an absolute path;
  // nullptr: WAYLAND_DISPLAY) and learns its globals and outputs. nullptr
  // when there is no compositor there. Its events are read in Qt's loop from
  // then on when a QCoreApplication exists, else from ReadInEventLoop() on
  // (the program asks the compositor before it chooses Qt's platform).
  static std::unique_ptr<CompositorConnection> Open(const char* socket = nullptr);
  void ReadInEventLoop();
  CompositorConnection(const CompositorConnection&) = delete;
  CompositorConnection& operator=(const CompositorConnection&) = delete;
  ~CompositorConnection();

  wl_display* display() const { return display_.get(); }
  // nullptr when the compositor has none.
  wl_seat* seat() const { return seat_.get(); }
  zwlr_virtual_pointer_manager_v1* virtual_pointer_manager() const { return virtual_pointer_manager_.get(); }
  // KWin offers it only to programs whose desktop entry asks for it.
  org_kde_kwin_fake_input* fake_input() const { return fake_input_.get(); }
  // What the overlay's surfaces need; nullptr when the compositor has none.
  wl_compositor* compositor() const { return compositor_.get(); }
  wl_shm* shm() const { return shm_.get(); }
  zwlr_layer_shell_v1* layer_shell() const { return layer_shell_.get(); }
  // The seat's wl_seat_capability bits as last told.
  std::uint32_t seat_capabilities() const { return seat_capabilities_; }
  // Told, as the events are dispatched, after an output came, went or
  // changed, or the seat's devices changed. One listener at a time (the
  // overlay while it is up); an empty function stops it.
  void SetChangeListener(std::function<void()> listener) { changed_ = std::move(listener); }

  // Each output's logical place and size as the compositor last said, and
  // the box around them all.
  std::vector<LayoutRect> Outputs() const;
  LayoutRect LayoutBox() const;
  // The outputs with their proxies and integer scales, for surfaces placed on them.
  struct PlacedOutput {
    wl_output* output = nullptr;
    LayoutRect rect;
    std::int32_t scale = 1;
  };
  std::vector<PlacedOutput> PlacedOutputs() const;

  // Sends the queued requests. False once the connection is broken.
  bool Flush();
  // Sends the queued requests and returns once the compositor has handled
  // them, dispatching what arrives meanwhile. False once the connection is broken.
  bool Roundtrip();

 private:
  struct Output {
    CompositorConnection* connection = nullptr;
    std::uint32_t name = 0;
    WaylandHandle<wl_output> output;
    WaylandHandle<zxdg_output_v1> logical;
    LayoutRect rect;
    std::int32_t scale = 1;
  };

  CompositorConnection() = default;
  void OnGlobal(wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version);
  void OnGlobalRemoved(std::uint32_t name);
  void WatchLogicalGeometry(Output& output);
  void WatchScale(Output& output);
  void WatchCapabilities();
  void ReadEvents();
  void TellChange();

  // In this order, so that the proxies go before the display they live on.
  WaylandHandle<wl_display> display_;
  WaylandHandle<wl_registry> registry_;
  WaylandHandle<wl_seat> seat_;
  std::uint32_t seat_name_ = 0;
  std::uint32_t seat_capabilities_ = 0;
  WaylandHandle<wl_compositor> compositor_;
  WaylandHandle<wl_shm> shm_;
  WaylandHandle<zwlr_layer_shell_v1> layer_shell_;
  WaylandHandle<zxdg_output_manager_v1> output_manager_;
  WaylandHandle<zwlr_virtual_pointer_manager_v1> virtual_pointer_manager_;
  WaylandHandle<org_kde_kwin_fake_input> fake_input_;
  // Stable addresses: each is its own listener's data.
  std::vector<std::unique_ptr<Output>> outputs_;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::function<void()> changed_;
};

}  // namespace vornick::wayland
