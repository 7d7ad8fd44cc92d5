// The crosshair the overlay tests draw on the overlay's form, as the capture
// core places it, for comparing screenshots with.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <string>
#include <string_view>

#include "platform/control_names.h"
#include "platform/qt/qt_form.h"
#include "platform/wayland/form_overlay.h"
#include "platform/wayland/output_layout.h"

namespace vornick::wayland::testing {

// The crosshair at `cross` (global layout coordinates), with the read-out at +10,+5.
struct Crosshair {
  QPoint cross;
  QRect read_out;  // global layout coordinates
};

// Places the lines and the read-out on `form` as the capture core does, the
// form's coordinates counting from the layout's top-left (`box`'s corner).
inline Crosshair DrawCrosshair(qt::QtForm& form, FormOverlay& overlay, const LayoutRect& box, QPoint cross) {
  const QPoint at = cross - QPoint(box.x, box.y);
  const auto place = [&](std::string_view control, int left, int top, int width, int height) {
    form.Set(control, Prop::Left, left);
    form.Set(control, Prop::Top, top);
    form.Set(control, Prop::Width, width);
    form.Set(control, Prop::Height, height);
  };
  place(kHorizontalLine, 0, at.y(), box.width, 1);
  place(kVerticalLine, at.x(), 0, 1, box.height);
  form.Set(kReadOut, Prop::Left, at.x() + 10);
  form.Set(kReadOut, Prop::Top, at.y() + 5);
  form.SetText(kReadOut, "X:" + std::to_string(cross.x()) + " Y:" + std::to_string(cross.y()));
  overlay.Changed();
  return {cross, QRect(cross + QPoint(10, 5), QSize(form.Get(kReadOut, Prop::Width), form.Get(kReadOut, Prop::Height)))};
}

}  // namespace vornick::wayland::testing
