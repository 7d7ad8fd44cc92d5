// What kind of display the program starts on, asked before Qt is: Qt ends
// the process when its platform cannot connect.
#pragma once

namespace vornick::x11 {

// An X server (X11 or XWayland) accepts a connection on $DISPLAY.
bool X11DisplayReachable();

// The desktop is a Wayland session, where the program runs on XWayland.
bool InWaylandSession();

}  // namespace vornick::x11
