// XTest clicks of every kind into a native window of the test, with the
// usual and a left-handed button mapping.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <array>
#include <vector>

#include "input_test_support.h"
#include "platform/linux/x11_input.h"
#include "platform/linux/xlib.h"

namespace vornick::x11 {
namespace {

using testing::DispatchUntil;

// Records every press; Qt turns the second press of a quick pair into a
// double-click event, which is a press all the same.
class ClickTarget : public QWidget {
 public:
  struct Press {
    Qt::MouseButton button;
    QPoint at;
  };
  std::vector<Press> presses;

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) {
      const auto* mouse = static_cast<QMouseEvent*>(e);
      presses.push_back({mouse->button(), mouse->globalPosition().toPoint()});
      return true;
    }
    return QWidget::event(e);
  }
};

// Sets the pointer mapping for one test and puts the previous one back,
// also when the test fails.
class PointerMapping {
 public:
  PointerMapping(Display* display, bool left_handed) : display_(display) {
    count_ = XGetPointerMapping(display_, saved_.data(), static_cast<int>(saved_.size()));
    std::array<unsigned char, 256> map = saved_;
    if (left_handed && count_ >= 3) std::swap(map[0], map[2]);
    set_ = XSetPointerMapping(display_, map.data(), count_) == MappingSuccess;
    XSync(display_, False);
  }
  ~PointerMapping() {
    XSetPointerMapping(display_, saved_.data(), count_);
    XSync(display_, False);
  }
  bool set() const { return set_; }

 private:
  Display* display_;
  std::array<unsigned char, 256> saved_{};
  int count_ = 0;
  bool set_ = false;
};

struct Mapping {
  const char* name;
  bool left_handed;
  friend void PrintTo(const Mapping& mapping, std::ostream* out) { *out << mapping.name; }
};

class X11InputClick : public ::testing::TestWithParam<Mapping> {};

TEST_P(X11InputClick, EveryKindLandsAtItsPointWithTheLogicalButton) {
  PointerMapping mapping(QtDisplay(), GetParam().left_handed);
  ASSERT_TRUE(mapping.set());
  ClickTarget target;
  target.setGeometry(80, 80, 640, 360);
  target.show();
  ASSERT_TRUE(DispatchUntil([&] { return target.windowHandle() && target.windowHandle()->isExposed(); }));
  DispatchUntil([] { return false; }, 200);  // let the window manager settle the frame

  struct Case {
    ClickKind kind;
    QPoint at;  // in the window
    Qt::MouseButton button;
    int presses;
  };
  const std::array<Case, 4> cases = {{
      {ClickKind::LeftSingle, {40, 30}, Qt::LeftButton, 1},
      {ClickKind::LeftDouble, {601, 31}, Qt::LeftButton, 2},
      {ClickKind::RightSingle, {41, 329}, Qt::RightButton, 1},
      {ClickKind::RightDouble, {599, 330}, Qt::RightButton, 2},
  }};
  X11Input input([] { return true; });
  std::vector<ClickTarget::Press> expected;
  for (const Case& c : cases) {
    const QPoint screen = target.mapToGlobal(c.at);
    input.SimulateClick(screen.x(), screen.y(), c.kind);
    EXPECT_EQ(input.CursorX(), screen.x());
    EXPECT_EQ(input.CursorY(), screen.y());
    for (int i = 0; i < c.presses; ++i) expected.push_back({c.button, screen});
    ASSERT_TRUE(DispatchUntil([&] { return target.presses.size() >= expected.size(); }))
        << "kind " << static_cast<int>(c.kind) << ": " << target.presses.size() << " presses";
  }
  DispatchUntil([] { return false; }, 100);  // nothing more may come
  ASSERT_EQ(target.presses.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(target.presses[i].button, expected[i].button) << "press " << i;
    EXPECT_EQ(target.presses[i].at, expected[i].at) << "press " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Mappings, X11InputClick,
                         ::testing::Values(Mapping{"RightHanded", false}, Mapping{"LeftHanded", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vornick::x11
