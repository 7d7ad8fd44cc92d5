// The main window on a real X display under a window manager: centred,
// always on top, minimised and restored.
#include <gtest/gtest.h>

#include <QScreen>
#include <QWindow>

#include "app/main_form.h"
#include "form_test_support.h"
#include "platform/control_names.h"
#include "platform/qt/qt_form.h"

namespace vornick::x11 {
namespace {

using testing::HasNetWmState;
using testing::WaitUntil;

class FormOnScreen : public ::testing::Test {
 protected:
  void ShowAndWait() {
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.window()));
  }
  QRect Work() const { return form.window()->screen()->availableGeometry(); }
  qt::QtForm form{MainFormSpec(Toolkit::Qt)};
};

TEST_F(FormOnScreen, FirstShownCentredWithItsFrameOnTheAvailableArea) {
  ShowAndWait();
  const auto centred = [&] {
    const QRect frame = form.window()->frameGeometry();
    return frame.size() != form.window()->size() && (frame.center() - Work().center()).manhattanLength() <= 1;
  };
  EXPECT_TRUE(WaitUntil(centred)) << "frame " << form.window()->frameGeometry().x() << ","
                                  << form.window()->frameGeometry().y();
}

TEST_F(FormOnScreen, AlwaysOnTopIsToggledOnTheSameXWindow) {
  ShowAndWait();
  const WId id = form.window()->winId();
  EXPECT_TRUE(WaitUntil([&] { return HasNetWmState(id, "_NET_WM_STATE_ABOVE"); }));
  EXPECT_EQ(form.Get(kMainWindow, Prop::AlwaysOnTop), 1);

  form.Set(kMainWindow, Prop::AlwaysOnTop, 0);
  EXPECT_TRUE(WaitUntil([&] { return !HasNetWmState(id, "_NET_WM_STATE_ABOVE"); }));
  EXPECT_EQ(form.Get(kMainWindow, Prop::AlwaysOnTop), 0);

  form.Set(kMainWindow, Prop::AlwaysOnTop, 1);
  EXPECT_TRUE(WaitUntil([&] { return HasNetWmState(id, "_NET_WM_STATE_ABOVE"); }));
  EXPECT_EQ(form.window()->winId(), id);
  EXPECT_TRUE(form.window()->isVisible());
}

TEST_F(FormOnScreen, MinimisedAndRestoredThroughThePositionState) {
  ShowAndWait();
  const WId id = form.window()->winId();
  form.Set(kMainWindow, Prop::PositionState, kPositionMinimised);
  EXPECT_TRUE(WaitUntil([&] { return HasNetWmState(id, "_NET_WM_STATE_HIDDEN"); }));
  EXPECT_EQ(form.Get(kMainWindow, Prop::PositionState), kPositionMinimised);

  form.Set(kMainWindow, Prop::PositionState, kPositionNormal);
  EXPECT_TRUE(WaitUntil([&] { return !HasNetWmState(id, "_NET_WM_STATE_HIDDEN"); }));
  EXPECT_TRUE(WaitUntil([&] { return !form.window()->isMinimized(); }));
  EXPECT_TRUE(form.window()->isVisible());
}

}  // namespace
}  // namespace vornick::x11
