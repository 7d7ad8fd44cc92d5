// What every implementation of the Input port keeps, written once and run on
// each of them. A harness gives the port and the means to drive it on its
// system:
//
//   Input& input();
//   std::int64_t NowNs();                 the clock waits are measured on
//   void Pause(int ms);                   time passes, nothing is dispatched
//   void Post(std::function<void()>);     an event posted to the program's queue
//   void After(int ms, std::function<void()>);  a one-shot timer
//   void Every(int ms, std::function<void()>);  a repeating timer, for the harness's life
//   void CloseProgramSoon();              the main window goes at the next dispatch
//   void InsideMainLoop(std::function<void()>);  runs the body as the program's handlers run
//   bool DispatchUntil(std::function<bool()>);   false when it never held (a hang guard)
//   ScreenPoint OnTarget(int x, int y);   a point of the target window (at least 500 x 300)
//   auto UseMapping(bool left_handed);    sets the button mapping while the result lives
//   std::vector<ButtonEvent> Received(std::size_t count);  what the target got, once it got `count`
//   static constexpr bool kTargetTellsQuickClicksApart;  false: the target's toolkit merges the
//                                         events of clicks it reads together, so it gets a wait between clicks
//   void SetSink(EventSink*);             where the hotkey's Feedback is raised
//   auto HoldAltAElsewhere(bool held);    when held, another program holds Alt+A while the result lives
//   void PressAltA();                     as the user does, from anywhere
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/events.h"
#include "platform/input.h"

