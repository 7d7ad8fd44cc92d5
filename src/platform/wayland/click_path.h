// A desktop's means of clicking any window: the pointer goes to a point of
// the global layout and the click kind's presses and releases are delivered
// there. Each compositor family offers its own (see OpenClickPath).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/input.h"

namespace vornick::wayland {

class CompositorConnection;

class ClickPath {
 public:
  virtual ~ClickPath() = default;

  // Input::AcquireClickAccess for this path: the compositor's own protocols
  // need no asking (the desktop's portal does). `program_alive` says whether
  // the main window still exists while a question is up.
  virtual ClickAccess Acquire(const std::function<void()>& asking, const std::function<bool()>& program_alive) {
    static_cast<void>(asking);
    static_cast<void>(program_alive);
    return ClickAccess::Granted;
  }

  // Moves the pointer to (x, y) in global layout coordinates (logical pixels;
  // outside every output: to the nearest place the layout has) and delivers
  // the button events of `kind` there, a double click as two clicks. Returns
  // once the compositor has handled them, so a burst loses none. False when
  // the connection is broken or the desktop withdrew the access.
  virtual bool Click(std::int32_t x, std::int32_t y, ClickKind kind) = 0;
};

// The click path the desktop offers: the wlroots virtual pointer, else KWin's
// fake input, else the RemoteDesktop portal (GNOME), which asks the user only
// once a run needs it; nullptr when it offers none of them.
std::unique_ptr<ClickPath> OpenClickPath(CompositorConnection& connection);

// What a click kind presses: its button's evdev code (BTN_LEFT, BTN_RIGHT)
// and how many times, each a press and a release.
struct ClickPresses {
  std::uint32_t button = 0;
  int times = 0;
};
ClickPresses PressesOf(ClickKind kind);

}  // namespace vornick::wayland
