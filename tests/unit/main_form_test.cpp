// The two builds draw the main window from one table; only the greyed caption
// that names what the window is made with differs between them.
#include "app/main_form.h"

#include <gtest/gtest.h>

#include "platform/control_names.h"

namespace vornick {
namespace {

TEST(MainForm, EachBuildNamesItsOwnToolkitAndNothingElseDiffers) {
  const WindowSpec& win32 = MainFormSpec(Toolkit::Win32);
  const WindowSpec& qt = MainFormSpec(Toolkit::Qt);
  ASSERT_EQ(win32.controls.size(), qt.controls.size());
  for (std::size_t i = 0; i < win32.controls.size(); ++i) {
    const ControlSpec& w = win32.controls[i];
    const ControlSpec& q = qt.controls[i];
    ASSERT_EQ(w.name, q.name);
    if (w.name == kMadeWithButton) {
      EXPECT_EQ(w.text, "以 C++20 与 Win32 原生编写");
      EXPECT_EQ(q.text, "以 C++20 与 Qt 6 原生编写");
    } else {
      EXPECT_EQ(w.text, q.text) << w.name;
    }
    EXPECT_EQ(w.accessible_name, q.accessible_name) << w.name;
  }
}

}  // namespace
}  // namespace vornick
