// PacedDelay inside Qt's event loop when Qt closes in ways of its own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>

#include "input_test_support.h"
#include "platform/linux/x11_input.h"

namespace vornick::x11 {
namespace {

using Clock = std::chrono::steady_clock;
using testing::RunInsideMainLoop;

// Qt's other ways of closing in the middle of a long wait (the usual one, a
// close that quits on the last window, is in the Input contract): without
// quitting on the last window, and a quit with the window still there. The
// wait ends with false, and every later wait does too, without sleeping or
// spinning to its deadline.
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
                         ::testing::Values(Closing{"CloseWithoutQuitting", false, false}, Closing{"Quit", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vornick::x11
