#include "platform/wayland/wayland_window_system.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <optional>

#include "platform/wayland/click_path.h"
#include "platform/wayland/compositor_connection.h"
#include "platform/wayland/form_overlay.h"

namespace vornick::wayland {

// The raw buttons where Wayland has them: those the overlay's surfaces take.
// None is down at opening as far as the program can know.
class SurfaceButtons final : public RawButtonWatch {
 public:
  SurfaceButtons(WaylandWindowSystem& system, RawButtonListener& listener) : system_(system), listener_(listener) {
    system_.buttons_ = this;
    QObject::connect(&ticks_, &QTimer::timeout, [this] { Tell([this] { listener_.OnRawButtonTick(); }); });
  }
  ~SurfaceButtons() override {
    if (system_.buttons_ == this) system_.buttons_ = nullptr;
  }

  void Button(int button, bool down) {
    Tell([&] { listener_.OnRawButton(button, down); });
  }
  void SetTicks(std::int32_t ms) override {
    if (stopped_ || ms <= 0) return ticks_.stop();
    ticks_.start(ms);
  }
  void Stop() override {
    stopped_ = true;
    ticks_.stop();
  }

 private:
  // Calls into the program, which must not unwind into Qt's dispatch.
  template <typename Call>
  void Tell(Call call) {
    if (stopped_) return;
    try {
      call();
    } catch (...) {
    }
  }

  WaylandWindowSystem& system_;
  RawButtonListener& listener_;
  QTimer ticks_;
  bool stopped_ = false;
};

WaylandWindowSystem::WaylandWindowSystem(CompositorConnection& connection, ClickPath& clicks,
                                         std::function<void(Point)> pointer_moved)
    : connection_(connection), clicks_(clicks), pointer_moved_(std::move(pointer_moved)) {}

WaylandWindowSystem::~WaylandWindowSystem() = default;

std::vector<Monitor> WaylandWindowSystem::Monitors() {
  std::vector<Monitor> monitors;
  for (const LayoutRect& output : connection_.Outputs()) {
    const ScreenRect bounds{output.x, output.y, output.width, output.height};
    // Qt's screen of the same place knows the output's scale.
    double scale = 1.0;
    for (const QScreen* screen : QGuiApplication::screens())
      if (screen->geometry().topLeft() == QPoint(output.x, output.y)) scale = screen->devicePixelRatio();
    // A client cannot learn the panels' exclusive zones: the work area is the output.
    monitors.push_back({bounds, bounds, scale});
  }
  if (monitors.empty()) monitors.push_back({{0, 0, 1, 1}, {0, 0, 1, 1}, 1.0});
  return monitors;
}

std::unique_ptr<RawButtonWatch> WaylandWindowSystem::WatchRawButtons(RawButtonListener& listener,
                                                                     std::array<bool, kMouseButtons>& down_now) {
  down_now.fill(false);
  return std::make_unique<SurfaceButtons>(*this, listener);
}

void WaylandWindowSystem::OnSurfaceButton(int button, bool down) {
  if (buttons_) buttons_->Button(button, down);
}

// The overlay's surfaces take every click on them (Wayland passes none
// through a surface); with click-through on, the capture click is given to
// the window beneath once they are gone.
class ReplayingOverlay final : public qt::OverlaySurface {
 public:
  ReplayingOverlay(ClickPath* replay_through) : replay_through_(replay_through) {}

  void Attach(std::unique_ptr<FormOverlay> overlay) { overlay_ = std::move(overlay); }
  void Pressed(int button, Point at) {
    if (button == 0 && !captured_) captured_ = at;
  }

  void Changed() override { overlay_->Changed(); }
  QPoint origin() const override { return overlay_->origin(); }
  void Release() override {
    overlay_->Release();  // returns once the compositor has dropped the surfaces
    if (replay_through_ && captured_) replay_through_->Click(captured_->x, captured_->y, ClickKind::LeftSingle);
    replay_through_ = nullptr;
  }

 private:
  std::unique_ptr<FormOverlay> overlay_;
  ClickPath* replay_through_;
  std::optional<Point> captured_;
};

std::unique_ptr<qt::OverlaySurface> WaylandWindowSystem::MakeOverlaySurface(qt::QtForm& form, const WindowSpec& layout,
                                                                            OverlayLook look) {
  auto surface = std::make_unique<ReplayingOverlay>(look.click_through ? &clicks_ : nullptr);
  OverlaySurfaces::Handlers handlers;
  // Told to the program after the connection's dispatch, in their order: a
  // handler may open a message box's loop, which must not run inside it.
  handlers.pointer_moved = [this](std::int32_t x, std::int32_t y) {
    pointer_ = {x, y};
    QMetaObject::invokeMethod(&context_, [this, at = pointer_] { pointer_moved_(at); }, Qt::QueuedConnection);
  };
  handlers.button = [this, replaying = surface.get()](int button, bool down) {
    if (down) replaying->Pressed(button, pointer_);
    QMetaObject::invokeMethod(&context_, [this, button, down] { OnSurfaceButton(button, down); },
                              Qt::QueuedConnection);
  };
  std::unique_ptr<FormOverlay> overlay =
      FormOverlay::Create(form, layout, look.key, std::move(handlers), [this](OverlaySurfaces::Handlers h) {
        return OpenOverlaySurfaces(connection_, std::move(h));
      });
  if (!overlay) return nullptr;  // no screens at all: the form's own window
  surface->Attach(std::move(overlay));
  return surface;
}

}  // namespace vornick::wayland
