// Where a form's window stands on the screen: position states, centring and
// always-on-top, done the way X11 window managers take them.
#pragma once

#include <cstdint>

class QWidget;

namespace vornick::qt {

// Normal restores and activates; centred shows the window and centres its
// frame; minimised; maximised covers the screen's available geometry.
// Returns false for a centring done before the window manager framed the
// window: centre again once it has.
bool ApplyPositionState(QWidget* window, std::int32_t state);

// Whether a minimised window can be brought back by the program. Wayland has
// no request to restore one (and sway no minimising at all): there a window
// is hidden in place of minimised, and shown again.
bool MinimisedWindowsComeBack();

// Centres the window's frame on its screen's available geometry (at its
// top-left along an axis where it does not fit). Right after
// the first show the window manager has not framed it yet: returns whether
// the frame was known, so the caller can centre again once it is.
bool CentreOnScreen(QWidget* window);

// Toggles the window's place above others without re-creating its X window
// (a new window id, a flicker and a move by the frame): a _NET_WM_STATE
// change through the window handle once it exists.
void SetAlwaysOnTop(QWidget* window, bool on);
bool IsAlwaysOnTop(const QWidget* window);

}  // namespace vornick::qt
