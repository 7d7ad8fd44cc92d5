#include "platform/wayland/layer_shell_overlay.h"

#include <linux/input-event-codes.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cmath>

namespace vornick::wayland {
namespace {

// The program's numbering of the buttons; -1 for those it does not use.
int ButtonNumber(std::uint32_t code) {
  switch (code) {
    case BTN_LEFT: return 0;
    case BTN_RIGHT: return 1;
    case BTN_MIDDLE: return 2;
    default: return -1;
  }
}

}  // namespace

std::unique_ptr<LayerShellOverlay> LayerShellOverlay::Create(CompositorConnection& connection, Handlers handlers) {
  if (!connection.layer_shell() || !connection.compositor() || !connection.shm()) return nullptr;
  std::unique_ptr<LayerShellOverlay> overlay(new LayerShellOverlay(connection, std::move(handlers)));
  // A keyboard or an output may come while it is up.
  connection.SetChangeListener([o = overlay.get()] {
    o->FollowSeat();
    o->PaintOnEveryOutput();
  });
  overlay->FollowSeat();
  overlay->PaintOnEveryOutput();
  return overlay;
}

LayerShellOverlay::LayerShellOverlay(CompositorConnection& connection, Handlers handlers)
    : connection_(connection), handlers_(std::move(handlers)) {}

LayerShellOverlay::~LayerShellOverlay() { Release(); }

QPoint LayerShellOverlay::origin() const {
  const LayoutRect box = connection_.LayoutBox();
  return {box.x, box.y};
}

void LayerShellOverlay::Show(std::vector<OverlayPicture> pictures) {
  if (released_) return;
  pictures_ = std::move(pictures);
  PaintOnEveryOutput();
}

void LayerShellOverlay::Release() {
  if (released_) return;
  released_ = true;
  connection_.SetChangeListener({});
  pointer_over_ = nullptr;
  pointer_.reset();
  keyboard_.reset();
  surfaces_.clear();
  connection_.Roundtrip();
}

void LayerShellOverlay::PaintOnEveryOutput() {
  const std::vector<CompositorConnection::PlacedOutput> outputs = connection_.PlacedOutputs();
  // A surface whose output went is closed by the compositor, or soon will be.
  std::erase_if(surfaces_, [&](const std::unique_ptr<OutputSurface>& surface) {
    const bool gone = surface->closed() || std::none_of(outputs.begin(), outputs.end(), [&](const auto& output) {
                        return output.output == surface->output();
                      });
    if (gone && pointer_over_ == surface.get()) pointer_over_ = nullptr;
    return gone;
  });
  for (const auto& output : outputs) {
    const auto on = std::find_if(surfaces_.begin(), surfaces_.end(),
                                 [&](const auto& surface) { return surface->output() == output.output; });
    if (on != surfaces_.end()) {
      (*on)->Follow(output);
    } else if (!output.rect.empty()) {
      surfaces_.push_back(std::make_unique<OutputSurface>(connection_, output));
    }
  }
  const QPoint from = origin();
  for (auto& surface : surfaces_) surface->Paint(pictures_, from);
  connection_.Flush();
}

OutputSurface* LayerShellOverlay::SurfaceOf(wl_surface* surface) const {
  for (const auto& s : surfaces_)
    if (s->surface() == surface) return s.get();
  return nullptr;
}

void LayerShellOverlay::OnPointerAt(wl_surface* surface, double x, double y) {
  if (surface != nullptr) pointer_over_ = SurfaceOf(surface);
  if (pointer_over_ == nullptr || !handlers_.pointer_moved) return;
  const LayoutRect& rect = pointer_over_->rect();
  handlers_.pointer_moved(rect.x + static_cast<std::int32_t>(std::floor(x)),
                          rect.y + static_cast<std::int32_t>(std::floor(y)));
}

void LayerShellOverlay::FollowSeat() {
  wl_seat* seat = connection_.seat();
  const std::uint32_t capabilities = seat ? connection_.seat_capabilities() : 0;
  if ((capabilities & WL_SEAT_CAPABILITY_POINTER) == 0) {
    pointer_.reset();
    pointer_over_ = nullptr;
  } else if (!pointer_) {
    pointer_ = Own(wl_seat_get_pointer(seat), wl_pointer_destroy);
    static const wl_pointer_listener kPointer = {
        [](void* data, wl_pointer*, std::uint32_t, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
          static_cast<LayerShellOverlay*>(data)->OnPointerAt(surface, wl_fixed_to_double(x), wl_fixed_to_double(y));
        },
        [](void* data, wl_pointer*, std::uint32_t, wl_surface*) {
          static_cast<LayerShellOverlay*>(data)->pointer_over_ = nullptr;
        },
        [](void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
          static_cast<LayerShellOverlay*>(data)->OnPointerAt(nullptr, wl_fixed_to_double(x), wl_fixed_to_double(y));
        },
        [](void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button, std::uint32_t state) {
          auto* overlay = static_cast<LayerShellOverlay*>(data);
          const int number = ButtonNumber(button);
          if (number >= 0 && overlay->handlers_.button)
            overlay->handlers_.button(number, state == WL_POINTER_BUTTON_STATE_PRESSED);
        },
        [](void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {},
        // The rest come only to a seat of a later version than the connection's.
        nullptr, nullptr, nullptr, nullptr, nullptr};
    wl_pointer_add_listener(pointer_.get(), &kPointer, this);
  }
  if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) == 0) {
    keyboard_.reset();
  } else if (!keyboard_) {
    keyboard_ = Own(wl_seat_get_keyboard(seat), wl_keyboard_destroy);
    static const wl_keyboard_listener kKeyboard = {
        // Esc is known by its key code: no keymap needed.
        [](void*, wl_keyboard*, std::uint32_t, std::int32_t fd, std::uint32_t) { close(fd); },
        [](void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {},
        [](void*, wl_keyboard*, std::uint32_t, wl_surface*) {},
        [](void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key, std::uint32_t state) {
          auto* overlay = static_cast<LayerShellOverlay*>(data);
          if (key == KEY_ESC && state == WL_KEYBOARD_KEY_STATE_PRESSED && overlay->handlers_.escape)
            overlay->handlers_.escape();
        },
        [](void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {},
        nullptr};  // repeat_info: only to a later version's seat
    wl_keyboard_add_listener(keyboard_.get(), &kKeyboard, this);
  }
}

}  // namespace vornick::wayland
