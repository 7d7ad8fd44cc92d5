#include "platform/linux/x11_input.h"

#include <array>
#include <cstdlib>
#include <utility>

#include "platform/linux/x11_display.h"
#include "platform/linux/xlib.h"

namespace vornick::x11 {
namespace {

struct Pointer {
  int x = 0, y = 0;
};

Pointer QueryPointer(Display* d) {
  if (d == nullptr) return {};
  Window root = 0, child = 0;
  int root_x = 0, root_y = 0, win_x = 0, win_y = 0;
  unsigned mask = 0;
  XQueryPointer(d, DefaultRootWindow(d), &root, &child, &root_x, &root_y, &win_x, &win_y, &mask);
  return {root_x, root_y};
}

}  // namespace

// The physical button that delivers logical button `logical` under the
// current pointer mapping (3 2 1 for a left-handed mouse). The user may swap
// buttons while the program runs: the mapping is read again once the hotkey's
// connection has seen it change (before the next click), and at every click
// when there is no such connection. A round trip per click would halve the
// click rate and lengthen every interval.
unsigned X11Input::PhysicalButton(Display* d, unsigned logical) {
  const std::int64_t changes = hotkey_.PointerMappingChanges();
  if (changes < 0 || changes != pointer_mapping_read_at_) {
    pointer_buttons_ = XGetPointerMapping(d, pointer_map_.data(), static_cast<int>(pointer_map_.size()));
    pointer_mapping_read_at_ = changes;
  }
  for (int b = 0; b < pointer_buttons_; ++b)
    if (pointer_map_[b] == logical) return static_cast<unsigned>(b + 1);
  return logical;
}

X11Input::X11Input(std::function<bool()> main_window_alive)
    : main_window_alive_(std::move(main_window_alive)),
      display_(OpenOwnConnection()),
      wait_(main_window_alive_),
      relay_(main_window_alive_),
      hotkey_([this](std::int32_t identifier) { relay_.Raise(identifier); }) {
  IgnoreButtonStateChanges(QtDisplay());
}

X11Input::~X11Input() = default;

std::int32_t X11Input::CursorX() { return QueryPointer(display_ ? display_.get() : QtDisplay()).x; }
std::int32_t X11Input::CursorY() { return QueryPointer(display_ ? display_.get() : QtDisplay()).y; }

bool X11Input::SimulateClick(std::int32_t x, std::int32_t y, ClickKind kind) {
  // X lets every client click: there is no access to lose.
  Display* d = display_ ? display_.get() : QtDisplay();
  if (d == nullptr) return true;
  const bool right = kind == ClickKind::RightSingle || kind == ClickKind::RightDouble;
  const bool twice = kind == ClickKind::LeftDouble || kind == ClickKind::RightDouble;
  const unsigned button = PhysicalButton(d, right ? 3 : 1);
  const std::int64_t now = qt::PacedWait::Now();
  schedule_.Clicked(now);
  trace_.Record('c', now);
  XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
  for (int i = 0; i < (twice ? 2 : 1); ++i) {
    XTestFakeButtonEvent(d, button, True, CurrentTime);
    XTestFakeButtonEvent(d, button, False, CurrentTime);
  }
  XFlush(d);
  return true;
}

bool X11Input::PacedDelay(std::int32_t ms) {
  relay_.BeforeWait();
  if (ms <= 0) {
    // A flush alone loses clicks at full speed; the round trip makes sure the
    // server has taken each one before the next. A delay gives it the time
    // without waking the thread twice per click.
    if (display_) XSync(display_.get(), False);
    return wait_.Wait(ms);
  }
  const std::int64_t deadline = schedule_.Deadline(qt::PacedWait::Now(), ms);
  trace_.Record('d', deadline);
  return wait_.Until(deadline);
}

void X11Input::HandlePendingHotkey() {
  if (!main_window_alive_()) return;
  hotkey_.DispatchPending();
  relay_.DispatchPendingStops();
}

bool X11Input::RegisterHotkey(std::int32_t identifier, std::string_view feedback_control, Hotkey keys) {
  if (!hotkey_.Watch(identifier, keys)) return false;
  relay_.Registered(identifier, feedback_control);
  return true;
}

}  // namespace vornick::x11
