// The properties of the form's controls and of the window itself.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>


#include "platform/qt/control_widgets.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/window_placement.h"
#include "platform/timer_period.h"

namespace vornick::qt {
namespace {

std::int32_t FromBool(bool b) { return b ? 1 : 0; }

QString WidgetText(const QWidget* w) {
  if (const auto* label = qobject_cast<const QLabel*>(w)) return label->text();
  if (const auto* edit = qobject_cast<const QLineEdit*>(w)) return edit->text();
  if (const auto* combo = qobject_cast<const QComboBox*>(w)) return combo->currentText();
  if (const auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
  return {};
}

}  // namespace

QtForm::Control* QtForm::Find(std::string_view name) {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : &controls_[it->second];
}

const QtForm::Control* QtForm::Find(std::string_view name) const { return const_cast<QtForm*>(this)->Find(name); }

QWidget* QtForm::ControlWidget(std::string_view control) const {
  const Control* c = Find(control);
  return c ? c->widget : nullptr;
}

std::string QtForm::Text(std::string_view control) const {
  if (!alive_) return {};
  if (control == spec_.name) return ToUtf8(window_->windowTitle());
  const Control* c = Find(control);
  return c && c->widget ? ToUtf8(WidgetText(c->widget)) : std::string();
}

void QtForm::SetText(std::string_view control, std::string_view text) {
  if (!alive_) return;
  const QString value = ToQString(text);
  if (control == spec_.name) return window_->setWindowTitle(value);
  Control* c = Find(control);
  if (!c || !c->widget) return;
  QWidget* w = c->widget;
  if (auto* label = qobject_cast<QLabel*>(w)) {
    // A run writes the same status after every click: an unchanged label is left alone.
    if (label->text() == value) return;
    label->setText(value);
    Changed(w, Change::Redrawn);
  } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    edit->setText(value);
  } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
    // A drop-down list has no text of its own: the item that reads exactly so, or nothing.
    combo->setCurrentIndex(combo->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive));
  } else if (auto* button = qobject_cast<QAbstractButton*>(w); button && !dynamic_cast<ColourSwatch*>(w)) {
    button->setText(value);
  }
}

std::int32_t QtForm::Get(std::string_view control, Prop prop) const {
  if (!alive_) return 0;
  if (control == spec_.name) return GetWindowProp(prop);
  const Control* c = Find(control);
  if (!c) return 0;
  switch (prop) {
    case Prop::TimerPeriod: return c->timer_period;
    case Prop::TextColour: return static_cast<std::int32_t>(c->text_colour);
    case Prop::BackColour: return static_cast<std::int32_t>(c->back_colour);
    default: break;
  }
  const QWidget* w = c->widget;
  if (!w) return 0;
  switch (prop) {
    case Prop::Checked: {
      const auto* box = qobject_cast<const QCheckBox*>(w);
      return box ? FromBool(box->isChecked()) : 0;
    }
    case Prop::Selected: {
      const auto* combo = qobject_cast<const QComboBox*>(w);
      return combo ? combo->currentIndex() : -1;
    }
    case Prop::PickedColour: {
      const auto* swatch = dynamic_cast<const ColourSwatch*>(w);
      return swatch ? static_cast<std::int32_t>(swatch->colour()) : 0;
    }
    // The control's own flags: a control of a hidden or disabled window still counts as shown and enabled.
    case Prop::Visible: return FromBool(!w->isHidden());
    case Prop::Enabled: return FromBool(w->isEnabledTo(window_.get()));
    case Prop::Left: return w->x();
    case Prop::Top: return w->y();
    case Prop::Width: return w->width();
    case Prop::Height: return w->height();
    default: return 0;
  }
}

