#include "platform/linux/x11_display.h"

#include <QGuiApplication>

#include "platform/linux/xlib.h"

namespace vornick::x11 {
namespace {

// Xlib has one process-wide error callback and gives it no context, so the
// trap that is open has to be found here. Only the GUI thread touches it.
struct OpenTrap {
  Display* display = nullptr;
  XErrorHandler previous = nullptr;
  int first_error = Success;
};
OpenTrap open_trap;

int TrapError(Display* display, XErrorEvent* error) {
  if (display == open_trap.display) {
    if (open_trap.first_error == Success) open_trap.first_error = error->error_code;
    return 0;
  }
  return open_trap.previous != nullptr ? open_trap.previous(display, error) : 0;
}

}  // namespace

void DisplayCloser::operator()(Display* display) const { XCloseDisplay(display); }

Display* QtDisplay() {
  auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 != nullptr ? x11->display() : nullptr;
}

void IgnoreButtonStateChanges(Display* display) {
  if (display == nullptr) return;
  XkbSelectEventDetails(display, XkbUseCoreKbd, XkbStateNotify, XkbPointerButtonMask, 0);
  XFlush(display);
}

DisplayConnection OpenOwnConnection() {
  Display* qt = QtDisplay();
  return DisplayConnection(XOpenDisplay(qt != nullptr ? DisplayString(qt) : nullptr));
}

XErrorTrap::XErrorTrap(Display* display) : display_(display) {
  XSync(display_, False);  // earlier requests' errors are not ours to catch
  open_trap = {display_, nullptr, Success};
  open_trap.previous = XSetErrorHandler(TrapError);
}

XErrorTrap::~XErrorTrap() {
  XSync(display_, False);
  XSetErrorHandler(open_trap.previous);
  open_trap = {};
}

int XErrorTrap::Check() {
  XSync(display_, False);
  return open_trap.first_error;
}

}  // namespace vornick::x11
