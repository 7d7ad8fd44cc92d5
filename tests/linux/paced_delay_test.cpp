// PacedDelay on the real clock inside Qt's event loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <thread>

#include "input_test_support.h"
#include "platform/linux/x11_input.h"

namespace vornick::x11 {
namespace {

using Clock = std::chrono::steady_clock;
using testing::RunInsideMainLoop;

// Waits right after one another keep one schedule (the end delay after a
// row's delay): each ends after the sum of the delays so far, never before.
// A wait after a pause counts from its call.
TEST(X11PacedDelay, NeverReturnsEarly) {
  X11Input input([] { return true; });
  const auto start = Clock::now();
  std::chrono::milliseconds due{0};
  for (int i = 0; i < 40; ++i) {
    const int ms = 1 + i % 13;
    due += std::chrono::milliseconds(ms);
    ASSERT_TRUE(input.PacedDelay(ms));
    ASSERT_GT(Clock::now() - start, due) << "wait " << i << " of " << ms << " ms";
  }
  for (int i = 0; i < 5; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(3));  // off the schedule
    const auto called = Clock::now();
    ASSERT_TRUE(input.PacedDelay(2));
    ASSERT_GT(Clock::now() - called, std::chrono::milliseconds(2)) << "after a pause, wait " << i;
  }
}

TEST(X11PacedDelay, NothingIsDispatchedWithoutADelay) {
  X11Input input([] { return true; });
  QObject context;
  bool fired = false;
  QTimer::singleShot(0, &context, [&] { fired = true; });
  for (int ms : {0, -5}) EXPECT_TRUE(input.PacedDelay(ms));
  EXPECT_FALSE(fired);
}

TEST(X11PacedDelay, EventsKeepFlowingAndNestedWaitsKeepTheirOwnDeadline) {
  X11Input input([] { return true; });
  QTimer ticker;
  int ticks = 0;
  QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
  ticker.start(5);
  // A handler that waits inside the outer wait, as the stop sequence does inside a run.
  bool inner_returned = false;
  Clock::time_point inner_end;
  QObject context;
  QTimer::singleShot(10, &context, [&] {
    inner_returned = input.PacedDelay(30);
    inner_end = Clock::now();
  });
  Clock::time_point start, end;
  bool outer_returned = false;
  RunInsideMainLoop([&] {
    QTimer::singleShot(5000, &context, [] { QCoreApplication::quit(); });  // ends a wait that never wakes
    start = Clock::now();
    outer_returned = input.PacedDelay(100);
    end = Clock::now();
  });
  EXPECT_TRUE(outer_returned);
  EXPECT_GE(ticks, 2);
  EXPECT_TRUE(inner_returned);
  EXPECT_GT(end - start, std::chrono::milliseconds(100));
  EXPECT_LT(inner_end, end);
}

// The main window goes away in the middle of a long wait, with or without
// Qt quitting on its last window: the wait ends with false, and every later
// wait does too, without sleeping or spinning to its deadline.
struct Closing {
  const char* name;
  bool quit_on_last_window_closed;
  bool quit_instead_of_close;
  friend void PrintTo(const Closing& closing, std::ostream* out) { *out << closing.name; }
};

class X11PacedDelayClosing : public ::testing::TestWithParam<Closing> {};

TEST_P(X11PacedDelayClosing, WaitsEndWhenTheProgramCloses) {
  const bool saved_quit = QApplication::quitOnLastWindowClosed();
  QApplication::setQuitOnLastWindowClosed(GetParam().quit_on_last_window_closed);
  auto* window = new QWidget;
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
  QPointer<QWidget> alive(window);
  X11Input input([&] { return !alive.isNull(); });

  constexpr auto kLong = std::chrono::seconds(30);
  const int long_ms = static_cast<int>(std::chrono::milliseconds(kLong).count());
  bool first = true, later = true;
  Clock::duration first_took{}, later_took{};
  RunInsideMainLoop([&] {
    QTimer::singleShot(20, window, [&] {
      if (GetParam().quit_instead_of_close)
        QCoreApplication::quit();
      else
        window->close();
    });
    auto start = Clock::now();
    first = input.PacedDelay(long_ms);
    first_took = Clock::now() - start;
    start = Clock::now();
    later = input.PacedDelay(long_ms);
    later_took = Clock::now() - start;
  });
  delete alive.data();  // still there after a quit
  QApplication::setQuitOnLastWindowClosed(saved_quit);

  EXPECT_FALSE(first);
  EXPECT_FALSE(later);
  EXPECT_LT(first_took, kLong);
  EXPECT_LT(later_took, kLong);
}

INSTANTIATE_TEST_SUITE_P(Ways, X11PacedDelayClosing,
                         ::testing::Values(Closing{"CloseQuitsOnLastWindow", true, false},
                                           Closing{"CloseWithoutQuitting", false, false}, Closing{"Quit", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vornick::x11
