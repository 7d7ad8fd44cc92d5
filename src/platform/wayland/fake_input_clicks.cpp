#include "platform/wayland/fake_input_clicks.h"

#include <wayland-client.h>

#include "fake-input-client-protocol.h"
#include "platform/wayland/compositor_connection.h"

namespace vornick::wayland {

std::unique_ptr<FakeInputClicks> FakeInputClicks::Create(CompositorConnection& connection) {
  org_kde_kwin_fake_input* fake_input = connection.fake_input();
  if (fake_input == nullptr) return nullptr;
  // KWin ignores a client's events until it has said who it is.
  org_kde_kwin_fake_input_authenticate(fake_input, "Vornick", "自动点击设定的屏幕点位");
  if (!connection.Roundtrip()) return nullptr;
  return std::unique_ptr<FakeInputClicks>(new FakeInputClicks(connection));
}

bool FakeInputClicks::Click(std::int32_t x, std::int32_t y, ClickKind kind) {
  org_kde_kwin_fake_input* fake_input = connection_.fake_input();
  if (fake_input == nullptr) return false;
  // KWin takes the place in global logical coordinates and keeps the pointer inside its outputs itself.
  org_kde_kwin_fake_input_pointer_motion_absolute(fake_input, wl_fixed_from_int(x), wl_fixed_from_int(y));
  const ClickPresses presses = PressesOf(kind);
  for (int i = 0; i < presses.times; ++i) {
    org_kde_kwin_fake_input_button(fake_input, presses.button, WL_POINTER_BUTTON_STATE_PRESSED);
    org_kde_kwin_fake_input_button(fake_input, presses.button, WL_POINTER_BUTTON_STATE_RELEASED);
  }
  // Paced by the compositor, as the virtual pointer's are: a burst must not overrun the connection.
  return connection_.Roundtrip();
}

}  // namespace vornick::wayland
