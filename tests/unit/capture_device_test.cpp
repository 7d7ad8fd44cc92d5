// The capture device on the fake machine's raw buttons: what the program
// hears of presses and releases, and when it hears nothing.
#include "capture/capture_device.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fakes/fake_system.h"

namespace vornick {
namespace {

using Reported = std::vector<std::pair<std::int32_t, std::int32_t>>;

class RecordingSink : public EventSink {
 public:
  void OnEvent(std::string_view control, Event event, std::int32_t a, std::int32_t b) override {
    if (control == "输入设备1" && event == Event::InputState) reported.emplace_back(a, b);
    if (on_event) on_event();
  }
  Reported reported;
  std::function<void()> on_event;
};

class CaptureDeviceTest : public ::testing::Test {
 protected:
  // Opened as the overlay opens it: selected, a 30 ms poll, then initialised.
  void Open() {
    device.Select(true);
    device.SetPollPeriod(30);
    device.Initialise();
  }

  testing::FakeSystem system;
  RecordingSink sink;
  CaptureDevice device{"输入设备1", system, sink};
};

TEST_F(CaptureDeviceTest, APressIsHeardAtOnceAndTheRestAtThePolls) {
  Open();
  system.MouseClickAt(45, 0, 1);  // held 1 ms, between two polls
  system.RunFor(46);
  EXPECT_EQ(sink.reported, (Reported{{256, 2}})) << "the press, at once";
  system.RunFor(100);
  EXPECT_EQ(sink.reported, (Reported{{256, 2}, {256, 1}, {256, 0}}));

  sink.reported.clear();
  system.MouseClickAt(system.Now() + 5, 2, 100);  // the middle button, held over polls
  system.RunFor(200);
  EXPECT_EQ(sink.reported, (Reported{{258, 2}, {258, 3}, {258, 1}, {258, 0}}));
}

TEST_F(CaptureDeviceTest, AButtonDownAtOpeningCountsOnlyAfterItsRelease) {
  system.MouseButton(0, true);
  Open();
  system.RunFor(100);
  EXPECT_TRUE(sink.reported.empty());
  system.MouseButton(0, false);
  system.MouseClickAt(system.Now() + 50, 0, 0);
  system.RunFor(200);
  EXPECT_EQ(sink.reported, (Reported{{256, 2}, {256, 1}, {256, 0}}));
}

TEST_F(CaptureDeviceTest, WhenItReportsNothing) {
  const struct {
    const char* name;
    std::function<void(CaptureDevice&, testing::FakeSystem&)> after_opening;
  } cases[] = {
      {"stopped", [](CaptureDevice& d, testing::FakeSystem&) { d.Stop(); }},
      {"unselected", [](CaptureDevice& d, testing::FakeSystem&) { d.Select(false); }},
      {"no poll period", [](CaptureDevice& d, testing::FakeSystem&) { d.SetPollPeriod(0); }},
      {"no raw buttons on this system", [](CaptureDevice&, testing::FakeSystem&) {}},
  };
  for (const auto& c : cases) {
    testing::FakeSystem machine;
    machine.raw_buttons_work = std::string(c.name) != "no raw buttons on this system";
    RecordingSink heard;
    CaptureDevice d{"输入设备1", machine, heard};
    d.Select(true);
    d.SetPollPeriod(30);
    d.Initialise();
    c.after_opening(d, machine);
    machine.MouseClickAt(10, 0, 0);
    machine.MouseClickAt(50, 1, 40);
    machine.RunFor(200);
    EXPECT_TRUE(heard.reported.empty()) << c.name;
  }
}

TEST_F(CaptureDeviceTest, StoppedByTheHandlerOfAPressNothingQueuedBehindItIsHeard) {
  Open();
  sink.on_event = [&] { device.Stop(); };
  system.MouseClickAt(10, 0, 0);
  system.MouseClickAt(10, 0, 0);  // a second click already queued behind the first
  system.RunFor(200);
  EXPECT_EQ(sink.reported, (Reported{{256, 2}}));
  EXPECT_EQ(system.modal_calls.back(), "StopRawButtons");
}

TEST_F(CaptureDeviceTest, SelectionActsOnlyOnAnInitialisedDevice) {
  device.Select(false);  // before initialising: no effect, initialising selects
  device.SetPollPeriod(30);
  device.Initialise();
  system.MouseClickAt(10, 0, 0);
  system.RunFor(100);
  EXPECT_EQ(sink.reported.front(), (std::pair<std::int32_t, std::int32_t>{256, 2}));
}

}  // namespace
}  // namespace vornick
