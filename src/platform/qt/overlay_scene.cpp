#include "platform/qt/overlay_scene.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "platform/qt/qt_form.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/screen_pixels.h"

namespace vornick::qt {
namespace {

bool ShowsText(ControlKind kind) {
  return kind == ControlKind::ReadOutEdit || kind == ControlKind::Label || kind == ControlKind::TransparentLabel;
}

double LargestScale() {
  double largest = 1.0;
  for (const QScreen* screen : QGuiApplication::screens()) largest = std::max(largest, screen->devicePixelRatio());
  return largest;
}

int Scaled(int length, double scale) { return static_cast<int>(std::lround(length * scale)); }

// The pixels of `image` that are not exactly `key`.
QRegion OpaquePixels(const QImage& image, const QColor& key) {
  // Set bits (the key's pixels) come out white, which a bitmap's region leaves out.
  return QRegion(QBitmap::fromImage(image.createMaskFromColor(key.rgb(), Qt::MaskInColor)));
}

}  // namespace

double ScaleAt(QPoint p) {
  const QScreen* screen = ScreenAtPixel(p);
  return screen ? screen->devicePixelRatio() : 1.0;
}

OverlayScene::OverlayScene(const WindowSpec& layout, QtForm& form, Colour key, OverlayPixels pixels)
    : form_(form), key_(key), pixels_(pixels) {
  const double scale = pixels == OverlayPixels::Screen ? LargestScale() : 1.0;
  for (const ControlSpec& control : layout.controls) {
    if (control.kind != ControlKind::Line && !ShowsText(control.kind)) continue;
    if (ShowsText(control.kind)) {
      form.Set(control.name, Prop::Width, Scaled(control.width, scale));
      form.Set(control.name, Prop::Height, Scaled(control.height, scale));
    }
    entries_.push_back({&control, {}});
    items_.emplace_back();
  }
  Refresh();
}

OverlayScene::Look OverlayScene::ReadLook(const Entry& entry, QPoint at) const {
  const std::string& name = entry.layout->name;
  Look look;
  look.size = QSize(form_.Get(name, Prop::Width), form_.Get(name, Prop::Height));
  look.text = static_cast<Colour>(form_.Get(name, Prop::TextColour));
  look.back = static_cast<Colour>(form_.Get(name, Prop::BackColour));
  if (ShowsText(entry.layout->kind)) {
    look.text_shown = ToQString(form_.Text(name));
    look.text_shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    look.scale = pixels_ == OverlayPixels::Screen ? ScaleAt(at) : 1.0;
  }
  return look;
}

bool OverlayScene::Refresh() {
  bool changed = false;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& entry = entries_[i];
    OverlayItem& item = items_[i];
    const std::string& name = entry.layout->name;
    const bool shown = form_.Get(name, Prop::Visible) != 0;
    const QPoint at(form_.Get(name, Prop::Left), form_.Get(name, Prop::Top));
    if (shown != item.shown || (shown && at != item.at)) {
      item.shown = shown;
      item.at = at;
      item.redraw = shown;
      changed = true;
    }
    if (!shown) continue;
    const Look look = ReadLook(entry, at);
    if (look == entry.look && !item.image.isNull()) continue;
    entry.look = look;
    Draw(item, entry);
    item.redraw = true;
    changed = true;
  }
  return changed;
}

void OverlayScene::Draw(OverlayItem& item, const Entry& entry) const {
  const Look& look = entry.look;
  if (look.size.isEmpty()) {
    item.image = QImage();
    item.opaque = QRegion();
    return;
  }
  item.image = QImage(look.size, QImage::Format_RGB32);
  const QColor key = ToQColor(key_);
  if (entry.layout->kind == ControlKind::Line) {
    // The whole bar is its colour.
    item.image.fill(ToQColor(look.text));
  } else {
    item.image.fill(look.back == kDefaultColour ? key : ToQColor(look.back));
    QWidget* widget = form_.ControlWidget(entry.layout->name);
    QFont font = widget ? widget->font() : QFont();
    if (font.pixelSize() > 0) font.setPixelSize(Scaled(font.pixelSize(), look.scale));
    // A glyph's blended edge is neither the key nor the text colour: it
    // would show as a fringe of mixed colour around the text.
    font.setStyleStrategy(QFont::NoAntialias);
    QPainter painter(&item.image);
    painter.setFont(font);
    painter.setPen(look.text == kDefaultColour ? QColor(Qt::black) : ToQColor(look.text));
    painter.drawText(QRect(QPoint(0, 0), look.size), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     look.text_shown);
  }
  item.opaque = OpaquePixels(item.image, key);
}

QRegion OverlayScene::Shape() const {
  QRegion shape;
  for (const OverlayItem& item : items_)
    if (item.shown) shape += item.opaque.translated(item.at);
  return shape;
}

}  // namespace vornick::qt
