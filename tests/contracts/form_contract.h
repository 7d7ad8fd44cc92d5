// The property rules every implementation of the Form port keeps, written
// once and run on each of them. A harness builds a hidden window from a
// WindowSpec and gives:
//
//   explicit Harness(const WindowSpec&);
//   Form& form();
//   void SetSink(EventSink*);           where the window's events are raised
//   void Show();                        as the program shows its window
//   void DispatchFor(int ms);           the program's events meanwhile
//   bool DispatchUntil(std::function<bool()>);  false when it never held (a hang guard)
#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/events.h"
#include "platform/form.h"
#include "platform/form_description.h"

namespace vornick::contracts {

inline WindowSpec ContractWindow() {
  WindowSpec w;
  w.name = "TestWindow";
  w.caption = "测试窗口";
  w.left = 100;
  w.top = 100;
  w.width = 420;
  w.height = 300;
  ControlSpec edit = PlacedControl("编辑", ControlKind::Edit, 10, 10, 100, 24);
  edit.text_colour = Rgb(0, 224, 128);
  edit.back_colour = Rgb(0, 0, 0);
  w.controls.push_back(edit);
  w.controls.push_back(PlacedControl("标签", ControlKind::Label, 10, 40, 100, 24));
  ControlSpec box = PlacedControl("勾选", ControlKind::CheckBox, 10, 70, 100, 24);
  box.checked = true;
  w.controls.push_back(box);
  w.controls.push_back(PlacedControl("按钮", ControlKind::Button, 10, 100, 100, 24));
  ControlSpec list = PlacedControl("列表", ControlKind::ComboList, 120, 10, 100, 200);
  list.items = {"左键单击", "左键双击", "右键单击", "右键双击"};
  w.controls.push_back(list);
  ControlSpec picker = PlacedControl("颜色", ControlKind::ColourPicker, 120, 40, 30, 24);
  picker.picked = Rgb(255, 0, 0);
  w.controls.push_back(picker);
  w.controls.push_back(TimerControl("快钟", 1));
  w.controls.push_back(TimerControl("钟", 0));
  return w;
}

class TickCounter : public EventSink {
 public:
  void OnEvent(std::string_view control, Event event, std::int32_t, std::int32_t) override {
    if (event == Event::Tick) ++ticks[std::string(control)];
  }
  int Ticks(const std::string& timer) { return ticks[timer]; }

 private:
  std::map<std::string, int> ticks;
};

template <class Harness>
class FormContract : public ::testing::Test {
 protected:
  FormContract() { h.SetSink(&counter); }
  Form& form() { return h.form(); }
  int Ticks(const std::string& timer) { return counter.Ticks(timer); }

