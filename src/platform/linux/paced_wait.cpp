#include "platform/linux/paced_wait.h"

#include <sys/prctl.h>
#include <sys/timerfd.h>
#include <time.h>

#include <QGuiApplication>
#include <QTimer>
#include <cstdint>

namespace vornick::x11 {
namespace {

// The timer wakes the thread this long before the deadline, which is then
// spun: wake-ups come tens of microseconds late, the spin is exact. The
// shorter it is, the less a wait costs (the spin is most of it).
constexpr std::int64_t kSpinNanoseconds = 100'000;

// exec() results. Anything else (-1 after a quit, the application's exit code)
// means the program is closing.
constexpr int kDeadlineNear = 0x7E57;
constexpr int kWindowsClosed = 0x7E58;

constexpr int kLookAfterCloseMs = 10;

bool Arm(int timer, std::int64_t at) {
  itimerspec when{};
  when.it_value.tv_sec = static_cast<time_t>(at / 1'000'000'000);
  when.it_value.tv_nsec = static_cast<long>(at % 1'000'000'000);
  return timerfd_settime(timer, TFD_TIMER_ABSTIME, &when, nullptr) == 0;
}

void Disarm(int timer) {
  itimerspec when{};
  timerfd_settime(timer, TFD_TIMER_ABSTIME, &when, nullptr);
  std::uint64_t expirations;
  (void)!read(timer, &expirations, sizeof expirations);  // non-blocking: clears a late expiry
}

}  // namespace

std::int64_t PacedWait::Now() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

PacedWait::PacedWait(std::function<bool()> main_window_alive) : main_window_alive_(std::move(main_window_alive)) {
  // The kernel may otherwise let the thread's timers fire up to 50 us late to
  // save wake-ups; the wait wakes once per delay anyway, and wants it on time.
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  // A program whose last window closed without quitting ends its waits too;
  // each wait then asks whether its main window is still there.
  if (qGuiApp == nullptr) return;
  last_window_closed_ = QObject::connect(qGuiApp, &QGuiApplication::lastWindowClosed, [this] {
    for (std::size_t i = 0; i < depth_; ++i)
      if (levels_[i]->loop != nullptr) levels_[i]->loop->exit(kWindowsClosed);
  });
}

PacedWait::~PacedWait() { QObject::disconnect(last_window_closed_); }

PacedWait::Level* PacedWait::AcquireLevel() {
  if (depth_ < levels_.size()) return levels_[depth_].get();
  auto level = std::make_unique<Level>();
  level->timer = UniqueFd(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC));
  if (!level->timer.valid()) return nullptr;
  level->notifier = std::make_unique<QSocketNotifier>(level->timer.get(), QSocketNotifier::Read);
  level->notifier->setEnabled(false);
  Level* raw = level.get();
  QObject::connect(raw->notifier.get(), &QSocketNotifier::activated, [raw] {
    std::uint64_t expirations;
    (void)!read(raw->timer.get(), &expirations, sizeof expirations);
    if (raw->loop != nullptr) raw->loop->exit(kDeadlineNear);
  });
  levels_.push_back(std::move(level));
  return raw;
}

bool PacedWait::Wait(std::int32_t ms) {
  if (!main_window_alive_()) return false;
  if (ms <= 0) return true;
  return Until(Now() + std::int64_t{ms} * 1'000'000);
}

bool PacedWait::Until(std::int64_t deadline) {
  if (!main_window_alive_()) return false;
  Level* level = AcquireLevel();
  if (level == nullptr) return false;  // no timer to wake us: waiting would hang or spin
  ++depth_;
  struct Leave {
    PacedWait& wait;
    Level& level;
    ~Leave() {
      level.loop = nullptr;
      level.notifier->setEnabled(false);
      Disarm(level.timer.get());
      --wait.depth_;
    }
  } leave{*this, *level};

  if (!Arm(level->timer.get(), deadline - kSpinNanoseconds)) return false;
  level->notifier->setEnabled(true);
  bool windows_closed = false;
  for (;;) {
    QEventLoop loop;
    // Once the last window has closed without a quit, the main window may be
    // deleted a moment later with nothing to wake us: look now and then.
    QTimer look;
    if (windows_closed) {
      QObject::connect(&look, &QTimer::timeout, [&] {
        if (!main_window_alive_()) loop.exit(kWindowsClosed);
      });
      look.start(kLookAfterCloseMs);
    }
    level->loop = &loop;
    const int result = loop.exec();
    level->loop = nullptr;
    if (!main_window_alive_()) return false;
    if (result == kDeadlineNear) break;
    if (result != kWindowsClosed) return false;  // quitting: every further exec() would return at once
    windows_closed = true;
  }
  while (Now() <= deadline) {
  }
  return main_window_alive_();
}

}  // namespace vornick::x11
