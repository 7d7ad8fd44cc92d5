// The WindowSystem port on a Wayland compositor: the outputs in the global
// layout's coordinates (logical pixels, the coordinates clicks are given
// in), and the mouse's buttons as the capture overlay's own surfaces take
// them (Wayland tells no program of clicks elsewhere).
#pragma once

#include <QObject>

#include <functional>

#include "platform/qt/qt_window_system.h"

namespace vornick::wayland {

class CompositorConnection;
class ClickPath;
class SurfaceButtons;

class WaylandWindowSystem final : public qt::QtWindowSystem {
 public:
  // `connection` and `clicks` outlive this; `pointer_moved` is told where the
  // overlay's surfaces see the pointer.
  WaylandWindowSystem(CompositorConnection& connection, ClickPath& clicks, std::function<void(Point)> pointer_moved);
  ~WaylandWindowSystem() override;

  std::vector<Monitor> Monitors() override;
  std::unique_ptr<RawButtonWatch> WatchRawButtons(RawButtonListener& listener,
                                                  std::array<bool, kMouseButtons>& down_now) override;

  // A button of the overlay's surfaces went down or up.
  void OnSurfaceButton(int button, bool down);

 protected:
  std::unique_ptr<qt::OverlaySurface> MakeOverlaySurface(qt::QtForm& form, const WindowSpec& layout,
                                                         OverlayLook look) override;

 private:
  friend class SurfaceButtons;

  CompositorConnection& connection_;
  ClickPath& clicks_;
  std::function<void(Point)> pointer_moved_;
  SurfaceButtons* buttons_ = nullptr;  // the watch, owned by its caller
  Point pointer_;                      // where the overlay's surfaces last saw it
  QObject context_;                    // of the calls queued to the program
};

}  // namespace vornick::wayland
