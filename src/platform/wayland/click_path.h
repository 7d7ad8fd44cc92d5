// A compositor's means of clicking any window: the pointer goes to a point of
// the global layout and the click kind's presses and releases are delivered
// there. Each compositor family offers its own (see OpenClickPath).
#pragma once

#include <cstdint>

#include "platform/input.h"

namespace vornick::wayland {

class ClickPath {
 public:
  virtual ~ClickPath() = default;

  // Moves the pointer to (x, y) in global layout coordinates (logical pixels;
  // outside every output: to the nearest place the layout has) and delivers
  // the button events of `kind` there, a double click as two clicks. Returns
  // once the compositor has handled them, so a burst loses none. False when
  // the connection is broken.
  virtual bool Click(std::int32_t x, std::int32_t y, ClickKind kind) = 0;
};

}  // namespace vornick::wayland
