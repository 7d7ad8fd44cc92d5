// wayland_click_recorder: a native Wayland window (app_id
// "vornick-bench-recorder") that logs every button press and release it
// receives, with CLOCK_MONOTONIC when it read it: the far end of the Wayland
// click benchmarks.
//   wayland_click_recorder OUT_FILE
// Lines: "<µs> <p|r> <1 left|3 right> <x> <y>" in the window's own logical
// pixels. Prints "ready" once it shows (the seat gives it a pointer when a
// pointer device comes, a virtual one too); ends on SIGTERM or SIGINT.
#include <linux/input-event-codes.h>
#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "click_target.h"

namespace {

volatile sig_atomic_t g_stop = 0;

void OnSignal(int) { g_stop = 1; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: wayland_click_recorder OUT_FILE\n", stderr);
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) return 1;
  signal(SIGTERM, OnSignal);
  signal(SIGINT, OnSignal);
  vornick::wayland::testing::ClickTarget target("vornick-bench-recorder");
  if (!target.ok()) return 1;
  for (int i = 0; i < 500 && target.ShownSize().first == 0; ++i) usleep(20'000);
  if (target.ShownSize().first == 0) return 1;
  std::puts("ready");
  std::fflush(stdout);
  while (g_stop == 0) {
    for (const auto& e : target.Take(64, 50)) {
      std::fprintf(out, "%lld %c %d %ld %ld\n", static_cast<long long>(e.read_us), e.down ? 'p' : 'r',
                   e.button == BTN_RIGHT ? 3 : 1, std::lround(e.x), std::lround(e.y));
    }
    std::fflush(out);
  }
  std::fclose(out);
  return 0;
}
