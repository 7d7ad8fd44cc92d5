#include "capture/capture_overlay.h"

#include <array>

#include "capture/capture_device.h"
#include "capture/capture_form.h"
#include "capture/crosshair.h"
#include "capture/point_entry.h"
#include "engine/event_routes.h"

namespace vornick {
namespace {

constexpr std::int32_t kPollPeriodMs = 30;

void SetUp(Ports& ports, Form& overlay, CaptureDevice& device) {
  WindowSystem& system = ports.windows;
  device.Select(true);
  device.SetPollPeriod(kPollPeriodMs);
  device.Initialise();

  CoverDesktop(overlay, system);

  for (std::string_view control : {kHorizontalLine, kVerticalLine, kReadOut})
    overlay.Set(control, Prop::TextColour, ports.form.Get(kColourPicker, Prop::PickedColour));
  overlay.Set(kCaptureWindow, Prop::BackColour, static_cast<std::int32_t>(kOverlayKeyColour));
  overlay.Set(kReadOut, Prop::BackColour, static_cast<std::int32_t>(kOverlayKeyColour));

  // The switch that turns click-through on is visible while it is off.
  system.SetOverlayLook(kCaptureWindow,
                        {kOverlayKeyColour, ports.form.Get(kClickThroughOnButton, Prop::Visible) != 1});

  ports.form.Set(ports.form.WindowName(), Prop::PositionState, kPositionMinimised);
}

// What the overlay's handlers work on.
struct Overlay {
  Ports& ports;
  Form& form;
  CaptureDevice& device;
};

using R = EventRoute<Overlay>;

// Every event of the overlay that the program handles.
constexpr std::array<R, 5> kRoutes = {
    R{kCaptureWindow, Event::Created, [](Overlay& o, std::int32_t, std::int32_t) { SetUp(o.ports, o.form, o.device); }},
    R{kCaptureWindow, Event::Destroying,
      [](Overlay& o, std::int32_t, std::int32_t) {
        // However the window closes, no click is taken on its way out.
        o.device.Stop();
        // The program may be closing: its main window is gone then.
        Form& main = o.ports.form;
        if (main.Alive()) main.Set(main.WindowName(), Prop::PositionState, kPositionNormal);
      }},
    R{kCrosshairTimer, Event::Tick,
      [](Overlay& o, std::int32_t, std::int32_t) { CrosshairTick(o.form, o.ports.input, o.ports.windows); }},
    R{kReadOutTimer, Event::Tick,
      [](Overlay& o, std::int32_t, std::int32_t) { ReadOutTick(o.form, o.ports.input, o.ports.windows); }},
    R{kInputDevice, Event::InputState,
      [](Overlay& o, std::int32_t index, std::int32_t code) {
        EnterCapturedPoint(o.ports, o.device, index, code);
      }},
};

// The overlay's modal session: its events, its device's included, go to the
// table while its form is bound; the device lives exactly as long.
class CaptureOverlay : public WindowEvents {
 public:
  explicit CaptureOverlay(Ports& ports) : ports_(ports), device_(std::string(kInputDevice), ports.windows, *this) {}

  void Bind(Form* form) override { overlay_ = form; }

  void OnEvent(std::string_view control, Event event, std::int32_t a, std::int32_t b) override {
    if (overlay_ == nullptr) return;
    Overlay overlay{ports_, *overlay_, device_};
    Route<Overlay>(kRoutes, overlay, control, event, a, b);
  }

 private:
  Ports& ports_;
  Form* overlay_ = nullptr;
  CaptureDevice device_;
};

}  // namespace

void OpenCaptureOverlay(Ports& ports) {
  CaptureOverlay overlay(ports);
  ports.windows.OpenModal(CaptureFormSpec(), overlay);
}

std::vector<RoutedEvent> CaptureOverlayRoutes() { return RoutedEvents<Overlay>(kRoutes); }

}  // namespace vornick
