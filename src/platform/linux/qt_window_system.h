// The WindowSystem port on Qt: the screen, message boxes, and the modal
// window (the capture overlay) built by the same QtForm as the main window,
// with its shaped look, and the mouse's raw buttons.
#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

#include "platform/window_system.h"

namespace vornick::qt {
class QtForm;
}  // namespace vornick::qt

namespace vornick::x11 {

class QtWindowSystem final : public WindowSystem {
 public:
  QtWindowSystem() = default;
  QtWindowSystem(const QtWindowSystem&) = delete;
  QtWindowSystem& operator=(const QtWindowSystem&) = delete;

  // The owner of message boxes; set once the main window exists.
  void AttachMainWindow(QWidget* main_window) { main_window_ = main_window; }

  std::vector<Monitor> Monitors() override;
  void ShowMessage(std::string_view text, std::string_view caption) override;

  // qt_modal_window.cpp
  void OpenModal(const WindowSpec& layout, WindowEvents& events) override;
  void CloseRequest(std::string_view window) override;
  Point ScreenToClient(std::string_view window, Point screen) override;
  void SetOverlayLook(std::string_view window, OverlayLook look) override;
  std::unique_ptr<RawButtonWatch> WatchRawButtons(RawButtonListener& listener,
                                                  std::array<bool, kMouseButtons>& down_now) override;

 private:
  class Modal;

  // The open modal form called `name`, alive; else nullptr.
  qt::QtForm* ModalFormNamed(std::string_view name) const;

  QPointer<QWidget> main_window_;
  Modal* modal_ = nullptr;  // lives on the stack of OpenModal
};

}  // namespace vornick::x11
