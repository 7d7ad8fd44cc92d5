// Clicks through the wlroots virtual pointer (sway, Hyprland, labwc): the
// pointer goes to a point of the compositor's global layout, then the click
// kind's button presses and releases are delivered there.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/input.h"
#include "platform/wayland/wayland_handle.h"

struct zwlr_virtual_pointer_v1;

namespace vornick::wayland {

class CompositorConnection;

class VirtualPointerClicks {
 public:
  // nullptr when the compositor offers no virtual pointer.
  static std::unique_ptr<VirtualPointerClicks> Create(CompositorConnection& connection);

  // Moves the pointer to (x, y) in global layout coordinates (logical pixels;
  // outside every output: to the nearest place the layout has) and delivers
  // the button events of `kind` there, a double click as two clicks. Returns
  // once the compositor has handled them, so a burst loses none. False when
  // the connection is broken.
  bool Click(std::int32_t x, std::int32_t y, ClickKind kind);

 private:
  VirtualPointerClicks(CompositorConnection& connection, zwlr_virtual_pointer_v1* pointer);

  CompositorConnection& connection_;
  WaylandHandle<zwlr_virtual_pointer_v1> pointer_;
};

}  // namespace vornick::wayland