namespace vornick::contracts {

struct ScreenPoint {
  std::int32_t x = 0, y = 0;
  bool operator==(const ScreenPoint&) const = default;
};

enum class Button { Primary, Secondary };

// A press or release as the target window received it, with the button as
// the user names it; the second press of a quick pair counts as a press.
struct ButtonEvent {
  Button button;
  bool down;
  ScreenPoint at;
  bool operator==(const ButtonEvent&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const ButtonEvent& e) {
    return out << (e.button == Button::Primary ? "primary " : "secondary ") << (e.down ? "down" : "up") << " at "
               << e.at.x << "," << e.at.y;
  }
};

struct RaisedEvent {
  std::string control;
  Event event;
  std::int32_t a, b;
  bool operator==(const RaisedEvent&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const RaisedEvent& e) {
    return out << e.control << " event " << static_cast<int>(e.event) << " (" << e.a << ", " << e.b << ")";
  }
};

class RaisedEvents : public EventSink {
 public:
  void OnEvent(std::string_view control, Event event, std::int32_t a, std::int32_t b) override {
    raised.push_back({std::string(control), event, a, b});
  }
  std::vector<RaisedEvent> raised;
};

// Generous: only catches a wait that hangs.
constexpr std::int64_t kHangNs = 15'000'000'000;
constexpr std::int64_t kNsPerMs = 1'000'000;

template <class Harness>
class InputContract : public ::testing::Test {};

TYPED_TEST_SUITE_P(InputContract);

// Waits right after one another keep one schedule (the end delay after a
// row's delay): each ends after the sum of the delays so far, never before.
// A wait after a pause counts from its call.
TYPED_TEST_P(InputContract, PacedDelayIsNeverEarly) {
  TypeParam h;
  const std::int64_t start = h.NowNs();
  std::int64_t due = 0;
  std::vector<std::int32_t> delays = {1, 2, 10, 35, 100};
  for (int i = 0; i < 40; ++i) delays.push_back(1 + i % 13);
  for (std::size_t i = 0; i < delays.size(); ++i) {
    due += delays[i] * kNsPerMs;
    ASSERT_TRUE(h.input().PacedDelay(delays[i]));
    const std::int64_t elapsed = h.NowNs() - start;
    ASSERT_GE(elapsed, due) << "wait " << i << " of " << delays[i] << " ms";
    ASSERT_LT(elapsed, due + kHangNs) << "wait " << i;
  }
  for (int i = 0; i < 5; ++i) {
    h.Pause(3);  // off the schedule
    const std::int64_t called = h.NowNs();
    ASSERT_TRUE(h.input().PacedDelay(2));
    ASSERT_GE(h.NowNs() - called, 2 * kNsPerMs) << "after a pause, wait " << i;
  }
}

TYPED_TEST_P(InputContract, PacedDelayWithoutADelayReturnsAtOnceDispatchingNothing) {
  TypeParam h;
  bool posted_ran = false;
  h.Post([&] { posted_ran = true; });
  for (std::int32_t ms : {0, -5, INT32_MIN}) EXPECT_TRUE(h.input().PacedDelay(ms)) << ms;
  EXPECT_FALSE(posted_ran);
  EXPECT_TRUE(h.input().PacedDelay(1));
  EXPECT_TRUE(posted_ran);
}

// A handler that waits inside the outer wait, as the stop sequence does
// inside a run: the outer wait goes on dispatching, and the inner one keeps
// its own deadline.
TYPED_TEST_P(InputContract, PacedDelayDispatchesWhatArrivesAlsoInNestedWaits) {
  TypeParam h;
  int ticks = 0;
  bool posted_ran = false;
  bool inner_returned = false;
  std::int64_t inner_start = 0, inner_end = 0, start = 0, end = 0;
  bool outer_returned = false;
  h.Every(20, [&] { ++ticks; });
  h.Post([&] { posted_ran = true; });
  h.After(10, [&] {
    inner_start = h.NowNs();
    inner_returned = h.input().PacedDelay(30);
    inner_end = h.NowNs();
  });
  h.InsideMainLoop([&] {
    start = h.NowNs();
    outer_returned = h.input().PacedDelay(150);
    end = h.NowNs();
  });
  EXPECT_TRUE(outer_returned);
  EXPECT_TRUE(posted_ran);
  EXPECT_GE(ticks, 2);
  EXPECT_TRUE(inner_returned);
  EXPECT_GE(inner_end - inner_start, 30 * kNsPerMs);
  EXPECT_LE(inner_end, end);
  EXPECT_GE(end - start, 150 * kNsPerMs);
}

// The main window goes in the middle of a long wait: the wait ends with
// false, and every later wait does too, without waiting to its deadline.
TYPED_TEST_P(InputContract, PacedDelayReturnsFalseOnceTheProgramIsClosing) {
  TypeParam h;
  bool first = true, at_once = true, later = true;
  std::int64_t first_took = 0, later_took = 0;
  h.InsideMainLoop([&] {
    h.CloseProgramSoon();
    std::int64_t called = h.NowNs();
    first = h.input().PacedDelay(60000);
    first_took = h.NowNs() - called;
    at_once = h.input().PacedDelay(0);
    called = h.NowNs();
    later = h.input().PacedDelay(60000);
    later_took = h.NowNs() - called;
  });
  EXPECT_FALSE(first);
  EXPECT_FALSE(at_once);
  EXPECT_FALSE(later);
  EXPECT_LT(first_took, kHangNs);
  EXPECT_LT(later_took, kHangNs);
}

// Every kind arrives as that kind at its point, with the usual and with a
// left-handed mapping ("left" is the primary button); the last clicks follow
// one another with no wait between them and still each act at their own point.
TYPED_TEST_P(InputContract, EveryClickKindArrivesAsThatKindAtItsPoint) {
  for (const bool left_handed : {false, true}) {
    SCOPED_TRACE(left_handed ? "left-handed" : "right-handed");
    TypeParam h;
    [[maybe_unused]] const auto mapping = h.UseMapping(left_handed);
    struct Case {
      ClickKind kind;
      int x, y;  // in the target, far apart: no double click across cases
      Button button;
      int clicks;
      bool wait;  // for its events before the next click
    };
    const Case cases[] = {{ClickKind::LeftSingle, 40, 30, Button::Primary, 1, true},
                          {ClickKind::LeftDouble, 401, 31, Button::Primary, 2, true},
                          {ClickKind::RightSingle, 41, 229, Button::Secondary, 1, true},
                          {ClickKind::RightDouble, 399, 230, Button::Secondary, 2, true},
                          {ClickKind::LeftSingle, 220, 130, Button::Primary, 1, false},
                          {ClickKind::LeftSingle, 300, 60, Button::Primary, 1, false},
                          {ClickKind::LeftSingle, 120, 200, Button::Primary, 1, true}};
    std::vector<ButtonEvent> expected;
    for (const Case& c : cases) {
      SCOPED_TRACE(static_cast<int>(c.kind));
      const ScreenPoint at = h.OnTarget(c.x, c.y);
      EXPECT_TRUE(h.input().SimulateClick(at.x, at.y, c.kind));
      for (int i = 0; i < c.clicks; ++i) {
        expected.push_back({c.button, true, at});
        expected.push_back({c.button, false, at});
      }
      if (!c.wait && TypeParam::kTargetTellsQuickClicksApart) continue;
      h.Received(expected.size());
      EXPECT_EQ(h.input().CursorX(), at.x);
      EXPECT_EQ(h.input().CursorY(), at.y);
    }
    EXPECT_THAT(h.Received(expected.size()), ::testing::ElementsAreArray(expected));
  }
}

// Alt+A raises the Feedback event with the identifier given, through the
// system's hotkey and through the stand-in when another program holds it;
// HandlePendingHotkey handles the press and nothing else.
TYPED_TEST_P(InputContract, AltARaisesFeedbackWithTheIdentifierGiven) {
  for (const bool held_elsewhere : {false, true}) {
    SCOPED_TRACE(held_elsewhere ? "held by another program" : "free");
    TypeParam h;
    [[maybe_unused]] const auto holder = h.HoldAltAElsewhere(held_elsewhere);
    RaisedEvents sink;
    h.SetSink(&sink);
    ASSERT_TRUE(h.input().RegisterHotkey(4242, "标签4", {Hotkey::kAlt, 'A'}));
    const RaisedEvent press{"标签4", Event::Feedback, 4242, 0};

    bool posted_ran = false;
    h.Post([&] { posted_ran = true; });
    h.PressAltA();
    // Only the hotkey check, as between two clicks with no delay; the press
    // reaches the program shortly after it was sent.
    for (int i = 0; i < 5000 && sink.raised.empty(); ++i) {
      h.input().HandlePendingHotkey();
      if (sink.raised.empty()) h.Pause(1);
    }
    EXPECT_EQ(sink.raised, std::vector<RaisedEvent>{press});
    EXPECT_FALSE(posted_ran);

    h.PressAltA();  // and while events are dispatched
    EXPECT_TRUE(h.DispatchUntil([&] { return sink.raised.size() >= 2; }));
    EXPECT_EQ(sink.raised, (std::vector<RaisedEvent>{press, press}));
  }
}

REGISTER_TYPED_TEST_SUITE_P(InputContract, PacedDelayIsNeverEarly, PacedDelayWithoutADelayReturnsAtOnceDispatchingNothing,
                            PacedDelayDispatchesWhatArrivesAlsoInNestedWaits,
                            PacedDelayReturnsFalseOnceTheProgramIsClosing, EveryClickKindArrivesAsThatKindAtItsPoint,
                            AltARaisesFeedbackWithTheIdentifierGiven);

}  // namespace vornick::contracts
