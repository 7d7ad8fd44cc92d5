// The application object: owns the program state and routes the main
// window's events to their handlers through one table.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/event_routes.h"
#include "engine/handler_context.h"
#include "platform/events.h"

namespace vornick {

class App : public EventSink {
 public:
  App(Form& form, Input& input, WindowSystem& windows, Files& files) : ports_{{form, input, windows, files}, state_} {}

  void OnEvent(std::string_view control, Event event, std::int32_t a, std::int32_t b) override;

  ProgramState& state() { return state_; }
  HandlerContext& ports() { return ports_; }

 private:
  ProgramState state_;
  HandlerContext ports_;
};

// Every (control, event) of the main window that the program handles.
std::vector<RoutedEvent> MainWindowRoutes();

}  // namespace vornick
