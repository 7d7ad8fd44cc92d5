// What the capture overlay shows, read from its form and drawn in screen
// pixels whatever Qt's scale: each line a bar of its colour exactly where
// the form puts it, each text in its colour at the scale of the monitor it
// is on. Only the pixels that are not the key colour are shown; the rest of
// the overlay lets the desktop show through. Window-system free: a surface
// puts the items' pictures on the screen and shapes itself to `Shape()`.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QString>

#include <string>
#include <vector>

#include "platform/form.h"
#include "platform/form_description.h"

namespace vornick::qt {

class QtForm;

struct OverlayItem {
  bool shown = false;
  QPoint at;      // screen pixels from the overlay's top-left corner
  QImage image;   // its pixels, one per screen pixel
  QRegion opaque; // the pixels not of the key colour, in the image's coordinates
  bool redraw = false;  // moved or changed since the surface last put it
};

// What the overlay's coordinates count: the screen's own pixels (X11), or
// the compositor's logical pixels (Wayland), which it scales to each output
// itself.
enum class OverlayPixels { Screen, Logical };

class OverlayScene {
 public:
  // The overlay's controls that show something (lines and texts); sizes of
  // texts, given at 96 DPI, become screen pixels at the largest scale of
  // any monitor, so the text fits wherever it goes (in logical pixels they
  // stay as given); a line stays as thin as it was drawn.
  OverlayScene(const WindowSpec& layout, QtForm& form, Colour key, OverlayPixels pixels = OverlayPixels::Screen);

  // Reads the form again. Returns whether what is shown changed.
  bool Refresh();

  std::vector<OverlayItem>& items() { return items_; }
  // Every shown pixel, in the overlay's coordinates.
  QRegion Shape() const;

 private:
  struct Look {
    QSize size;
    Colour text = 0, back = 0;
    QString text_shown;
    double scale = 1.0;
    friend bool operator==(const Look&, const Look&) = default;
  };
  struct Entry {
    const ControlSpec* layout;
    Look look;
  };

  Look ReadLook(const Entry& entry, QPoint at) const;
  void Draw(OverlayItem& item, const Entry& entry) const;

  QtForm& form_;
  Colour key_;
  OverlayPixels pixels_;
  std::vector<Entry> entries_;
  std::vector<OverlayItem> items_;
};

// Qt's device pixel ratio of the monitor holding the screen pixel `p`.
double ScaleAt(QPoint p);

}  // namespace vornick::qt
