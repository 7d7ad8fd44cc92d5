#include "app/app.h"

#include <array>

#include "app/conveniences.h"
#include "app/run_control.h"
#include "app/startup.h"
#include "capture/capture_overlay.h"
#include "store/auto_save.h"
#include "app/table_menu.h"

namespace vornick {
namespace {

using C = HandlerContext;
using R = EventRoute<C>;

// Every event of the main window that the program handles.
constexpr std::array<R, 15> kRoutes = {
    R{kMainWindow, Event::Created, [](C& p, std::int32_t, std::int32_t) { OnMainWindowCreated(p); }},
    R{kStartButton, Event::Clicked, [](C& p, std::int32_t, std::int32_t) { OnStartClicked(p); }},
    R{kHotkeyFeedbackLabel, Event::Feedback,
      [](C& p, std::int32_t identifier, std::int32_t) { OnHotkeyFeedback(p, identifier); }},
    R{kKeepOnTopBox, Event::Clicked, [](C& p, std::int32_t, std::int32_t) { OnKeepOnTopClicked(p); }},
    R{kAutoMinimizeBox, Event::Clicked, [](C& p, std::int32_t, std::int32_t) { OnAutoMinimizeClicked(p); }},
    R{kFillDelaysButton, Event::Clicked, [](C& p, std::int32_t, std::int32_t) { OnFillDelaysClicked(p); }},
    R{kClearButton, Event::Clicked, [](C& p, std::int32_t, std::int32_t) { OnClearCoordinatesClicked(p); }},
    R{kClickThroughOffButton, Event::Clicked,
      [](C& p, std::int32_t, std::int32_t) { OnClickThroughOffClicked(p); }},
    R{kClickThroughOnButton, Event::Clicked, [](C& p, std::int32_t, std::int32_t) { OnClickThroughOnClicked(p); }},
    // Table persistence
    R{kLoadMenuItem, Event::MenuSelected, [](C& p, std::int32_t, std::int32_t) { OnLoadTableMenu(p); }},
    R{kSaveMenuItem, Event::MenuSelected, [](C& p, std::int32_t, std::int32_t) { OnSaveTableMenu(p); }},
    R{kAutoSaveBox, Event::Clicked, [](C& p, std::int32_t, std::int32_t) { OnAutoSaveBoxClicked(p); }},
    R{kCountdownTimer, Event::Tick, [](C& p, std::int32_t, std::int32_t) { OnAutoSaveCountdownTick(p); }},
    R{kSavePollTimer, Event::Tick, [](C& p, std::int32_t, std::int32_t) { OnAutoSavePoll(p); }},
    // Point capture
    R{kCrosshairPicture, Event::LeftButtonDown, [](C& p, std::int32_t, std::int32_t) { OpenCaptureOverlay(p); }},
};

}  // namespace

void App::OnEvent(std::string_view control, Event event, std::int32_t a, std::int32_t b) {
  Route<HandlerContext>(kRoutes, ports_, control, event, a, b);
}

std::vector<RoutedEvent> MainWindowRoutes() { return RoutedEvents<HandlerContext>(kRoutes); }

}  // namespace vornick
