// The mouse's raw buttons as the capture device hears them, with XTest input,
// which XInput2 reports like a person's: quick clicks, the three buttons
// under either hand's mapping, a button down at opening, and a stopped device.
#include <gtest/gtest.h>

#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "form_test_support.h"
#include "input_test_support.h"
#include "overlay_test_support.h"
#include "capture/capture_device.h"
#include "platform/linux/qt_window_system.h"
#include "platform/linux/x11_display.h"
#include "platform/linux/xlib.h"

namespace vornick::x11 {
namespace {

using Clock = std::chrono::steady_clock;
using Reported = std::vector<std::pair<std::int32_t, std::int32_t>>;
using testing::ClickAt;
using testing::NativeWindow;
using testing::WaitUntil;

class RecordingDevice : public EventSink {
 public:
  void OnEvent(std::string_view control, Event event, std::int32_t a, std::int32_t b) override {
    if (control != "输入设备1" || event != Event::InputState) return;
    reported.emplace_back(a, b);
    at.push_back(Clock::now());
  }
  Reported reported;
  std::vector<Clock::time_point> at;
};

// Nothing is expected: lets the device's polls run for a while.
void LetPollsRun() { WaitUntil([] { return false; }, 150); }

class RawMouseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clicks land on a window of the test: on the bare root openbox would
    // open its menus.
    testing::MovePointer(spot);
    mouse.Select(true);
  }

  const QPoint spot{200, 200};
  NativeWindow target{QRect(100, 100, 300, 300), QColor(90, 90, 90)};
  RecordingDevice sink;
  QtWindowSystem windows;
  CaptureDevice mouse{"输入设备1", windows, sink};
};

TEST_F(RawMouseTest, AQuickClickIsReportedAtOnceAndItsReleaseAtThePolls) {
  mouse.SetPollPeriod(60'000);  // no poll comes during the test: the press is reported by itself
  ASSERT_TRUE(mouse.Initialise());
  ClickAt(spot);
  ASSERT_TRUE(WaitUntil([&] { return !sink.reported.empty(); }));
  EXPECT_EQ(sink.reported, (Reported{{256, 2}}));

  mouse.SetPollPeriod(30);
  WaitUntil([&] { return sink.reported.size() >= 3; });
  LetPollsRun();
  EXPECT_EQ(sink.reported, (Reported{{256, 2}, {256, 1}, {256, 0}}));
}

TEST_F(RawMouseTest, EveryOneOfManyQuickClicksFromAnotherClientIsSeenOnce) {
  mouse.SetPollPeriod(30);
  ASSERT_TRUE(mouse.Initialise());
  constexpr int kClicks = 20;
  DisplayConnection other = OpenOwnConnection();
  ASSERT_TRUE(other);
  std::vector<Clock::duration> latency;
  for (int i = 0; i < kClicks; ++i) {
    const std::size_t before = sink.reported.size();
    Clock::time_point sent;
    // Another client clicks while this one waits in Qt's loop, as a person's
    // click comes; held about a millisecond.
    std::thread person([&] {
      sent = Clock::now();
      XTestFakeButtonEvent(other.get(), 1, True, CurrentTime);
      XFlush(other.get());
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      XTestFakeButtonEvent(other.get(), 1, False, CurrentTime);
      XSync(other.get(), False);
    });
    // Dispatching as the program's loop does, woken by what arrives.
    const bool released = testing::DispatchUntil(
        [&] { return sink.reported.size() >= before + 3 && sink.reported.back() == std::make_pair(256, 0); });
    person.join();
    ASSERT_TRUE(released) << "click " << i;
    latency.push_back(sink.at[before] - sent);
  }
  Reported expected;
  for (int i = 0; i < kClicks; ++i) expected.insert(expected.end(), {{256, 2}, {256, 1}, {256, 0}});
  EXPECT_EQ(sink.reported, expected);

  // Measured, not asserted: from the press leaving the other client to the handler.
  std::sort(latency.begin(), latency.end());
  const auto us = [](Clock::duration d) { return std::chrono::duration_cast<std::chrono::microseconds>(d).count(); };
  std::printf("press to handler: median %lld us, max %lld us over %d clicks\n",
              static_cast<long long>(us(latency[latency.size() / 2])), static_cast<long long>(us(latency.back())),
              kClicks);
}

struct ButtonCase {
  const char* name;
  bool left_handed;
  bool mapped_after_opening;  // the user swaps the buttons while the overlay is open
  unsigned physical;
  std::int32_t index;
  friend void PrintTo(const ButtonCase& c, std::ostream* out) { *out << c.name; }
};

class RawMouseButtons : public RawMouseTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(RawMouseButtons, EachPhysicalButtonIsReportedAsTheButtonItIsForTheUser) {
  const ButtonCase& c = GetParam();
  mouse.SetPollPeriod(30);
  std::optional<testing::PointerMapping> mapping;
  if (!c.mapped_after_opening) mapping.emplace(c.left_handed);
  ASSERT_TRUE(mouse.Initialise());
  if (c.mapped_after_opening) mapping.emplace(c.left_handed);
  ASSERT_TRUE(mapping->set());
  LetPollsRun();  // the mapping's notice arrives
  ClickAt(spot, c.physical);
  ASSERT_TRUE(WaitUntil([&] { return !sink.reported.empty(); }));
  EXPECT_EQ(sink.reported.front(), std::make_pair(c.index, 2));
}

INSTANTIATE_TEST_SUITE_P(
    RawMouse, RawMouseButtons,
    ::testing::Values(ButtonCase{"RightHandedLeft", false, false, 1, 256},
                      ButtonCase{"RightHandedRight", false, false, 3, 257},
                      ButtonCase{"RightHandedMiddle", false, false, 2, 258},
                      ButtonCase{"LeftHandedRight", true, false, 3, 256},
                      ButtonCase{"LeftHandedLeft", true, false, 1, 257},
                      ButtonCase{"LeftHandedMiddle", true, false, 2, 258},
                      ButtonCase{"SwappedWhileOpenRight", true, true, 3, 256}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RawMouseTest, AButtonDownAtOpeningCountsOnlyAfterItsRelease) {
  mouse.SetPollPeriod(30);
  testing::PressButton(1);
  ASSERT_TRUE(mouse.Initialise());
  LetPollsRun();
  testing::ReleaseButton(1);
  LetPollsRun();
  EXPECT_TRUE(sink.reported.empty());

  ClickAt(spot);
  ASSERT_TRUE(WaitUntil([&] { return !sink.reported.empty(); }));
  EXPECT_EQ(sink.reported.front(), std::make_pair(256, 2));
}

TEST_F(RawMouseTest, StoppedOrUnselectedItReportsNothing) {
  mouse.SetPollPeriod(30);
  ASSERT_TRUE(mouse.Initialise());
  mouse.Select(false);
  ClickAt(spot);
  LetPollsRun();
  EXPECT_TRUE(sink.reported.empty());

  mouse.Select(true);
  mouse.Stop();
  ClickAt(spot);
  LetPollsRun();
  EXPECT_TRUE(sink.reported.empty());
}

}  // namespace
}  // namespace vornick::x11
