#include "capture/crosshair.h"

#include "capture/capture_form.h"
#include "engine/conversions.h"

namespace vornick {
namespace {

// Each coordinate is read afresh; positions on the overlay are client
// coordinates, so a taskbar at the top or left does not shift them.
std::int32_t ClientX(WindowSystem& windows, std::int32_t screen_x) {
  return windows.ScreenToClient(kCaptureWindow, {screen_x, 0}).x;
}
std::int32_t ClientY(WindowSystem& windows, std::int32_t screen_y) {
  return windows.ScreenToClient(kCaptureWindow, {0, screen_y}).y;
}

}  // namespace

std::string ReadOutText(std::int32_t screen_x, std::int32_t screen_y) {
  return " X轴 水平坐标：" + IntegerToText(screen_x) + "\r\n Y轴 垂直坐标：" + IntegerToText(screen_y) +
         "\r\n\r\n请再次单击自动写入坐标！";
}

void CrosshairTick(Form& overlay, Input& input, WindowSystem& windows) {
  overlay.Set(kCaptureWindow, Prop::AlwaysOnTop, 1);
  overlay.Set(kHorizontalLine, Prop::Top, ClientY(windows, input.CursorY()));
  overlay.Set(kVerticalLine, Prop::Left, ClientX(windows, input.CursorX()));
  overlay.Set(kHorizontalLine, Prop::Width, windows.ScreenWidth());
  overlay.Set(kVerticalLine, Prop::Height, windows.ScreenHeight());
}

void ReadOutTick(Form& overlay, Input& input, WindowSystem& windows) {
  const std::int32_t x = input.CursorX();
  const std::int32_t y = input.CursorY();
  overlay.SetText(kReadOut, ReadOutText(x, y));
  overlay.Set(kReadOut, Prop::Left, ClientX(windows, input.CursorX()) + 10);
  overlay.Set(kReadOut, Prop::Top, ClientY(windows, input.CursorY()) + 5);
  // Strictly beyond the edge only: a box ending exactly on it stays.
  if (overlay.Get(kReadOut, Prop::Left) > windows.ScreenWidth() - overlay.Get(kReadOut, Prop::Width))
    overlay.Set(kReadOut, Prop::Left, windows.ScreenWidth() - overlay.Get(kReadOut, Prop::Width));
  if (overlay.Get(kReadOut, Prop::Top) > windows.ScreenHeight() - overlay.Get(kReadOut, Prop::Height))
    overlay.Set(kReadOut, Prop::Top, windows.ScreenHeight() - overlay.Get(kReadOut, Prop::Height));
}

}  // namespace vornick
