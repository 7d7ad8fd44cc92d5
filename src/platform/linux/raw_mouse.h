// The mouse's raw buttons on X11: XInput2 raw button events of the master
// pointers, selected on the root window of a connection of our own, whose
// socket Qt's loop watches.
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

#include "platform/linux/x11_display.h"
#include "platform/qt/program_trace.h"
#include "platform/window_system.h"

union _XEvent;  // Xlib's XEvent

namespace vornick::x11 {

class RawMouse final : public RawButtonWatch {
 public:
  explicit RawMouse(RawButtonListener& listener);
  RawMouse(const RawMouse&) = delete;
  RawMouse& operator=(const RawMouse&) = delete;
  ~RawMouse() override;

  // Starts listening and fills `down_now` with the buttons down once it
  // has. False when the display has no XInput 2.
  bool Start(std::array<bool, kMouseButtons>& down_now);
  void SetTicks(std::int32_t ms) override;
  void Stop() override;

 private:
  void Drain();
  void Handle(::_XEvent& event);
  void ReadPointerMapping();
  // The button (0 primary, 1 secondary, 2 middle) that physical button
  // `physical` is under the pointer mapping; -1 for the others.
  int ButtonOf(int physical) const;
  // Calls into the program, which must not unwind into Qt's dispatch.
  template <typename Call>
  void Tell(Call call);

  RawButtonListener& listener_;
  DisplayConnection display_;
  std::unique_ptr<QSocketNotifier> notifier_;
  QTimer ticks_;
  std::array<unsigned char, 256> pointer_map_{};  // logical button of physical b at [b-1]
  int pointer_buttons_ = 0;
  int xi_opcode_ = -1;
  bool stopped_ = false;
  qt::ProgramTrace trace_;
};

}  // namespace vornick::x11
