// A logic file gone wrong, for the check that the logic includes only the
// standard library: one header of each system next to standard ones.
#include <string>
#include <QtCore>
#include <X11/Xlib.h>
#include <vector>
#include <iconv.h>
  #  include <windows.h>
