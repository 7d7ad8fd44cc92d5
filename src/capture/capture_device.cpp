#include "capture/capture_device.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vornick {

CaptureDevice::CaptureDevice(std::string name, WindowSystem& windows, EventSink& sink)
    : name_(std::move(name)), windows_(windows), sink_(sink) {}

CaptureDevice::~CaptureDevice() { Stop(); }

void CaptureDevice::Select(bool on) {
  if (initialised_) selected_ = on;
}

void CaptureDevice::SetPollPeriod(std::int32_t ms) {
  poll_ms_ = std::max(ms, 0);
  if (watch_ && !stopped_) watch_->SetTicks(poll_ms_);
}

bool CaptureDevice::Initialise() {
  if (initialised_ || stopped_) return initialised_;
  std::array<bool, kMouseButtons> down_now{};
  watch_ = windows_.WatchRawButtons(*this, down_now);
  if (!watch_) return false;
  state_.Initialise(down_now);
  initialised_ = true;
  selected_ = true;
  watch_->SetTicks(poll_ms_);
  return true;
}

void CaptureDevice::Stop() {
  if (stopped_) return;
  stopped_ = true;
  if (watch_) watch_->Stop();
}

void CaptureDevice::OnRawButton(int button, bool down) {
  if (!Reporting()) return;
  if (down) {
    state_.Press(button);
    Deliver();  // a press is reported at once, not at the next poll
  } else {
    state_.Release(button);
  }
}

void CaptureDevice::OnRawButtonTick() { Deliver(); }

void CaptureDevice::Deliver() {
  if (!Reporting()) return;
  for (const RawInputDevice::Change& change : state_.Poll()) {
    sink_.OnEvent(name_, Event::InputState, change.index, change.code);
    // The handler may have closed the overlay: then nothing more.
    if (!Reporting()) return;
  }
}

}  // namespace vornick
