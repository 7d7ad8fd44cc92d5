// Events raised on the sink by what a user does to the window's widgets.
#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>

#include "app/main_form.h"
#include "form_test_support.h"
#include "platform/control_names.h"
#include "platform/qt/qt_form.h"

namespace vornick::x11 {
namespace {

using testing::RecordedEvent;
using testing::RecordingSink;
using testing::WaitUntil;

class FormEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    form.SetSink(&sink);
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.window()));
  }
  void Click(std::string_view control) { QTest::mouseClick(form.ControlWidget(control), Qt::LeftButton); }
  QMenuBar* Bar() { return form.window()->findChild<QMenuBar*>(); }

  qt::QtForm form{MainFormSpec(Toolkit::Qt)};
  RecordingSink sink;
};

TEST_F(FormEvents, ClicksOnButtonsCheckBoxesAndThePictureReachTheSink) {
  Click(kStartButton);
  Click(kKeepOnTopBox);
  Click(kCrosshairPicture);
  Click(kMadeWithButton);  // disabled: nothing
  EXPECT_EQ(sink.events, (std::vector<RecordedEvent>{{std::string(kStartButton), Event::Clicked},
                                                     {std::string(kKeepOnTopBox), Event::Clicked},
                                                     {std::string(kCrosshairPicture), Event::LeftButtonDown}}));
  EXPECT_EQ(form.Get(kKeepOnTopBox, Prop::Checked), 0);  // the click toggled it
}

TEST_F(FormEvents, ACheckBoxSetByTheProgramRaisesNothing) {
  form.Set(kAutoSaveBox, Prop::Checked, 1);
  form.Set(kAutoSaveBox, Prop::Checked, 0);
  EXPECT_TRUE(sink.events.empty());
}

TEST_F(FormEvents, AMenuItemChosenWithTheMouseRaisesMenuSelectedWithItsCaption) {
  QAction* load_menu = Bar()->actions().at(0);
  QTest::mouseClick(Bar(), Qt::LeftButton, {}, Bar()->actionGeometry(load_menu).center());
  QMenu* popup = load_menu->menu();
  ASSERT_TRUE(WaitUntil([&] { return popup->isVisible(); }));
  QAction* save = popup->actions().at(1);
  QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(save).center());
  EXPECT_EQ(sink.events, (std::vector<RecordedEvent>{{std::string(kSaveMenuItem), Event::MenuSelected}}));
}

TEST_F(FormEvents, TheGreyedAboutPopUpDoesNotOpen) {
  QAction* about = Bar()->actions().at(1);
  QTest::mouseClick(Bar(), Qt::LeftButton, {}, Bar()->actionGeometry(about).center());
  QTest::qWait(50);
  EXPECT_FALSE(about->menu()->isVisible());
  EXPECT_TRUE(sink.events.empty());
}

TEST_F(FormEvents, ARunningTimerTicksAndClosingRaisesDestroyingOnce) {
  form.Set(kCountdownTimer, Prop::TimerPeriod, 10);
  EXPECT_TRUE(WaitUntil([&] { return sink.Count(kCountdownTimer, Event::Tick) >= 2; }));
  form.window()->close();
  form.Close();
  EXPECT_EQ(sink.Count(kMainWindow, Event::Destroying), 1);
  EXPECT_FALSE(form.Alive());
  const std::size_t after_close = sink.events.size();
  QTest::qWait(50);
  EXPECT_EQ(sink.events.size(), after_close);  // no tick of a closed window
}

}  // namespace
}  // namespace vornick::x11
