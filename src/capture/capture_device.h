// The capture overlay's input device: the mouse's raw buttons as InputState
// events (InputIndex, ButtonStateCode) of the control that names it.
//
// The window system reports each physical press and release as it happens
// and ticks every poll period; this decides what the program hears: a press
// at once, every other change at the next tick, nothing from a button that
// was down before the device opened until it has been released, and nothing
// at all once the device is stopped (the overlay is closing), so one capture
// click is never taken twice.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "capture/raw_input_device.h"
#include "platform/events.h"
#include "platform/window_system.h"

namespace vornick {

class CaptureDevice : public RawButtonListener {
 public:
  // Events go to `sink` as InputState of the control `name`.
  CaptureDevice(std::string name, WindowSystem& windows, EventSink& sink);
  CaptureDevice(const CaptureDevice&) = delete;
  CaptureDevice& operator=(const CaptureDevice&) = delete;
  ~CaptureDevice() override;

  // On an initialised device: on reports, off stops reporting.
  void Select(bool on);
  // Polls every `ms` milliseconds; 0 stops polling (and reporting).
  void SetPollPeriod(std::int32_t ms);
  // Opens the mouse and starts reporting, every code 0. Nothing when already
  // initialised or stopped; a system without raw buttons reports nothing.
  // Whether the device is initialised.
  bool Initialise();
  // Reports nothing more, for good. The device must outlive the calls it is
  // stopped from: the window system's watch goes with it.
  void Stop();

  void OnRawButton(int button, bool down) override;
  void OnRawButtonTick() override;

 private:
  bool Reporting() const { return initialised_ && selected_ && !stopped_ && poll_ms_ > 0; }
  void Deliver();

  std::string name_;
  WindowSystem& windows_;
  EventSink& sink_;
  std::unique_ptr<RawButtonWatch> watch_;
  RawInputDevice state_;
  bool initialised_ = false;
  bool selected_ = false;
  bool stopped_ = false;
  std::int32_t poll_ms_ = 0;
};

}  // namespace vornick
