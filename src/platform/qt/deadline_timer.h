// The clock and the timer of the program's waits, without Qt: a timerfd that
// becomes readable shortly before an absolute CLOCK_MONOTONIC deadline, and
// the spin that covers the rest. The benchmarks' bare wait uses it as it is,
// so that the program's waits are measured against this and nothing else.
#pragma once

#include <cstdint>

#include "platform/qt/unique_fd.h"

namespace vornick::qt {

class DeadlineTimer {
 public:
  // The timer fires this long before the deadline, which is then spun:
  // wake-ups come 10-20 us late (slack at its least), the spin is exact. What
  // the wake-up leaves of it is spun at every delay, so it is kept just above
  // the usual lateness; a wake-up later still ends the wait late.
  static constexpr std::int64_t kSpinNanoseconds = 30'000;

  // Also takes the calling thread's timer slack to the least: the kernel may
  // otherwise fire its timers up to 50 us late to save wake-ups, and a wait
  // wakes once per delay anyway.
  DeadlineTimer();

  bool valid() const { return fd_.valid(); }
  // Readable (poll) once it has fired; non-blocking.
  int fd() const { return fd_.get(); }

  // Fires kSpinNanoseconds before `deadline_ns`.
  bool Arm(std::int64_t deadline_ns);
  // Reads the expiry: true when the timer had fired.
  bool Acknowledge();
  // Stops a timer that may not have fired, and clears an expiry not read.
  void Disarm();

  static std::int64_t Now();
  // Returns once Now() is past `deadline_ns`.
  static void SpinPast(std::int64_t deadline_ns);

 private:
  UniqueFd fd_;
};

}  // namespace vornick::qt
