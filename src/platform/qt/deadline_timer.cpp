#include "platform/qt/deadline_timer.h"

#include <sys/prctl.h>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

namespace vornick::qt {
namespace {

bool SetAbsolute(int timer, std::int64_t at) {
  itimerspec when{};
  when.it_value.tv_sec = static_cast<time_t>(at / 1'000'000'000);
  when.it_value.tv_nsec = static_cast<long>(at % 1'000'000'000);
  return timerfd_settime(timer, TFD_TIMER_ABSTIME, &when, nullptr) == 0;
}

}  // namespace

DeadlineTimer::DeadlineTimer() : fd_(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)) {
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
}

bool DeadlineTimer::Arm(std::int64_t deadline_ns) {
  // A deadline too close to spin to is due at once (0 would disarm).
  const std::int64_t at = deadline_ns - kSpinNanoseconds;
  return SetAbsolute(fd_.get(), at > 0 ? at : 1);
}

bool DeadlineTimer::Acknowledge() {
  std::uint64_t expirations = 0;
  return read(fd_.get(), &expirations, sizeof expirations) == sizeof expirations;
}

void DeadlineTimer::Disarm() {
  SetAbsolute(fd_.get(), 0);
  Acknowledge();
}

std::int64_t DeadlineTimer::Now() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

void DeadlineTimer::SpinPast(std::int64_t deadline_ns) {
  while (Now() <= deadline_ns) {
  }
}

}  // namespace vornick::qt
