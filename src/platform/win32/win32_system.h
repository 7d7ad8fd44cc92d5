// The System port on Win32. One object per process, attached to the main
// window once it exists. Its capabilities live in separate files by area.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/delay_schedule.h"
#include "platform/events.h"
#include "platform/system.h"

namespace vornick::win32 {

class HotkeyHook;

struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

class Win32System : public Input, public WindowSystem, public Files {
 public:
  Win32System();
  Win32System(const Win32System&) = delete;
  Win32System& operator=(const Win32System&) = delete;
  ~Win32System() override;

  // The owner of message boxes and of the hotkey; called once it exists, before
  // the created event. Its procedure is subclassed to relay the hotkey and to
  // follow display changes (main_window_subclass.cpp).
  void AttachMainWindow(HWND main_window);
  // False once the main window has been destroyed (the quit message is queued).
  bool MainWindowAlive() const { return main_window_ != nullptr && IsWindow(main_window_); }

  // Where hotkey presses go: the relay raises Feedback on this sink (the
  // application object, the same sink the form adapter raises its events on).
  // Read at each press, so it may be set any time before the first one.
  void SetEventSink(EventSink* sink) { sink_ = sink; }

  // win32_system.cpp
  std::int32_t CursorX() override;
  std::int32_t CursorY() override;
  std::vector<Monitor> Monitors() override;
  void ShowMessage(std::string_view text, std::string_view caption) override;

  // win32_input.cpp
  bool SimulateClick(std::int32_t x, std::int32_t y, ClickKind kind) override;

  // paced_delay.cpp
  [[nodiscard]] bool PacedDelay(std::int32_t ms) override;
  void HandlePendingHotkey() override;

  // hotkey_relay.cpp
  bool RegisterHotkey(std::int32_t identifier, std::string_view feedback_control, Hotkey keys) override;

  // modal_window.cpp: the capture overlay, its layered styles, the raw buttons.
  void OpenModal(const WindowSpec& layout, WindowEvents& events) override;
  void CloseRequest(std::string_view window) override;
  Point ScreenToClient(std::string_view window, Point screen) override;
  void SetOverlayLook(std::string_view window, OverlayLook look) override;
  std::unique_ptr<RawButtonWatch> WatchRawButtons(RawButtonListener& listener,
                                                  std::array<bool, kMouseButtons>& down_now) override;

  // settings_io.cpp
  std::optional<std::string> DocumentsFolder() override;
  std::string BareNameFolder() override;
  char PathSeparator() override;
  FileBytes ReadFileBytes(std::string_view path) override;
  std::string ReplaceFileAtomically(std::string_view path, std::string_view bytes) override;

 private:
  // modal_window.cpp
  class ModalWindow;
  // The open modal window called `name`, or nullptr.
  HWND ModalWindowNamed(std::string_view name) const;

  // main_window_subclass.cpp
  static LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                         DWORD_PTR self);
  void DetachMainWindow();

  // paced_delay.cpp
  // The performance counter in nanoseconds: the delay schedule's clock.
  static std::int64_t MonotonicNs();
  bool PumpMessages();
  // Returns whether the wait's timer is still armed for the current deadline.
  bool WaitForMessageOrTime(LONGLONG remaining_ticks, LONGLONG ticks_per_second, bool timer_armed);

  // win32_system.cpp
  // The monitors and the virtual desktop they make up. Slow to ask for under
  // Wine (the crosshair wants the monitors every tick, each click the
  // desktop), so kept until the display, a work area or a scale changes.
  struct Display {
    std::vector<Monitor> monitors;  // the primary one first
    ScreenRect desktop;
  };
  const Display& CurrentDisplay();
  void ForgetDisplay() { display_.reset(); }

  // hotkey_relay.cpp
  // `keys` is WM_HOTKEY's lParam: the modifiers and the virtual key.
  void RelayHotkey(WPARAM identifier, LPARAM keys);

  HWND main_window_ = nullptr;
  HWND subclassed_window_ = nullptr;
  EventSink* sink_ = nullptr;
  ModalWindow* modal_ = nullptr;  // lives on the stack of OpenModal

  std::optional<Display> display_;

  // The wait's timer, made once: high resolution where the system has it.
  UniqueHandle delay_timer_;
  DelaySchedule schedule_;

  // Hotkey relay: the identifiers registered so far; WM_HOTKEY of others is not ours.
  std::vector<std::int32_t> hotkey_ids_;
  std::string hotkey_feedback_control_;  // of the latest registration
  std::unique_ptr<HotkeyHook> hotkey_hook_;  // stands in when RegisterHotKey fails
};

}  // namespace vornick::win32
