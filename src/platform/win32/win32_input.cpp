// Synthesised clicks. The absolute move travels in the same SendInput call as
// the button events, so each click acts at its own point even when the
// system applies a bare cursor move late (Wine does), and nothing can come
// between the events of one click. The move places the cursor as well: a
// SetCursorPos before it would only add a second warp of the pointer, which
// under Wine can take over 10 ms when it lands on another program's window.
#include <array>

#include "platform/win32/win32_input.h"
#include "platform/win32/win32_system.h"

namespace vornick::win32 {
namespace {

INPUT MouseInput(DWORD flags, LONG dx = 0, LONG dy = 0) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = dx;
  input.mi.dy = dy;
  input.mi.dwFlags = flags;
  return input;
}

}  // namespace

LONG NormalisedDesktopCoordinate(std::int32_t pixel, int origin, int size) {
  if (size <= 0) return 0;
  return static_cast<LONG>(((static_cast<LONGLONG>(pixel) - origin) * 65536 + size - 1) / size);
}

bool Win32System::SimulateClick(std::int32_t x, std::int32_t y, ClickKind kind) {
  // Injected button events are physical: with the buttons swapped for a
  // left-handed user, the primary ("left") button is the physical right one.
  const bool swapped = GetSystemMetrics(SM_SWAPBUTTON) != 0;
  const bool right = (kind == ClickKind::RightSingle || kind == ClickKind::RightDouble) != swapped;
  const bool twice = kind == ClickKind::LeftDouble || kind == ClickKind::RightDouble;
  schedule_.Clicked(MonotonicNs());
  const DWORD down = right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
  const DWORD up = right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;

  std::array<INPUT, 5> inputs;
  UINT count = 0;
  const ScreenRect& desktop = CurrentDisplay().desktop;
  inputs[count++] = MouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK,
                               NormalisedDesktopCoordinate(x, desktop.left, desktop.width),
                               NormalisedDesktopCoordinate(y, desktop.top, desktop.height));
  for (int i = 0; i < (twice ? 2 : 1); ++i) {
    inputs[count++] = MouseInput(down);
    inputs[count++] = MouseInput(up);
  }
  // Windows grants every program input; a SendInput blocked by a higher
  // integrity window is not a lost access, so the run goes on.
  SendInput(count, inputs.data(), sizeof(INPUT));
  return true;
}

}  // namespace vornick::win32
