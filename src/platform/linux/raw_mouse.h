// The capture overlay's raw mouse device on X11: XInput2 raw button events
// of the master pointers, selected on the root window of a connection of our
// own, whose socket Qt's loop watches.
//
// Raw events report every press and release of the physical buttons,
// however short and wherever the pointer is, over our own windows, other
// programs' windows or see-through pixels, and grab nothing: the click still
// reaches the window under the pointer. XTest clicks are reported like a
// person's; the program does not click while the overlay is open. Selected
// for the master devices only: that is enough on a connection of our own,
// and on Qt's it would leave Qt's own selection alone too.
#pragma once

#include <QSocketNotifier>
#include <QTimer>

#include <array>
#include <memory>
#include <string>

#include "capture/raw_input_device.h"
#include "platform/events.h"
#include "platform/linux/program_trace.h"
#include "platform/linux/x11_display.h"

union _XEvent;  // Xlib's XEvent

namespace vornick::x11 {

class RawMouse {
 public:
  // Events go to `sink` as InputState of the control `device`.
  RawMouse(std::string device, EventSink& sink);
  RawMouse(const RawMouse&) = delete;
  RawMouse& operator=(const RawMouse&) = delete;
  ~RawMouse();

  // On an initialised device: on reports, off stops reporting.
  void Select(bool on);
  // Restarts the poll timer; 0 stops polling (and reporting).
  void SetPollPeriod(int ms);
  // Starts listening: every code 0, buttons down now count as up until
  // released. False when the display has no XInput 2.
  bool Initialise();
  // Reports nothing more, for good: the window it belongs to is closing.
  void Stop();

 private:
  void Drain();
  void Handle(::_XEvent& event);
  void ReadPointerMapping();
  // The device's button (0 primary, 1 secondary, 2 middle) that physical
  // button `physical` is under the pointer mapping; -1 for the others.
  int DeviceButton(int physical) const;
  void Deliver();
  bool Reporting() const { return initialised_ && selected_ && !stopped_ && poll_ms_ > 0; }

  std::string device_;
  EventSink& sink_;
  DisplayConnection display_;
  std::unique_ptr<QSocketNotifier> notifier_;
  QTimer poll_;
  RawInputDevice state_;
  std::array<unsigned char, 256> pointer_map_{};  // logical button of physical b at [b-1]
  int pointer_buttons_ = 0;
  int xi_opcode_ = -1;
  bool initialised_ = false;
  bool selected_ = false;
  bool stopped_ = false;
  int poll_ms_ = 0;
  ProgramTrace trace_;
};

}  // namespace vornick::x11
