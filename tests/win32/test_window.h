// Plain windows and a map-backed form for the adapter tests: what the tests
// need of a main window, without the real form adapter.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/form.h"

namespace vornick::win32::testing {

// A top-level window (class with CS_DBLCLKS) that records what it receives.
// WM_CLOSE destroys it; nothing posts a quit message.
class TestWindow {
 public:
  struct Button {
    UINT message;
    int x, y;  // client coordinates
  };

  TestWindow(int left = 100, int top = 100, int width = 400, int height = 300);
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;
  ~TestWindow();

  HWND hwnd() const { return hwnd_; }
  bool alive() const { return IsWindow(hwnd_) != FALSE; }

  // Runs `fn` when its message is dispatched.
  void Post(std::function<void()> fn);
  // Runs `fn` from a timer of this window: once after `ms`, or every `ms`.
  void After(UINT ms, std::function<void()> fn) { StartTimer(ms, std::move(fn), false); }
  void Every(UINT ms, std::function<void()> fn) { StartTimer(ms, std::move(fn), true); }

  std::vector<Button> buttons;  // every mouse-button message
  int app_messages = 0;         // WM_APP
  int timer_ticks = 0;          // WM_TIMER
  int key_menu_requests = 0;    // WM_SYSCOMMAND SC_KEYMENU, kept from opening a menu loop

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  void StartTimer(UINT ms, std::function<void()> fn, bool repeat);
  void RunTimer(UINT_PTR id);
  HWND hwnd_ = nullptr;
  std::deque<std::function<void()>> posted_;
  struct Timer {
    std::function<void()> fn;
    bool repeat;
  };
  std::map<UINT_PTR, Timer> timers_;
  UINT_PTR next_timer_ = 100;  // below: the tests' own SetTimer ids
};

// Key presses and releases, synthesised as from the keyboard: {key, 0 or
// KEYEVENTF_KEYUP}. Returns how many the system took.
UINT SendKeys(std::initializer_list<std::pair<WORD, DWORD>> events);

// Milliseconds on the performance counter since `start_ticks`.
double MillisecondsSince(LONGLONG start_ticks);
LONGLONG Ticks();

// The Form port over maps: controls spring into being when first used.
// Alive() follows a real window, so closing it is seen as on the real form.
class MapForm : public Form {
 public:
  explicit MapForm(HWND window) : window_(window) {}
  std::string_view WindowName() const override { return "MainWindow"; }
  bool Alive() const override { return IsWindow(window_) != FALSE; }
  std::string Text(std::string_view control) const override;
  void SetText(std::string_view control, std::string_view text) override;
  std::int32_t Get(std::string_view control, Prop prop) const override;
  void Set(std::string_view control, Prop prop, std::int32_t value) override;

  std::vector<std::string> text_writes;  // "name=text", in order

 private:
  HWND window_;
  std::map<std::string, std::string, std::less<>> texts_;
  std::map<std::pair<std::string, Prop>, std::int32_t> props_;
};

}  // namespace vornick::win32::testing
