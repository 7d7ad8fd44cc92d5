#include "platform/qt/paced_wait.h"

#include <QGuiApplication>
#include <QTimer>
#include <cstdint>
#include <optional>

namespace vornick::qt {
namespace {

// exec() results. Anything else (-1 after a quit, the application's exit code)
// means the program is closing.
constexpr int kDeadlineNear = 0x7E57;
constexpr int kWindowsClosed = 0x7E58;

constexpr int kLookAfterCloseMs = 10;

}  // namespace

std::int64_t PacedWait::Now() { return DeadlineTimer::Now(); }

PacedWait::PacedWait(std::function<bool()> main_window_alive) : main_window_alive_(std::move(main_window_alive)) {
  // A program whose last window closed without quitting ends its waits too;
  // each wait then asks whether its main window is still there.
  if (qGuiApp == nullptr) return;
  last_window_closed_ = QObject::connect(qGuiApp, &QGuiApplication::lastWindowClosed, [this] {
    for (std::size_t i = 0; i < depth_; ++i)
      if (levels_[i]->running) levels_[i]->loop.exit(kWindowsClosed);
  });
}

PacedWait::~PacedWait() { QObject::disconnect(last_window_closed_); }

PacedWait::Level* PacedWait::AcquireLevel() {
  if (depth_ < levels_.size()) return levels_[depth_].get();
  auto level = std::make_unique<Level>();
  if (!level->timer.valid()) return nullptr;
  // Enabled for good: the timer is readable only once it has fired, and each
  // change of what the loop polls wakes the loop once more.
  level->notifier = std::make_unique<QSocketNotifier>(level->timer.fd(), QSocketNotifier::Read);
  Level* raw = level.get();
  QObject::connect(raw->notifier.get(), &QSocketNotifier::activated, [raw] {
    if (!raw->timer.Acknowledge()) return;  // already cleared by a disarm
    raw->fired = true;
    if (raw->running) raw->loop.exit(kDeadlineNear);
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
      level.running = false;
      if (!level.fired) level.timer.Disarm();  // a fired timer is spent
      --wait.depth_;
    }
  } leave{*this, *level};

  level->fired = false;
  if (!level->timer.Arm(deadline)) return false;
  std::optional<QTimer> look;
  for (;;) {
    level->running = true;
    const int result = level->loop.exec();
    level->running = false;
    if (!main_window_alive_()) return false;
    if (result == kDeadlineNear) break;
    if (result != kWindowsClosed) return false;  // quitting: every further exec() would return at once
    // The timer may have fired in the same pass as the close: it fires once.
    if (level->fired) break;
    if (!look) {
      // Once the last window has closed without a quit, the main window may
      // be deleted a moment later with nothing to wake us: look now and then.
      look.emplace();
      QObject::connect(&*look, &QTimer::timeout, [this, level] {
        if (!main_window_alive_()) level->loop.exit(kWindowsClosed);
      });
      look->start(kLookAfterCloseMs);
    }
  }
  DeadlineTimer::SpinPast(deadline);
  return main_window_alive_();
}

}  // namespace vornick::qt
