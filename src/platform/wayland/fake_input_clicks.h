// Clicks through KWin's fake input (KDE Plasma): the pointer goes to a point
// of the compositor's global layout, then the click kind's button presses and
// releases are delivered there. KWin offers it only to a program whose
// desktop entry lists org_kde_kwin_fake_input in X-KDE-Wayland-Interfaces.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/input.h"
#include "platform/wayland/click_path.h"

namespace vornick::wayland {

class CompositorConnection;

class FakeInputClicks final : public ClickPath {
 public:
  // nullptr when the compositor offers no fake input to this program.
  static std::unique_ptr<FakeInputClicks> Create(CompositorConnection& connection);

  bool Click(std::int32_t x, std::int32_t y, ClickKind kind) override;

 private:
  explicit FakeInputClicks(CompositorConnection& connection) : connection_(connection) {}

  // The fake input object is the connection's: it is the device, one per client.
  CompositorConnection& connection_;
};

}  // namespace vornick::wayland
