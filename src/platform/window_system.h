// The WindowSystem port: the screen, message boxes, and the modal capture
// overlay with the mouse's raw buttons.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/events.h"
#include "platform/form.h"
#include "platform/form_description.h"
#include "platform/monitors.h"

namespace vornick {

constexpr int kMouseButtons = 3;

// Told of the raw mouse buttons by the window system.
class RawButtonListener {
 public:
  virtual ~RawButtonListener() = default;
  // `button` 0..kMouseButtons-1 went down or up.
  virtual void OnRawButton(int button, bool down) = 0;
  // The tick set by RawButtonWatch::SetTicks.
  virtual void OnRawButtonTick() = 0;
};

// A watch of the raw buttons, reporting until stopped or destroyed.
class RawButtonWatch {
 public:
  virtual ~RawButtonWatch() = default;
  // A tick to the listener every `ms` milliseconds; 0 stops them.
  virtual void SetTicks(std::int32_t ms) = 0;
  // Nothing more is reported, not even what is already queued. May be
  // called from inside the listener; destroy the watch only outside it.
  virtual void Stop() = 0;
};

// How the overlay looks and takes clicks.
struct OverlayLook {
  // Pixels of exactly this colour are not shown: what lies beneath shows
  // through, and a click there goes to the window beneath.
  Colour key = 0;
  // On: every click passes to the window beneath, the shown pixels included.
  bool click_through = false;
};

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  // Every monitor of the desktop, the primary one first, in screen pixels
  // (physical ones, whatever the scale). Never empty.
  virtual std::vector<Monitor> Monitors() = 0;

  // An information message box owned by the main window, modal to the
  // program. Returns when dismissed; other events go on meanwhile.
  virtual void ShowMessage(std::string_view text, std::string_view caption) = 0;

  // --- Modal window (the capture overlay). At most one is open.
  // Creates the window of `layout` and its controls, hands its Form to
  // `events.Bind` and raises its Created event before it is shown; disables
  // the main window; shows the window in its position state and place (for
  // the overlay: screen pixels, covering the desktop); then dispatches events until the
  // window is destroyed. However it closes (CloseRequest, Esc when
  // `layout.esc_closes`, a close from elsewhere, the program quitting), the main
  // window gets its former enabled state back first; then the window is
  // destroyed, Destroying is raised, the Form is unbound and the call returns.
  virtual void OpenModal(const WindowSpec& layout, WindowEvents& events) = 0;

  // Queues a close of the open window named `window`; it is destroyed the
  // next time events are dispatched.
  virtual void CloseRequest(std::string_view window) = 0;

  // Screen coordinates -> the client coordinates of the open window `window`
  // (the units of its controls' Left and Top; for the overlay, screen pixels
  // from its top-left corner).
  virtual Point ScreenToClient(std::string_view window, Point screen) = 0;

  // Gives the open window `window` its see-through look (set once, while it
  // opens; the key colour is its background's).
  virtual void SetOverlayLook(std::string_view window, OverlayLook look) = 0;

  // --- The mouse's buttons, raw: every press and release of the physical
  // buttons wherever the pointer is, however short, without taking any click
  // from other programs, while the modal window is open. Buttons are 0
  // (primary), 1 (secondary) and 2 (middle) as the user's mapping names them.
  // Starts reporting to `listener`, each change as it happens, and fills
  // `down_now` with the buttons down at this moment (read once reporting has
  // begun, so no press falls in between). Nothing when the system has no
  // such device.
  virtual std::unique_ptr<RawButtonWatch> WatchRawButtons(RawButtonListener& listener,
                                                          std::array<bool, kMouseButtons>& down_now) = 0;
};

}  // namespace vornick
