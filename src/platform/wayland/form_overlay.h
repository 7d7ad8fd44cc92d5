// The capture overlay's look on Wayland: the overlay form stays a Qt window
// that never shows (it keeps the controls, the timers and the modal loop);
// what its lines and texts show is painted on OverlaySurfaces, in the
// compositor's logical pixels, the form's coordinates counting from the
// layout's top-left.
//
// A capture click with click-through on: Release(), then send the click
// through the ClickPath at the same place; the overlay is off the screen
// when Release() returns.
#pragma once

#include <QObject>
#include <QPoint>

#include <functional>
#include <memory>

#include "platform/form_description.h"
#include "platform/qt/coalesced_call.h"
#include "platform/qt/overlay_scene.h"
#include "platform/qt/qt_form.h"
#include "platform/wayland/overlay_surfaces.h"

namespace vornick::wayland {

class FormOverlay final : public QObject {
 public:
  using SurfacesFactory = std::function<std::unique_ptr<OverlaySurfaces>(OverlaySurfaces::Handlers)>;

  // Before the form's window is first shown. Esc closes the form when its
  // layout says so; `handlers` report the pointer and its buttons (their
  // `escape` is not used); `open_surfaces` puts up what shows it
  // (OpenOverlaySurfaces). nullptr when it cannot: the form is then left as
  // it was.
  static std::unique_ptr<FormOverlay> Create(qt::QtForm& form, const WindowSpec& layout, Colour key,
                                             OverlaySurfaces::Handlers handlers,
                                             const SurfacesFactory& open_surfaces);
  FormOverlay(const FormOverlay&) = delete;
  FormOverlay& operator=(const FormOverlay&) = delete;
  ~FormOverlay() override;

  // A control moved or looks different: the surfaces follow once the handler
  // that changed it is done, so a tick's several writes make one frame.
  void Changed();
  // Takes the surfaces down (see LayerShellOverlay::Release); the form is closing.
  void Release();
  // Where the overlay's coordinates start in the global layout.
  QPoint origin() const { return surfaces_ ? surfaces_->origin() : QPoint(); }

 private:
  FormOverlay(qt::QtForm& form, const WindowSpec& layout, Colour key);
  void Update();

  qt::QtForm& form_;
  qt::OverlayScene scene_;
  std::unique_ptr<OverlaySurfaces> surfaces_;
  qt::CoalescedCall update_{[this] { Update(); }};
};

}  // namespace vornick::wayland
