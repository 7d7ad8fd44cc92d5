#include "platform/linux/shaped_overlay.h"

#include <QBitmap>
#include <QEvent>
#include <QImage>
#include <QMetaObject>
#include <QTimer>
#include <QWindow>

#include "platform/linux/qt_text.h"

namespace vornick::x11 {
namespace {

constexpr int kGrabRetryMs = 20;

// The pixels of `control` that are not exactly `key`, as it draws itself.
QRegion ShownPixels(QWidget* control, const QColor& key) {
  if (control->width() <= 0 || control->height() <= 0) return {};
  QImage image(control->size(), QImage::Format_RGB32);
  image.fill(key);
  // Only a control that fills its background draws one.
  QWidget::RenderFlags flags = QWidget::DrawChildren;
  if (control->autoFillBackground()) flags |= QWidget::DrawWindowBackground;
  control->render(&image, QPoint(), QRegion(), flags);
  // Set bits (the key's pixels) come out white, which a bitmap's region leaves out.
  return QRegion(QBitmap::fromImage(image.createMaskFromColor(key.rgb(), Qt::MaskInColor)));
}

}  // namespace

ShapedOverlay::ShapedOverlay(QtForm& form, OverlayLook look) : window_(form.window()), key_(ToQColor(look.key)) {
  Qt::WindowFlags flags = window_->windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::X11BypassWindowManagerHint;
  // An empty input shape; only a window that bypasses the manager keeps it
  // (a manager's frame would take the clicks).
  flags.setFlag(Qt::WindowTransparentForInput, look.click_through);
  window_->setWindowFlags(flags);
  window_->installEventFilter(this);

  for (QObject* child : form.client()->children()) {
    auto* control = qobject_cast<QWidget*>(child);
    if (!control) continue;
    // A glyph's blended edge is neither the key nor the text colour: it
    // would show as a fringe of mixed colour around the text.
    QFont font = control->font();
    font.setStyleStrategy(QFont::NoAntialias);
    control->setFont(font);
    pieces_.push_back({control, {}, true});
  }
  ApplyShape();  // before the first show: the window never appears unshaped
}

ShapedOverlay::~ShapedOverlay() { Release(); }

void ShapedOverlay::Changed(QWidget* control, QtForm::Change change) {
  if (released_) return;
  for (Piece& piece : pieces_)
    if (piece.control == control && change == QtForm::Change::Redrawn) piece.stale = true;
  Schedule();
}

void ShapedOverlay::Schedule() {
  if (scheduled_) return;
  scheduled_ = true;
  // This object is the context: the call goes with it.
  QMetaObject::invokeMethod(
      this,
      [this] {
        scheduled_ = false;
        ApplyShape();
      },
      Qt::QueuedConnection);
}

void ShapedOverlay::ApplyShape() {
  if (!window_ || released_) return;
  QRegion shape;
  for (Piece& piece : pieces_) {
    QWidget* control = piece.control;
    if (!control || control->isHidden()) continue;
    if (piece.stale) {
      piece.shown = ShownPixels(control, key_);
      piece.stale = false;
    }
    shape += piece.shown.translated(control->mapTo(window_.data(), QPoint(0, 0)));
  }
  // An empty mask would mean no shape at all, the whole window shown: one
  // pixel outside the window shows nothing instead.
  if (shape.isEmpty()) shape = QRegion(-1, -1, 1, 1);
  if (shape == shape_) return;
  const QRegion appeared = shape - shape_;
  shape_ = shape;
  window_->setMask(shape_);
  // What was drawn there while it lay outside the shape was not kept: draw
  // it now, or it shows as the key colour until the server asks for it.
  if (window_->isVisible() && !appeared.isEmpty()) window_->repaint(appeared);
}

bool ShapedOverlay::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->type() == QEvent::Show && !keyboard_grabbed_ && !released_)
    QMetaObject::invokeMethod(this, &ShapedOverlay::GrabKeyboard, Qt::QueuedConnection);
  return false;
}

void ShapedOverlay::GrabKeyboard() {
  if (!window_ || keyboard_grabbed_ || released_ || !window_->isVisible()) return;
  // The X grab needs the window on the screen, and no other client holding
  // the keyboard (a menu closing): until then, try again shortly.
  QWindow* handle = window_->windowHandle();
  if (handle && handle->isExposed()) {
    // Qt hands every key to the grabbing widget; X hands every key to Qt.
    window_->grabKeyboard();
    keyboard_grabbed_ = handle->setKeyboardGrabEnabled(true);
  }
  if (!keyboard_grabbed_) QTimer::singleShot(kGrabRetryMs, this, &ShapedOverlay::GrabKeyboard);
}

void ShapedOverlay::Release() {
  if (released_) return;
  released_ = true;
  if (!window_) return;
  window_->removeEventFilter(this);
  if (QWidget::keyboardGrabber() == window_) window_->releaseKeyboard();
}

}  // namespace vornick::x11