void QtForm::Set(std::string_view control, Prop prop, std::int32_t value) {
  if (!alive_) return;
  if (control == spec_.name) return SetWindowProp(prop, value);
  Control* c = Find(control);
  if (!c) return;
  if (prop == Prop::TimerPeriod) {
    if (c->timer) SetTimerPeriod(*c, value);
    return;
  }
  QWidget* w = c->widget;
  if (!w) return;
  switch (prop) {
    case Prop::TextColour:
    case Prop::BackColour:
      (prop == Prop::TextColour ? c->text_colour : c->back_colour) = static_cast<Colour>(value);
      ApplyColours(w, c->layout->kind, c->text_colour, c->back_colour);
      Changed(w, Change::Redrawn);
      return;
    case Prop::PickedColour:
      if (auto* swatch = dynamic_cast<ColourSwatch*>(w)) swatch->SetColour(static_cast<Colour>(value));
      return;
    case Prop::Checked:
      if (auto* box = qobject_cast<QCheckBox*>(w)) box->setChecked(value != 0);
      return;
    case Prop::Selected:
      // An index out of range (or -1) leaves nothing selected.
      if (auto* combo = qobject_cast<QComboBox*>(w)) combo->setCurrentIndex(value < combo->count() ? value : -1);
      return;
    case Prop::Visible:
      if (w->isHidden() == (value != 0)) {
        w->setVisible(value != 0);
        Changed(w, Change::Redrawn);
      }
      return;
    case Prop::Enabled: w->setEnabled(value != 0); return;
    case Prop::Left:
    case Prop::Top:
    case Prop::Width:
    case Prop::Height: SetPlace(*c, prop, value); return;
    default: return;
  }
}

void QtForm::SetPlace(Control& c, Prop prop, std::int32_t value) {
  QRect r = c.widget->geometry();
  if (prop == Prop::Left) r.moveLeft(value);
  if (prop == Prop::Top) r.moveTop(value);
  if (prop == Prop::Width) r.setWidth(value);
  if (prop == Prop::Height) r.setHeight(value);
  // The crosshair sets its lines' places on every tick, mostly to where they are.
  if (r == c.widget->geometry()) return;
  const bool resized = r.size() != c.widget->size();
  c.widget->setGeometry(r);
  Changed(c.widget, resized ? Change::Redrawn : Change::Moved);
}

void QtForm::SetTimerPeriod(Control& timer, std::int32_t period) {
  const TimerPeriodChange change = ChangeTimerPeriod(timer.timer_period, period);
  timer.timer_period = change.period;
  if (change.action == TimerAction::Stop) timer.timer->stop();
  // Starting a running QTimer restarts it: its first tick comes one period from now.
  if (change.action == TimerAction::Start) timer.timer->start(change.period);
}

std::int32_t QtForm::GetWindowProp(Prop prop) const {
  const QRect frame = window_->frameGeometry();
  switch (prop) {
    case Prop::Visible: return FromBool(window_->isVisible());
    case Prop::Enabled: return FromBool(window_->isEnabled());
    case Prop::PositionState: return position_state_;
    case Prop::AlwaysOnTop: return FromBool(IsAlwaysOnTop(window_.get()));
    case Prop::BackColour: return static_cast<std::int32_t>(back_colour_);
    case Prop::Left: return frame.left();
    case Prop::Top: return frame.top();
    case Prop::Width: return frame.width();
    case Prop::Height: return frame.height();
    default: return 0;
  }
}

void QtForm::SetWindowProp(Prop prop, std::int32_t value) {
  switch (prop) {
    case Prop::Visible:
      if (value) {
        Show();
      } else {
        window_->hide();
      }
      return;
    case Prop::Enabled: window_->setEnabled(value != 0); return;
    case Prop::PositionState:
      position_state_ = PositionStateFor(value);
      // Only a shown window moves at once; a hidden one takes the state when
      // shown. One hidden in place of minimised comes back with any other state.
      if (window_->isVisible() || hidden_as_minimised_) {
        hidden_as_minimised_ = false;
        if (position_state_ == kPositionMinimised && !MinimisedWindowsComeBack()) {
          window_->hide();
          hidden_as_minimised_ = true;
          return;
        }
        centre_pending_ = !ApplyPositionState(window_.get(), position_state_);
        centre_tries_ = 0;
      }
      return;
    case Prop::AlwaysOnTop: SetAlwaysOnTop(window_.get(), value != 0); return;
    case Prop::BackColour: {
      back_colour_ = static_cast<Colour>(value);
      QPalette palette = client_->palette();
      palette.setColor(QPalette::Window, back_colour_ == kDefaultColour ? window_->palette().color(QPalette::Window)
                                                                        : ToQColor(back_colour_));
      client_->setPalette(palette);
      client_->setAutoFillBackground(back_colour_ != kDefaultColour);
      return;
    }
    case Prop::Left: window_->move(value, window_->pos().y()); return;
    case Prop::Top: window_->move(window_->pos().x(), value); return;
    case Prop::Width: window_->resize(value, window_->height()); return;
    case Prop::Height: window_->resize(window_->width(), value); return;
    default: return;
  }
}

}  // namespace vornick::qt
