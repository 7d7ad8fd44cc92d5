#include "platform/wayland/click_path.h"

#include <linux/input-event-codes.h>

#include "platform/wayland/fake_input_clicks.h"
#include "platform/wayland/portal_clicks.h"
#include "platform/wayland/virtual_pointer_clicks.h"

namespace vornick::wayland {

std::unique_ptr<ClickPath> OpenClickPath(CompositorConnection& connection) {
  if (auto clicks = VirtualPointerClicks::Create(connection)) return clicks;
  if (auto clicks = FakeInputClicks::Create(connection)) return clicks;
  return PortalClicks::Create();
}

ClickPresses PressesOf(ClickKind kind) {
  const bool right = kind == ClickKind::RightSingle || kind == ClickKind::RightDouble;
  const bool twice = kind == ClickKind::LeftDouble || kind == ClickKind::RightDouble;
  return {right ? std::uint32_t{BTN_RIGHT} : std::uint32_t{BTN_LEFT}, twice ? 2 : 1};
}

}  // namespace vornick::wayland
