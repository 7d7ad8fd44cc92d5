// wayland_pointer: a mouse for the end-to-end tests in a wlroots compositor
// (a virtual pointer of its own), driven by lines on standard input, each
// answered "ok" once the compositor has handled it ("error ..." otherwise):
//   move X Y                  the pointer to X, Y of the global layout (logical pixels)
//   click X Y BUTTON COUNT    there, then BUTTON (1 left, 2 middle, 3 right) pressed and
//                             released COUNT times, 50 ms apart (2: a double click)
// Event times are CLOCK_MONOTONIC in ms, as the program's own clicks carry
// them. While it runs the seat has a pointer, so windows opened meanwhile get
// one; it ends when its input closes.
#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <chrono>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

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

class Pointer {
 public:
  explicit Pointer(CompositorConnection& connection)
      : connection_(connection),
        pointer_(vornick::wayland::Own(zwlr_virtual_pointer_manager_v1_create_virtual_pointer(
                                           connection.virtual_pointer_manager(), connection.seat()),
                                       zwlr_virtual_pointer_v1_destroy)) {}

  bool Move(std::int32_t x, std::int32_t y) {
    const vornick::wayland::LayoutRect box = connection_.LayoutBox();
    if (box.empty()) return false;
    const auto at = vornick::wayland::AbsolutePositionOf(box, x, y);
    zwlr_virtual_pointer_v1_motion_absolute(pointer_.get(), NowMs(), at.x, at.y, at.x_extent, at.y_extent);
    zwlr_virtual_pointer_v1_frame(pointer_.get());
    return connection_.Roundtrip();
  }

  bool Click(std::uint32_t button, int count) {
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

 private:
  CompositorConnection& connection_;
  vornick::wayland::WaylandHandle<zwlr_virtual_pointer_v1> pointer_;
};

std::string Do(Pointer& pointer, const std::string& line) {
  std::istringstream in(line);
  std::string command;
  std::int32_t x = 0, y = 0;
  in >> command >> x >> y;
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
  if (!connection || connection->virtual_pointer_manager() == nullptr) {
    std::cerr << "wayland_pointer: no compositor with a virtual pointer at WAYLAND_DISPLAY\n";
    return 2;
  }
  Pointer pointer(*connection);
  if (!connection->Roundtrip()) return 2;
  std::cout << "ready" << std::endl;
  for (std::string line; std::getline(std::cin, line);) std::cout << Do(pointer, line) << std::endl;
  return 0;
}
