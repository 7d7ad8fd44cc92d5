// What the Win32 adapter tells the core of the monitors. Wine shows one
// monitor; the geometry of several is the core's (tests/unit/monitors_test.cpp)
// and the click's (simulate_click_test.cpp).
#include <gtest/gtest.h>

#include "platform/win32/win32_system.h"

namespace vornick::win32 {
namespace {

TEST(Win32Monitors, AgreeWithTheSystemsMetricsWorkAreaAndDpi) {
  Win32System system;
  const std::vector<Monitor> monitors = system.Monitors();
  ASSERT_FALSE(monitors.empty());
  // The primary monitor first: it holds the origin.
  const Monitor& primary = monitors.front();
  EXPECT_EQ(primary.bounds, (ScreenRect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}));
  RECT work{};
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(primary.work_area, (ScreenRect{work.left, work.top, work.right - work.left, work.bottom - work.top}));
  EXPECT_EQ(DesktopBounds(monitors),
            (ScreenRect{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                        GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)}));
  EXPECT_EQ(static_cast<int>(monitors.size()), GetSystemMetrics(SM_CMONITORS));

  const HDC screen = GetDC(nullptr);
  const int system_dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  EXPECT_DOUBLE_EQ(primary.scale, system_dpi / 96.0);
}

}  // namespace
}  // namespace vornick::win32
