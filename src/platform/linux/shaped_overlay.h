// The capture overlay's look on X11, where no compositor may be running: a
// window that bypasses the window manager, shaped to the pixels of its
// controls that are not the key colour, so everything else shows what lies
// beneath and lets clicks through; with click-through on, an empty input
// shape passes every click on. Such a window never gets the focus from the
// window manager, so it takes the keyboard while it is shown (Esc).
#pragma once

#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <vector>

#include "platform/linux/qt_form.h"
#include "platform/window_system.h"

namespace vornick::x11 {

class ShapedOverlay final : public QObject {
 public:
  // Before the window is first shown: its window flags are set here.
  ShapedOverlay(QtForm& form, OverlayLook look);
  ShapedOverlay(const ShapedOverlay&) = delete;
  ShapedOverlay& operator=(const ShapedOverlay&) = delete;
  ~ShapedOverlay() override;

  // A control moved or looks different: the shape follows once the handler
  // that changed it is done, so a tick's several writes make one shape.
  void Changed(QWidget* control, QtForm::Change change);
  // Gives up the keyboard; the window is closing.
  void Release();

  // The shape as last given to the window, in window coordinates.
  const QRegion& shape() const { return shape_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;  // Show: take the keyboard

 private:
  struct Piece {
    QPointer<QWidget> control;
    QRegion shown;  // its non-key pixels, in its own coordinates
    bool stale = true;
  };

  void Schedule();
  void ApplyShape();
  void GrabKeyboard();

  QPointer<QWidget> window_;
  QColor key_;
  std::vector<Piece> pieces_;
  QRegion shape_;
  bool scheduled_ = false;
  bool keyboard_grabbed_ = false;
  bool released_ = false;
};

}  // namespace vornick::x11
