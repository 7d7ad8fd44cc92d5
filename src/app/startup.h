// The main window's created event: the program's own initialisation. It runs
// once, after every control exists and before the window is first shown.
#pragma once

#include "engine/handler_context.h"

namespace vornick {

void OnMainWindowCreated(HandlerContext& ports);

// The native build on XWayland, told once it has started: says on the status
// line what cannot work there (clicks reach only X11 windows, Alt+A only
// while one of them has the focus), in place of the usual status.
void OnStartedInWaylandSession(Form& form);

// The native build as a Wayland client on a desktop that gives it no global
// shortcut: says that Alt+A stops a run once the user binds it to the
// command `vornick --stop`.
void OnStartedWithoutDesktopShortcut(Form& form);

}  // namespace vornick
