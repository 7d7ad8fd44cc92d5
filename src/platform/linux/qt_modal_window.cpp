// The capture overlay on Qt: a form opened modally with a nested event loop,
// its shaped look, and the mouse's raw buttons while it is open.
#include <QMetaObject>

#include <memory>
#include <string>

#include "platform/linux/qt_window_system.h"
#include "platform/linux/raw_mouse.h"
#include "platform/linux/shaped_overlay.h"
#include "platform/qt/qt_form.h"

namespace vornick::x11 {

// Stands between the form and the program's handlers: the keyboard is given
// back before the window goes.
class QtWindowSystem::Modal : public EventSink {
 public:
  Modal(const WindowSpec& layout, WindowEvents& events, qt::QtForm& form)
      : name(layout.name), layout(layout), events(events), form(form) {}

  void OnEvent(std::string_view control, Event event, std::int32_t a, std::int32_t b) override {
    if (control == name && event == Event::Destroying && look) look->Release();
    events.OnEvent(control, event, a, b);
  }

  const std::string name;
  const WindowSpec& layout;
  WindowEvents& events;
  qt::QtForm& form;
  std::unique_ptr<ShapedOverlay> look;
};

void QtWindowSystem::OpenModal(const WindowSpec& layout, WindowEvents& events) {
  if (modal_) return;  // one at a time: the first one's main window is disabled anyway
  qt::QtForm form(layout);
  Modal modal(layout, events, form);
  modal_ = &modal;
  form.SetSink(&modal);
  form.SetChangeHook([&modal](QWidget*, qt::QtForm::Change) {
    if (modal.look) modal.look->Changed();
  });
  events.Bind(&form);
  form.RaiseCreated();
  form.RunModal();
  // The loop also ends when the program quits; the window goes then too.
  form.Close();
  form.SetSink(nullptr);
  form.SetChangeHook({});
  events.Bind(nullptr);
  modal_ = nullptr;
}

qt::QtForm* QtWindowSystem::ModalFormNamed(std::string_view name) const {
  return modal_ && modal_->name == name && modal_->form.Alive() ? &modal_->form : nullptr;
}

void QtWindowSystem::CloseRequest(std::string_view window) {
  qt::QtForm* form = ModalFormNamed(window);
  if (!form) return;
  // Queued: the window goes the next time events are dispatched, not inside
  // the handler that asked.
  QWidget* widget = form->window();
  QMetaObject::invokeMethod(widget, [widget] { widget->close(); }, Qt::QueuedConnection);
}

Point QtWindowSystem::ScreenToClient(std::string_view window, Point screen) {
  const qt::QtForm* form = ModalFormNamed(window);
  if (!form) return screen;
  if (modal_->look) {
    const QPoint origin = modal_->look->origin();
    return {screen.x - origin.x(), screen.y - origin.y()};
  }
  const QPoint client = form->client()->mapFromGlobal(QPoint(screen.x, screen.y));
  return {client.x(), client.y()};
}

void QtWindowSystem::SetOverlayLook(std::string_view window, OverlayLook look) {
  qt::QtForm* form = ModalFormNamed(window);
  if (!form || modal_->look) return;  // set once, while it opens
  modal_->look = std::make_unique<ShapedOverlay>(*form, modal_->layout, look);
}

std::unique_ptr<RawButtonWatch> QtWindowSystem::WatchRawButtons(RawButtonListener& listener,
                                                                std::array<bool, kMouseButtons>& down_now) {
  auto mouse = std::make_unique<RawMouse>(listener);
  if (!mouse->Start(down_now)) return nullptr;
  return mouse;
}

}  // namespace vornick::x11
