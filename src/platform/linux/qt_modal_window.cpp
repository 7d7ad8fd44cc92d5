// The capture overlay on Qt: a form opened modally with a nested event loop,
// its shaped look and the raw mouse device that lives as long as it does.
#include <QMetaObject>

#include <memory>
#include <string>

#include "platform/linux/qt_form.h"
#include "platform/linux/qt_window_system.h"
#include "platform/linux/raw_mouse.h"
#include "platform/linux/shaped_overlay.h"

namespace vornick::x11 {

// Stands between the form and the program's handlers: the raw mouse stops
// and the keyboard is given back before the window goes.
class QtWindowSystem::Modal : public EventSink {
 public:
  Modal(const WindowSpec& layout, WindowEvents& events, QtForm& form)
      : name(layout.name), events(events), form(form) {}

  void OnEvent(std::string_view control, Event event, std::int32_t a, std::int32_t b) override {
    if (control == name && event == Event::Destroying) {
      if (mouse) mouse->Stop();
      if (look) look->Release();
    }
    events.OnEvent(control, event, a, b);
  }

  const std::string name;
  WindowEvents& events;
  QtForm& form;
  std::unique_ptr<RawMouse> mouse;
  std::unique_ptr<ShapedOverlay> look;
};

void QtWindowSystem::OpenModal(const WindowSpec& layout, WindowEvents& events) {
  if (modal_) return;  // one at a time: the first one's main window is disabled anyway
  QtForm form(layout);
  Modal modal(layout, events, form);
  modal_ = &modal;
  form.SetSink(&modal);
  form.SetChangeHook([&modal](QWidget* control, QtForm::Change change) {
    if (modal.look) modal.look->Changed(control, change);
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

QtForm* QtWindowSystem::ModalFormNamed(std::string_view name) const {
  return modal_ && modal_->name == name && modal_->form.Alive() ? &modal_->form : nullptr;
}

void QtWindowSystem::CloseRequest(std::string_view window) {
  QtForm* form = ModalFormNamed(window);
  if (!form) return;
  // No second capture from input already queued behind the close.
  if (modal_->mouse) modal_->mouse->Stop();
  // Queued: the window goes the next time events are dispatched, not inside
  // the handler that asked.
  QWidget* widget = form->window();
  QMetaObject::invokeMethod(widget, [widget] { widget->close(); }, Qt::QueuedConnection);
}

Point QtWindowSystem::ScreenToClient(std::string_view window, Point screen) {
  const QtForm* form = ModalFormNamed(window);
  if (!form) return screen;
  const QPoint client = form->client()->mapFromGlobal(QPoint(screen.x, screen.y));
  return {client.x(), client.y()};
}

void QtWindowSystem::SetOverlayLook(std::string_view window, OverlayLook look) {
  QtForm* form = ModalFormNamed(window);
  if (!form || modal_->look) return;  // set once, while it opens
  modal_->look = std::make_unique<ShapedOverlay>(*form, look);
}

RawMouse* QtWindowSystem::ModalRawMouse(std::string_view device) {
  if (!modal_) return nullptr;
  if (!modal_->mouse) modal_->mouse = std::make_unique<RawMouse>(std::string(device), *modal_);
  return modal_->mouse.get();
}

void QtWindowSystem::SelectRawMouse(std::string_view device, bool on) {
  if (RawMouse* mouse = ModalRawMouse(device)) mouse->Select(on);
}

void QtWindowSystem::SetRawInputPollPeriod(std::string_view device, std::int32_t ms) {
  if (RawMouse* mouse = ModalRawMouse(device)) mouse->SetPollPeriod(ms);
}

void QtWindowSystem::InitialiseRawInput(std::string_view device) {
  // A display without XInput 2 reports nothing; Esc still closes the overlay.
  if (RawMouse* mouse = ModalRawMouse(device)) mouse->Initialise();
}

}  // namespace vornick::x11
