// Every routed event names a control of its window's table (or the window
// itself), so a renamed control cannot leave a handler silently unreachable.
#include <gtest/gtest.h>

#include "app/app.h"
#include "app/main_form.h"
#include "capture/capture_form.h"
#include "capture/capture_overlay.h"

namespace vornick {
namespace {

bool Names(const WindowSpec& form, std::string_view control) {
  if (control == form.name) return true;
  if (form.ControlId(control) >= 0) return true;
  return form.MenuId(control) >= 0;
}

TEST(EventRoutes, EveryRouteNamesAControlOfItsWindow) {
  const struct {
    const char* window;
    const WindowSpec& form;
    std::vector<RoutedEvent> routes;
  } tables[] = {{"main window", MainFormSpec(Toolkit::Win32), MainWindowRoutes()},
                {"overlay", CaptureFormSpec(), CaptureOverlayRoutes()}};
  for (const auto& table : tables) {
    EXPECT_FALSE(table.routes.empty()) << table.window;
    for (const RoutedEvent& route : table.routes) {
      // The overlay's raw mouse device is not a window: the system gives it to the open overlay.
      if (route.control == kInputDevice && &table.form == &CaptureFormSpec()) continue;
      EXPECT_TRUE(Names(table.form, route.control)) << table.window << ": " << route.control;
    }
  }
}

TEST(EventRoutes, MenuEventsNameMenuItemsAndTicksNameTimers) {
  for (const RoutedEvent& route : MainWindowRoutes()) {
    if (route.event == Event::MenuSelected) {
      EXPECT_GE(MainFormSpec(Toolkit::Win32).MenuId(route.control), 0) << route.control;
    }
    if (route.event == Event::Tick) {
      const int id = MainFormSpec(Toolkit::Win32).ControlId(route.control);
      ASSERT_GE(id, 0) << route.control;
      EXPECT_EQ(MainFormSpec(Toolkit::Win32).controls[id - kFirstControlId].kind, ControlKind::Timer) << route.control;
    }
  }
}

}  // namespace
}  // namespace vornick
