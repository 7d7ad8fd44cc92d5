// wayland_click_target: the end-to-end tests' native Wayland window that
// records every mouse button event it receives (which button, where, when),
// as helpers/click_target.py does on X11.
//
//   wayland_click_target EVENTS_FILE LEFT TOP WIDTH HEIGHT [OUTPUT]
//
// It floats itself WIDTH x HEIGHT at LEFT, TOP of sway's global layout
// (logical pixels; negative on an output left of or above the origin) through
// swaymsg (SWAYSOCK), under the app id "vornick-click-target-PID". Given an
// OUTPUT (a compositor that places windows itself, KWin) it goes full screen
// there instead, and LEFT, TOP, WIDTH, HEIGHT must be that output's. Each event
// appends one JSON line to EVENTS_FILE:
//   {"event": "press", "button": 1, "x": 12, "y": 34, "root_x": 22, "root_y": 44,
//    "compositor_ms": 5230781, "received_ns": 123456789012}
// button as X numbers them (1 left, 2 middle, 3 right); x, y in the window,
// root_x, root_y in the layout; compositor_ms the event's time as the
// compositor passes it on (a virtual pointer's sender's: CLOCK_MONOTONIC in
// ms); received_ns CLOCK_MONOTONIC when this window read it. A line "ready"
// comes first, once the window shows at its place and size and has a pointer.
// Ends on SIGTERM or SIGINT.
#include <linux/input-event-codes.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "click_target.h"
#include "sway_ipc.h"

namespace {

using vornick::wayland::LayoutRect;
using vornick::wayland::testing::ClickTarget;
using vornick::wayland::testing::ReceivedButton;

int Fail(const char* what) {
  std::fprintf(stderr, "wayland_click_target: %s\n", what);
  return 2;
}

int XButton(std::uint32_t code) {
  switch (code) {
    case BTN_LEFT: return 1;
    case BTN_MIDDLE: return 2;
    case BTN_RIGHT: return 3;
    default: return 0;
  }
}

// Polls `done` until it holds; false after 10 s.
template <typename Done>
bool WaitUntil(Done done) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// Lines of the events file. The reading thread only queues them: a reader that falls behind a burst would
// let the compositor's buffer for it fill, and the compositor then drops the connection.
class EventsFile {
 public:
  explicit EventsFile(const char* path) : file_(std::fopen(path, "w"), std::fclose) {}
  bool ok() const { return file_ != nullptr; }

  void Ready() { Line("\"ready\"\n"); }

  // Writes what has been queued.
  void Flush() {
    std::string lines;
    {
      std::lock_guard lock(mutex_);
      lines.swap(queued_);
    }
    if (lines.empty()) return;
    std::fputs(lines.c_str(), file_.get());
    std::fflush(file_.get());
  }

  void Event(const ReceivedButton& b, std::uint32_t time_ms, const LayoutRect& box) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[256];
    std::snprintf(line, sizeof line,
                  "{\"event\": \"%s\", \"button\": %d, \"x\": %g, \"y\": %g, \"root_x\": %g, \"root_y\": %g, "
                  "\"compositor_ms\": %u, \"received_ns\": %lld}\n",
                  b.down ? "press" : "release", XButton(b.button), b.x, b.y, box.x + b.x, box.y + b.y, time_ms,
                  static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    Line(line);
  }

 private:
  void Line(const char* text) {
    std::lock_guard lock(mutex_);
    queued_ += text;
  }

  std::unique_ptr<FILE, int (*)(FILE*)> file_;
  std::mutex mutex_;
  std::string queued_;
};

// Says it is ready, then writes the events out until a signal of `ending` comes.
int Serve(EventsFile& events, const sigset_t& ending) {
  events.Ready();
  events.Flush();
  constexpr timespec kFlushEvery{0, 5'000'000};
  while (sigtimedwait(&ending, nullptr, &kFlushEvery) < 0) events.Flush();
  events.Flush();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6 && argc != 7) return Fail("usage: wayland_click_target EVENTS_FILE LEFT TOP WIDTH HEIGHT [OUTPUT]");
  const std::string fullscreen_on = argc == 7 ? argv[6] : "";
  const LayoutRect box{std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5])};
  // Blocked before the reading thread starts, so that it inherits the mask and sigwait below takes them.
  sigset_t ending;
  sigemptyset(&ending);
  sigaddset(&ending, SIGTERM);
  sigaddset(&ending, SIGINT);
  pthread_sigmask(SIG_BLOCK, &ending, nullptr);
  QCoreApplication app(argc, argv);  // swaymsg runs through QProcess
  // First in line for the processor where it may be (root), its reading thread too: the compositor drops a
  // window whose events pile up unread, and a run without delays sends thousands of clicks while the
  // machine is busy. Real-time at the lowest level is safe: both threads spend their time waiting.
  const sched_param lowest{sched_get_priority_min(SCHED_FIFO)};
  if (sched_setscheduler(0, SCHED_FIFO, &lowest) != 0) (void)setpriority(PRIO_PROCESS, 0, -20);

  EventsFile events(argv[1]);
  if (!events.ok()) return Fail("cannot create the events file");
  const std::string app_id = "vornick-click-target-" + std::to_string(getpid());
  ClickTarget target(app_id, fullscreen_on,
                     [&](const ReceivedButton& b, std::uint32_t time_ms) { events.Event(b, time_ms, box); });
  if (!target.ok()) return Fail("cannot open a window (WAYLAND_DISPLAY)");
  if (!target.WaitForPointer()) return Fail("the seat has no pointer");
  if (!fullscreen_on.empty()) {
    if (!WaitUntil([&] { return target.ShownSize() == std::pair{box.width, box.height}; }))
      return Fail("the window did not go full screen at the output's size");
    return Serve(events, ending);
  }
  if (!WaitUntil([&] { return vornick::wayland::testing::SwayWindowContent(app_id).has_value(); }))
    return Fail("sway never showed the window");
  const std::string place = "[app_id=" + app_id + "] floating enable, resize set " + std::to_string(box.width) + " " +
                            std::to_string(box.height) + ", move absolute position " + std::to_string(box.x) + " " +
                            std::to_string(box.y);
  // Asked again now and then: a resize that comes while sway still tiles the window is lost.
  int polls = 0;
  const bool placed = WaitUntil([&] {
    if (polls++ % 25 == 0 && !vornick::wayland::testing::SwayCommand(place)) return false;
    const auto content = vornick::wayland::testing::SwayWindowContent(app_id);
    return content && *content == box && target.ShownSize() == std::pair{box.width, box.height};
  });
  if (!placed) {
    const auto content = vornick::wayland::testing::SwayWindowContent(app_id);
    const auto [width, height] = target.ShownSize();
    std::fprintf(stderr, "wayland_click_target: sway shows it %s, its buffer is %dx%d\n",
                 content ? (std::to_string(content->width) + "x" + std::to_string(content->height) + " at " +
                            std::to_string(content->x) + "," + std::to_string(content->y))
                               .c_str()
                         : "nowhere",
                 width, height);
    return Fail("the window did not come to its place and size");
  }
  return Serve(events, ending);
}
