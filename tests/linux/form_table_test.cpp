// The main window as its table describes it: every control a real widget of
// its kind, at its place, with its text and state.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include "app/main_form.h"
#include "platform/control_names.h"
#include "platform/qt/control_widgets.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_text.h"

namespace vornick::x11 {
namespace {

bool IsWidgetOfKind(QWidget* w, ControlKind kind) {
  switch (kind) {
    case ControlKind::Label:
    case ControlKind::TransparentLabel:
    case ControlKind::ReadOutEdit: return qobject_cast<QLabel*>(w) != nullptr;
    case ControlKind::Picture: return dynamic_cast<qt::CrosshairPicture*>(w) != nullptr;
    case ControlKind::ColourPicker: return dynamic_cast<qt::ColourSwatch*>(w) != nullptr;
    case ControlKind::CheckBox: return qobject_cast<QCheckBox*>(w) != nullptr;
    case ControlKind::Button: return qobject_cast<QPushButton*>(w) != nullptr;
    case ControlKind::Edit: return qobject_cast<QLineEdit*>(w) != nullptr;
    case ControlKind::ComboList: return qobject_cast<QComboBox*>(w) != nullptr;
    case ControlKind::Line: return w != nullptr;
    case ControlKind::Timer: return false;
  }
  return false;
}

class FormTable : public ::testing::Test {
 protected:
  const WindowSpec& layout = MainFormSpec(Toolkit::Qt);
  qt::QtForm form{layout};
};

TEST_F(FormTable, EveryControlIsARealWidgetOfItsKindAtItsPlaceWithItsTextAndState) {
  for (const ControlSpec& c : layout.controls) {
    SCOPED_TRACE(c.name);
    if (c.kind == ControlKind::Timer) {
      auto* timer = form.window()->findChild<QTimer*>(qt::ToQString(c.name));
      ASSERT_NE(timer, nullptr);
      EXPECT_EQ(timer->isActive(), c.timer_ms > 0);
      EXPECT_EQ(form.client()->findChild<QWidget*>(qt::ToQString(c.name)), nullptr);
      continue;
    }
    QWidget* w = form.client()->findChild<QWidget*>(qt::ToQString(c.name));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(IsWidgetOfKind(w, c.kind));
    EXPECT_EQ(w->geometry(), QRect(c.left, c.top, c.width, c.height));
    EXPECT_EQ(!w->isHidden(), c.visible);
    EXPECT_EQ(w->isEnabled(), c.enabled);
    if (c.kind == ControlKind::ComboList) {
      EXPECT_EQ(form.Get(c.name, Prop::Selected), 0);
      EXPECT_EQ(form.Text(c.name), "左键单击");
      EXPECT_EQ(QFontInfo(w->font()).pixelSize(), 13);
    } else if (c.kind != ControlKind::Picture && c.kind != ControlKind::ColourPicker) {
      EXPECT_EQ(form.Text(c.name), c.text);
    }
    if (c.kind == ControlKind::CheckBox) {
      EXPECT_EQ(form.Get(c.name, Prop::Checked), c.checked ? 1 : 0);
      EXPECT_TRUE(w->font().bold());
    }
    if (auto* label = qobject_cast<QLabel*>(w)) {
      EXPECT_EQ(label->wordWrap(), c.height > 20);
    }
    if (c.kind == ControlKind::Edit) {
      EXPECT_EQ(w->palette().color(QPalette::Text), qt::ToQColor(c.text_colour));
      EXPECT_EQ(w->palette().color(QPalette::Base), qt::ToQColor(c.back_colour));
    }
  }
  EXPECT_EQ(form.Get(kColourPicker, Prop::PickedColour), static_cast<std::int32_t>(Rgb(255, 0, 0)));
}

TEST_F(FormTable, TheWindowHasTheCaptionAFixedSizeTheWindowsClientAreaAndNoMaximiseButton) {
  QWidget* window = form.window();
  window->adjustSize();
  EXPECT_EQ(form.Text(kMainWindow), layout.caption);
  EXPECT_EQ(form.client()->size(), QSize(486, 559));
  EXPECT_EQ(window->minimumSize(), window->maximumSize());
  EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  // 标签4 receives the hotkey's notifications and is never seen.
  EXPECT_FALSE(form.client()->rect().intersects(form.ControlWidget(kHotkeyFeedbackLabel)->geometry()));
}

TEST_F(FormTable, TheMenuBarHasBothPopUpsWithTheAboutPopUpGreyed) {
  auto* bar = form.window()->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  const QList<QAction*> menus = bar->actions();
  ASSERT_EQ(menus.size(), 2);
  EXPECT_EQ(menus[0]->text(), "坐标保存读取");
  EXPECT_TRUE(menus[0]->isEnabled());
  EXPECT_EQ(menus[1]->text(), "关于");
  EXPECT_FALSE(menus[1]->isEnabled());
  QStringList items;
  for (QAction* item : menus[0]->menu()->actions()) items << item->text();
  EXPECT_EQ(items, QStringList({"读取坐标", "保存坐标"}));
}

TEST_F(FormTable, TheDisabledStatusLineKeepsTheNormalTextColour) {
  const QPalette palette = form.ControlWidget(kStatusLabel)->palette();
  EXPECT_FALSE(form.ControlWidget(kStatusLabel)->isEnabled());
  EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::WindowText),
            palette.color(QPalette::Active, QPalette::WindowText));
}

TEST_F(FormTable, EditBoxesAndListsHaveNamesThatSayWhatTheyHold) {
  const struct {
    std::string control;
    QString name;
  } cases[] = {{XControl(1), "坐标1 X"},         {YControl(1), "坐标1 Y"},
               {DelayControl(1), "坐标1 延时"},  {XControl(10), "坐标10 X"},
               {KindControl(3), "坐标3 点击方式"}, {std::string(kFillDelayBox), "单次延时"},
               {std::string(kLoopCountControl), "执行次数"}, {std::string(kEndDelayControl), "结尾延时"}};
  for (const auto& c : cases) EXPECT_EQ(form.ControlWidget(c.control)->accessibleName(), c.name) << c.control;
}

}  // namespace
}  // namespace vornick::x11
