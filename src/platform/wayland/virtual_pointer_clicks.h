// Clicks through the wlroots virtual pointer (sway, Hyprland, labwc): the
// pointer goes to a point of the compositor's global layout, then the click
// kind's button presses and releases are delivered there.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/input.h"
#include "platform/wayland/click_path.h"
#include "platform/wayland/output_layout.h"
#include "platform/wayland/wayland_handle.h"

struct zwlr_virtual_pointer_v1;

namespace vornick::wayland {

class CompositorConnection;

// The arguments of motion_absolute that put the pointer on the pixel at
// (x, y) of the layout `box`, which is not empty (outside it: the nearest
// pixel inside).
struct AbsolutePosition {
  std::uint32_t x = 0, y = 0, x_extent = 0, y_extent = 0;
};
AbsolutePosition AbsolutePositionOf(const LayoutRect& box, std::int32_t x, std::int32_t y);

class VirtualPointerClicks final : public ClickPath {
 public:
  // nullptr when the compositor offers no virtual pointer.
  static std::unique_ptr<VirtualPointerClicks> Create(CompositorConnection& connection);

  bool Click(std::int32_t x, std::int32_t y, ClickKind kind) override;

 private:
  VirtualPointerClicks(CompositorConnection& connection, zwlr_virtual_pointer_v1* pointer);

  CompositorConnection& connection_;
  WaylandHandle<zwlr_virtual_pointer_v1> pointer_;
};

}  // namespace vornick::wayland
