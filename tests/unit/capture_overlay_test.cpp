#include "capture/capture_overlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_fixture.h"
#include "capture/capture_form.h"
#include "capture/crosshair.h"
#include "engine/point_table.h"
#include "fakes/fake_form.h"

namespace vornick {
namespace {

using testing::FakeSystem;

class CaptureOverlayTest : public testing::AppFixture {
 protected:
  // Presses the crosshair picture; returns when the overlay has closed.
  void Capture() { form.PressLeftButton("准星"); }
  // Runs `check` at `at_ms` while the overlay must still be open.
  void WhileOpen(std::int64_t at_ms, std::function<void(testing::FakeForm&)> check) {
    system.At(at_ms, [this, check] {
      ASSERT_NE(system.modal(), nullptr) << "overlay closed too early";
      check(*system.modal());
    });
  }
  void MoveCursor(std::int64_t at_ms, std::int32_t x, std::int32_t y) {
    system.At(at_ms, [this, x, y] {
      system.cursor_x = x;
      system.cursor_y = y;
    });
  }

  PointTable table{form};
};

TEST_F(CaptureOverlayTest, AClickWritesTheCursorAndRestoresTheMainWindow) {
  MoveCursor(50, 300, 400);
  WhileOpen(60, [this](testing::FakeForm& overlay) {
    EXPECT_EQ(form.Get("MainWindow", Prop::Enabled), 0);
    EXPECT_EQ(form.Get("MainWindow", Prop::PositionState), kPositionMinimised);
    EXPECT_EQ(overlay.Get("CaptureWindow", Prop::Visible), 1);
    EXPECT_EQ(overlay.Get("CaptureWindow", Prop::Width), 1920);
    EXPECT_EQ(overlay.Get("CaptureWindow", Prop::Height), 1080);  // the whole desktop, task bar included
  });
  system.MouseClickAt(100, 0, 1);
  // Reported at the press, not at the next 30 ms poll.
  system.At(100, [this] { system.Post([this] { EXPECT_EQ(table.XText(1), "300"); }); });

  Capture();

  EXPECT_EQ(system.modal(), nullptr);
  EXPECT_EQ(table.XText(1), "300");
  EXPECT_EQ(table.YText(1), "400");
  EXPECT_EQ(form.Text("状态标签"), "坐标1写入成功！");
  EXPECT_EQ(form.Get("MainWindow", Prop::Enabled), 1);
  EXPECT_EQ(form.position_history, (std::vector<std::int32_t>{kPositionMinimised, kPositionNormal}));
  EXPECT_LT(system.Now(), 130);
}

TEST_F(CaptureOverlayTest, SetUpFollowsTheClickThroughModeAndThePickerColour) {
  const Colour green = Rgb(0, 200, 0);
  for (const bool click_through : {true, false}) {
    form.Set("开启穿透", Prop::Visible, click_through ? 0 : 1);
    form.Set("关闭穿透", Prop::Visible, click_through ? 1 : 0);
    form.Set("颜色选择器1", Prop::PickedColour, static_cast<std::int32_t>(green));
    system.modal_calls.clear();
    WhileOpen(50, [&](testing::FakeForm& overlay) {
      for (const char* control : {"透明标签1", "透明标签2", "编辑框1"})
        EXPECT_EQ(overlay.Get(control, Prop::TextColour), static_cast<std::int32_t>(green)) << control;
      EXPECT_EQ(overlay.Get("CaptureWindow", Prop::BackColour), static_cast<std::int32_t>(kOverlayKeyColour));
      EXPECT_EQ(overlay.Get("编辑框1", Prop::BackColour), static_cast<std::int32_t>(kOverlayKeyColour));
      ASSERT_TRUE(system.overlay_look.has_value());
      EXPECT_EQ(system.overlay_look->key, kOverlayKeyColour);
      EXPECT_EQ(system.overlay_look->click_through, click_through);
      system.PressEscape();
    });

    Capture();

    std::vector<std::string> expected = {"OpenModal CaptureWindow",
                                         "WatchRawButtons",
                                         "SetRawButtonTicks 30",
                                         std::string("SetOverlayLook CaptureWindow 16045489 ") + (click_through ? "1" : "0"),
                                         "Shown",
                                         "Destroyed",
                                         "StopRawButtons"};
    EXPECT_EQ(system.modal_calls, expected) << "click-through " << click_through;
  }
}

TEST_F(CaptureOverlayTest, ClosingWithoutAClickWritesNothing) {
  for (const bool escape : {true, false}) {
    system.At(system.Now() + 300, [this, escape] { escape ? system.PressEscape() : system.CloseModalFromOutside(); });
    form.text_writes.clear();

    Capture();

    EXPECT_EQ(system.modal(), nullptr);
    EXPECT_TRUE(form.text_writes.empty());
    EXPECT_EQ(form.Get("MainWindow", Prop::Enabled), 1);
    EXPECT_EQ(form.Get("MainWindow", Prop::PositionState), kPositionNormal);
  }
}

TEST_F(CaptureOverlayTest, OnlyAPressThatBeginsWhileOpenCaptures) {
  system.MouseButton(0, true);  // the press on the picture, still held
  system.At(200, [this] { system.MouseButton(0, false); });
  system.MouseClickAt(300, 1, 10);  // right and middle buttons do nothing
  system.MouseClickAt(400, 2, 10);
  WhileOpen(450, [this](testing::FakeForm&) { EXPECT_EQ(table.XText(1), ""); });
  MoveCursor(480, 30, 40);
  // A double click whose edges are all queued before the first is handled
  // does not capture twice.
  system.MouseClickAt(500, 0, 0);
  system.MouseClickAt(500, 0, 0);

  Capture();

  EXPECT_EQ(table.XText(1), "30");
  EXPECT_EQ(table.YText(1), "40");
  EXPECT_EQ(table.XText(2), "");
  EXPECT_EQ(form.Text("状态标签"), "坐标1写入成功！");
}

TEST_F(CaptureOverlayTest, AFullTableClosesTheOverlayWhileTheMessageIsShown) {
  for (int row = 1; row <= kRowCount; ++row) {
    table.SetXText(row, "1");
    table.SetYText(row, "2");
  }
  system.message_box_open_ms = 1000;
  system.MouseClickAt(100, 0, 5);
  system.At(300, [this] {
    ASSERT_EQ(system.messages.size(), 1u);
    EXPECT_EQ(system.modal(), nullptr);
    EXPECT_EQ(form.Get("MainWindow", Prop::PositionState), kPositionNormal);
  });

  Capture();

  EXPECT_EQ(system.messages.size(), 1u);
  EXPECT_EQ(form.Text("状态标签"), "您已成功写入所有坐标，请点启动开始运行！");
  EXPECT_EQ(table.XText(10), "1");
}

TEST_F(CaptureOverlayTest, TheProgramClosingEndsTheOverlay) {
  system.At(100, [this] { system.Close(); });

  Capture();

  EXPECT_EQ(system.modal(), nullptr);
  EXPECT_EQ(form.position_history, std::vector<std::int32_t>{kPositionMinimised});
}

// Three monitors of different sizes, origins and scales: one left of and
// above the primary, one right of it with a task bar at its bottom.
const std::vector<Monitor> kThreeMonitors = {
    {{0, 0, 1920, 1080}, {0, 40, 1920, 1040}, 1.0},
    {{-1280, -200, 1280, 1024}, {-1280, -200, 1280, 1024}, 1.25},
    {{1920, 0, 2560, 1440}, {1920, 0, 2560, 1400}, 1.5},
};

TEST_F(CaptureOverlayTest, CoversTheDesktopAndDrawsOnTheMonitorUnderTheCursor) {
  system.monitors = kThreeMonitors;
  // Overlay places are screen pixels from the desktop's top-left, -1280,-200.
  const struct {
    Point cursor;
    ScreenRect across, down;  // the lines: the cursor's row and column over its monitor
    Point read_out;
  } cases[] = {
      // Below the primary's top task bar: the lines at the cursor, the read-out beside it.
      {{100, 200}, {1280, 400, 1920, 1}, {1380, 200, 1, 1080}, {1390, 405}},
      // Negative coordinates; the read-out kept inside the left monitor's right edge.
      {{-50, -100}, {0, 100, 1280, 1}, {1230, 0, 1, 1024}, {1040, 105}},
      // The far corner of the scaled monitor: the read-out above its task bar.
      {{4479, 1439}, {3200, 1639, 2560, 1}, {5759, 200, 1, 1440}, {5520, 1464}},
      // Above its task bar, the read-out's top-left stays in the primary's work area.
      {{300, 10}, {1280, 210, 1920, 1}, {1580, 200, 1, 1080}, {1590, 240}},
  };
  std::int64_t at = 0;
  for (const auto& c : cases) {
    MoveCursor(at += 200, c.cursor.x, c.cursor.y);
    WhileOpen(at += 200, [&c](testing::FakeForm& overlay) {
      SCOPED_TRACE(::testing::Message() << "cursor " << c.cursor.x << "," << c.cursor.y);
      EXPECT_EQ(overlay.Get("CaptureWindow", Prop::AlwaysOnTop), 1);
      const ScreenRect desktop{overlay.Get("CaptureWindow", Prop::Left), overlay.Get("CaptureWindow", Prop::Top),
                               overlay.Get("CaptureWindow", Prop::Width), overlay.Get("CaptureWindow", Prop::Height)};
      EXPECT_EQ(desktop, (ScreenRect{-1280, -200, 5760, 1640}));
      auto place = [&overlay](const char* name) {
        return ScreenRect{overlay.Get(name, Prop::Left), overlay.Get(name, Prop::Top), overlay.Get(name, Prop::Width),
                          overlay.Get(name, Prop::Height)};
      };
      EXPECT_EQ(place("透明标签1"), c.across);
      EXPECT_EQ(place("透明标签2"), c.down);
      EXPECT_EQ((Point{overlay.Get("编辑框1", Prop::Left), overlay.Get("编辑框1", Prop::Top)}), c.read_out);
      EXPECT_EQ(overlay.Text("编辑框1"), ReadOutText(c.cursor.x, c.cursor.y));
    });
  }
  system.At(at + 100, [this] { system.PressEscape(); });

  Capture();
}

TEST(ReadOutTest, StaysInsideTheWorkAreasRightAndBottomEdges) {
  const struct {
    std::int32_t cursor_x, cursor_y, left, top;
  } cases[] = {
      {100, 200, 110, 205},
      {1700, 200, 1680, 205},  // 1710 > 1920 - 240
      {1670, 200, 1680, 205},  // exactly on the edge: stays
      {1671, 200, 1680, 205},
      {100, 1000, 110, 904},  // 1005 > 1040 - 136, above the task bar
      {100, 899, 110, 904},
      {1919, 1079, 1680, 904},
  };
  FakeSystem system;
  testing::FakeForm overlay(CaptureFormSpec(), system);
  for (const auto& c : cases) {
    system.cursor_x = c.cursor_x;
    system.cursor_y = c.cursor_y;
    ReadOutTick(overlay, system, system);
    EXPECT_EQ(overlay.Get("编辑框1", Prop::Left), c.left) << c.cursor_x << "," << c.cursor_y;
    EXPECT_EQ(overlay.Get("编辑框1", Prop::Top), c.top) << c.cursor_x << "," << c.cursor_y;
  }
  EXPECT_EQ(ReadOutText(-200, 0), " X轴 水平坐标：-200\r\n Y轴 垂直坐标：0\r\n\r\n请再次单击自动写入坐标！");
}

}  // namespace
}  // namespace vornick
