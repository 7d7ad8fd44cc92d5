// Wayland proxies that destroy themselves.
#pragma once

#include <memory>

namespace vornick::wayland {

template <typename T>
struct ProxyDestroyer {
  void (*destroy)(T*) = nullptr;
  void operator()(T* proxy) const { destroy(proxy); }
};

// A proxy destroyed with its protocol's destructor (or wl_display_disconnect for the display).
template <typename T>
using WaylandHandle = std::unique_ptr<T, ProxyDestroyer<T>>;

template <typename T>
WaylandHandle<T> Own(T* proxy, void (*destroy)(T*)) {
  return WaylandHandle<T>(proxy, ProxyDestroyer<T>{destroy});
}

}  // namespace vornick::wayland
