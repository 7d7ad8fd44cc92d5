// Raises the emergency-stop hotkey's Feedback event on the program, from
// whatever tells of a press: the desktop's own hotkey service, or a stop
// request of `vornick --stop`, which counts as a press of every registered
// combination (the keys the user bound to that command where the desktop
// keeps them). A request is acknowledged once the stop is registered.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/events.h"
#include "platform/qt/program_trace.h"
#include "platform/qt/stop_requests.h"

namespace vornick::qt {

class HotkeyRelay {
 public:
  // Once `main_window_alive` says no, presses are dropped.
  explicit HotkeyRelay(std::function<bool()> main_window_alive);

  // Where presses are raised; read at each press, nullptr drops them.
  void SetEventSink(EventSink* sink) { sink_ = sink; }

  // A registration that took: its presses raise `feedback_control`'s event.
  void Registered(std::int32_t identifier, std::string_view feedback_control);

  // Takes stop requests (in `folder`, the user's when empty). False when no
  // socket could be set up.
  bool AcceptStopRequests(std::string folder = {});
  bool AcceptingStopRequests() const { return stop_requests_ && stop_requests_->listening(); }

  // A press of the registration `identifier`; true when it was raised.
  bool Raise(std::int32_t identifier);
  // A press of every registered combination (the one key the desktop holds
  // for the program); true when one was raised.
  bool RaiseEveryRegistered();

  // Takes the stop requests that are waiting, without blocking.
  void DispatchPendingStops();

  // Call at the start of every wait: a handler raised by a stop request
  // waits only once it has set the stop, so its request is answered then.
  void BeforeWait() {
    if (!stops_to_acknowledge_.empty()) AcknowledgeStops();
  }

 private:
  void OnStopRequest(StopRequest request);
  void AcknowledgeStops();

  std::function<bool()> main_window_alive_;
  EventSink* sink_ = nullptr;
  std::string feedback_control_;
  std::vector<std::int32_t> identifiers_;
  std::unique_ptr<StopRequestListener> stop_requests_;
  // Requests raised whose stop is not yet acknowledged.
  std::vector<StopRequest> stops_to_acknowledge_;
  ProgramTrace trace_;
};

}  // namespace vornick::qt
