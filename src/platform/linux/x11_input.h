// The Input port on X11 under Qt: the pointer and XTest clicks on Qt's own
// connection, paced waits inside Qt's event loop, and the emergency-stop
// hotkey on a connection of its own.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/delay_schedule.h"
#include "platform/events.h"
#include "platform/input.h"
#include "platform/linux/hotkey_watch.h"
#include "platform/linux/x11_display.h"
#include "platform/qt/paced_wait.h"
#include "platform/qt/program_trace.h"
#include "platform/qt/hotkey_relay.h"

namespace vornick::x11 {

class X11Input : public Input {
 public:
  // Needs the QGuiApplication (on its xcb platform) to exist already.
  // `main_window_alive` says whether the main window still exists: once it
  // does not, waits return false and hotkey presses are dropped.
  explicit X11Input(std::function<bool()> main_window_alive);
  X11Input(const X11Input&) = delete;
  X11Input& operator=(const X11Input&) = delete;
  ~X11Input() override;

  // Where hotkey presses are raised; read at each press, nullptr drops them.
  void SetEventSink(EventSink* sink) { relay_.SetEventSink(sink); }

  // Takes stop requests from `vornick --stop` (in `folder`, the user's when
  // empty): each counts as a press of every registered combination, the
  // keys the user has bound to that command where the desktop keeps them.
  // False when no socket could be set up.
  bool AcceptStopRequests(std::string folder = {}) { return relay_.AcceptStopRequests(std::move(folder)); }

  std::int32_t CursorX() override;
  std::int32_t CursorY() override;
  bool SimulateClick(std::int32_t x, std::int32_t y, ClickKind kind) override;
  [[nodiscard]] bool PacedDelay(std::int32_t ms) override;
  void HandlePendingHotkey() override;
  bool RegisterHotkey(std::int32_t identifier, std::string_view feedback_control, Hotkey keys) override;

 private:
  unsigned PhysicalButton(Display* d, unsigned logical);

  std::function<bool()> main_window_alive_;
  qt::ProgramTrace trace_;
  DelaySchedule schedule_;
  // Clicks and the pointer on a connection of their own: a round trip on
  // Qt's would wake Qt's reader thread at every click (most of a run's CPU).
  DisplayConnection display_;
  // The pointer mapping as last read, and PointerMappingChanges() then.
  std::array<unsigned char, 256> pointer_map_{};
  int pointer_buttons_ = 0;
  std::int64_t pointer_mapping_read_at_ = -2;
  qt::PacedWait wait_;
  qt::HotkeyRelay relay_;
  HotkeyWatch hotkey_;
};

}  // namespace vornick::x11
