#include "platform/wayland/wayland_input.h"

#include <utility>

#include "platform/wayland/click_path.h"

namespace vornick::wayland {

WaylandInput::WaylandInput(ClickPath& clicks, std::function<bool()> main_window_alive)
    : clicks_(clicks),
      main_window_alive_(std::move(main_window_alive)),
      wait_(main_window_alive_),
      relay_(main_window_alive_) {}

void WaylandInput::SimulateClick(std::int32_t x, std::int32_t y, ClickKind kind) {
  const std::int64_t now = qt::PacedWait::Now();
  schedule_.Clicked(now);
  trace_.Record('c', now);
  // A round trip per click: the compositor has taken it before the next.
  clicks_.Click(x, y, kind);
  pointer_ = {x, y};  // where the click left it
}

bool WaylandInput::PacedDelay(std::int32_t ms) {
  relay_.BeforeWait();
  if (ms <= 0) return wait_.Wait(ms);
  const std::int64_t deadline = schedule_.Deadline(qt::PacedWait::Now(), ms);
  trace_.Record('d', deadline);
  return wait_.Until(deadline);
}

void WaylandInput::HandlePendingHotkey() { relay_.DispatchPendingStops(); }

bool WaylandInput::RegisterHotkey(std::int32_t identifier, std::string_view feedback_control, Hotkey) {
  if (!relay_.AcceptingStopRequests()) return false;
  relay_.Registered(identifier, feedback_control);
  return true;
}

}  // namespace vornick::wayland
