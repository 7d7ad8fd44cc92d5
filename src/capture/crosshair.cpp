#include "capture/crosshair.h"

#include <algorithm>

#include "capture/capture_form.h"
#include "engine/conversions.h"

namespace vornick {
namespace {

// The cursor and the monitor it is on, read afresh on every tick: a monitor
// may come or go while the overlay is open.
struct Whereabouts {
  Point cursor;
  Monitor monitor;
};

Whereabouts Locate(Input& input, WindowSystem& windows) {
  const Point cursor{input.CursorX(), input.CursorY()};
  return {cursor, MonitorAt(windows.Monitors(), cursor)};
}

// Places on the overlay are client coordinates: its top-left corner may lie
// left of or above the primary monitor.
Point Client(WindowSystem& windows, Point screen) { return windows.ScreenToClient(kCaptureWindow, screen); }

void Place(Form& overlay, std::string_view control, Point at) {
  overlay.Set(control, Prop::Left, at.x);
  overlay.Set(control, Prop::Top, at.y);
}

}  // namespace

std::string ReadOutText(std::int32_t screen_x, std::int32_t screen_y) {
  return " X轴 水平坐标：" + IntegerToText(screen_x) + "\r\n Y轴 垂直坐标：" + IntegerToText(screen_y) +
         "\r\n\r\n请再次单击自动写入坐标！";
}

void CoverDesktop(Form& overlay, WindowSystem& windows) {
  const ScreenRect desktop = DesktopBounds(windows.Monitors());
  overlay.Set(kCaptureWindow, Prop::Left, desktop.left);
  overlay.Set(kCaptureWindow, Prop::Top, desktop.top);
  overlay.Set(kCaptureWindow, Prop::Width, desktop.width);
  overlay.Set(kCaptureWindow, Prop::Height, desktop.height);
}

void CrosshairTick(Form& overlay, Input& input, WindowSystem& windows) {
  overlay.Set(kCaptureWindow, Prop::AlwaysOnTop, 1);
  const Whereabouts here = Locate(input, windows);
  const ScreenRect& monitor = here.monitor.bounds;
  const Point cursor = Client(windows, here.cursor);
  const Point corner = Client(windows, {monitor.left, monitor.top});
  Place(overlay, kHorizontalLine, {corner.x, cursor.y});
  overlay.Set(kHorizontalLine, Prop::Width, monitor.width);
  Place(overlay, kVerticalLine, {cursor.x, corner.y});
  overlay.Set(kVerticalLine, Prop::Height, monitor.height);
}

void ReadOutTick(Form& overlay, Input& input, WindowSystem& windows) {
  const Whereabouts here = Locate(input, windows);
  overlay.SetText(kReadOut, ReadOutText(here.cursor.x, here.cursor.y));
  const ScreenRect& work = here.monitor.work_area;
  const Point cursor = Client(windows, here.cursor);
  const Point work_start = Client(windows, {work.left, work.top});
  const Point work_end = Client(windows, {work.right(), work.bottom()});
  const std::int32_t width = overlay.Get(kReadOut, Prop::Width);
  const std::int32_t height = overlay.Get(kReadOut, Prop::Height);
  // Past the right or bottom edge it moves back inside, a box ending exactly
  // on the edge stays; one larger than the work area keeps to its top-left.
  Point at{cursor.x + 10, cursor.y + 5};
  at.x = std::max(std::min(at.x, work_end.x - width), work_start.x);
  at.y = std::max(std::min(at.y, work_end.y - height), work_start.y);
  Place(overlay, kReadOut, at);
}

}  // namespace vornick
