// Helpers of the input and wait tests: waiting for Qt events without a
// timed assertion, and a second X connection that plays another client.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>

#include "platform/linux/x11_display.h"

namespace vornick::x11::testing {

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

}  // namespace vornick::x11::testing
