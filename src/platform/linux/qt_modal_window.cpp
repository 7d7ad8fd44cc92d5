// The capture overlay on Qt: a form opened modally with a nested event loop.
#include <QMetaObject>

#include <memory>

#include "platform/linux/qt_form.h"
#include "platform/linux/qt_window_system.h"

namespace vornick::x11 {

void QtWindowSystem::OpenModal(const WindowSpec& layout, WindowEvents& events) {
  if (modal_) return;  // one at a time: the first one's main window is disabled anyway
  QtForm form(layout);
  modal_ = &form;
  form.SetSink(&events);
  events.Bind(&form);
  form.RaiseCreated();
  form.RunModal();
  // The loop also ends when the program quits; the window goes then too.
  form.Close();
  form.SetSink(nullptr);
  events.Bind(nullptr);
  modal_ = nullptr;
}

QtForm* QtWindowSystem::ModalFormNamed(std::string_view name) const {
  return modal_ && modal_->WindowName() == name && modal_->Alive() ? modal_ : nullptr;
}

void QtWindowSystem::CloseRequest(std::string_view window) {
  QtForm* form = ModalFormNamed(window);
  if (!form) return;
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

void QtWindowSystem::SetOverlayLook(std::string_view, OverlayLook) {
  // Not yet: the overlay shows as a plain window (no see-through shape, no click-through).
}

void QtWindowSystem::SelectRawMouse(std::string_view, bool) {
  // Not yet: no raw button events, so no capture click; Esc still closes the overlay.
}

void QtWindowSystem::SetRawInputPollPeriod(std::string_view, std::int32_t) {}

void QtWindowSystem::InitialiseRawInput(std::string_view) {}

}  // namespace vornick::x11
