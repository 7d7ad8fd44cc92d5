// Waits that keep the window's events flowing: the queue is pumped, then the
// thread sleeps until a message arrives or a high-resolution timer fires,
// against an absolute deadline on the performance counter, which the run's
// delay schedule sets. Never early, no busy loop apart from a last fraction
// of a millisecond.
#include <algorithm>

#include "platform/win32/message_loop.h"
#include "platform/win32/win32_system.h"

namespace vornick::win32 {
namespace {

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

// Timers wake a little late; the last stretch before the deadline is spun
// instead, so the wait ends on time without costing a core.
constexpr LONGLONG kSpinMicroseconds = 500;

LONGLONG Now() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

LONGLONG TicksPerSecond() {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return frequency.QuadPart;
}

constexpr LONGLONG kNsPerSecond = 1'000'000'000;

// Performance-counter ticks <-> nanoseconds, the schedule's unit; towards the
// later moment, so a deadline is never early, and without overflow.
std::int64_t TicksToNs(LONGLONG ticks, LONGLONG ticks_per_second) {
  return ticks / ticks_per_second * kNsPerSecond + ticks % ticks_per_second * kNsPerSecond / ticks_per_second;
}
LONGLONG NsToTicks(std::int64_t ns, LONGLONG ticks_per_second) {
  return ns / kNsPerSecond * ticks_per_second + (ns % kNsPerSecond * ticks_per_second + kNsPerSecond - 1) / kNsPerSecond;
}

HANDLE CreateDelayTimer() {
  HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
  if (timer == nullptr) timer = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
  return timer;
}

}  // namespace

// Dispatches everything queued, as the main loop does. False when the
// program is closing: the window is gone or a quit message is queued (it
// stays queued for the main loop).
bool Win32System::PumpMessages() {
  int code = 0;
  for (Pumped pumped; (pumped = PumpMessage(false, code)) != Pumped::Empty;) {
    if (pumped == Pumped::Quit) {
      PostQuitMessage(code);
      return false;
    }
    if (!MainWindowAlive()) return false;
  }
  return MainWindowAlive();
}

bool Win32System::WaitForMessageOrTime(LONGLONG remaining_ticks, LONGLONG ticks_per_second, bool timer_armed) {
  const LONGLONG spin_ticks = kSpinMicroseconds * ticks_per_second / 1'000'000;
  if (remaining_ticks <= spin_ticks) {
    const LONGLONG deadline = Now() + remaining_ticks;
    while (Now() <= deadline) YieldProcessor();
    return false;
  }
  if (!delay_timer_) delay_timer_.reset(CreateDelayTimer());
  if (delay_timer_ && !timer_armed) {
    // Armed once per wait: the messages that wake the thread meanwhile (the
    // save poll ticks every 10 to 16 ms) leave it running, which spares a
    // call to the system on every wake.
    const LONGLONG sleep_ticks = remaining_ticks - spin_ticks;
    LARGE_INTEGER due;  // relative, in 100 ns units: negative
    due.QuadPart = -(sleep_ticks / ticks_per_second * 10'000'000 +
                     sleep_ticks % ticks_per_second * 10'000'000 / ticks_per_second);
    timer_armed = SetWaitableTimer(delay_timer_.get(), &due, 0, nullptr, nullptr, FALSE) != FALSE;
  }
  if (timer_armed) {
    HANDLE timer = delay_timer_.get();
    // Still armed unless the timer is what ended this wait.
    return MsgWaitForMultipleObjectsEx(1, &timer, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE) != WAIT_OBJECT_0;
  }
  const LONGLONG sleep_ms = (remaining_ticks - spin_ticks) * 1000 / ticks_per_second;  // whole ms, never past it
  MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(std::min<LONGLONG>(sleep_ms, INFINITE - 1)),
                              QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  return false;
}

bool Win32System::PacedDelay(std::int32_t ms) {
  if (ms <= 0) return MainWindowAlive();
  const LONGLONG ticks_per_second = TicksPerSecond();
  const LONGLONG deadline =
      NsToTicks(schedule_.Deadline(TicksToNs(Now(), ticks_per_second), ms), ticks_per_second);
  bool timer_armed = false;
  for (;;) {
    if (!PumpMessages()) return false;
    const LONGLONG now = Now();
    if (now > deadline) return true;
    timer_armed = WaitForMessageOrTime(deadline - now + 1, ticks_per_second, timer_armed);
  }
}

std::int64_t Win32System::MonotonicNs() { return TicksToNs(Now(), TicksPerSecond()); }

void Win32System::HandlePendingHotkey() {
  // Only the emergency stop: a zero delay stays a zero delay for everything else.
  // The keyboard hook, when it stands in, posts WM_HOTKEY too.
  MSG msg;
  while (MainWindowAlive() && PeekMessageW(&msg, nullptr, WM_HOTKEY, WM_HOTKEY, PM_REMOVE)) DispatchMessageW(&msg);
}

}  // namespace vornick::win32