  Harness h{ContractWindow()};
  TickCounter counter;
};

TYPED_TEST_SUITE_P(FormContract);

TYPED_TEST_P(FormContract, TextsGoInAndOutAsUtf8) {
  for (const char* control : {"编辑", "标签", "勾选", "按钮", "TestWindow"}) {
    this->form().SetText(control, "坐标１写入成功！ ＡＢ");
    EXPECT_EQ(this->form().Text(control), "坐标１写入成功！ ＡＢ") << control;
  }
}

// A drop-down list has no text of its own: a text selects the item that
// reads exactly so, or nothing; an index out of range selects nothing.
TYPED_TEST_P(FormContract, AListTakesATextAsTheItemThatReadsSoAndAnIndexInRange) {
  Form& form = this->form();
  EXPECT_EQ(form.Get("列表", Prop::Selected), 0);
  EXPECT_EQ(form.Text("列表"), "左键单击");
  form.SetText("列表", "右键单击");
  EXPECT_EQ(form.Get("列表", Prop::Selected), 2);
  form.SetText("列表", "右键");
  EXPECT_EQ(form.Get("列表", Prop::Selected), -1);
  EXPECT_EQ(form.Text("列表"), "");
  form.Set("列表", Prop::Selected, 3);
  EXPECT_EQ(form.Text("列表"), "右键双击");
  form.Set("列表", Prop::Selected, 4);
  EXPECT_EQ(form.Get("列表", Prop::Selected), -1);
  EXPECT_EQ(form.Text("列表"), "");
}

// The table's states at first, then each as written. A control's Visible and
// Enabled are its own, whatever its window's.
TYPED_TEST_P(FormContract, StatesPlacesAndColoursReadBackAsWritten) {
  Form& form = this->form();
  EXPECT_EQ(form.Get("TestWindow", Prop::Visible), 0);
  EXPECT_EQ(form.Get("勾选", Prop::Checked), 1);
  EXPECT_EQ(form.Get("编辑", Prop::TextColour), static_cast<std::int32_t>(Rgb(0, 224, 128)));
  EXPECT_EQ(form.Get("编辑", Prop::BackColour), static_cast<std::int32_t>(Rgb(0, 0, 0)));
  EXPECT_EQ(form.Get("颜色", Prop::PickedColour), static_cast<std::int32_t>(Rgb(255, 0, 0)));
  EXPECT_EQ(form.Get("标签", Prop::Left), 10);
  EXPECT_EQ(form.Get("标签", Prop::Top), 40);

  struct Write {
    const char* control;
    Prop prop;
    std::int32_t value;
  };
  const Write writes[] = {
      {"勾选", Prop::Checked, 0},
      {"勾选", Prop::Checked, 1},
      {"按钮", Prop::Visible, 0},
      {"标签", Prop::Visible, 1},
      {"按钮", Prop::Enabled, 0},
      {"编辑", Prop::Enabled, 1},
      {"标签", Prop::Left, 37},
      {"标签", Prop::Top, 61},
      {"标签", Prop::Width, 222},
      {"标签", Prop::Height, 33},
      {"编辑", Prop::TextColour, static_cast<std::int32_t>(Rgb(1, 2, 3))},
      {"编辑", Prop::BackColour, static_cast<std::int32_t>(Rgb(200, 100, 50))},
      {"颜色", Prop::PickedColour, static_cast<std::int32_t>(Rgb(0, 128, 255))},
      {"TestWindow", Prop::BackColour, static_cast<std::int32_t>(Rgb(177, 213, 244))},
  };
  for (const Write& w : writes) form.Set(w.control, w.prop, w.value);
  // Read after all writes: no write disturbs another.
  for (const Write& w : writes) {
    if (std::string_view(w.control) == "勾选") continue;  // written twice
    EXPECT_EQ(form.Get(w.control, w.prop), w.value) << w.control << " property " << static_cast<int>(w.prop);
  }
  EXPECT_EQ(form.Get("勾选", Prop::Checked), 1);
  EXPECT_EQ(form.Get("TestWindow", Prop::Visible), 0);
}

TYPED_TEST_P(FormContract, ATimerOfTheTableRunsFromCreation) {
  EXPECT_EQ(this->form().Get("快钟", Prop::TimerPeriod), 1);
  EXPECT_EQ(this->form().Get("钟", Prop::TimerPeriod), 0);
  EXPECT_TRUE(this->h.DispatchUntil([&] { return this->Ticks("快钟") >= 3; }));
  EXPECT_EQ(this->Ticks("钟"), 0);
}

// A negative period counts as 0; 0 stops the timer.
TYPED_TEST_P(FormContract, APositivePeriodTicksAndZeroOrNegativeStops) {
  Form& form = this->form();
  struct Case {
    std::int32_t written, read;
  };
  for (const Case c : {Case{1000, 1000}, Case{-5, 0}, Case{250, 250}, Case{0, 0}, Case{INT32_MIN, 0}}) {
    form.Set("钟", Prop::TimerPeriod, c.written);
    EXPECT_EQ(form.Get("钟", Prop::TimerPeriod), c.read) << c.written;
  }
  for (const std::int32_t stop : {0, -30}) {
    SCOPED_TRACE(stop);
    form.Set("钟", Prop::TimerPeriod, 30);
    const int before = this->Ticks("钟");
    ASSERT_TRUE(this->h.DispatchUntil([&] { return this->Ticks("钟") >= before + 3; }));
    form.Set("钟", Prop::TimerPeriod, stop);
    this->h.DispatchFor(50);  // a tick already queued may still arrive
    const int stopped_at = this->Ticks("钟");
    this->h.DispatchFor(400);
    EXPECT_EQ(this->Ticks("钟"), stopped_at);
  }
}

// Written again three times per period: a restart at each write would never
// let it tick.
TYPED_TEST_P(FormContract, TheSamePeriodKeepsATimerRunningUndisturbed) {
  for (int waited = 0; waited < 5000 && this->Ticks("钟") == 0; waited += 40) {
    this->form().Set("钟", Prop::TimerPeriod, 120);
    this->h.DispatchFor(40);
  }
  EXPECT_GT(this->Ticks("钟"), 0);
}

// Each write of another period restarts the timer: its first tick comes one
// period after the write.
TYPED_TEST_P(FormContract, AnotherPeriodRestartsTheTimer) {
  for (int waited = 0, i = 0; waited < 2500; waited += 50, ++i) {
    this->form().Set("钟", Prop::TimerPeriod, i % 2 == 0 ? 1500 : 1600);
    this->h.DispatchFor(50);
  }
  EXPECT_EQ(this->Ticks("钟"), 0);
  EXPECT_TRUE(this->h.DispatchUntil([&] { return this->Ticks("钟") >= 1; }));
}

// Clamped to 0..3; while the window is hidden the state is kept for its show.
TYPED_TEST_P(FormContract, APositionStateIsClampedAndWaitsForTheShowWhileHidden) {
  Form& form = this->form();
  form.Set("TestWindow", Prop::PositionState, 9);
  EXPECT_EQ(form.Get("TestWindow", Prop::PositionState), kPositionMaximised);
  form.Set("TestWindow", Prop::PositionState, -4);
  EXPECT_EQ(form.Get("TestWindow", Prop::PositionState), kPositionNormal);
  form.Set("TestWindow", Prop::PositionState, kPositionMinimised);
  this->h.DispatchFor(100);
  EXPECT_EQ(form.Get("TestWindow", Prop::PositionState), kPositionMinimised);
  EXPECT_EQ(form.Get("TestWindow", Prop::Visible), 0);
}

TYPED_TEST_P(FormContract, AlwaysOnTopReadsBackAsWritten) {
  this->h.Show();
  for (const std::int32_t on : {1, 0, 1, 0}) {
    this->form().Set("TestWindow", Prop::AlwaysOnTop, on);
    EXPECT_EQ(this->form().Get("TestWindow", Prop::AlwaysOnTop), on);
  }
  EXPECT_EQ(this->form().Get("TestWindow", Prop::Visible), 1);
}

REGISTER_TYPED_TEST_SUITE_P(FormContract, TextsGoInAndOutAsUtf8, AListTakesATextAsTheItemThatReadsSoAndAnIndexInRange,
                            StatesPlacesAndColoursReadBackAsWritten, ATimerOfTheTableRunsFromCreation,
                            APositivePeriodTicksAndZeroOrNegativeStops, TheSamePeriodKeepsATimerRunningUndisturbed,
                            AnotherPeriodRestartsTheTimer, APositionStateIsClampedAndWaitsForTheShowWhileHidden,
                            AlwaysOnTopReadsBackAsWritten);

}  // namespace vornick::contracts
