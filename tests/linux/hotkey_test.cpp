// The emergency-stop hotkey through the key grab, and through raw key events
// when another client holds the grab. Keys are sent with XTest from a
// connection of the test, as another program would.
#include <gtest/gtest.h>

#include <QObject>
#include <QTimer>
#include <array>
#include <string>
#include <thread>
#include <vector>

#include "input_test_support.h"
#include "platform/events.h"
#include "platform/linux/x11_input.h"
#include "platform/linux/xlib.h"

namespace vornick::x11 {
namespace {

using testing::DispatchUntil;

struct Raised {
  std::string control;
  Event event;
  std::int32_t a, b;
  bool operator==(const Raised&) const = default;
};

class RecordingSink : public EventSink {
 public:
  void OnEvent(std::string_view control, Event event, std::int32_t a, std::int32_t b) override {
    raised.push_back({std::string(control), event, a, b});
  }
  std::vector<Raised> raised;
};

class Keyboard {
 public:
  Keyboard() : display_(OpenOwnConnection()) {}
  ~Keyboard() { SetLocks(0); }
  Display* get() const { return display_.get(); }

  // Presses the keys in order and releases them in reverse.
  void Chord(std::initializer_list<KeySym> keys) {
    for (KeySym k : keys) XTestFakeKeyEvent(get(), XKeysymToKeycode(get(), k), True, CurrentTime);
    for (auto k = std::rbegin(keys); k != std::rend(keys); ++k)
      XTestFakeKeyEvent(get(), XKeysymToKeycode(get(), *k), False, CurrentTime);
    XSync(get(), False);
  }
  void Release(KeySym key) {
    XTestFakeKeyEvent(get(), XKeysymToKeycode(get(), key), False, CurrentTime);
    XSync(get(), False);
  }
  // CapsLock and NumLock on or off, as the bits of LockMask and NumLockMask().
  void SetLocks(unsigned mask) {
    XkbLockModifiers(get(), XkbUseCoreKbd, LockMask | NumLockMask(), mask);
    XSync(get(), False);
  }
  unsigned NumLockMask() const { return XkbKeysymToModifiers(get(), XK_Num_Lock); }

 private:
  DisplayConnection display_;
};

// Another client that holds Alt+A in every lock variant, as a desktop
// shortcut of another program would.
class ForeignGrab {
 public:
  explicit ForeignGrab(bool on) {
    if (!on) return;
    display_ = OpenOwnConnection();
    Display* d = display_.get();
    const KeyCode a = XKeysymToKeycode(d, XK_a);
    const unsigned num_lock = XkbKeysymToModifiers(d, XK_Num_Lock);
    for (unsigned locks : {0u, unsigned{LockMask}, num_lock, LockMask | num_lock})
      XGrabKey(d, a, Mod1Mask | locks, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync);
    XSync(d, False);
  }

 private:
  DisplayConnection display_;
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

TEST_P(X11Hotkey, APendingPressIsHandledWithoutDispatchingAnythingElse) {
  ASSERT_TRUE(input_.RegisterHotkey(33001, "标签4", {Hotkey::kAlt, 'A'}));
  QObject context;
  bool timer_ran = false;
  QTimer::singleShot(0, &context, [&] { timer_ran = true; });
  keyboard_.Chord({XK_Alt_L, XK_a});
  // The server hands the press on shortly after the sender's round trip.
  for (int i = 0; i < 2000 && sink_.raised.empty(); ++i) {
    input_.HandlePendingHotkey();
    if (sink_.raised.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(sink_.raised, (std::vector<Raised>{{"标签4", Event::Feedback, 33001, 0}}));
  EXPECT_FALSE(timer_ran);
}

INSTANTIATE_TEST_SUITE_P(Modes, X11Hotkey, ::testing::Values(Mode{"Grab", false}, Mode{"HeldByAnotherClient", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vornick::x11
