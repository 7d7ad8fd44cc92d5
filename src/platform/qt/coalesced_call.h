// A call made once the handler that asked for it is done, however often it
// was asked meanwhile: a tick's several writes to an overlay make one update.
#pragma once

#include <QMetaObject>
#include <QObject>

#include <functional>
#include <utility>

namespace vornick::qt {

class CoalescedCall {
 public:
  explicit CoalescedCall(std::function<void()> call) : call_(std::move(call)) {}

  void Request() {
    if (pending_) return;
    pending_ = true;
    // Queued on this object: dropped with it.
    QMetaObject::invokeMethod(
        &context_,
        [this] {
          pending_ = false;
          call_();
        },
        Qt::QueuedConnection);
  }

 private:
  std::function<void()> call_;
  QObject context_;
  bool pending_ = false;
};

}  // namespace vornick::qt
