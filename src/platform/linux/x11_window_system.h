// The WindowSystem port on X11: the monitors as Qt's screens report them in
// screen pixels, the mouse's raw buttons through XInput 2, and the overlay
// drawn on a shaped window of the X server's own pixels.
#pragma once

#include "platform/qt/qt_window_system.h"

namespace vornick::x11 {

class X11WindowSystem final : public qt::QtWindowSystem {
 public:
  std::vector<Monitor> Monitors() override;
  std::unique_ptr<RawButtonWatch> WatchRawButtons(RawButtonListener& listener,
                                                  std::array<bool, kMouseButtons>& down_now) override;

 protected:
  std::unique_ptr<qt::OverlaySurface> MakeOverlaySurface(qt::QtForm& form, const WindowSpec& layout,
                                                         OverlayLook look) override;
};

}  // namespace vornick::x11
