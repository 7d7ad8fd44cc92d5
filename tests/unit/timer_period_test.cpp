// The rule every form applies when a timer's period is written.
#include "platform/timer_period.h"

#include <gtest/gtest.h>

namespace vornick {
namespace {

TEST(TimerPeriod, WritingAPeriodKeepsStopsOrRestartsTheTimer) {
  const struct {
    std::int32_t current, requested;
    TimerAction action;
    std::int32_t period;
  } cases[] = {
      {0, 1000, TimerAction::Start, 1000},  // a stopped timer starts
      {1000, 1000, TimerAction::Keep, 1000},  // the same period: a running timer is not restarted
      {1000, 500, TimerAction::Start, 500},   // another period restarts it
      {1000, 0, TimerAction::Stop, 0},
      {1000, -5, TimerAction::Stop, 0},       // negative counts as 0
      {0, 0, TimerAction::Keep, 0},
      {0, -1, TimerAction::Keep, 0},          // a stopped timer stays stopped, nothing to do
      {1, 1, TimerAction::Keep, 1},           // short periods are kept as asked; the system decides the rest
  };
  for (const auto& c : cases) {
    const TimerPeriodChange change = ChangeTimerPeriod(c.current, c.requested);
    EXPECT_EQ(change.action, c.action) << c.current << " -> " << c.requested;
    EXPECT_EQ(change.period, c.period) << c.current << " -> " << c.requested;
  }
}

}  // namespace
}  // namespace vornick
