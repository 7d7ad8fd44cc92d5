#include "platform/wayland/form_overlay.h"

#include <QMetaObject>
#include <QWidget>

namespace vornick::wayland {

std::unique_ptr<FormOverlay> FormOverlay::Create(qt::QtForm& form, const WindowSpec& layout, Colour key,
                                                 OverlaySurfaces::Handlers handlers,
                                                 const SurfacesFactory& open_surfaces) {
  std::unique_ptr<FormOverlay> overlay(new FormOverlay(form, layout, key));
  handlers.escape = nullptr;
  if (layout.esc_closes) {
    handlers.escape = [o = overlay.get()] {
      // Later, outside the compositor's events being read: the close takes the surfaces down.
      QMetaObject::invokeMethod(o, [o] { o->form_.Close(); }, Qt::QueuedConnection);
    };
  }
  overlay->surfaces_ = open_surfaces(std::move(handlers));
  if (!overlay->surfaces_) return nullptr;
  // The Qt window is shown (the modal loop runs for it) but never mapped.
  form.window()->setAttribute(Qt::WA_DontShowOnScreen);
  overlay->Changed();  // the first frame
  return overlay;
}

FormOverlay::FormOverlay(qt::QtForm& form, const WindowSpec& layout, Colour key)
    : form_(form), scene_(layout, form, key, qt::OverlayPixels::Logical) {}

FormOverlay::~FormOverlay() { Release(); }

void FormOverlay::Changed() {
  if (surfaces_) update_.Request();
}

void FormOverlay::Update() {
  if (!surfaces_ || !form_.Alive()) return;
  scene_.Refresh();
  std::vector<OverlayPicture> pictures;
  for (qt::OverlayItem& item : scene_.items()) {
    item.redraw = false;
    if (item.shown && !item.image.isNull()) pictures.push_back({item.at, item.image, item.opaque});
  }
  surfaces_->Show(std::move(pictures));
}

void FormOverlay::Release() {
  if (surfaces_) surfaces_->Release();
  surfaces_.reset();
}

}  // namespace vornick::wayland
