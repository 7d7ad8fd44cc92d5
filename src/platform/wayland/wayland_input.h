// The Input port on a Wayland compositor: clicks through the compositor's
// click path on the program's own connection, paced waits inside Qt's event
// loop, and the emergency stop through the desktop's GlobalShortcuts portal
// where it holds the keys for the program, and from `vornick --stop`
// (Wayland lets no program watch keys itself). Wayland tells no program
// where the pointer is: the capture overlay's surfaces report it while they
// are up.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/delay_schedule.h"
#include "platform/input.h"
#include "platform/monitors.h"
#include "platform/qt/hotkey_relay.h"
#include "platform/qt/paced_wait.h"
#include "platform/qt/program_trace.h"

namespace vornick::wayland {

class ClickPath;
class GlobalShortcut;

class WaylandInput final : public Input {
 public:
  // `clicks` outlives this. `main_window_alive` says whether the main
  // window still exists: once it does not, waits return false and stop
  // presses are dropped.
  WaylandInput(ClickPath& clicks, std::function<bool()> main_window_alive);
  WaylandInput(const WaylandInput&) = delete;
  WaylandInput& operator=(const WaylandInput&) = delete;
  ~WaylandInput() override;

  // Where the stop's presses are raised; nullptr drops them.
  void SetEventSink(EventSink* sink) { relay_.SetEventSink(sink); }
  // Takes stop requests from `vornick --stop` (in `folder`, the user's when
  // empty). False when no socket could be set up.
  bool AcceptStopRequests(std::string folder = {}) { return relay_.AcceptStopRequests(std::move(folder)); }
  // Asks the desktop to hold `keys` for the program (before they are
  // registered); waits for its answer, at most a few seconds. False when it
  // does not: then only `vornick --stop` stops a run.
  bool HoldThroughDesktop(Hotkey keys);

  // The pointer as a surface of the program last saw it, in global layout
  // coordinates.
  void PointerAt(Point p) { pointer_ = p; }

  std::int32_t CursorX() override { return pointer_.x; }
  std::int32_t CursorY() override { return pointer_.y; }
  ClickAccess AcquireClickAccess(const std::function<void()>& asking) override;
  bool SimulateClick(std::int32_t x, std::int32_t y, ClickKind kind) override;
  [[nodiscard]] bool PacedDelay(std::int32_t ms) override;
  void HandlePendingHotkey() override;
  // Takes the registration for stop requests, and for the desktop's
  // shortcut when it holds these keys; otherwise the keys are the user's to
  // bind to `vornick --stop` in the desktop's settings.
  bool RegisterHotkey(std::int32_t identifier, std::string_view feedback_control, Hotkey keys) override;

 private:
  ClickPath& clicks_;
  std::function<bool()> main_window_alive_;
  qt::ProgramTrace trace_;
  DelaySchedule schedule_;
  qt::PacedWait wait_;
  qt::HotkeyRelay relay_;
  std::unique_ptr<GlobalShortcut> desktop_shortcut_;
  Hotkey desktop_keys_;
  Point pointer_;
};

}  // namespace vornick::wayland
