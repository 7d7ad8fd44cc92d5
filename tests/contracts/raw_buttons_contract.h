// What every window system keeps of the mouse's raw buttons, written once and
// run on each of them. A harness gives the port and the means to drive it:
//
//   WindowSystem& windows();
//   auto UseMapping(bool left_handed);   the buttons swapped for a left hand while the result lives
//   void Press(int button);              button 0 (primary), 1 (secondary) or 2 (middle) as the
//   void Release(int button);            user names it, from outside, as a person presses it
//   void Click(int button);              pressed and released about a millisecond apart
//   bool DispatchUntil(std::function<bool()>);  false when it never held (a hang guard)
//   void Settle();                       dispatches a while, time for anything extra to show up
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

#include "platform/window_system.h"

namespace vornick::contracts {

struct RawEdge {
  int button;
  bool down;
  bool operator==(const RawEdge&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const RawEdge& e) {
    return out << "button " << e.button << (e.down ? " down" : " up");
  }
};

class RecordingListener : public RawButtonListener {
 public:
  void OnRawButton(int button, bool down) override {
    edges.push_back({button, down});
    if (on_edge) on_edge();
  }
  void OnRawButtonTick() override { ++ticks; }
  std::vector<RawEdge> edges;
  int ticks = 0;
  std::function<void()> on_edge;
};

inline std::vector<RawEdge> ClicksOf(std::initializer_list<int> buttons) {
  std::vector<RawEdge> edges;
  for (int b : buttons) edges.insert(edges.end(), {{b, true}, {b, false}});
  return edges;
}

template <typename Harness>
class RawButtonsContract : public ::testing::Test {
 protected:
  std::unique_ptr<RawButtonWatch> Watch(std::array<bool, kMouseButtons>& down_now) {
    return harness.windows().WatchRawButtons(listener, down_now);
  }
  std::unique_ptr<RawButtonWatch> Watch() {
    std::array<bool, kMouseButtons> down_now{};
    return Watch(down_now);
  }
  bool HeardEdges(std::size_t count) {
    const bool heard = harness.DispatchUntil([&] { return listener.edges.size() >= count; });
    harness.Settle();
    return heard;
  }

  Harness harness;
  RecordingListener listener;
};

TYPED_TEST_SUITE_P(RawButtonsContract);

TYPED_TEST_P(RawButtonsContract, EveryEdgeOfEveryQuickClickIsToldOnce) {
  const auto watch = this->Watch();
  ASSERT_TRUE(watch);
  constexpr int kClicks = 8;
  for (int i = 0; i < kClicks; ++i) this->harness.Click(0);
  EXPECT_TRUE(this->HeardEdges(2 * kClicks));
  std::vector<RawEdge> expected;
  for (int i = 0; i < kClicks; ++i) expected.insert(expected.end(), {{0, true}, {0, false}});
  EXPECT_EQ(this->listener.edges, expected);
}

TYPED_TEST_P(RawButtonsContract, EachButtonIsToldAsTheButtonItIsForTheUser) {
  for (const bool left_handed : {false, true}) {
    [[maybe_unused]] const auto mapping = this->harness.UseMapping(left_handed);
    this->listener.edges.clear();
    const auto watch = this->Watch();
    ASSERT_TRUE(watch);
    for (int button : {0, 1, 2}) this->harness.Click(button);
    EXPECT_TRUE(this->HeardEdges(6)) << "left-handed " << left_handed;
    EXPECT_EQ(this->listener.edges, ClicksOf({0, 1, 2})) << "left-handed " << left_handed;
  }
}

TYPED_TEST_P(RawButtonsContract, AButtonHeldAtTheStartIsInDownNowAndItsReleaseIsTold) {
  this->harness.Press(0);
  this->harness.Settle();
  std::array<bool, kMouseButtons> down_now{};
  const auto watch = this->Watch(down_now);
  ASSERT_TRUE(watch);
  EXPECT_EQ(down_now, (std::array<bool, kMouseButtons>{true, false, false}));
  this->harness.Release(0);
  EXPECT_TRUE(this->HeardEdges(1));
  EXPECT_EQ(this->listener.edges, (std::vector<RawEdge>{{0, false}}));
}

TYPED_TEST_P(RawButtonsContract, TicksComeUntilTheyAreSetToZeroOrTheWatchStops) {
  const auto watch = this->Watch();
  ASSERT_TRUE(watch);
  watch->SetTicks(20);
  EXPECT_TRUE(this->harness.DispatchUntil([&] { return this->listener.ticks >= 3; }));
  watch->SetTicks(0);
  this->harness.Settle();
  const int after_zero = this->listener.ticks;
  this->harness.Settle();
  EXPECT_EQ(this->listener.ticks, after_zero);

  watch->SetTicks(20);
  EXPECT_TRUE(this->harness.DispatchUntil([&] { return this->listener.ticks > after_zero; }));
  watch->Stop();
  const int at_stop = this->listener.ticks;
  this->harness.Settle();
  EXPECT_EQ(this->listener.ticks, at_stop);
}

// The capture stops its watch from inside the press it takes: a second click
// already on its way must not be taken too.
TYPED_TEST_P(RawButtonsContract, AWatchStoppedFromItsOwnCallTellsNothingMoreEvenWhatIsQueued) {
  const auto watch = this->Watch();
  ASSERT_TRUE(watch);
  this->listener.on_edge = [&] { watch->Stop(); };
  this->harness.Click(0);
  this->harness.Click(0);
  EXPECT_TRUE(this->HeardEdges(1));
  EXPECT_EQ(this->listener.edges, (std::vector<RawEdge>{{0, true}}));
}

REGISTER_TYPED_TEST_SUITE_P(RawButtonsContract, EveryEdgeOfEveryQuickClickIsToldOnce,
                            EachButtonIsToldAsTheButtonItIsForTheUser,
                            AButtonHeldAtTheStartIsInDownNowAndItsReleaseIsTold,
                            TicksComeUntilTheyAreSetToZeroOrTheWatchStops,
                            AWatchStoppedFromItsOwnCallTellsNothingMoreEvenWhatIsQueued);

}  // namespace vornick::contracts
