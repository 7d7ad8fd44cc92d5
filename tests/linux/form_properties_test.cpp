// What the Qt form adapter alone must show of its properties (the rules are
// in the Form contract): writes reach the real widgets; a closed form.
#include <gtest/gtest.h>

#include <QTimer>

#include "app/main_form.h"
#include "form_test_support.h"
#include "platform/control_names.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_text.h"

namespace vornick::x11 {
namespace {

using testing::RecordingSink;
using testing::WaitUntil;

class FormProperties : public ::testing::Test {
 protected:
  qt::QtForm form{MainFormSpec(Toolkit::Qt)};
  RecordingSink sink;
  QTimer* Timer(std::string_view name) { return form.window()->findChild<QTimer*>(qt::ToQString(name)); }
};

// The writes reach the main window's real widgets (that they read back as
// written is in the Form contract).
TEST_F(FormProperties, WritesReachTheWidgets) {
  form.Set(kClickThroughOffButton, Prop::Visible, 0);
  form.Set(kClickThroughOnButton, Prop::Visible, 1);
  form.Set(kStartButton, Prop::Enabled, 0);
  form.Set(kHintLabel, Prop::Left, 5);
  form.Set(kHintLabel, Prop::Width, 300);
  form.Set(XControl(1), Prop::BackColour, static_cast<std::int32_t>(Rgb(1, 2, 3)));

  EXPECT_TRUE(form.ControlWidget(kClickThroughOffButton)->isHidden());
  EXPECT_FALSE(form.ControlWidget(kClickThroughOnButton)->isHidden());
  EXPECT_FALSE(form.ControlWidget(kStartButton)->isEnabled());
  EXPECT_EQ(form.ControlWidget(kHintLabel)->geometry(), QRect(5, 50, 300, 40));
  EXPECT_EQ(form.ControlWidget(XControl(1))->palette().color(QPalette::Base), QColor(1, 2, 3));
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
