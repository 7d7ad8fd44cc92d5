#include "platform/wayland/wayland_window_system.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "platform/wayland/compositor_connection.h"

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

std::unique_ptr<qt::OverlaySurface> WaylandWindowSystem::MakeOverlaySurface(qt::QtForm&, const WindowSpec&,
                                                                            OverlayLook) {
  return nullptr;  // until the layer-shell surfaces come: the form's own window
}

}  // namespace vornick::wayland
