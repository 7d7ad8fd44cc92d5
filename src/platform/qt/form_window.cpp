#include "platform/qt/form_window.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include <utility>

namespace vornick::qt {

FormWindow::FormWindow(bool esc_closes, Hooks hooks) : esc_closes_(esc_closes), hooks_(std::move(hooks)) {}

bool FormWindow::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Paint:  // the first paint follows the exposure, when the frame is known
      if (hooks_.placed) hooks_.placed();
      break;
    default: break;
  }
  return handled;
}

void FormWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  if (closed_) return;
  closed_ = true;
  if (hooks_.closing) hooks_.closing();
}

void FormWindow::keyPressEvent(QKeyEvent* event) {
  if (esc_closes_ && event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace vornick::qt
