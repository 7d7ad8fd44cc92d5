// What the X11 raw buttons alone must show, as the capture device hears them
// (the port's promises are in the raw-buttons contract): quick clicks from
// another client while the program sleeps in Qt's loop, and a mapping changed
// while the overlay is open.
#include <gtest/gtest.h>

#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>
#include <vector>

#include "form_test_support.h"
#include "input_test_support.h"
#include "overlay_test_support.h"
#include "capture/capture_device.h"
#include "platform/linux/x11_window_system.h"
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
  X11WindowSystem windows;
  CaptureDevice mouse{"输入设备1", windows, sink};
};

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

TEST_F(RawMouseTest, AMappingChangedWhileOpenIsFollowed) {
  mouse.SetPollPeriod(30);
  ASSERT_TRUE(mouse.Initialise());
  testing::PointerMapping left_handed(true);
  ASSERT_TRUE(left_handed.set());
  LetPollsRun();  // the mapping's notice arrives
  ClickAt(spot, 3);
  ASSERT_TRUE(WaitUntil([&] { return !sink.reported.empty(); }));
  EXPECT_EQ(sink.reported.front(), std::make_pair(256, 2)) << "the physical right button is now the primary one";
}

}  // namespace
}  // namespace vornick::x11
