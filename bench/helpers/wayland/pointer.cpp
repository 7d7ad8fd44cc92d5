// wayland_pointer: clicks through the compositor's click path, as a person's
// mouse would, and the machine's own limit for the click-rate benchmark.
//   wayland_pointer click X Y        one left click at (X, Y) in global layout coordinates
//   wayland_pointer move X Y         the pointer to (X, Y), no click (wlroots' virtual pointer only)
//   wayland_pointer burst X Y COUNT  COUNT left clicks there, back to back; prints "<µs> <µs>"
//                                    (CLOCK_MONOTONIC) of the first and the last
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/wayland/click_path.h"
#include "platform/wayland/compositor_connection.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace {

long long NowUs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
}

// A virtual pointer of its own, moved once: the seat keeps the place after it goes.
int Move(vornick::wayland::CompositorConnection& connection, int x, int y) {
  zwlr_virtual_pointer_manager_v1* manager = connection.virtual_pointer_manager();
  const vornick::wayland::LayoutRect box = connection.LayoutBox();
  if (manager == nullptr || box.empty()) return 1;
  zwlr_virtual_pointer_v1* pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, connection.seat());
  zwlr_virtual_pointer_v1_motion_absolute(pointer, 0, static_cast<std::uint32_t>(x - box.x),
                                          static_cast<std::uint32_t>(y - box.y), static_cast<std::uint32_t>(box.width),
                                          static_cast<std::uint32_t>(box.height));
  zwlr_virtual_pointer_v1_frame(pointer);
  const bool done = connection.Roundtrip();
  zwlr_virtual_pointer_v1_destroy(pointer);
  return done && connection.Roundtrip() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vornick::wayland;
  const bool click = argc == 4 && std::strcmp(argv[1], "click") == 0;
  const bool burst = argc == 5 && std::strcmp(argv[1], "burst") == 0;
  const bool move = argc == 4 && std::strcmp(argv[1], "move") == 0;
  if (!click && !burst && !move) {
    std::fputs("usage: wayland_pointer click X Y | move X Y | burst X Y COUNT\n", stderr);
    return 2;
  }
  const std::unique_ptr<CompositorConnection> connection = CompositorConnection::Open();
  if (move) return connection ? Move(*connection, std::atoi(argv[2]), std::atoi(argv[3])) : 1;
  const std::unique_ptr<ClickPath> clicks = connection ? OpenClickPath(*connection) : nullptr;
  if (!clicks) {
    std::fputs("wayland_pointer: the compositor offers no way to click\n", stderr);
    return 1;
  }
  const int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
  const int count = burst ? std::atoi(argv[4]) : 1;
  const long long first = NowUs();
  long long last = first;
  for (int i = 0; i < count; ++i) {
    last = NowUs();
    if (!clicks->Click(x, y, vornick::ClickKind::LeftSingle)) return 1;
  }
  if (burst) std::printf("%lld %lld\n", first, last);
  return 0;
}
