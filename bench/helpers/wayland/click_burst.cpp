// wayland_click_burst: the machine's own limit for the Wayland click-rate
// benchmark: COUNT left clicks at (X, Y) of the global layout through the
// compositor's click path, back to back, as fast as it takes them.
//   wayland_click_burst X Y COUNT
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/wayland/click_path.h"
#include "platform/wayland/compositor_connection.h"

int main(int argc, char** argv) {
  using namespace vornick::wayland;
  if (argc != 4) {
    std::fputs("usage: wayland_click_burst X Y COUNT\n", stderr);
    return 2;
  }
  const std::unique_ptr<CompositorConnection> connection = CompositorConnection::Open();
  const std::unique_ptr<ClickPath> clicks = connection ? OpenClickPath(*connection) : nullptr;
  if (!clicks) {
    std::fputs("wayland_click_burst: the compositor offers no way to click\n", stderr);
    return 1;
  }
  const int x = std::atoi(argv[1]), y = std::atoi(argv[2]), count = std::atoi(argv[3]);
  for (int i = 0; i < count; ++i)
    if (!clicks->Click(x, y, vornick::ClickKind::LeftSingle)) return 1;
  return 0;
}
