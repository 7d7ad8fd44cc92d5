// Xlib connections: Qt's own, one of our own that closes itself, and a trap
// for the errors of the requests that can be refused.
#pragma once

#include <memory>

// Xlib's handle, declared as Xlib does; its header stays out of headers that
// meet Qt's, whose names its macros (Bool, Status, None...) would break.
typedef struct _XDisplay Display;

namespace vornick::x11 {

struct DisplayCloser {
  void operator()(Display* display) const;
};
using DisplayConnection = std::unique_ptr<Display, DisplayCloser>;

// The connection Qt's xcb platform talks on; nullptr when Qt runs on anything else.
Display* QtDisplay();

// Qt asks XKB for every change of the keyboard's state, which includes the
// pointer's buttons, and reads only the modifiers and the group from it: left
// so, each click of a run would wake Qt's reader thread and then the GUI
// thread. Leaves the buttons out of what `display` (Qt's) is told.
void IgnoreButtonStateChanges(Display* display);

// A second connection to Qt's display, so that what arrives on it is ours
// alone; empty when the display cannot be opened.
DisplayConnection OpenOwnConnection();

// Catches the X errors of `display` from construction until Check(), which
// makes a round trip so every request sent meanwhile has been answered.
// Errors of other connections go on to the handler that was installed before.
// Not nestable: one trap at a time, which holds on the GUI thread.
class XErrorTrap {
 public:
  explicit XErrorTrap(Display* display);
  XErrorTrap(const XErrorTrap&) = delete;
  XErrorTrap& operator=(const XErrorTrap&) = delete;
  ~XErrorTrap();

  // The error code of the first error caught (BadAccess when another client
  // holds a grab), or Success.
  int Check();

 private:
  Display* display_;
};

}  // namespace vornick::x11
