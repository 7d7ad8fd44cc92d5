// A window's events as a table: each (control, event) pair that the program
// handles and the handler it goes to.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/events.h"

namespace vornick {

template <typename Context>
struct EventRoute {
  std::string_view control;
  Event event;
  void (*handler)(Context&, std::int32_t a, std::int32_t b);
};

// Runs the handler of the first route for (control, event); false when none is routed.
template <typename Context>
bool Route(std::span<const EventRoute<Context>> routes, Context& context, std::string_view control, Event event,
           std::int32_t a, std::int32_t b) {
  for (const EventRoute<Context>& route : routes) {
    if (route.event == event && route.control == control) {
      route.handler(context, a, b);
      return true;
    }
  }
  return false;
}

// The (control, event) pairs of a table, for checking them against a form.
struct RoutedEvent {
  std::string_view control;
  Event event;
};

template <typename Context>
std::vector<RoutedEvent> RoutedEvents(std::span<const EventRoute<Context>> routes) {
  std::vector<RoutedEvent> events;
  for (const EventRoute<Context>& route : routes) events.push_back({route.control, route.event});
  return events;
}

}  // namespace vornick
