// The Qt widget of each kind of control, made from its table row by one
// factory, and the few widgets of our own that the kinds need.
#pragma once

#include <QAbstractButton>
#include <QFont>
#include <QPushButton>
#include <QWidget>

#include <functional>

#include "platform/events.h"
#include "platform/form_description.h"

namespace vornick::qt {

// Raises an event of the control the widget belongs to.
using RaiseEvent = std::function<void(Event)>;

// Makes the widget of `layout` in `parent` at its place (96-DPI units, which
// are Qt's device-independent pixels), with its text, font, colours and
// state, its user actions wired to `raise`. nullptr for timers.
QWidget* MakeControlWidget(const ControlSpec& layout, QWidget* parent, RaiseEvent raise);

// Gives a control widget its text and back colours; kDefaultColour keeps the
// style's own.
void ApplyColours(QWidget* widget, ControlKind kind, Colour text, Colour back);

// The font of a kind of text, built on the form's `base` font.
QFont FontFor(FontKind kind, const QFont& base);

// The picture control: the crosshair reticle; a press of the left button is
// the control's event.
class CrosshairPicture final : public QWidget {
 public:
  CrosshairPicture(QWidget* parent, RaiseEvent raise);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;  // a quick second press is a press too

 private:
  RaiseEvent raise_;
};

// The colour picker: a button face showing the picked colour; a click opens
// Qt's colour dialog, modal to the window, and keeps what the user chose.
class ColourSwatch final : public QAbstractButton {
 public:
  explicit ColourSwatch(QWidget* parent);
  Colour colour() const { return colour_; }
  void SetColour(Colour colour);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void PickColour();
  Colour colour_ = 0;
};

// A push button whose caption wraps inside it, as a multi-line Windows
// button's does; text() stays the whole caption.
class WrappingButton final : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace vornick::qt
