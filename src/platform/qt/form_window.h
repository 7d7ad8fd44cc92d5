// The top-level widget of a form: tells the form when it closes, when its
// place on the screen may have changed, and closes on Esc when asked to.
#pragma once

#include <QWidget>

#include <functional>

namespace vornick::qt {

class FormWindow final : public QWidget {
 public:
  struct Hooks {
    std::function<void()> closing;  // the window closes for good (not called twice)
    std::function<void()> placed;   // shown, moved or resized: the frame may be known now
  };
  FormWindow(bool esc_closes, Hooks hooks);

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool esc_closes_;
  bool closed_ = false;
  Hooks hooks_;
};

}  // namespace vornick::qt
