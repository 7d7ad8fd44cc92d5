#include "platform/wayland/virtual_pointer_clicks.h"

#include <wayland-client.h>

#include <algorithm>
#include <chrono>

#include "platform/wayland/compositor_connection.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace vornick::wayland {

namespace {

// Event times in milliseconds of the monotonic clock, as input devices give them.
std::uint32_t NowMs() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

// The compositor turns a position into a fraction of the extent and back in floating point: 29 / 800 * 800
// comes out a hair below 29, in the pixel before it, which may be another window's. Aiming this far into the
// pixel keeps it there, while windows still get the whole number (they get places in 1/256 px).
constexpr std::int64_t kStepsPerPixel = 1024;

}  // namespace

AbsolutePosition AbsolutePositionOf(const LayoutRect& box, std::int32_t x, std::int32_t y) {
  const auto along = [](std::int32_t at, std::int32_t origin, std::int32_t length) {
    const std::int64_t pixel = std::clamp<std::int64_t>(std::int64_t{at} - origin, 0, length - 1);
    return static_cast<std::uint32_t>(pixel * kStepsPerPixel + 1);
  };
  return {along(x, box.x, box.width), along(y, box.y, box.height),
          static_cast<std::uint32_t>(box.width * kStepsPerPixel), static_cast<std::uint32_t>(box.height * kStepsPerPixel)};
}

std::unique_ptr<VirtualPointerClicks> VirtualPointerClicks::Create(CompositorConnection& connection) {
  zwlr_virtual_pointer_manager_v1* manager = connection.virtual_pointer_manager();
  if (manager == nullptr) return nullptr;
  // On the compositor's default seat when it has none to name.
  zwlr_virtual_pointer_v1* pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, connection.seat());
  std::unique_ptr<VirtualPointerClicks> clicks(new VirtualPointerClicks(connection, pointer));
  if (!connection.Roundtrip()) return nullptr;
  return clicks;
}

VirtualPointerClicks::VirtualPointerClicks(CompositorConnection& connection, zwlr_virtual_pointer_v1* pointer)
    : connection_(connection), pointer_(Own(pointer, zwlr_virtual_pointer_v1_destroy)) {}

bool VirtualPointerClicks::Click(std::int32_t x, std::int32_t y, ClickKind kind) {
  // An absolute position is a fraction of the extent, which the compositor spreads over the whole layout.
  const LayoutRect box = connection_.LayoutBox();
  if (box.empty()) return connection_.Flush();
  const AbsolutePosition at = AbsolutePositionOf(box, x, y);
  zwlr_virtual_pointer_v1* p = pointer_.get();
  zwlr_virtual_pointer_v1_motion_absolute(p, NowMs(), at.x, at.y, at.x_extent, at.y_extent);
  zwlr_virtual_pointer_v1_frame(p);
  const ClickPresses presses = PressesOf(kind);
  for (int i = 0; i < presses.times; ++i) {
    for (const auto state : {WL_POINTER_BUTTON_STATE_PRESSED, WL_POINTER_BUTTON_STATE_RELEASED}) {
      zwlr_virtual_pointer_v1_button(p, NowMs(), presses.button, state);
      zwlr_virtual_pointer_v1_frame(p);
    }
  }
  // Paced by the compositor: a burst that outran it would fill the connection's buffer, and libwayland
  // gives the connection up when a request finds no room.
  return connection_.Roundtrip();
}

}  // namespace vornick::wayland
