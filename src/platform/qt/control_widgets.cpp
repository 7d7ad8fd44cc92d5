#include "platform/qt/control_widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>
#include <utility>

#include "platform/qt/qt_text.h"
#include "platform/qt/reticle_painting.h"

namespace vornick::qt {
namespace {

// A label no taller than this holds one line: it does not wrap, so a last
// glyph that does not quite fit is cut at the edge instead of moving to an
// unseen second line.
constexpr int kOneLineHeight = 20;

constexpr int kUiPixels = 12;     // 9 pt at 96 DPI, the Windows build's UI font
constexpr int kComboPixels = 13;  // the combo boxes' own size
constexpr int kReadOutPixels = 14;

QWidget* MakeLabel(const ControlSpec& layout, QWidget* parent, const RaiseEvent&) {
  auto* label = new QLabel(ToQString(layout.text), parent);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setWordWrap(layout.kind != ControlKind::ReadOutEdit && layout.height > kOneLineHeight);
  return label;
}

QWidget* MakePicture(const ControlSpec&, QWidget* parent, const RaiseEvent& raise) {
  return new CrosshairPicture(parent, raise);
}

QWidget* MakeColourPicker(const ControlSpec& layout, QWidget* parent, const RaiseEvent&) {
  auto* swatch = new ColourSwatch(parent);
  swatch->SetColour(layout.picked);
  return swatch;
}

QWidget* MakeCheckBox(const ControlSpec& layout, QWidget* parent, const RaiseEvent& raise) {
  auto* box = new QCheckBox(ToQString(layout.text), parent);
  box->setChecked(layout.checked);
  // clicked comes from the user only, never from setChecked.
  QObject::connect(box, &QCheckBox::clicked, box, [raise] { raise(Event::Clicked); });
  return box;
}

QWidget* MakeButton(const ControlSpec& layout, QWidget* parent, const RaiseEvent& raise) {
  auto* button = new WrappingButton(ToQString(layout.text), parent);
  button->setAutoDefault(false);
  QObject::connect(button, &QPushButton::clicked, button, [raise] { raise(Event::Clicked); });
  return button;
}

QWidget* MakeEdit(const ControlSpec& layout, QWidget* parent, const RaiseEvent&) {
  return new QLineEdit(ToQString(layout.text), parent);
}

QWidget* MakeComboList(const ControlSpec& layout, QWidget* parent, const RaiseEvent&) {
  auto* combo = new QComboBox(parent);
  combo->setEditable(false);
  for (const std::string& item : layout.items) combo->addItem(ToQString(item));
  combo->setCurrentIndex(layout.items.empty() ? -1 : 0);
  return combo;
}

QWidget* MakeLine(const ControlSpec&, QWidget* parent, const RaiseEvent&) {
  auto* line = new QWidget(parent);
  line->setAutoFillBackground(true);
  return line;
}

using Factory = QWidget* (*)(const ControlSpec&, QWidget*, const RaiseEvent&);

struct KindWidget {
  ControlKind kind;
  Factory make;
};

constexpr KindWidget kKindWidgets[] = {
    {ControlKind::Label, MakeLabel},         {ControlKind::TransparentLabel, MakeLabel},
    {ControlKind::Picture, MakePicture},     {ControlKind::ColourPicker, MakeColourPicker},
    {ControlKind::CheckBox, MakeCheckBox},   {ControlKind::Button, MakeButton},
    {ControlKind::Edit, MakeEdit},           {ControlKind::ReadOutEdit, MakeLabel},
    {ControlKind::ComboList, MakeComboList}, {ControlKind::Line, MakeLine},
};

void SetRole(QPalette& palette, QPalette::ColorRole role, const QColor& colour) {
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    palette.setColor(group, role, colour);
}

bool IsLabel(ControlKind kind) {
  return kind == ControlKind::Label || kind == ControlKind::TransparentLabel || kind == ControlKind::ReadOutEdit;
}

}  // namespace

QWidget* MakeControlWidget(const ControlSpec& layout, QWidget* parent, RaiseEvent raise) {
  const auto entry = std::find_if(std::begin(kKindWidgets), std::end(kKindWidgets),
                                  [&](const KindWidget& k) { return k.kind == layout.kind; });
  if (entry == std::end(kKindWidgets)) return nullptr;  // timers have no widget
  QWidget* widget = entry->make(layout, parent, raise);
  widget->setObjectName(ToQString(layout.name));
  widget->setGeometry(layout.left, layout.top, layout.width, layout.height);
  widget->setFont(FontFor(layout.font, parent->font()));
  ApplyColours(widget, layout.kind, layout.text_colour, layout.back_colour);
  widget->setEnabled(layout.enabled);
  widget->setVisible(layout.visible);
  return widget;
}

void ApplyColours(QWidget* widget, ControlKind kind, Colour text, Colour back) {
  QPalette palette = QApplication::palette(widget);
  if (kind == ControlKind::Line) {
    // The whole bar is its text colour.
    SetRole(palette, QPalette::Window, text == kDefaultColour ? palette.color(QPalette::WindowText) : ToQColor(text));
    widget->setPalette(palette);
    return;
  }
  if (IsLabel(kind)) {
    // A disabled label (the status line) stays readable, as on Windows.
    SetRole(palette, QPalette::WindowText,
            text == kDefaultColour ? palette.color(QPalette::Active, QPalette::WindowText) : ToQColor(text));
    const bool fill = back != kDefaultColour && kind != ControlKind::TransparentLabel;
    if (fill) SetRole(palette, QPalette::Window, ToQColor(back));
    widget->setAutoFillBackground(fill);
  } else {
    if (text != kDefaultColour) {
      SetRole(palette, QPalette::Text, ToQColor(text));
      SetRole(palette, QPalette::ButtonText, ToQColor(text));
      SetRole(palette, QPalette::WindowText, ToQColor(text));
    }
    if (back != kDefaultColour) {
      SetRole(palette, QPalette::Base, ToQColor(back));
      SetRole(palette, QPalette::Button, ToQColor(back));
    }
  }
  widget->setPalette(palette);
}

QFont FontFor(FontKind kind, const QFont& base) {
  QFont font = base;
  font.setPixelSize(kUiPixels);
  switch (kind) {
    case FontKind::Default: break;
    case FontKind::Bold: font.setBold(true); break;
    case FontKind::ComboBox:
      // 新宋体 where it is installed, else a face with the same glyphs.
      font.setFamilies({QStringLiteral("NSimSun"), QStringLiteral("新宋体"), QStringLiteral("SimSun"),
                        QStringLiteral("WenQuanYi Micro Hei Mono"), QStringLiteral("WenQuanYi Micro Hei")});
      font.setPixelSize(kComboPixels);
      break;
    case FontKind::ReadOut: font.setPixelSize(kReadOutPixels); break;
  }
  return font;
}

CrosshairPicture::CrosshairPicture(QWidget* parent, RaiseEvent raise) : QWidget(parent), raise_(std::move(raise)) {
  setCursor(Qt::PointingHandCursor);
}

void CrosshairPicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintCrosshairReticle(painter, rect());
}

