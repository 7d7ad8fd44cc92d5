// The compositor's layout of outputs: each output's place and size in the
// global layout coordinates (logical pixels, the output's scale applied).
#pragma once

#include <cstdint>
#include <span>

namespace vornick::wayland {

struct LayoutRect {
  std::int32_t x = 0, y = 0, width = 0, height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  bool operator==(const LayoutRect&) const = default;
};

// The smallest rectangle around every non-empty output; empty when there is none.
LayoutRect BoundingBox(std::span<const LayoutRect> outputs);

}  // namespace vornick::wayland
