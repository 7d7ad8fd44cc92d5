#include "platform/monitors.h"

#include <gtest/gtest.h>

#include <vector>

namespace vornick {
namespace {

// A wide primary, a smaller one left of and above it, a taller one right of it.
const std::vector<Monitor> kMonitors = {
    {{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 1.0},
    {{-1280, -200, 1280, 1024}, {-1280, -200, 1280, 1024}, 1.25},
    {{1920, 0, 2560, 1440}, {1920, 0, 2560, 1400}, 2.0},
};

TEST(MonitorsTest, APointIsOnTheMonitorHoldingItOrElseTheNearest) {
  const struct {
    Point p;
    int monitor;
  } cases[] = {
      {{0, 0}, 0},          {{1919, 1079}, 0},    {{1920, 0}, 2},  // the first column of the next one
      {{-1, 0}, 1},         {{-1280, -200}, 1},   {{4479, 1439}, 2},
      {{-1, 900}, 0},       // below the left monitor, one column left of the primary
      {{2000, -150}, 2},    // above the right monitor
      {{-5000, -5000}, 1},  {{1000, 1300}, 0},  // beneath the primary, nearer to it than to the right one
  };
  for (const auto& c : cases)
    EXPECT_EQ(&MonitorAt(kMonitors, c.p), &kMonitors[c.monitor]) << c.p.x << "," << c.p.y;
}

TEST(MonitorsTest, TheDesktopHoldsEveryMonitor) {
  EXPECT_EQ(DesktopBounds(kMonitors), (ScreenRect{-1280, -200, 5760, 1640}));
  EXPECT_EQ(DesktopBounds({kMonitors[1]}), kMonitors[1].bounds);
}

TEST(MonitorsTest, AWindowOpensCentredInTheWorkAreaOrAtItsStartWhereItDoesNotFit) {
  const ScreenRect work{100, 40, 1280, 984};
  const struct {
    std::int32_t width, height;
    Point at;
  } cases[] = {
      {480, 384, {500, 340}},
      {1280, 984, {100, 40}},    // exactly fits
      {1944, 2316, {100, 40}},   // a form at twice the scale: its title bar stays reachable
      {480, 2000, {500, 40}},    // too tall only: centred across, at the top
      {2000, 384, {100, 340}},
  };
  for (const auto& c : cases) EXPECT_EQ(PlaceInWorkArea(c.width, c.height, work), c.at) << c.width << "x" << c.height;
}

}  // namespace
}  // namespace vornick
