// The Input port: the pointer, synthesised clicks, paced waits and the
// emergency-stop hotkey. Each adapter implements it for its system; the unit
// tests use a fake with a virtual clock.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace vornick {

// The four entries of a row's click-kind list, in list order.
enum class ClickKind : std::int32_t { LeftSingle = 0, LeftDouble = 1, RightSingle = 2, RightDouble = 3 };

// A list index as a click kind: anything outside the list clicks once with the left button.
constexpr ClickKind ClickKindFromIndex(std::int32_t index) {
  return index >= 0 && index <= 3 ? static_cast<ClickKind>(index) : ClickKind::LeftSingle;
}

// A key combination as the user presses it: modifiers plus one letter key.
struct Hotkey {
  enum Modifier : unsigned { kCtrl = 1, kShift = 2, kAlt = 4 };
  unsigned modifiers = 0;
  char letter = 'A';  // 'A'..'Z'
  bool operator==(const Hotkey&) const = default;
};

// Whether the desktop lets the program click, once asked.
enum class ClickAccess {
  Granted,
  Refused,  // the user or the desktop said no (or closed the question)
  Closing,  // the main window went away while the question was up
};

class Input {
 public:
  virtual ~Input() = default;

  // The pointer in screen coordinates (physical pixels), read afresh.
  virtual std::int32_t CursorX() = 0;
  virtual std::int32_t CursorY() = 0;

  // Makes sure clicks can be delivered before a run, asking the user through
  // the desktop where it insists on that (GNOME's remote-control dialog):
  // `asking` is called just before the question is put, and the call returns
  // once it is answered, keeping the window's events flowing meanwhile.
  // Systems that let a program click without asking need nothing.
  virtual ClickAccess AcquireClickAccess(const std::function<void()>& asking) {
    static_cast<void>(asking);
    return ClickAccess::Granted;
  }

  // Moves the pointer to (x, y) and delivers the button events of `kind`
  // there. "Left" is the button the user calls primary, also with a
  // left-handed mapping. False when the desktop no longer lets the program
  // click (it withdrew the access AcquireClickAccess got): the run ends.
  [[nodiscard]] virtual bool SimulateClick(std::int32_t x, std::int32_t y, ClickKind kind) = 0;

  // Keeps the window's events flowing and returns after more than `ms`
  // milliseconds; at once for ms <= 0 without dispatching anything.
  // Returns false when the program is closing (its main window is gone): the
  // caller abandons its work and touches no control.
  [[nodiscard]] virtual bool PacedDelay(std::int32_t ms) = 0;

  // Dispatches a pending emergency-stop notification, and nothing else, so a
  // run with zero delays can still be stopped.
  virtual void HandlePendingHotkey() = 0;

  // Watches for `keys` from anywhere on the desktop; each press raises the
  // Feedback event of `feedback_control` with (identifier, 0) synchronously.
  // The program hands out the identifiers (non-zero, one per registration).
  // When the system's hotkey service refuses (another program holds the
  // keys), a lower-level watch stands in. False when neither could be set up.
  virtual bool RegisterHotkey(std::int32_t identifier, std::string_view feedback_control, Hotkey keys) = 0;
};

}  // namespace vornick
