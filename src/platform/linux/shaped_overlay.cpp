#include "platform/linux/shaped_overlay.h"

#include <QMetaObject>
#include <QWidget>

namespace vornick::x11 {

ShapedOverlay::ShapedOverlay(qt::QtForm& form, const WindowSpec& layout, OverlayLook look)
    : form_(form), scene_(layout, form, look.key) {
  // The Qt window is shown (the modal loop runs for it) but never mapped.
  form.window()->setAttribute(Qt::WA_DontShowOnScreen);
  X11OverlayWindow::Handlers handlers;
  if (layout.esc_closes) {
    handlers.escape = [this] {
      // Later, outside the X events being read: the close takes this window down.
      QMetaObject::invokeMethod(this, [this] { form_.Close(); }, Qt::QueuedConnection);
    };
  }
  handlers.exposed = [this](const QRegion& lost) { PutAgain(lost); };
  window_ = std::make_unique<X11OverlayWindow>(look.click_through, std::move(handlers));
  update_.Request();  // the first drawing maps the window
}

ShapedOverlay::~ShapedOverlay() { Release(); }

void ShapedOverlay::Changed() {
  if (window_) update_.Request();
}

void ShapedOverlay::Update() {
  if (!window_ || !form_.Alive()) return;
  const bool changed = scene_.Refresh();
  const QRegion shape = scene_.Shape();
  // Shape first: what is put outside the shape is not kept.
  if (shape != shape_) {
    shape_ = shape;
    window_->SetShape(shape_);
  }
  for (qt::OverlayItem& item : scene_.items()) {
    if (!item.redraw) continue;
    item.redraw = false;
    if (item.shown) window_->Put(item.image, item.opaque, item.at);
  }
  window_->Show();
  // Above any window that came up meanwhile (a menu, a notification).
  if (changed) window_->Raise();
  window_->Flush();
}

void ShapedOverlay::PutAgain(const QRegion& lost) {
  if (!window_) return;
  for (const qt::OverlayItem& item : scene_.items())
    if (item.shown && lost.intersects(QRect(item.at, item.image.size()))) window_->Put(item.image, item.opaque, item.at);
}

void ShapedOverlay::Release() { window_.reset(); }

}  // namespace vornick::x11
