// The WindowSystem port's parts Qt does alike on every display server:
// message boxes and the modal window (the capture overlay), built by the
// same QtForm as the main window. The display server's own adapter adds the
// monitors, the mouse's raw buttons and the surface that shows the overlay.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <memory>

#include "platform/window_system.h"

namespace vornick::qt {

class QtForm;

// What shows the overlay form's lines and texts on the screen in place of
// the form's own window (which keeps the controls, timers and modal loop).
class OverlaySurface {
 public:
  virtual ~OverlaySurface() = default;
  // A control moved or looks different.
  virtual void Changed() = 0;
  // Off the screen, the keyboard given back: the form is closing.
  virtual void Release() = 0;
  // Where the overlay's coordinates start on the screen.
  virtual QPoint origin() const = 0;
};

class QtWindowSystem : public WindowSystem {
 public:
  QtWindowSystem() = default;
  QtWindowSystem(const QtWindowSystem&) = delete;
  QtWindowSystem& operator=(const QtWindowSystem&) = delete;

  // The owner of message boxes; set once the main window exists.
  void AttachMainWindow(QWidget* main_window) { main_window_ = main_window; }

  void ShowMessage(std::string_view text, std::string_view caption) override;
  void OpenModal(const WindowSpec& layout, WindowEvents& events) override;
  void CloseRequest(std::string_view window) override;
  Point ScreenToClient(std::string_view window, Point screen) override;
  void SetOverlayLook(std::string_view window, OverlayLook look) override;

 protected:
  // The surface that gives the open modal `form` its see-through look, made
  // before the form's window is first shown.
  virtual std::unique_ptr<OverlaySurface> MakeOverlaySurface(QtForm& form, const WindowSpec& layout,
                                                             OverlayLook look) = 0;

 private:
  class Modal;

  // The open modal form called `name`, alive; else nullptr.
  QtForm* ModalFormNamed(std::string_view name) const;

  QPointer<QWidget> main_window_;
  Modal* modal_ = nullptr;  // lives on the stack of OpenModal
};

}  // namespace vornick::qt
