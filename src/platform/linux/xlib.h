// Xlib and the extensions the adapters use. Include it after every Qt
// header: Xlib's macros (Bool, Status, None, KeyPress...) break Qt's names.
#pragma once

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
