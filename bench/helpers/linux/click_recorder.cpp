// click_recorder: a plain managed X11 window that logs every button press and
// release it receives, with its own CLOCK_MONOTONIC at receipt: the far end of
// the Linux click benchmarks, for Vornick and xdotool alike.
//   click_recorder OUT_FILE LEFT TOP WIDTH HEIGHT
// Lines: "<µs> <p|r> <button> <root x> <root y> <server ms>". Prints the window
// id on stdout once the window is mapped; ends on SIGTERM or SIGINT.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <time.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

volatile sig_atomic_t g_stop = 0;

void OnSignal(int) { g_stop = 1; }

long long NowUs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fputs("usage: click_recorder OUT_FILE LEFT TOP WIDTH HEIGHT\n", stderr);
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) return 1;
  std::setvbuf(out, nullptr, _IOFBF, 1 << 16);
  const int left = std::atoi(argv[2]), top = std::atoi(argv[3]);
  const unsigned width = std::atoi(argv[4]), height = std::atoi(argv[5]);

  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return 1;
  const int screen = DefaultScreen(d);
  const Window w = XCreateSimpleWindow(d, RootWindow(d, screen), left, top, width, height, 0,
                                       BlackPixel(d, screen), WhitePixel(d, screen));
  XStoreName(d, w, "Vornick bench recorder");
  // The place asked for, not one the window manager picks.
  XSizeHints hints{};
  hints.flags = USPosition | USSize;
  hints.x = left, hints.y = top, hints.width = width, hints.height = height;
  XSetWMNormalHints(d, w, &hints);
  XSelectInput(d, w, ButtonPressMask | ButtonReleaseMask | StructureNotifyMask);
  XMapWindow(d, w);
  for (XEvent e;;) {
    XNextEvent(d, &e);
    if (e.type == MapNotify) break;
  }
  std::printf("%lu\n", static_cast<unsigned long>(w));
  std::fflush(stdout);

  struct sigaction action{};
  action.sa_handler = OnSignal;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  pollfd fd{ConnectionNumber(d), POLLIN, 0};
  while (!g_stop) {
    while (XPending(d) > 0) {
      XEvent e;
      XNextEvent(d, &e);
      const long long t = NowUs();  // as soon as Xlib hands it over
      if (e.type != ButtonPress && e.type != ButtonRelease) continue;
      std::fprintf(out, "%lld %c %u %d %d %lu\n", t, e.type == ButtonPress ? 'p' : 'r', e.xbutton.button,
                   e.xbutton.x_root, e.xbutton.y_root, static_cast<unsigned long>(e.xbutton.time));
    }
    // Written out whenever nothing is waiting: readers see each burst at once.
    std::fflush(out);
    if (poll(&fd, 1, -1) < 0 && errno != EINTR) break;
  }
  std::fclose(out);
  XCloseDisplay(d);
  return 0;
}
