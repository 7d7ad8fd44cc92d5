// Waits inside Qt's event loop that end on an absolute deadline: a nested
// QEventLoop sleeps until a timerfd fires shortly before the deadline, and the
// rest is spun, so a wait is never early and costs about no CPU. Every timer
// and event of the program keeps being handled meanwhile.
#pragma once

#include <QEventLoop>
#include <QSocketNotifier>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/qt/deadline_timer.h"

namespace vornick::qt {

class PacedWait {
 public:
  // `main_window_alive` tells whether the program's main window still exists.
  explicit PacedWait(std::function<bool()> main_window_alive);
  PacedWait(const PacedWait&) = delete;
  PacedWait& operator=(const PacedWait&) = delete;
  ~PacedWait();

  // Returns more than `ms` milliseconds from now, true; false as soon as the
  // program is closing (a quit, the main window gone). ms <= 0 dispatches
  // nothing.
  bool Wait(std::int32_t ms);
  // The same, returning after `deadline_ns` (CLOCK_MONOTONIC); a deadline
  // already past dispatches what is pending once.
  bool Until(std::int64_t deadline_ns);

  static std::int64_t Now();

 private:
  // One per nesting level: a wait started by a handler inside another wait
  // must not re-arm the outer one's timer.
  struct Level {
    DeadlineTimer timer;
    std::unique_ptr<QSocketNotifier> notifier;
    // One loop for all the level's waits: one object less made per delay.
    QEventLoop loop;
    bool running = false;  // inside loop.exec()
    bool fired = false;
  };
  Level* AcquireLevel();

  std::function<bool()> main_window_alive_;
  std::vector<std::unique_ptr<Level>> levels_;
  std::size_t depth_ = 0;
  QMetaObject::Connection last_window_closed_;
};

}  // namespace vornick::qt
