#include "platform/wayland/wayland_input.h"

#include <utility>

#include "platform/wayland/click_path.h"
#include "platform/wayland/global_shortcut.h"

namespace vornick::wayland {

WaylandInput::WaylandInput(ClickPath& clicks, std::function<bool()> main_window_alive)
    : clicks_(clicks),
      main_window_alive_(std::move(main_window_alive)),
      wait_(main_window_alive_),
      relay_(main_window_alive_) {}

WaylandInput::~WaylandInput() = default;

bool WaylandInput::HoldThroughDesktop(Hotkey keys) {
  desktop_shortcut_ = GlobalShortcut::Bind("emergency-stop", "急停：停止运行", keys,
                                           [this] { relay_.RaiseEveryRegistered(); });
  desktop_keys_ = keys;
  return desktop_shortcut_ != nullptr;
}

ClickAccess WaylandInput::AcquireClickAccess(const std::function<void()>& asking) {
  return clicks_.Acquire(asking, main_window_alive_);
}

bool WaylandInput::SimulateClick(std::int32_t x, std::int32_t y, ClickKind kind) {
  const std::int64_t now = qt::PacedWait::Now();
  schedule_.Clicked(now);
  trace_.Record('c', now);
  // A round trip per click: the compositor has taken it before the next.
  if (!clicks_.Click(x, y, kind)) return false;
  pointer_ = {x, y};  // where the click left it
  return true;
}

bool WaylandInput::PacedDelay(std::int32_t ms) {
  relay_.BeforeWait();
  if (ms <= 0) return wait_.Wait(ms);
  const std::int64_t deadline = schedule_.Deadline(qt::PacedWait::Now(), ms);
  trace_.Record('d', deadline);
  return wait_.Until(deadline);
}

void WaylandInput::HandlePendingHotkey() {
  if (!main_window_alive_()) return;
  if (desktop_shortcut_) desktop_shortcut_->DispatchPending();
  relay_.DispatchPendingStops();
}

bool WaylandInput::RegisterHotkey(std::int32_t identifier, std::string_view feedback_control, Hotkey keys) {
  const bool held_by_desktop = desktop_shortcut_ && keys == desktop_keys_;
  if (!held_by_desktop && !relay_.AcceptingStopRequests()) return false;
  relay_.Registered(identifier, feedback_control);
  return true;
}

}  // namespace vornick::wayland
