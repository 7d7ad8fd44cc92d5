#include "platform/qt/hotkey_relay.h"

#include <utility>

#include "platform/qt/paced_wait.h"

namespace vornick::qt {

HotkeyRelay::HotkeyRelay(std::function<bool()> main_window_alive)
    : main_window_alive_(std::move(main_window_alive)) {}

void HotkeyRelay::Registered(std::int32_t identifier, std::string_view feedback_control) {
  feedback_control_ = std::string(feedback_control);
  identifiers_.push_back(identifier);
}

bool HotkeyRelay::AcceptStopRequests(std::string folder) {
  stop_requests_ = std::make_unique<StopRequestListener>(
      [this](StopRequest request) { OnStopRequest(std::move(request)); }, std::move(folder));
  return stop_requests_->listening();
}

bool HotkeyRelay::Raise(std::int32_t identifier) {
  if (sink_ == nullptr || !main_window_alive_()) return false;
  trace_.Record('h', PacedWait::Now());
  const std::string control = feedback_control_;
  try {
    sink_->OnEvent(control, Event::Feedback, identifier, 0);
  } catch (...) {
    // Called from Qt's event dispatch, which must not unwind; the stop has no error path.
  }
  return true;
}

bool HotkeyRelay::RaiseEveryRegistered() {
  const std::vector<std::int32_t> identifiers = identifiers_;  // a handler may register more
  bool raised = false;
  for (std::int32_t identifier : identifiers) raised = Raise(identifier) || raised;
  return raised;
}

void HotkeyRelay::DispatchPendingStops() {
  if (stop_requests_ && main_window_alive_()) stop_requests_->DispatchPending();
}

// The stop is registered once the raised handler waits (the stop sequence
// sets the flag first, then waits a second) or has returned: acknowledged
// then, the command returns with no click to come and without waiting out
// the whole sequence. Dropped unacknowledged when nothing was raised.
void HotkeyRelay::OnStopRequest(StopRequest request) {
  stops_to_acknowledge_.push_back(std::move(request));
  if (RaiseEveryRegistered())
    AcknowledgeStops();
  else
    stops_to_acknowledge_.pop_back();  // nothing ran in between: the last one is this one
}

void HotkeyRelay::AcknowledgeStops() {
  for (StopRequest& request : std::exchange(stops_to_acknowledge_, {})) request.Acknowledge();
}

}  // namespace vornick::qt
