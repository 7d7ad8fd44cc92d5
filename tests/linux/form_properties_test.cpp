// The properties of a form's controls, read and written by name.
#include <gtest/gtest.h>

#include <QTimer>

#include "app/main_form.h"
#include "form_test_support.h"
#include "platform/control_names.h"
#include "platform/linux/qt_form.h"
#include "platform/linux/qt_text.h"

namespace vornick::x11 {
namespace {

using testing::RecordingSink;
using testing::WaitUntil;

class FormProperties : public ::testing::Test {
 protected:
  QtForm form{MainFormSpec(Toolkit::Qt)};
  RecordingSink sink;
  QTimer* Timer(std::string_view name) { return form.window()->findChild<QTimer*>(ToQString(name)); }
};

TEST_F(FormProperties, TextsGoInAndOutAsUtf8) {
  const std::string controls[] = {std::string(kStatusLabel), XControl(1), std::string(kStartButton),
                                  std::string(kAutoSaveBox), std::string(kMainWindow)};
  for (const std::string& c : controls) {
    form.SetText(c, "坐标１写入成功！ ＡＢ");
    EXPECT_EQ(form.Text(c), "坐标１写入成功！ ＡＢ") << c;
  }
}

TEST_F(FormProperties, AListTakesATextAsTheItemThatReadsSoAndAnIndexInRange) {
  const std::string kind = KindControl(2);
  form.SetText(kind, "右键单击");
  EXPECT_EQ(form.Get(kind, Prop::Selected), 2);
  form.SetText(kind, "右键");
  EXPECT_EQ(form.Get(kind, Prop::Selected), -1);
  form.Set(kind, Prop::Selected, 3);
  EXPECT_EQ(form.Text(kind), "右键双击");
  form.Set(kind, Prop::Selected, 4);
  EXPECT_EQ(form.Get(kind, Prop::Selected), -1);
  EXPECT_EQ(form.Text(kind), "");
}

TEST_F(FormProperties, StateColoursAndPlacesAreTheWidgetsOwn) {
  form.Set(kClickThroughOffButton, Prop::Visible, 0);
  form.Set(kClickThroughOnButton, Prop::Visible, 1);
  form.Set(kAutoMinimizeBox, Prop::Checked, 1);
  form.Set(kStartButton, Prop::Enabled, 0);
  form.Set(kHintLabel, Prop::Left, 5);
  form.Set(kHintLabel, Prop::Width, 300);
  form.Set(XControl(1), Prop::BackColour, static_cast<std::int32_t>(Rgb(1, 2, 3)));
  form.Set(kColourPicker, Prop::PickedColour, static_cast<std::int32_t>(Rgb(0, 128, 255)));

  EXPECT_TRUE(form.ControlWidget(kClickThroughOffButton)->isHidden());
  EXPECT_FALSE(form.ControlWidget(kClickThroughOnButton)->isHidden());
  EXPECT_EQ(form.Get(kClickThroughOnButton, Prop::Visible), 1);  // the window itself is still hidden
  EXPECT_EQ(form.Get(kAutoMinimizeBox, Prop::Checked), 1);
  EXPECT_FALSE(form.ControlWidget(kStartButton)->isEnabled());
  EXPECT_EQ(form.ControlWidget(kHintLabel)->geometry(), QRect(5, 50, 300, 40));
  EXPECT_EQ(form.Get(kHintLabel, Prop::Top), 50);
  EXPECT_EQ(form.ControlWidget(XControl(1))->palette().color(QPalette::Base), QColor(1, 2, 3));
  EXPECT_EQ(form.Get(XControl(1), Prop::BackColour), static_cast<std::int32_t>(Rgb(1, 2, 3)));
  EXPECT_EQ(form.Get(kColourPicker, Prop::PickedColour), static_cast<std::int32_t>(Rgb(0, 128, 255)));
}

TEST_F(FormProperties, TimerPeriodNegativeCountsAsZeroAndZeroStops) {
  const struct {
    std::int32_t period;
    std::int32_t read_back;
    bool running;
  } cases[] = {{250, 250, true}, {-5, 0, false}, {40, 40, true}, {0, 0, false}};
  for (const auto& c : cases) {
    form.Set(kMainTimer1, Prop::TimerPeriod, c.period);
    EXPECT_EQ(form.Get(kMainTimer1, Prop::TimerPeriod), c.read_back) << c.period;
    EXPECT_EQ(Timer(kMainTimer1)->isActive(), c.running) << c.period;
    if (c.running) {
      EXPECT_EQ(Timer(kMainTimer1)->interval(), c.period);
    }
  }
}

TEST_F(FormProperties, TheSamePeriodKeepsATimerRunningUndisturbed) {
  form.SetSink(&sink);
  form.Set(kMainTimer1, Prop::TimerPeriod, 120);
  // Written again three times per period: a restart at each write would never let it tick.
  QTimer rewrite;
  QObject::connect(&rewrite, &QTimer::timeout, [&] { form.Set(kMainTimer1, Prop::TimerPeriod, 120); });
  rewrite.start(40);
  EXPECT_TRUE(WaitUntil([&] { return sink.Count(kMainTimer1, Event::Tick) > 0; }));
}

TEST_F(FormProperties, AClosedFormReadsDefaultsAndIgnoresWrites) {
  form.SetSink(&sink);
  form.Set(kSavePollTimer, Prop::TimerPeriod, 30);
  form.Close();
  EXPECT_FALSE(form.Alive());
  EXPECT_FALSE(Timer(kSavePollTimer)->isActive());
  EXPECT_EQ(form.Text(kStatusLabel), "");
  EXPECT_EQ(form.Get(kKeepOnTopBox, Prop::Checked), 0);
  form.SetText(kStatusLabel, "x");
  form.Set(kMainWindow, Prop::PositionState, kPositionNormal);
  EXPECT_FALSE(form.window()->isVisible());
  EXPECT_EQ(sink.Count(kMainWindow, Event::Destroying), 1);
}

}  // namespace
}  // namespace vornick::x11
