// What writing a timer's period does, the same on every system: a negative
// period counts as 0; the period the timer already has changes nothing (a
// running timer is not restarted); any other positive period (re)starts it,
// its first tick one period from now; 0 stops it. How short a period really
// gets is the system's affair (Windows: no shorter than 10 ms).
#pragma once

#include <algorithm>
#include <cstdint>

namespace vornick {

enum class TimerAction { Keep, Stop, Start };

struct TimerPeriodChange {
  TimerAction action;
  std::int32_t period;  // the timer's period property from now on
};

constexpr TimerPeriodChange ChangeTimerPeriod(std::int32_t current, std::int32_t requested) {
  const std::int32_t period = std::max(requested, 0);
  if (period == current) return {TimerAction::Keep, period};
  return {period == 0 ? TimerAction::Stop : TimerAction::Start, period};
}

}  // namespace vornick
