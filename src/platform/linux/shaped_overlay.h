// The capture overlay's look on X11: the overlay form stays a Qt window that
// never shows (it keeps the controls, the timers and the modal loop); what
// its lines and texts show is drawn on a window of the X server's own pixels
// covering the desktop, shaped to them (see X11OverlayWindow).
#pragma once

#include <QObject>
#include <QPoint>
#include <QRegion>

#include <memory>

#include "platform/linux/x11_overlay_window.h"
#include "platform/qt/coalesced_call.h"
#include "platform/qt/overlay_scene.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_window_system.h"
#include "platform/window_system.h"

namespace vornick::x11 {

class ShapedOverlay final : public QObject, public qt::OverlaySurface {
 public:
  // Before the form's window is first shown.
  ShapedOverlay(qt::QtForm& form, const WindowSpec& layout, OverlayLook look);
  ShapedOverlay(const ShapedOverlay&) = delete;
  ShapedOverlay& operator=(const ShapedOverlay&) = delete;
  ~ShapedOverlay() override;

  // A control moved or looks different: the screen follows once the handler
  // that changed it is done, so a tick's several writes make one update.
  void Changed() override;
  // Takes the window off the screen and gives up the keyboard; the form is closing.
  void Release() override;

  // Where the overlay's coordinates start on the screen.
  QPoint origin() const override { return window_ ? window_->origin() : QPoint(); }
  // The X window, 0 once released.
  unsigned long window_id() const { return window_ ? window_->id() : 0; }
  // What shows, as last given to the window, in its coordinates.
  const QRegion& shape() const { return shape_; }

 private:
  void Update();
  void PutAgain(const QRegion& lost);

  qt::QtForm& form_;
  qt::OverlayScene scene_;
  std::unique_ptr<X11OverlayWindow> window_;
  QRegion shape_;
  qt::CoalescedCall update_{[this] { Update(); }};
};

}  // namespace vornick::x11
