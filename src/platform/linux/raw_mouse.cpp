#include "platform/linux/raw_mouse.h"

#include <cstdio>
#include <utility>

#include "platform/linux/paced_wait.h"
#include "platform/linux/xlib.h"

namespace vornick::x11 {
namespace {

struct DeviceButtonOf {
  unsigned logical;  // as the pointer mapping names it: 1 primary, 2 middle, 3 secondary
  unsigned state_mask;
};

// Device buttons 0 (primary), 1 (secondary) and 2 (middle).
constexpr std::array<DeviceButtonOf, kMouseButtons> kDeviceButtons = {{
    {1, Button1Mask},
    {3, Button3Mask},
    {2, Button2Mask},
}};

}  // namespace

RawMouse::RawMouse(std::string device, EventSink& sink) : device_(std::move(device)), sink_(sink) {
  QObject::connect(&poll_, &QTimer::timeout, [this] { Deliver(); });
}

RawMouse::~RawMouse() {
  // The notifier goes before the connection whose socket it watches.
  notifier_.reset();
}

void RawMouse::Select(bool on) {
  if (initialised_) selected_ = on;
}

void RawMouse::SetPollPeriod(int ms) {
  poll_ms_ = ms > 0 ? ms : 0;
  if (poll_ms_ > 0 && !stopped_)
    poll_.start(poll_ms_);
  else
    poll_.stop();
}

bool RawMouse::Initialise() {
  if (initialised_ || stopped_) return initialised_;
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

  // Read after selecting: a press from now on arrives as a raw event as well
  // and counts, whichever of the two shows it first.
  Window root_return = 0, child = 0;
  int root_x = 0, root_y = 0, x = 0, y = 0;
  unsigned state = 0;
  XQueryPointer(d, root, &root_return, &child, &root_x, &root_y, &x, &y, &state);
  std::array<bool, kMouseButtons> down{};
  for (std::size_t b = 0; b < kDeviceButtons.size(); ++b) down[b] = (state & kDeviceButtons[b].state_mask) != 0;
  state_.Initialise(down);
  initialised_ = true;
  selected_ = true;

  notifier_ = std::make_unique<QSocketNotifier>(ConnectionNumber(d), QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Drain(); });
  Drain();  // the round trips above may have queued events already
  return true;
}

void RawMouse::Stop() {
  stopped_ = true;
  poll_.stop();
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
  const int button = DeviceButton(physical);
  if (button < 0 || !Reporting()) return;
  if (type == XI_RawButtonPress) {
    state_.Press(button);
    Deliver();  // a press is reported at once, not at the next poll
    trace_.Record('r', PacedWait::Now());
  } else if (type == XI_RawButtonRelease) {
    state_.Release(button);
  }
}

void RawMouse::ReadPointerMapping() {
  pointer_buttons_ =
      XGetPointerMapping(display_.get(), pointer_map_.data(), static_cast<int>(pointer_map_.size()));
}

int RawMouse::DeviceButton(int physical) const {
  // Raw events name the physical button; what it does is the mapping's
  // (3 2 1 for a left-handed mouse makes physical 3 the primary one).
  unsigned logical = static_cast<unsigned>(physical);
  if (physical >= 1 && physical <= pointer_buttons_) logical = pointer_map_[static_cast<std::size_t>(physical - 1)];
  for (std::size_t b = 0; b < kDeviceButtons.size(); ++b)
    if (kDeviceButtons[b].logical == logical) return static_cast<int>(b);
  return -1;
}

void RawMouse::Deliver() {
  if (!Reporting()) return;
  for (const RawInputDevice::Change& change : state_.Poll()) {
    try {
      sink_.OnEvent(device_, Event::InputState, change.index, change.code);
    } catch (...) {
      // Called from Qt's event dispatch, which must not unwind.
      std::fputs("vornick: a raw mouse event failed\n", stderr);
    }
    // The handler may have asked the window to close: then nothing more.
    if (!Reporting()) return;
  }
}

}  // namespace vornick::x11
