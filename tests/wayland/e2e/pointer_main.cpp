// wayland_pointer: a mouse (and keys) for the end-to-end tests: a virtual
// pointer of its own in a wlroots compositor, KWin's fake input in KWin (which
// grants it only to a program its desktop entry names). Driven by lines on
// standard input, each answered "ok" once the compositor has handled it
// ("error ..." otherwise):
//   move X Y                  the pointer to X, Y of the global layout (logical pixels)
//   click X Y BUTTON COUNT    there, then BUTTON (1 left, 2 middle, 3 right) pressed and
//                             released COUNT times, 50 ms apart (2: a double click)
//   key CODE DOWN             (KWin only: wlroots' keys come from wtype) the evdev key
//                             CODE pressed (DOWN 1) or released (0)
// A virtual pointer's event times are CLOCK_MONOTONIC in ms, as the program's
// own clicks carry them (KWin stamps fake input itself, on the same clock).
// While it runs the seat has a pointer, so windows opened meanwhile get one;
// it ends when its input closes.
#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <chrono>
#include <cstdint>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "fake-input-client-protocol.h"
#include "platform/wayland/compositor_connection.h"
#include "platform/wayland/virtual_pointer_clicks.h"
#include "platform/wayland/wayland_handle.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace {

using vornick::wayland::CompositorConnection;

std::uint32_t NowMs() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

class Mouse {
 public:
  virtual ~Mouse() = default;
  virtual bool Move(std::int32_t x, std::int32_t y) = 0;
  virtual bool Click(std::uint32_t button, int count) = 0;
  virtual bool Key(std::uint32_t code, bool down) = 0;
};

class VirtualPointer final : public Mouse {
 public:
  explicit VirtualPointer(CompositorConnection& connection)
      : connection_(connection),
        pointer_(vornick::wayland::Own(zwlr_virtual_pointer_manager_v1_create_virtual_pointer(
                                           connection.virtual_pointer_manager(), connection.seat()),
                                       zwlr_virtual_pointer_v1_destroy)) {}

  bool Move(std::int32_t x, std::int32_t y) override {
    const vornick::wayland::LayoutRect box = connection_.LayoutBox();
    if (box.empty()) return false;
    const auto at = vornick::wayland::AbsolutePositionOf(box, x, y);
    zwlr_virtual_pointer_v1_motion_absolute(pointer_.get(), NowMs(), at.x, at.y, at.x_extent, at.y_extent);
    zwlr_virtual_pointer_v1_frame(pointer_.get());
    return connection_.Roundtrip();
  }

  bool Click(std::uint32_t button, int count) override {
    for (int i = 0; i < count; ++i) {
      if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      for (const auto state : {WL_POINTER_BUTTON_STATE_PRESSED, WL_POINTER_BUTTON_STATE_RELEASED}) {
        zwlr_virtual_pointer_v1_button(pointer_.get(), NowMs(), button, state);
        zwlr_virtual_pointer_v1_frame(pointer_.get());
      }
      if (!connection_.Roundtrip()) return false;
    }
    return true;
  }

  bool Key(std::uint32_t, bool) override { return false; }

 private:
  CompositorConnection& connection_;
  vornick::wayland::WaylandHandle<zwlr_virtual_pointer_v1> pointer_;
};

// KWin's fake input at version 4 (keys came with it); the program's connection binds an older one.
class FakeInput final : public Mouse {
 public:
  static std::unique_ptr<FakeInput> Open(CompositorConnection& connection) {
    std::unique_ptr<FakeInput> input(new FakeInput(connection));
    wl_registry* registry = wl_display_get_registry(connection.display());
    static const wl_registry_listener kRegistry = {
        [](void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version) {
          auto* self = static_cast<FakeInput*>(data);
          if (std::string(interface) == org_kde_kwin_fake_input_interface.name && version >= 4 && !self->input_)
            self->input_ = vornick::wayland::Own(
                static_cast<org_kde_kwin_fake_input*>(wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4)),
                org_kde_kwin_fake_input_destroy);
        },
        [](void*, wl_registry*, std::uint32_t) {}};
    wl_registry_add_listener(registry, &kRegistry, input.get());
    const bool found = connection.Roundtrip() && input->input_;
    wl_registry_destroy(registry);
    if (!found) return nullptr;
    org_kde_kwin_fake_input_authenticate(input->input_.get(), "Vornick tests", "the end-to-end tests' mouse and keys");
    return connection.Roundtrip() ? std::move(input) : nullptr;
  }

  bool Move(std::int32_t x, std::int32_t y) override {
    org_kde_kwin_fake_input_pointer_motion_absolute(input_.get(), wl_fixed_from_int(x), wl_fixed_from_int(y));
    return connection_.Roundtrip();
  }

  bool Click(std::uint32_t button, int count) override {
    for (int i = 0; i < count; ++i) {
      if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      org_kde_kwin_fake_input_button(input_.get(), button, WL_POINTER_BUTTON_STATE_PRESSED);
      org_kde_kwin_fake_input_button(input_.get(), button, WL_POINTER_BUTTON_STATE_RELEASED);
      if (!connection_.Roundtrip()) return false;
    }
    return true;
  }

  bool Key(std::uint32_t code, bool down) override {
    org_kde_kwin_fake_input_keyboard_key(input_.get(), code, down ? 1 : 0);
    return connection_.Roundtrip();
  }

 private:
  explicit FakeInput(CompositorConnection& connection) : connection_(connection) {}
  CompositorConnection& connection_;
  vornick::wayland::WaylandHandle<org_kde_kwin_fake_input> input_;
};

std::string Do(Mouse& pointer, const std::string& line) {
  std::istringstream in(line);
  std::string command;
  std::int32_t x = 0, y = 0;
  in >> command >> x >> y;
  if (command == "key") {
    if (!in || x < 0 || (y != 0 && y != 1)) return "error: expected key CODE DOWN";
    return pointer.Key(static_cast<std::uint32_t>(x), y == 1) ? "ok" : "error: no keys here (wtype sends them)";
  }
  if (!in) return "error: expected move X Y or click X Y BUTTON COUNT";
  if (!pointer.Move(x, y)) return "error: the connection broke";
  if (command == "move") return "ok";
  int button = 0, count = 0;
  in >> button >> count;
  constexpr std::uint32_t kCodes[] = {BTN_LEFT, BTN_MIDDLE, BTN_RIGHT};
  if (command != "click" || !in || button < 1 || button > 3 || count < 1) return "error: bad command " + line;
  return pointer.Click(kCodes[button - 1], count) ? "ok" : "error: the connection broke";
}

}  // namespace

int main() {
  const auto connection = CompositorConnection::Open();
  if (!connection) {
    std::cerr << "wayland_pointer: no compositor at WAYLAND_DISPLAY\n";
    return 2;
  }
  std::unique_ptr<Mouse> pointer;
  if (connection->virtual_pointer_manager() != nullptr)
    pointer = std::make_unique<VirtualPointer>(*connection);
  else
    pointer = FakeInput::Open(*connection);
  if (!pointer) {
    std::cerr << "wayland_pointer: the compositor gives this program neither a virtual pointer nor fake input\n";
    return 2;
  }
  if (!connection->Roundtrip()) return 2;
  std::cout << "ready" << std::endl;
  for (std::string line; std::getline(std::cin, line);) std::cout << Do(*pointer, line) << std::endl;
  return 0;
}
