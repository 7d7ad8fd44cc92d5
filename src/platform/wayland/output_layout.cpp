#include "platform/wayland/output_layout.h"

#include <algorithm>
#include <cstdint>

namespace vornick::wayland {

LayoutRect BoundingBox(std::span<const LayoutRect> outputs) {
  bool any = false;
  std::int64_t left = 0, top = 0, right = 0, bottom = 0;
  for (const LayoutRect& o : outputs) {
    if (o.empty()) continue;
    const std::int64_t r = std::int64_t{o.x} + o.width, b = std::int64_t{o.y} + o.height;
    left = any ? std::min<std::int64_t>(left, o.x) : o.x;
    top = any ? std::min<std::int64_t>(top, o.y) : o.y;
    right = any ? std::max(right, r) : r;
    bottom = any ? std::max(bottom, b) : b;
    any = true;
  }
  if (!any) return {};
  return {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top), static_cast<std::int32_t>(right - left),
          static_cast<std::int32_t>(bottom - top)};
}

}  // namespace vornick::wayland
