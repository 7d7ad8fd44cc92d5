#include "platform/qt/qt_window_system.h"

#include <QMessageBox>
#include <QMetaObject>

#include <string>

#include "platform/qt/qt_form.h"
#include "platform/qt/qt_text.h"

namespace vornick::qt {

// Stands between the form and the program's handlers: the surface gives the
// keyboard back before the window goes.
class QtWindowSystem::Modal : public EventSink {
 public:
  Modal(const WindowSpec& layout, WindowEvents& events, QtForm& form)
      : name(layout.name), layout(layout), events(events), form(form) {}

  void OnEvent(std::string_view control, Event event, std::int32_t a, std::int32_t b) override {
    if (control == name && event == Event::Destroying && surface) surface->Release();
    events.OnEvent(control, event, a, b);
  }

  const std::string name;
  const WindowSpec& layout;
  WindowEvents& events;
  QtForm& form;
  std::unique_ptr<OverlaySurface> surface;
};

void QtWindowSystem::ShowMessage(std::string_view text, std::string_view caption) {
  // The box is its owner's modal transient, and a window manager will not
  // restore a window whose modal transient is already up (openbox keeps it
  // minimised); where minimising hides, the box would have no owner on the
  // screen. The owner comes back first, as it would under the box.
  if (main_window_ && (main_window_->isMinimized() || main_window_->isHidden())) main_window_->showNormal();
  // On the heap with a guard: the main window, its parent, may close while it is open.
  const QPointer<QMessageBox> box =
      new QMessageBox(QMessageBox::Information, ToQString(caption), ToQString(text), QMessageBox::Ok, main_window_);
  box->setWindowModality(Qt::ApplicationModal);
  box->exec();  // a nested loop: timers and other events go on meanwhile
  delete box.data();
}

void QtWindowSystem::OpenModal(const WindowSpec& layout, WindowEvents& events) {
  if (modal_) return;  // one at a time: the first one's main window is disabled anyway
  QtForm form(layout);
  Modal modal(layout, events, form);
  modal_ = &modal;
  form.SetSink(&modal);
  form.SetChangeHook([&modal](QWidget*, QtForm::Change) {
    if (modal.surface) modal.surface->Changed();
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
  // Queued: the window goes the next time events are dispatched, not inside
  // the handler that asked.
  QWidget* widget = form->window();
  QMetaObject::invokeMethod(widget, [widget] { widget->close(); }, Qt::QueuedConnection);
}

Point QtWindowSystem::ScreenToClient(std::string_view window, Point screen) {
  const QtForm* form = ModalFormNamed(window);
  if (!form) return screen;
  if (modal_->surface) {
    const QPoint origin = modal_->surface->origin();
    return {screen.x - origin.x(), screen.y - origin.y()};
  }
  const QPoint client = form->client()->mapFromGlobal(QPoint(screen.x, screen.y));
  return {client.x(), client.y()};
}

void QtWindowSystem::SetOverlayLook(std::string_view window, OverlayLook look) {
  QtForm* form = ModalFormNamed(window);
  if (!form || modal_->surface) return;  // set once, while it opens
  modal_->surface = MakeOverlaySurface(*form, modal_->layout, look);
}

}  // namespace vornick::qt
