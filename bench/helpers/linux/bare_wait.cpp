// bare_wait: the native program's wait with nothing around it (no Qt, no
// clicks): the same timer and final spin (src/platform/qt/deadline_timer.h),
// each delay counted from the deadline before it as a run that keeps to its
// schedule does. What this machine's clock and scheduler allow a wait; the
// precision benchmark sets the program's lateness beside it.
//   bare_wait DELAY_MS COUNT OUT_FILE
// Writes the lines of the program's click trace: "c <µs>" where a click would
// be sent (COUNT of them), "d <µs>" for the deadline of each wait between.
#include <poll.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/qt/deadline_timer.h"

using vornick::qt::DeadlineTimer;

namespace {

// What the program's schedule allows a click behind its deadline before it
// counts the next delay from the click instead (DelaySchedule::kOnScheduleNs).
constexpr std::int64_t kOnScheduleNs = 1'000'000;

bool WaitUntil(DeadlineTimer& timer, std::int64_t deadline) {
  if (!timer.Arm(deadline)) return false;
  pollfd ready{timer.fd(), POLLIN, 0};
  while (poll(&ready, 1, -1) != 1) {
  }
  timer.Acknowledge();
  DeadlineTimer::SpinPast(deadline);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: bare_wait DELAY_MS COUNT OUT_FILE\n", stderr);
    return 2;
  }
  const std::int64_t delay = std::atoll(argv[1]) * 1'000'000;
  const int count = std::atoi(argv[2]);
  DeadlineTimer timer;
  if (!timer.valid() || delay <= 0 || count < 1) return 1;

  // Kept in memory and written at the end: the run itself only waits.
  std::vector<std::int64_t> deadlines, wakes;
  deadlines.reserve(count);
  wakes.reserve(count);
  std::int64_t wake = DeadlineTimer::Now(), from = wake;
  wakes.push_back(wake);
  for (int i = 1; i < count; ++i) {
    if (wake - from > kOnScheduleNs) from = wake;  // late: the schedule starts again
    const std::int64_t deadline = from + delay;
    deadlines.push_back(deadline);
    if (!WaitUntil(timer, deadline)) return 1;
    wake = DeadlineTimer::Now();
    wakes.push_back(wake);
    from = deadline;
  }

  std::FILE* out = std::fopen(argv[3], "w");
  if (out == nullptr) return 1;
  std::fprintf(out, "c %lld\n", static_cast<long long>(wakes[0] / 1000));
  for (int i = 1; i < count; ++i)
    std::fprintf(out, "d %lld\nc %lld\n", static_cast<long long>(deadlines[i - 1] / 1000),
                 static_cast<long long>(wakes[i] / 1000));
  return std::fclose(out) == 0 ? 0 : 1;
}
