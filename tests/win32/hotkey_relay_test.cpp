#include <gtest/gtest.h>

#include "app/app.h"
#include "app/run_control.h"
#include "platform/win32/win32_system.h"
#include "form_test_support.h"
#include "test_window.h"

namespace vornick::win32::testing {
namespace {

using namespace std::chrono_literals;

// Key presses and releases, synthesised as from the keyboard.
void Keys(std::initializer_list<std::pair<WORD, DWORD>> events) {
  ASSERT_EQ(SendKeys(events), events.size());
}

// The main window of a program: a plain window, the real System adapter and
// the application's routing, with the form's controls in maps.
class HotkeyRelayTest : public ::testing::Test {
 protected:
  TestWindow window;
  Win32System system;
  MapForm form{window.hwnd()};
  App app{form, system, system, system};
  int stop_calls = 0;

  void StartUp() {
    system.AttachMainWindow(window.hwnd());
    system.SetEventSink(&app);
    app.OnEvent(kMainWindow, Event::Created, 0, 0);
    form.text_writes.clear();  // what start-up wrote (the loaded table) is not under test
  }
  // Counts the dispatch's calls; only the first one runs the real stop routine.
  void CountStops() {
    app.state().stop_handler = [this, real = app.state().stop_handler] {
      if (stop_calls++ == 0) real();
    };
  }
  std::string Status() const { return form.Text(kStatusLabel); }
};

TEST_F(HotkeyRelayTest, WmHotkeyRunsTheStopRoutineTenTimesInsideItsHandling) {
  StartUp();
  ASSERT_EQ(app.state().hotkey_id, 33001);
  CountStops();

  SendMessageW(window.hwnd(), WM_HOTKEY, 33002, 0);  // not an identifier we issued
  EXPECT_EQ(stop_calls, 0);

  const LONGLONG start = Ticks();
  SendMessageW(window.hwnd(), WM_HOTKEY, 33001, MAKELPARAM(MOD_ALT, 'A'));
  EXPECT_EQ(stop_calls, 10);  // all of them before SendMessage returned
  EXPECT_GT(MillisecondsSince(start), 1000);
  EXPECT_EQ(app.state().run.stop_flag, 1);
  EXPECT_EQ(Status(), "当前状态：已停止运行！");
}

TEST_F(HotkeyRelayTest, ClosingTheWindowDuringTheStopSequenceAbandonsIt) {
  StartUp();
  CountStops();
  PostMessageW(window.hwnd(), WM_HOTKEY, 33001, 0);
  PostMessageW(window.hwnd(), WM_CLOSE, 0, 0);  // handled inside the stop routine's wait
  EXPECT_FALSE(system.PacedDelay(60000));
  EXPECT_FALSE(window.alive());
  EXPECT_EQ(stop_calls, 1);
  EXPECT_EQ(app.state().run.stop_flag, 1);
  EXPECT_TRUE(form.text_writes.empty()) << form.text_writes.front();  // nothing after the close
}

// Which way Alt+A is watched (that a press raises Feedback either way is in
// the Input contract): only a successful registration can be unregistered.
TEST(HotkeyRegistration, TheSystemsHotkeyUnlessAnotherWindowHoldsIt) {
  for (const bool taken : {false, true}) {
    SCOPED_TRACE(taken ? "held by another window" : "free");
    TestWindow main_window, other;
    Win32System system;
    if (taken) {
      ASSERT_TRUE(RegisterHotKey(other.hwnd(), 1, MOD_ALT, 'A'));
    }
    system.AttachMainWindow(main_window.hwnd());
    EXPECT_TRUE(system.RegisterHotkey(33001, "标签4", {Hotkey::kAlt, 'A'}));
    EXPECT_EQ(UnregisterHotKey(main_window.hwnd(), 33001) != FALSE, !taken);
    if (taken) UnregisterHotKey(other.hwnd(), 1);
  }
}

TEST_F(HotkeyRelayTest, ReleasingAltAfterTheHotkeyOpensNoMenu) {
  StartUp();
  app.state().stop_handler = [this] { ++stop_calls; };
  SetForegroundWindow(window.hwnd());
  SetFocus(window.hwnd());
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == window.hwnd(); }, 5000ms));

  Keys({{VK_MENU, 0}, {VK_MENU, KEYEVENTF_KEYUP}});  // Alt alone does ask for the menu here
  ASSERT_TRUE(PumpUntil([&] { return window.key_menu_requests == 1; }, 5000ms));

  Keys({{VK_MENU, 0}, {'A', 0}});
  ASSERT_TRUE(PumpUntil([&] { return stop_calls == 10; }, 5000ms));
  Keys({{VK_MENU, KEYEVENTF_KEYUP}, {'A', KEYEVENTF_KEYUP}});  // Alt first, as xdotool does
  PumpFor(300ms);
  EXPECT_EQ(window.key_menu_requests, 1);
}

}  // namespace
}  // namespace vornick::win32::testing
