// The Input port's contract on a Wayland compositor (sway, or KWin through
// scripts/wayland-env --kwin): WaylandInput with the compositor's click path,
// clicking a native window of the test. Alt+A is the
// user's binding of `vornick --stop` there, so a press is that command's request.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>

#include "click_target.h"
#include "contracts/input_contract.h"
#include "platform/qt/stop_requests.h"
#include "platform/wayland/compositor_connection.h"
#include "platform/wayland/click_path.h"
#include "platform/wayland/wayland_input.h"
#include "qt/qt_event_loop.h"
#include "sway_ipc.h"

namespace vornick::contracts {
namespace {

using wayland::LayoutRect;
using wayland::testing::ClickTarget;
using wayland::testing::ReceivedButton;

// sway when SWAYSOCK names its socket, else KWin.
bool InSway() { return std::getenv("SWAYSOCK") != nullptr; }

class WaylandInputHarness : public qt::testing::QtLoopHarness {
 public:
  // Each press is read on the target's own thread with its place: quick clicks stay apart.
  static constexpr bool kTargetTellsQuickClicksApart = true;

  WaylandInputHarness() {
    EXPECT_TRUE(stop_folder_.isValid());
    EXPECT_TRUE(input_.AcceptStopRequests(stop_folder_.path().toStdString()));
  }
  ~WaylandInputHarness() {
    for (auto& stop : stops_) stop.wait();
  }

  Input& input() { return input_; }

  ScreenPoint OnTarget(int x, int y) {
    if (!target_) {
      // Full screen on the first output, at the origin in both sessions: the output is its content.
      target_ = std::make_unique<ClickTarget>("vornick-contract-target", InSway() ? "HEADLESS-1" : "Virtual-0");
      EXPECT_TRUE(target_->ok() && target_->WaitForPointer());
      for (const LayoutRect& output : connection_->Outputs())
        if (output.x == 0 && output.y == 0) content_ = output;
      EXPECT_TRUE(qt::testing::DispatchUntil(
          [&] {
            const auto [width, height] = target_->ShownSize();
            return width == content_.width && height == content_.height;
          },
          10000))
          << "the target never went full screen";
      // KWin shows a window a moment after its first full-screen frame: a click that reaches it says it is there.
      std::size_t arrived = 0;
      EXPECT_TRUE(qt::testing::DispatchUntil(
          [&] {
            clicks_->Click(content_.x + 1, content_.y + 1, ClickKind::LeftSingle);
            arrived = target_->Take(2, 200).size();
            return arrived > 0;
          },
          10000))
          << "no click reached the target";
      if (arrived == 1) target_->Take(1);
    }
    return {content_.x + x, content_.y + y};
  }
  // The compositor hands clients the primary button whatever the hand: the
  // presses of a device of the program's own are the user's buttons already.
  std::unique_ptr<int> UseMapping(bool left_handed) {
    if (InSway())
      EXPECT_TRUE(wayland::testing::SwayCommand(std::string("input type:pointer left_handed ") +
                                                (left_handed ? "enabled" : "disabled")));
    return nullptr;
  }
  std::vector<ButtonEvent> Received(std::size_t count) {
    if (!target_) return {};
    if (received_.size() < count) Keep(target_->Take(count - received_.size()));
    Keep(target_->Take(1, 100));  // anything extra would show up here
    return received_;
  }

  void SetSink(EventSink* sink) { input_.SetEventSink(sink); }
  std::unique_ptr<int> HoldAltAElsewhere(bool) { return nullptr; }  // nothing holds a command's request
  void PressAltA() {
    stops_.push_back(std::async(std::launch::async, [folder = stop_folder_.path().toStdString()] {
      return qt::RequestStop(15000, folder);
    }));
  }

 private:
  wayland::ClickPath& RequireClicks() {
    if (!clicks_) {
      std::fputs("the compositor at WAYLAND_DISPLAY offers no way to click\n", stderr);
      std::abort();
    }
    return *clicks_;
  }
  void Keep(const std::vector<ReceivedButton>& events) {
    for (const ReceivedButton& e : events)
      received_.push_back({e.button == BTN_RIGHT ? Button::Secondary : Button::Primary, e.down,
                           {content_.x + static_cast<std::int32_t>(std::lround(e.x)),
                            content_.y + static_cast<std::int32_t>(std::lround(e.y))}});
  }

  QTemporaryDir stop_folder_;
  std::unique_ptr<wayland::CompositorConnection> connection_ = wayland::CompositorConnection::Open();
  std::unique_ptr<wayland::ClickPath> clicks_ = connection_ ? wayland::OpenClickPath(*connection_) : nullptr;
  wayland::WaylandInput input_{RequireClicks(), [this] { return MainWindowAlive(); }};
  std::unique_ptr<ClickTarget> target_;
  LayoutRect content_;
  std::vector<ButtonEvent> received_;
  std::vector<std::future<qt::StopOutcome>> stops_;
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Wayland, InputContract, ::testing::Types<WaylandInputHarness>);

}  // namespace vornick::contracts
