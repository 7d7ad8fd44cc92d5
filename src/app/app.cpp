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

using R = EventRoute<HandlerContext>;

// Every event of the main window that the program handles.
constexpr std::array<R, 15> kRoutes = {
    R{kMainWindow, Event::Created, [](HandlerContext& p, std::int32_t, std::int32_t) { OnMainWindowCreated(p); }},
    R{kStartButton, Event::Clicked, [](HandlerContext& p, std::int32_t, std::int32_t) { OnStartClicked(p); }},
    R{kHotkeyFeedbackLabel, Event::Feedback,
      [](HandlerContext& p, std::int32_t identifier, std::int32_t) { OnHotkeyFeedback(p, identifier); }},
    R{kKeepOnTopBox, Event::Clicked, [](HandlerContext& p, std::int32_t, std::int32_t) { OnKeepOnTopClicked(p); }},
    R{kAutoMinimizeBox, Event::Clicked, [](HandlerContext& p, std::int32_t, std::int32_t) { OnAutoMinimizeClicked(p); }},
    R{kFillDelaysButton, Event::Clicked, [](HandlerContext& p, std::int32_t, std::int32_t) { OnFillDelaysClicked(p); }},
    R{kClearButton, Event::Clicked, [](HandlerContext& p, std::int32_t, std::int32_t) { OnClearCoordinatesClicked(p); }},
    R{kClickThroughOffButton, Event::Clicked,
      [](HandlerContext& p, std::int32_t, std::int32_t) { OnClickThroughOffClicked(p); }},
    R{kClickThroughOnButton, Event::Clicked, [](HandlerContext& p, std::int32_t, std::int32_t) { OnClickThroughOnClicked(p); }},
    // Table persistence
    R{kLoadMenuItem, Event::MenuSelected, [](HandlerContext& p, std::int32_t, std::int32_t) { OnLoadTableMenu(p); }},
    R{kSaveMenuItem, Event::MenuSelected, [](HandlerContext& p, std::int32_t, std::int32_t) { OnSaveTableMenu(p); }},
    R{kAutoSaveBox, Event::Clicked, [](HandlerContext& p, std::int32_t, std::int32_t) { OnAutoSaveBoxClicked(p); }},
    R{kCountdownTimer, Event::Tick, [](HandlerContext& p, std::int32_t, std::int32_t) { OnAutoSaveCountdownTick(p); }},
    R{kSavePollTimer, Event::Tick, [](HandlerContext& p, std::int32_t, std::int32_t) { OnAutoSavePoll(p); }},
    // Point capture
    R{kCrosshairPicture, Event::LeftButtonDown, [](HandlerContext& p, std::int32_t, std::int32_t) { OpenCaptureOverlay(p); }},
};

}  // namespace

void App::OnEvent(std::string_view control, Event event, std::int32_t a, std::int32_t b) {
  Route<HandlerContext>(kRoutes, ports_, control, event, a, b);
}

std::vector<RoutedEvent> MainWindowRoutes() { return RoutedEvents<HandlerContext>(kRoutes); }

}  // namespace vornick
