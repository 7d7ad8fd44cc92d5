// Where each delay of a run counts from. A run clicks, waits, clicks: when a
// click comes promptly after the wait before it, the next delay counts from
// that wait's deadline, so the few tens of microseconds between a wait's end
// and its click do not add up over a run (200 clicks at 10 ms end 1.990 s
// after the first, not 1.999 s). After a late click the schedule starts
// again from that click; a delay with nothing just before it counts from now.
// Every adapter's PacedDelay keeps its deadlines by this one schedule, on its
// own monotonic clock in nanoseconds.
#pragma once

#include <cstdint>

namespace vornick {

class DelaySchedule {
 public:
  // How far behind its deadline a click may be and keep the schedule.
  static constexpr std::int64_t kOnScheduleNs = 1'000'000;
  // How recent the click a delay counts from must be: the click's round trip
  // to the system lies in between. A wait right after a wait (the end of a
  // pass) must come within kOnScheduleNs of that wait's end.
  static constexpr std::int64_t kRecentClickNs = 10'000'000;

  // A click sent at `at_ns` (CLOCK_MONOTONIC).
  void Clicked(std::int64_t at_ns) {
    const bool on_schedule = from_deadline_ && at_ns >= from_ns_ && at_ns - from_ns_ <= kOnScheduleNs;
    if (!on_schedule) from_ns_ = at_ns;
    seen_ns_ = at_ns;
    from_deadline_ = false;  // a second click without a wait counts from itself
  }

  // The deadline of a wait of `ms` milliseconds (> 0) starting at `now_ns`;
  // it becomes what the next delay counts from. A wait nested inside another
  // (whose deadline lies ahead) counts from now.
  std::int64_t Deadline(std::int64_t now_ns, std::int32_t ms) {
    const std::int64_t limit = from_deadline_ ? kOnScheduleNs : kRecentClickNs;
    const bool recent = seen_ns_ != 0 && now_ns >= seen_ns_ && now_ns - seen_ns_ <= limit;
    from_ns_ = (recent ? from_ns_ : now_ns) + std::int64_t{ms} * 1'000'000;
    seen_ns_ = from_ns_;
    from_deadline_ = true;
    return from_ns_;
  }

 private:
  std::int64_t from_ns_ = 0;  // what the next delay counts from
  std::int64_t seen_ns_ = 0;  // when that was last confirmed: its click, or its wait's end
  bool from_deadline_ = false;
};

}  // namespace vornick
