#include "platform/wayland/overlay_surfaces.h"

#include "platform/wayland/layer_shell_overlay.h"
#include "platform/wayland/screen_windows_overlay.h"

namespace vornick::wayland {

std::unique_ptr<OverlaySurfaces> OpenOverlaySurfaces(CompositorConnection& connection,
                                                     OverlaySurfaces::Handlers handlers) {
  if (std::unique_ptr<OverlaySurfaces> layers = LayerShellOverlay::Create(connection, handlers)) return layers;
  // GNOME's mutter, the one compositor without it that the program serves.
  return ScreenWindowsOverlay::Create(connection, std::move(handlers), ScreenCover::Maximised);
}

}  // namespace vornick::wayland
