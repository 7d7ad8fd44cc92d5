// The X details of the emergency-stop hotkey (the port's promises are in the
// Input contract): the lock keys, several registrations, the exact
// combination, a letter moved to another key, through the key grab and
// through raw key events when another client holds the grab.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "input_test_support.h"
#include "platform/events.h"
#include "platform/linux/x11_input.h"
#include "platform/linux/xlib.h"

namespace vornick::x11 {
namespace {

using testing::DispatchUntil;
using testing::ForeignGrab;
using testing::Keyboard;
using testing::SwappedKeys;

struct Raised {
  std::string control;
  Event event;
  std::int32_t a, b;
  bool operator==(const Raised&) const = default;
  friend void PrintTo(const Raised& r, std::ostream* out) {
    *out << r.control << " event " << static_cast<int>(r.event) << " (" << r.a << ", " << r.b << ")";
  }
};

class RecordingSink : public EventSink {
 public:
  void OnEvent(std::string_view control, Event event, std::int32_t a, std::int32_t b) override {
    raised.push_back({std::string(control), event, a, b});
  }
  std::vector<Raised> raised;
};

struct Mode {
  const char* name;
  bool taken_by_another_client;
  friend void PrintTo(const Mode& mode, std::ostream* out) { *out << mode.name; }
};

class X11Hotkey : public ::testing::TestWithParam<Mode> {
 protected:
  X11Hotkey() : foreign_(GetParam().taken_by_another_client) { input_.SetEventSink(&sink_); }

  bool WaitForRaised(std::size_t count) {
    return DispatchUntil([&] { return sink_.raised.size() >= count; });
  }

  ForeignGrab foreign_;
  Keyboard keyboard_;
  RecordingSink sink_;
  X11Input input_{[] { return true; }};
};

TEST_P(X11Hotkey, EachPressRaisesFeedbackWhateverTheLocks) {
  ASSERT_TRUE(input_.RegisterHotkey(33001, "标签4", {Hotkey::kAlt, 'A'}));
  ASSERT_TRUE(input_.RegisterHotkey(33002, "标签4", {Hotkey::kCtrl | Hotkey::kShift, 'Q'}));
  const unsigned num_lock = keyboard_.NumLockMask();
  ASSERT_NE(num_lock, 0u);
  const std::array<unsigned, 4> lock_states = {0u, unsigned{LockMask}, num_lock, LockMask | num_lock};
  std::vector<Raised> expected;
  for (unsigned locks : lock_states) {
    keyboard_.SetLocks(locks);
    keyboard_.Chord({XK_Alt_L, XK_a});
    expected.push_back({"标签4", Event::Feedback, 33001, 0});
    ASSERT_TRUE(WaitForRaised(expected.size())) << "Alt+A, locks " << locks;
    keyboard_.Chord({XK_Control_L, XK_Shift_L, XK_q});
    expected.push_back({"标签4", Event::Feedback, 33002, 0});
    ASSERT_TRUE(WaitForRaised(expected.size())) << "Ctrl+Shift+Q, locks " << locks;
  }
  EXPECT_EQ(sink_.raised, expected);
}

TEST_P(X11Hotkey, OnlyTheExactCombinationRaises) {
  ASSERT_TRUE(input_.RegisterHotkey(33001, "标签4", {Hotkey::kAlt, 'A'}));
  keyboard_.Release(XK_Alt_L);  // a release never pressed, as xdotool sends
  keyboard_.Chord({XK_a});
  keyboard_.Chord({XK_Control_L, XK_Alt_L, XK_a});
  keyboard_.Chord({XK_Alt_L, XK_b});
  keyboard_.Chord({XK_Alt_L, XK_a});
  // Keys arrive in order: once this press is seen, the ones before it were too.
  ASSERT_TRUE(WaitForRaised(1));
  DispatchUntil([] { return false; }, 50);
  EXPECT_EQ(sink_.raised, (std::vector<Raised>{{"标签4", Event::Feedback, 33001, 0}}));
}

// Another layout, an xmodmap or a new keyboard can put the letter on another
// key while the program runs: the hotkey is where the letter is now, and the
// key that had it no longer raises anything.
TEST_P(X11Hotkey, FollowsTheLetterToAnotherKey) {
  const KeyCode alt = XKeysymToKeycode(keyboard_.get(), XK_Alt_L);
  // The other program's shortcut holds the letter's new key too.
  if (GetParam().taken_by_another_client) foreign_.HoldAltWith(XKeysymToKeycode(keyboard_.get(), XK_q));
  ASSERT_TRUE(input_.RegisterHotkey(33001, "标签4", {Hotkey::kAlt, 'A'}));
  ASSERT_TRUE(input_.RegisterHotkey(33002, "标签4", {Hotkey::kCtrl | Hotkey::kShift, 'Z'}));
  const SwappedKeys swapped(XK_a, XK_q);
  const KeyCode a_before = swapped.first(), a_now = swapped.second();

  // Keys reach the watch in order, after the news of the mapping: each mark
  // shows that what came before it has been handled. The first one is waited
  // for: the new grab is in place once the news has been handled.
  const auto mark = [&] { keyboard_.Chord({XK_Control_L, XK_Shift_L, XK_z}); };
  mark();
  ASSERT_TRUE(WaitForRaised(1));
  keyboard_.ChordOfCodes({alt, a_before});
  mark();
  keyboard_.ChordOfCodes({alt, a_now});
  mark();
  ASSERT_TRUE(WaitForRaised(4));
  const Raised marked{"标签4", Event::Feedback, 33002, 0}, stop{"标签4", Event::Feedback, 33001, 0};
  EXPECT_EQ(sink_.raised, (std::vector<Raised>{marked, marked, stop, marked}));
}

INSTANTIATE_TEST_SUITE_P(Modes, X11Hotkey, ::testing::Values(Mode{"Grab", false}, Mode{"HeldByAnotherClient", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vornick::x11
