// Qt's event loop in the tests of both Linux adapters: waiting for events
// without a timed assertion, running code as the program's handlers run, and
// the Input contract's means of driving a program on Qt.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

namespace vornick::qt::testing {

// Dispatches Qt events until `done` holds; false when it still does not
// after `limit_ms` (a hang guard, not a measurement).
inline bool DispatchUntil(const std::function<bool()>& done, int limit_ms = 5000) {
  QElapsedTimer elapsed;
  elapsed.start();
  QTimer wake;  // processEvents below sleeps until something happens
  wake.start(5);
  while (!done()) {
    if (elapsed.elapsed() > limit_ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
  return true;
}

// Runs `body` inside QCoreApplication::exec(), as the program's handlers run,
// and returns when it is done. A quit inside `body` ends exec() too.
inline void RunInsideMainLoop(const std::function<void()>& body) {
  QObject context;
  QTimer::singleShot(0, &context, [&] {
    body();
    QCoreApplication::exit(0);
  });
  QCoreApplication::exec();
}

// The Input contract's clock, timers and main window for an Input on Qt's
// loop (see tests/contracts/input_contract.h); an adapter's harness adds
// the port, the target window and the keys.
class QtLoopHarness {
 public:
  QtLoopHarness() { main_window_->setAttribute(Qt::WA_DeleteOnClose); }
  ~QtLoopHarness() { delete main_window_.data(); }

  std::int64_t NowNs() const {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
  void Post(std::function<void()> fn) { QTimer::singleShot(0, &context_, std::move(fn)); }
  void After(int ms, std::function<void()> fn) { QTimer::singleShot(ms, &context_, std::move(fn)); }
  void Every(int ms, std::function<void()> fn) {
    auto* timer = new QTimer(&context_);
    QObject::connect(timer, &QTimer::timeout, std::move(fn));
    timer->start(ms);
  }
  // The main window is shown and closed as the user closes it; Qt then
  // quits on its last window.
  void CloseProgramSoon() {
    main_window_->show();
    QTimer::singleShot(20, main_window_.data(), [this] { main_window_->close(); });
  }
  void InsideMainLoop(const std::function<void()>& body) {
    QTimer::singleShot(20000, &context_, [] { QCoreApplication::quit(); });  // ends a wait that never wakes
    RunInsideMainLoop(body);
  }
  bool DispatchUntil(const std::function<bool()>& done) { return testing::DispatchUntil(done); }

 protected:
  // What the Input under test is told of the main window.
  bool MainWindowAlive() const { return !main_window_.isNull(); }

 private:
  QObject context_;
  QPointer<QWidget> main_window_{new QWidget};
};

}  // namespace vornick::qt::testing
