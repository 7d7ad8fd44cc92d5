// The desktop's monitors in screen pixels, and the rules every window system
// places things by: which monitor a point is on, the desktop's extent, where
// a window opens inside a work area.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace vornick {

struct Point {
  std::int32_t x = 0, y = 0;
  friend bool operator==(Point, Point) = default;
};

// A rectangle of the desktop; left and top may be negative (left of or above
// the primary monitor).
struct ScreenRect {
  std::int32_t left = 0, top = 0, width = 0, height = 0;

  std::int32_t right() const { return left + width; }  // one past the last column
  std::int32_t bottom() const { return top + height; }
  bool Contains(Point p) const { return p.x >= left && p.x < right() && p.y >= top && p.y < bottom(); }
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

struct Monitor {
  ScreenRect bounds;
  ScreenRect work_area;  // without the panels and task bars
  double scale = 1.0;    // its pixels per 96-DPI unit
};

// The monitor `p` is on; off every monitor (a pointer in a gap between
// monitors of different sizes), the nearest one. `monitors` is not empty.
inline const Monitor& MonitorAt(const std::vector<Monitor>& monitors, Point p) {
  auto distance = [p](const ScreenRect& r) {
    const std::int64_t dx = p.x < r.left ? r.left - p.x : (p.x >= r.right() ? p.x - r.right() + 1 : 0);
    const std::int64_t dy = p.y < r.top ? r.top - p.y : (p.y >= r.bottom() ? p.y - r.bottom() + 1 : 0);
    return dx * dx + dy * dy;
  };
  return *std::min_element(monitors.begin(), monitors.end(), [&](const Monitor& a, const Monitor& b) {
    return distance(a.bounds) < distance(b.bounds);
  });
}

// The smallest rectangle holding every monitor.
inline ScreenRect DesktopBounds(const std::vector<Monitor>& monitors) {
  if (monitors.empty()) return {};
  std::int32_t left = monitors.front().bounds.left, top = monitors.front().bounds.top;
  std::int32_t right = monitors.front().bounds.right(), bottom = monitors.front().bounds.bottom();
  for (const Monitor& m : monitors) {
    left = std::min(left, m.bounds.left);
    top = std::min(top, m.bounds.top);
    right = std::max(right, m.bounds.right());
    bottom = std::max(bottom, m.bounds.bottom());
  }
  return {left, top, right - left, bottom - top};
}

// Where a window of `width` x `height` (its frame included) opens: centred on
// the work area; along an axis where it does not fit, at the work area's
// start, so that its title bar and close button stay reachable.
inline Point PlaceInWorkArea(std::int32_t width, std::int32_t height, const ScreenRect& work) {
  auto place = [](std::int32_t start, std::int32_t room, std::int32_t size) {
    return size > room ? start : start + (room - size) / 2;
  };
  return {place(work.left, work.width, width), place(work.top, work.height, height)};
}

}  // namespace vornick
