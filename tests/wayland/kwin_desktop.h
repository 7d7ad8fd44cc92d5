// What the tests do in KWin as a user would, through KWin's own means: its fake input moves the pointer
// and presses keys (KWin offers other clients no virtual pointer or keyboard), and its ScreenShot2 D-Bus
// interface shows what the compositor shows. scripts/lib/kwin-session grants both to the test program.
#pragma once

#include <QImage>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/wayland/wayland_handle.h"

struct org_kde_kwin_fake_input;
struct wl_display;
struct wl_registry;

namespace vornick::wayland::testing {

class KWinFakeInput {
 public:
  // Its own connection to WAYLAND_DISPLAY; ok() is false where no fake input with keys (version 4) is
  // offered to this program: not in KWin, or not granted.
  KWinFakeInput();
  KWinFakeInput(const KWinFakeInput&) = delete;
  KWinFakeInput& operator=(const KWinFakeInput&) = delete;
  ~KWinFakeInput();

  bool ok() const { return fake_input_ != nullptr; }
  // Puts the pointer at `x`,`y` (global layout coordinates); true once KWin has taken it.
  bool MovePointer(std::int32_t x, std::int32_t y);
  // Presses `keys` (evdev codes) in order and releases them in reverse; true once KWin has taken them.
  bool Chord(std::initializer_list<std::uint32_t> keys);

 private:
  WaylandHandle<wl_display> display_;
  WaylandHandle<wl_registry> registry_;
  WaylandHandle<org_kde_kwin_fake_input> fake_input_;
};

// What KWin shows on the output of that name, in the output's own pixels; a null image when KWin does
// not say (no ScreenShot2 on the session bus, the program not granted it, or no such output).
QImage KWinScreenshot(const std::string& output);

}  // namespace vornick::wayland::testing
