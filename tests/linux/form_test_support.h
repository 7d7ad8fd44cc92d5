// What the form adapter tests share: a sink that records events, waiting on
// Qt's loop for something to become true, and reading X window properties.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/events.h"

namespace vornick::x11::testing {

struct RecordedEvent {
  std::string control;
  Event event;
  bool operator==(const RecordedEvent&) const = default;
};

class RecordingSink : public EventSink {
 public:
  void OnEvent(std::string_view control, Event event, std::int32_t, std::int32_t) override {
    events.push_back({std::string(control), event});
  }
  int Count(std::string_view control, Event event) const {
    int n = 0;
    for (const RecordedEvent& e : events) n += e.control == control && e.event == event;
    return n;
  }
  std::vector<RecordedEvent> events;
};

// Runs Qt's event loop until `done` holds; false if it never did (the
// window manager or the X server never answered).
inline bool WaitUntil(const std::function<bool()>& done, int give_up_ms = 5000) {
  const QDeadlineTimer deadline(give_up_ms);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QTest::qWait(10);
  }
  return true;
}

// The atoms of the X window's _NET_WM_STATE property, by name (form_test_support.cpp,
// which keeps Xlib's macros out of the tests).
std::vector<std::string> NetWmState(unsigned long window);

inline bool HasNetWmState(unsigned long window, std::string_view state) {
  for (const std::string& s : NetWmState(window))
    if (s == state) return true;
  return false;
}

}  // namespace vornick::x11::testing
