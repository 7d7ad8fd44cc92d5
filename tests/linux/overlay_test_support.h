// What the overlay and raw mouse tests share: a native window of another
// client to click through to, XTest input as a person's, the X shapes of a
// window, what the screen shows, and a pointer mapping set for one test.
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>

#include <array>
#include <vector>

#include "platform/linux/x11_display.h"

namespace vornick::x11::testing {

// A plain X window of a client of its own, bypassing the window manager so
// it stays where it is put, beneath every other window: fills `area` with
// `colour` and counts the button presses that reach it.
class NativeWindow {
 public:
  NativeWindow(const QRect& area, const QColor& colour);
  NativeWindow(const NativeWindow&) = delete;
  NativeWindow& operator=(const NativeWindow&) = delete;
  ~NativeWindow();
  int Presses();

 private:
  DisplayConnection display_;
  unsigned long window_ = 0;
  int presses_ = 0;
};

// XTest input on Qt's connection, each call finished with a round trip, so
// the server has acted on it when the call returns. Buttons are physical.
void MovePointer(QPoint at);
void PressButton(unsigned physical);
void ReleaseButton(unsigned physical);
// Moves, presses, holds about a millisecond and releases, all before Qt
// dispatches anything: the overlay cannot move in between.
void ClickAt(QPoint at, unsigned physical = 1);
void TapEscape();

// The window manager's frame of a top-level X window (the window itself
// when it has none).
unsigned long FrameOf(unsigned long window);

// Whether the X window `window` is mapped and all its ancestors too.
bool Viewable(unsigned long window);

// The mapped window of this process that bypasses the window manager (the
// capture overlay while it is open); 0 when there is none.
unsigned long OverlayWindow();
// Its place on the screen.
QRect WindowGeometry(unsigned long window);
// Whether a client holds the keyboard: another connection's grab is refused.
bool KeyboardGrabbed();

// The bounding (what is shown) or input (what takes clicks) shape of the X
// window `window`, in its own coordinates.
QRegion WindowShape(unsigned long window, bool input);

// The screen's pixels in `area`, as the X server composes them.
QImage ScreenImage(const QRect& area);

// The pointer mapping for one test (left-handed: 3 2 1), the former one put
// back however the test ends.
class PointerMapping {
 public:
  explicit PointerMapping(bool left_handed);
  PointerMapping(const PointerMapping&) = delete;
  PointerMapping& operator=(const PointerMapping&) = delete;
  ~PointerMapping();
  bool set() const { return set_; }

 private:
  std::array<unsigned char, 256> saved_{};
  int count_ = 0;
  bool set_ = false;
};

}  // namespace vornick::x11::testing
