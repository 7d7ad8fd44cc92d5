// Clicks through the compositor's click path (OpenClickPath) into windows of
// the test, on two outputs: one at the origin, one left of it at scale 2, so
// the layout's box starts at negative coordinates and one output's logical
// size is half its mode. sway clicks through the virtual pointer, KWin
// (scripts/wayland-env --kwin) through fake input.
#include "platform/wayland/click_path.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <thread>
#include <vector>

#include "click_target.h"
#include "platform/wayland/compositor_connection.h"
#include "platform/wayland/fake_input_clicks.h"
#include "platform/wayland/virtual_pointer_clicks.h"
#include "sway_ipc.h"

namespace vornick::wayland {

void PrintTo(const LayoutRect& r, std::ostream* out) {
  *out << r.width << "x" << r.height << (r.x < 0 ? "" : "+") << r.x << (r.y < 0 ? "" : "+") << r.y;
}

namespace {

using testing::ClickTarget;
using testing::ReceivedButton;

bool Inside(const LayoutRect& inner, const LayoutRect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

// Polls `done` until it holds; false when it never does (a hang guard).
bool WaitUntil(const std::function<bool()>& done) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// Where sway shows `target`'s content, once that is on `output` at the size
// of the target's last buffer; nothing when that does not come.
std::optional<LayoutRect> WaitPlaced(ClickTarget& target, const LayoutRect& output) {
  std::optional<LayoutRect> content;
  WaitUntil([&] {
    content = testing::SwayWindowContent(target.app_id());
    const auto [width, height] = target.ShownSize();
    return content && Inside(*content, output) && content->width == width && content->height == height;
  });
  return content && Inside(*content, output) ? content : std::nullopt;
}

// Runs Qt's loop, where the program's connection reads its events, until `done` holds; false when it
// never does (a hang guard).
bool DispatchUntil(const std::function<bool()>& done) {
  QElapsedTimer elapsed;
  elapsed.start();
  QTimer wake;  // processEvents below sleeps until something happens
  wake.start(20);
  while (!done()) {
    if (elapsed.elapsed() > 10000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
  return true;
}

std::vector<ReceivedButton> Expected(ClickKind kind, double x, double y) {
  const bool right = kind == ClickKind::RightSingle || kind == ClickKind::RightDouble;
  const bool twice = kind == ClickKind::LeftDouble || kind == ClickKind::RightDouble;
  const std::uint32_t button = right ? BTN_RIGHT : BTN_LEFT;
  std::vector<ReceivedButton> events;
  for (int i = 0; i < (twice ? 2 : 1); ++i) {
    events.push_back({button, true, x, y});
    events.push_back({button, false, x, y});
  }
  return events;
}

// A window of the test and where the compositor shows its content.
struct Target {
  std::unique_ptr<ClickTarget> window;
  LayoutRect content;
};

// sway when SWAYSOCK names its socket, else KWin.
bool InSway() { return std::getenv("SWAYSOCK") != nullptr; }

class ClickPathTest : public ::testing::Test {
 protected:
  // One session for the suite: each window covers an output's whole area.
  static void SetUpTestSuite() {
    connection_ = CompositorConnection::Open();
    ASSERT_NE(connection_, nullptr) << "no Wayland compositor at WAYLAND_DISPLAY";
    clicks_ = OpenClickPath(*connection_);
    ASSERT_NE(clicks_, nullptr) << "the compositor offers no way to click";
    if (InSway()) {
      ASSERT_NE(dynamic_cast<VirtualPointerClicks*>(clicks_.get()), nullptr) << "sway's virtual pointer comes first";
      PlaceInSway();
    } else {
      ASSERT_NE(dynamic_cast<FakeInputClicks*>(clicks_.get()), nullptr) << "KWin has no virtual pointer";
      PlaceInKwin();
    }
  }
  static void TearDownTestSuite() {
    for (auto& target : targets_) target.window.reset();
    clicks_.reset();
    connection_.reset();
  }

  // sway tiles each window over its output; a command moves it to the other one.
  static void PlaceInSway() {
    const std::vector<LayoutRect> outputs = testing::SwayOutputs();
    ASSERT_EQ(outputs.size(), 2u);
    const char* names[] = {"HEADLESS-1", "HEADLESS-2"};
    for (int i = 0; i < 2; ++i) {
      auto& target = targets_[i];
      target.window = std::make_unique<ClickTarget>("vornick-click-target-" + std::to_string(i + 1));
      ASSERT_TRUE(target.window->ok());
      ASSERT_TRUE(target.window->WaitForPointer());
      // Mapped, so that the command finds it.
      ASSERT_TRUE(WaitUntil([&] { return testing::SwayWindowContent(target.window->app_id()).has_value(); }));
      ASSERT_TRUE(testing::SwayCommand("[app_id=" + target.window->app_id() + "] move to output " + names[i]));
      const auto placed = WaitPlaced(*target.window, outputs[i]);
      ASSERT_TRUE(placed) << target.window->app_id() << " never showed on " << names[i];
      target.content = *placed;
    }
  }

  // KWin places windows itself: each goes full screen on an output, and a click at each output's centre
  // finds which window is there. The press must come at the window's centre, or the output is not all
  // its content.
  static void PlaceInKwin() {
    const std::vector<LayoutRect> outputs = connection_->Outputs();
    ASSERT_EQ(outputs.size(), 2u);
    const char* names[] = {"Virtual-0", "Virtual-1"};
    for (int i = 0; i < 2; ++i) {
      auto& target = targets_[i];
      target.window = std::make_unique<ClickTarget>("vornick-click-target-" + std::to_string(i + 1), names[i]);
      ASSERT_TRUE(target.window->ok()) << "no output " << names[i];
      ASSERT_TRUE(target.window->WaitForPointer());
      ASSERT_TRUE(WaitUntil([&] {
        const auto [width, height] = target.window->ShownSize();
        return std::any_of(outputs.begin(), outputs.end(),
                           [&](const LayoutRect& o) { return o.width == width && o.height == height; });
      })) << target.window->app_id()
          << " never went full screen";
    }
    for (const LayoutRect& output : outputs) {
      const std::int32_t x = output.width / 2, y = output.height / 2;
      ASSERT_TRUE(clicks_->Click(output.x + x, output.y + y, ClickKind::LeftSingle));
      const auto hit = [](const Target& t) { return t.window->Pending() > 0; };
      ASSERT_TRUE(WaitUntil([&] { return hit(targets_[0]) || hit(targets_[1]); }))
          << "no window at the centre of the output at " << output.x << "," << output.y;
      Target& target = hit(targets_[0]) ? targets_[0] : targets_[1];
      ASSERT_EQ(target.window->Take(2), Expected(ClickKind::LeftSingle, x, y)) << target.window->app_id();
      target.content = output;
    }
    ASSERT_NE(targets_[0].content, targets_[1].content) << "both windows on one output";
  }

  static inline std::unique_ptr<CompositorConnection> connection_;
  static inline std::unique_ptr<ClickPath> clicks_;
  static inline Target targets_[2];
};

TEST_F(ClickPathTest, KnowsTheOutputsWhereSwayHasThem) {
  if (!InSway()) GTEST_SKIP() << "asks sway where its outputs are";
  const std::vector<LayoutRect> sway = testing::SwayOutputs();
  ASSERT_TRUE(std::any_of(sway.begin(), sway.end(), [](const LayoutRect& o) { return o.x != 0 || o.y != 0; }))
      << "the session should have an output away from the origin";
  EXPECT_THAT(connection_->Outputs(), ::testing::UnorderedElementsAreArray(sway));
  EXPECT_EQ(connection_->LayoutBox(), BoundingBox(sway));
}

TEST_F(ClickPathTest, EveryKindArrivesAsThatKindAtThePoint) {
  struct Case {
    int target;
    ClickKind kind;
    std::int32_t x, y;  // in the target's window
  };
  const Case cases[] = {
      {0, ClickKind::LeftSingle, 10, 20},  {0, ClickKind::LeftDouble, 333, 217},
      {0, ClickKind::RightSingle, 1, 1},   {0, ClickKind::RightDouble, 1279, 799},
      {1, ClickKind::LeftSingle, 17, 29},  {1, ClickKind::LeftDouble, 320, 200},
      {1, ClickKind::RightSingle, 639, 3}, {1, ClickKind::RightDouble, 5, 399},
  };
  for (const Case& c : cases) {
    Target& target = targets_[c.target];
    ASSERT_LT(c.x, target.content.width);
    ASSERT_LT(c.y, target.content.height);
    SCOPED_TRACE(target.window->app_id() + " kind " + std::to_string(static_cast<int>(c.kind)) + " at " +
                 std::to_string(c.x) + "," + std::to_string(c.y));
    ASSERT_TRUE(clicks_->Click(target.content.x + c.x, target.content.y + c.y, c.kind));
    const std::vector<ReceivedButton> expected = Expected(c.kind, c.x, c.y);
    EXPECT_EQ(target.window->Take(expected.size()), expected);
  }
}

TEST_F(ClickPathTest, BurstAtFullSpeedLosesNone) {
  // Four places on the two outputs in turn, left and right in turn: a lost motion shows as a wrong
  // place, a lost button as a missing or swapped event.
  struct Place {
    int target;
    std::int32_t x, y;
  };
  const Place places[] = {{0, 100, 100}, {1, 50, 60}, {0, 700, 500}, {1, 600, 350}};
  constexpr int kClicks = 1000;
  std::vector<ReceivedButton> expected[2];
  for (int i = 0; i < kClicks; ++i) {
    const Place& p = places[i % 4];
    const ClickKind kind = (i / 4) % 2 == 0 ? ClickKind::LeftSingle : ClickKind::RightSingle;
    const LayoutRect& content = targets_[p.target].content;
    ASSERT_TRUE(clicks_->Click(content.x + p.x, content.y + p.y, kind)) << "click " << i;
    for (const ReceivedButton& e : Expected(kind, p.x, p.y)) expected[p.target].push_back(e);
    // The windows read on threads of their own, which a loaded machine may starve while the compositor
    // queues their events, and it drops a client whose queue overflows (4 KiB): now and then the burst
    // lets them catch up. A lost event still shows, as a wait that never ends.
    if (i % 16 == 15) {
      for (int t = 0; t < 2; ++t)
        ASSERT_TRUE(targets_[t].window->WaitPending(expected[t].size())) << "click " << i << " never arrived";
    }
  }
  for (int t = 0; t < 2; ++t) {
    const std::vector<ReceivedButton> received = targets_[t].window->Take(expected[t].size());
    ASSERT_EQ(received.size(), expected[t].size()) << targets_[t].window->app_id();
    EXPECT_EQ(received, expected[t]) << targets_[t].window->app_id();
  }
}

TEST_F(ClickPathTest, FollowsALayoutChangeWhileQtsLoopRuns) {
  if (!InSway()) GTEST_SKIP() << "rescales an output through sway";
  // The second output at scale 1 is twice as large: the layout's box grows, and a point that only then
  // lies on that output must land there.
  const auto rescale = [](const char* scale) {
    return testing::SwayCommand(std::string("output HEADLESS-2 scale ") + scale);
  };
  ASSERT_TRUE(rescale("1"));
  const auto restore = [&] {
    ASSERT_TRUE(rescale("2"));
    const auto outputs = testing::SwayOutputs();
    ASSERT_TRUE(DispatchUntil([&] { return connection_->LayoutBox() == BoundingBox(outputs); }));
    const auto placed = WaitPlaced(*targets_[1].window, outputs[1]);
    ASSERT_TRUE(placed);
    targets_[1].content = *placed;
  };
  const std::vector<LayoutRect> outputs = testing::SwayOutputs();
  ASSERT_EQ(outputs[1].width, 1280) << "sway did not rescale";
  ASSERT_TRUE(DispatchUntil([&] { return connection_->LayoutBox() == BoundingBox(outputs); }))
      << "the layout change never reached the connection";
  const auto placed = WaitPlaced(*targets_[1].window, outputs[1]);
  ASSERT_TRUE(placed);

  ASSERT_TRUE(clicks_->Click(placed->x + 1000, placed->y + 780, ClickKind::LeftSingle));
  EXPECT_EQ(targets_[1].window->Take(2), Expected(ClickKind::LeftSingle, 1000, 780));
  restore();
}

}  // namespace
}  // namespace vornick::wayland
