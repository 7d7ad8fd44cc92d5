// The overlay's window on X11, where no compositor may be running: a window
// over the whole root window that bypasses the window manager, on a
// connection of its own, drawn and shaped in screen pixels (Qt's scaling
// never touches it). Only the pixels in its shape show; the rest of the
// screen shows what lies beneath and takes the clicks. With click-through
// on, an empty input shape passes every click on. A window that bypasses
// the manager never gets the focus from it, so it takes the keyboard while
// it is shown (Esc).
#pragma once

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRegion>

#include <functional>
#include <memory>

#include "platform/linux/x11_display.h"

class QSocketNotifier;

namespace vornick::x11 {

class X11OverlayWindow final : public QObject {
 public:
  struct Handlers {
    std::function<void()> escape;                 // Esc was pressed
    std::function<void(const QRegion&)> exposed;  // the server lost these pixels: put them again (sent after)
  };

  X11OverlayWindow(bool click_through, Handlers handlers);
  X11OverlayWindow(const X11OverlayWindow&) = delete;
  X11OverlayWindow& operator=(const X11OverlayWindow&) = delete;
  ~X11OverlayWindow() override;

  // False when no window could be made (no X display).
  bool ok() const { return window_ != 0; }
  unsigned long id() const { return window_; }
  // Its top-left corner on the screen; its coordinates count from there.
  QPoint origin() const { return {0, 0}; }

  // What shows (and, unless click-through is on, takes clicks).
  void SetShape(const QRegion& shape);
  // Puts the `opaque` pixels of `image` at `at` (what falls outside the
  // shape shows nothing).
  void Put(const QImage& image, const QRegion& opaque, QPoint at);
  // Maps it above every window and takes the keyboard (trying again until
  // no other client holds it).
  void Show();
  void Raise();
  // Sends what was asked for so far, and handles the events that came meanwhile.
  void Flush();

 private:
  void Dispatch();
  void GrabKeyboard();

  DisplayConnection display_;
  unsigned long window_ = 0;
  void* gc_ = nullptr;  // Xlib's GC
  bool click_through_;
  bool shown_ = false;
  bool keyboard_grabbed_ = false;
  QRegion exposed_;
  Handlers handlers_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace vornick::x11