void CrosshairPicture::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) raise_(Event::LeftButtonDown);
}

void CrosshairPicture::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

ColourSwatch::ColourSwatch(QWidget* parent) : QAbstractButton(parent) {
  setFocusPolicy(Qt::StrongFocus);
  connect(this, &QAbstractButton::clicked, this, &ColourSwatch::PickColour);
}

void ColourSwatch::SetColour(Colour colour) {
  colour_ = colour;
  update();
}

void ColourSwatch::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton face;
  face.initFrom(this);
  face.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
  painter.drawControl(QStyle::CE_PushButtonBevel, face);
  const int inset = std::max(2, height() / 8);
  QRect swatch = rect().adjusted(inset, inset, -inset, -inset);
  if (isDown()) swatch.translate(1, 1);
  painter.fillRect(swatch, ToQColor(colour_));
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawRect(swatch.adjusted(0, 0, -1, -1));
}

void ColourSwatch::PickColour() {
  // The window may close while the dialog is open; then neither is touched again.
  const QPointer<ColourSwatch> self(this);
  const QPointer<QColorDialog> dialog = new QColorDialog(ToQColor(colour_), window());
  const int result = dialog->exec();
  if (!self || !dialog) return;
  if (result == QDialog::Accepted && dialog->selectedColor().isValid()) SetColour(FromQColor(dialog->selectedColor()));
  delete dialog.data();
}

void WrappingButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton face;
  initStyleOption(&face);
  face.text.clear();
  painter.drawControl(QStyle::CE_PushButton, face);
  const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &face, this).adjusted(2, 0, -2, 0);
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, text());
}

}  // namespace vornick::qt
