#include "platform/qt/qt_form.h"

#include <QApplication>
#include <QEventLoop>
#include <QMenuBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cstdio>

#include "platform/qt/control_widgets.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/window_placement.h"

namespace vornick::qt {
namespace {

// The table's size is the Windows window's outer size; its controls are laid
// out in the client area that leaves: the outer size less the 3-px fixed
// frame, the 19-px caption and the 19-px menu bar of the 96-DPI look.
constexpr int kFrame = 3, kCaption = 19, kMenuBar = 19;

QSize ClientSize(const WindowSpec& w) {
  if (!w.border) return {w.width, w.height};
  return {w.width - 2 * kFrame, w.height - 2 * kFrame - kCaption - (w.menu.empty() ? 0 : kMenuBar)};
}

Qt::WindowFlags FlagsFor(const WindowSpec& w) {
  Qt::WindowFlags flags = Qt::Window;
  if (w.border) {
    // No maximise button: the window has a fixed size.
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (w.minimise_box) flags |= Qt::WindowMinimizeButtonHint;
  } else {
    flags |= Qt::FramelessWindowHint;
  }
  if (w.always_on_top) flags |= Qt::WindowStaysOnTopHint;
  return flags;
}

}  // namespace

QtForm::QtForm(const WindowSpec& layout) : spec_(layout) {
  position_state_ = std::clamp(spec_.position_state, 0, 3);
  back_colour_ = spec_.back_colour;
  window_ = std::make_unique<FormWindow>(spec_.esc_closes,
                                         FormWindow::Hooks{[this] { OnClosing(); }, [this] { OnPlaced(); }});
  window_->setObjectName(ToQString(spec_.name));
  window_->setWindowTitle(ToQString(spec_.caption));
  window_->setWindowFlags(FlagsFor(spec_));
  window_->setFont(FontFor(FontKind::Default, window_->font()));

  auto* column = new QVBoxLayout(window_.get());
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  client_ = new QWidget(window_.get());
  column->addWidget(client_);
  if (back_colour_ != kDefaultColour) SetWindowProp(Prop::BackColour, static_cast<std::int32_t>(back_colour_));
  BuildMenu();
  if (spec_.border) {
    client_->setFixedSize(ClientSize(spec_));
    column->setSizeConstraint(QLayout::SetFixedSize);  // min = max: the window manager offers no resizing
  } else {
    window_->resize(ClientSize(spec_));
  }
  window_->move(spec_.left, spec_.top);
  BuildControls();
}

QtForm::~QtForm() {
  sink_ = nullptr;
  alive_ = false;
  if (modal_loop_) modal_loop_->quit();
}

QWidget* QtForm::window() const { return window_.get(); }

void QtForm::BuildMenu() {
  if (spec_.menu.empty()) return;
  auto* bar = new QMenuBar(window_.get());
  bar->setNativeMenuBar(false);  // in the window, as on Windows, also under a global-menu desktop
  for (const MenuSpec& menu : spec_.menu) {
    QMenu* popup = bar->addMenu(ToQString(menu.caption));
    popup->menuAction()->setEnabled(menu.enabled);
    for (const MenuItemSpec& item : menu.items) {
      QAction* action = popup->addAction(ToQString(item.caption));
      QObject::connect(action, &QAction::triggered, window_.get(),
                       [this, caption = item.caption] { Raise(caption, Event::MenuSelected); });
    }
  }
  window_->layout()->setMenuBar(bar);
}

void QtForm::BuildControls() {
  controls_.reserve(spec_.controls.size());
  for (std::size_t i = 0; i < spec_.controls.size(); ++i) {
    const ControlSpec& s = spec_.controls[i];
    controls_.push_back({&s, nullptr, nullptr, s.text_colour, s.back_colour, 0});
    by_name_.emplace(s.name, i);
  }
  for (Control& c : controls_) {
    const ControlSpec& s = *c.layout;
    if (s.kind == ControlKind::Timer) {
      c.timer = new QTimer(window_.get());
      c.timer->setObjectName(ToQString(s.name));
      QObject::connect(c.timer, &QTimer::timeout, window_.get(), [this, name = s.name] { Raise(name, Event::Tick); });
      continue;
    }
    c.widget = MakeControlWidget(s, client_, [this, name = s.name](Event event) { Raise(name, event); });
    if (c.widget && !s.accessible_name.empty()) c.widget->setAccessibleName(ToQString(s.accessible_name));
  }
  for (Control& c : controls_)
    if (c.timer) SetTimerPeriod(c, c.layout->timer_ms);
}

void QtForm::Show() {
  if (!alive_ || window_->isVisible()) return;
  centre_pending_ = !ApplyPositionState(window_.get(), position_state_);
  centre_tries_ = 0;
}

void QtForm::RunModal() {
  if (!alive_) return;
  for (QWidget* other : QApplication::topLevelWidgets()) {
    if (other == window_.get() || !other->isVisible() || !other->isEnabled()) continue;
    if (other->windowType() != Qt::Window && other->windowType() != Qt::Dialog) continue;
    other->setEnabled(false);
    disabled_by_modal_.emplace_back(other);
  }
  Show();
  QEventLoop loop;
  modal_loop_ = &loop;
  // Ends when the window closes, or at once when the program is quitting.
  if (alive_) loop.exec();
  modal_loop_ = nullptr;
  EnableDisabledWindows();
}

void QtForm::Close() {
  if (alive_) window_->close();
}

void QtForm::OnClosing() {
  if (!alive_) return;
  if (modal_loop_) modal_loop_->quit();
  // The windows a modal form disabled get their state back before it goes,
  // so activation returns to them and not to another program.
  EnableDisabledWindows();
  Raise(spec_.name, Event::Destroying);
  alive_ = false;
  for (Control& c : controls_)
    if (c.timer) c.timer->stop();
}

void QtForm::OnPlaced() {
  if (!centre_pending_ || !alive_) return;
  // Later, not inside the event that told us: the move makes events of its own.
  QMetaObject::invokeMethod(
      window_.get(),
      [this] {
        if (!centre_pending_ || !alive_ || !window_->isVisible()) return;
        // Done once the frame is known; a window manager that never tells
        // its frame gets a few tries.
        if (CentreOnScreen(window_.get()) || ++centre_tries_ >= kCentreTries) centre_pending_ = false;
      },
      Qt::QueuedConnection);
}

void QtForm::EnableDisabledWindows() {
  for (const QPointer<QWidget>& other : disabled_by_modal_)
    if (other) other->setEnabled(true);
  disabled_by_modal_.clear();
}

void QtForm::Raise(std::string_view name, Event event, std::int32_t a, std::int32_t b) noexcept {
  if (!sink_) return;
  try {
    sink_->OnEvent(name, event, a, b);
  } catch (...) {
    // A handler's failure must not unwind through Qt's event loop; the program goes on.
    std::fputs("vornick: an event handler failed\n", stderr);
  }
}

}  // namespace vornick::qt
