#include "platform/linux/raw_mouse.h"

#include <cstdio>

#include "platform/linux/xlib.h"
#include "platform/qt/paced_wait.h"

namespace vornick::x11 {
namespace {

struct ButtonOfMapping {
  unsigned logical;  // as the pointer mapping names it: 1 primary, 2 middle, 3 secondary
  unsigned state_mask;
};

// Buttons 0 (primary), 1 (secondary) and 2 (middle).
constexpr std::array<ButtonOfMapping, kMouseButtons> kButtons = {{
    {1, Button1Mask},
    {3, Button3Mask},
    {2, Button2Mask},
}};

}  // namespace

RawMouse::RawMouse(RawButtonListener& listener) : listener_(listener) {
  QObject::connect(&ticks_, &QTimer::timeout, [this] { Tell([this] { listener_.OnRawButtonTick(); }); });
}

RawMouse::~RawMouse() {
  // The notifier goes before the connection whose socket it watches.
  notifier_.reset();
}

template <typename Call>
void RawMouse::Tell(Call call) {
  if (stopped_) return;
  try {
    call();
  } catch (...) {
    std::fputs("vornick: a raw mouse event failed\n", stderr);
  }
}

void RawMouse::SetTicks(std::int32_t ms) {
  if (ms > 0 && !stopped_)
    ticks_.start(ms);
  else
    ticks_.stop();
}

bool RawMouse::Start(std::array<bool, kMouseButtons>& down_now) {
  if (display_ || stopped_) return false;
  display_ = OpenOwnConnection();
  if (!display_) return false;
  Display* d = display_.get();
  int event = 0, error = 0;
  if (!XQueryExtension(d, "XInputExtension", &xi_opcode_, &event, &error)) return false;
  int major = 2, minor = 2;  // raw events reach every client from 2.1 on, grabs or not
  if (XIQueryVersion(d, &major, &minor) != Success || major < 2) return false;

  const Window root = DefaultRootWindow(d);
  std::array<unsigned char, XIMaskLen(XI_LASTEVENT)> bits{};
  XISetMask(bits.data(), XI_RawButtonPress);
  XISetMask(bits.data(), XI_RawButtonRelease);
  XIEventMask mask{XIAllMasterDevices, static_cast<int>(bits.size()), bits.data()};
  {
    XErrorTrap trap(d);
    XISelectEvents(d, root, &mask, 1);
    if (trap.Check() != Success) return false;
  }
  ReadPointerMapping();

  // Read after selecting: a press from now on arrives as a raw event as well.
  Window root_return = 0, child = 0;
  int root_x = 0, root_y = 0, x = 0, y = 0;
  unsigned state = 0;
  XQueryPointer(d, root, &root_return, &child, &root_x, &root_y, &x, &y, &state);
  for (std::size_t b = 0; b < kButtons.size(); ++b) down_now[b] = (state & kButtons[b].state_mask) != 0;

  notifier_ = std::make_unique<QSocketNotifier>(ConnectionNumber(d), QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Drain(); });
  // The round trips above may have queued events already: they are told once
  // the caller knows the state they change.
  QTimer::singleShot(0, notifier_.get(), [this] { Drain(); });
  return true;
}

void RawMouse::Stop() {
  stopped_ = true;
  ticks_.stop();
  if (notifier_) notifier_->setEnabled(false);
}

void RawMouse::Drain() {
  Display* d = display_.get();
  // XPending reads what the socket holds without waiting; events queued by a
  // round trip are not on the socket any more, so empty the queue each time.
  while (d && !stopped_ && XPending(d) > 0) {
    XEvent event;
    XNextEvent(d, &event);
    Handle(event);
  }
}

void RawMouse::Handle(XEvent& event) {
  if (event.type == MappingNotify) {
    if (event.xmapping.request == MappingPointer) ReadPointerMapping();
    return;
  }
  if (event.type != GenericEvent || event.xcookie.extension != xi_opcode_) return;
  Display* d = display_.get();
  if (!XGetEventData(d, &event.xcookie)) return;
  const int type = event.xcookie.evtype;
  const int physical = static_cast<const XIRawEvent*>(event.xcookie.data)->detail;
  XFreeEventData(d, &event.xcookie);
  const int button = ButtonOf(physical);
  if (button < 0 || (type != XI_RawButtonPress && type != XI_RawButtonRelease)) return;
  const bool down = type == XI_RawButtonPress;
  Tell([&] { listener_.OnRawButton(button, down); });
  if (down) trace_.Record('r', qt::PacedWait::Now());
}

void RawMouse::ReadPointerMapping() {
  pointer_buttons_ =
      XGetPointerMapping(display_.get(), pointer_map_.data(), static_cast<int>(pointer_map_.size()));
}

int RawMouse::ButtonOf(int physical) const {
  // Raw events name the physical button; what it does is the mapping's
  // (3 2 1 for a left-handed mouse makes physical 3 the primary one).
  unsigned logical = static_cast<unsigned>(physical);
  if (physical >= 1 && physical <= pointer_buttons_) logical = pointer_map_[static_cast<std::size_t>(physical - 1)];
  for (std::size_t b = 0; b < kButtons.size(); ++b)
    if (kButtons[b].logical == logical) return static_cast<int>(b);
  return -1;
}

}  // namespace vornick::x11
