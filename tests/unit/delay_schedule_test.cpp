#include "engine/delay_schedule.h"

#include <gtest/gtest.h>

namespace vornick {
namespace {

constexpr std::int64_t kMs = 1'000'000;

// A run of clicks and waits, each step at its own moment: what each wait's
// deadline is.
TEST(DelaySchedule, DelaysCountFromTheDeadlineBeforeThemWhileClicksAreOnTime) {
  DelaySchedule s;
  s.Clicked(1000 * kMs);
  EXPECT_EQ(s.Deadline(1000 * kMs + 200'000, 10), 1010 * kMs) << "the first delay counts from its click";
  s.Clicked(1010 * kMs + 80'000);  // 80 us of work after the wait: still on time
  EXPECT_EQ(s.Deadline(1010 * kMs + 300'000, 10), 1020 * kMs) << "no drift from the work between wait and click";
  EXPECT_EQ(s.Deadline(1020 * kMs + 5'000, 100), 1120 * kMs) << "a wait right after a wait (the end of a pass)";
}

TEST(DelaySchedule, ALateClickStartsTheScheduleAgainFromItself) {
  DelaySchedule s;
  s.Clicked(0 + 1);
  const std::int64_t deadline = s.Deadline(2, 10);
  s.Clicked(deadline + 3 * kMs);  // held up: the next interval must not be shortened by that much
  EXPECT_EQ(s.Deadline(deadline + 3 * kMs + 100'000, 10), deadline + 13 * kMs);
}

TEST(DelaySchedule, NothingRecentBeforeADelayMeansItCountsFromNow) {
  DelaySchedule s;
  EXPECT_EQ(s.Deadline(50 * kMs, 1000), 1050 * kMs) << "no click before it";
  // The stop sequence's second, long after the run's last wait.
  EXPECT_EQ(s.Deadline(5000 * kMs, 1000), 6000 * kMs);
  s.Clicked(7000 * kMs);
  EXPECT_EQ(s.Deadline(7000 * kMs + 5 * kMs, 10), 7010 * kMs) << "a click whose round trip took 5 ms";
  s.Clicked(7010 * kMs + 100'000);
  EXPECT_EQ(s.Deadline(7010 * kMs + 3 * kMs, 10), 7020 * kMs) << "on time, with a slow round trip after it";
  EXPECT_EQ(s.Deadline(7023 * kMs, 10), 7033 * kMs) << "3 ms after that wait's end, without a click";
}

TEST(DelaySchedule, AWaitNestedInsideAnotherCountsFromNow) {
  DelaySchedule s;
  s.Clicked(1000 * kMs);
  EXPECT_EQ(s.Deadline(1000 * kMs + 100'000, 100), 1100 * kMs);
  // A handler run during that wait waits a second of its own.
  EXPECT_EQ(s.Deadline(1040 * kMs, 1000), 2040 * kMs);
}

TEST(DelaySchedule, ASecondClickWithoutAWaitCountsFromItself) {
  DelaySchedule s;
  s.Clicked(1);
  const std::int64_t deadline = s.Deadline(2, 10);
  s.Clicked(deadline + 10'000);       // on time
  s.Clicked(deadline + 50'000);       // the next row's delay was 0
  EXPECT_EQ(s.Deadline(deadline + 60'000, 10), deadline + 50'000 + 10 * kMs);
}

}  // namespace
}  // namespace vornick
