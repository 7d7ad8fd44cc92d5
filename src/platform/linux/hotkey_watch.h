// The emergency-stop hotkey on X11, on a connection of its own so that
// nothing else arrives there: a passive key grab on the root window in every
// CapsLock/NumLock variant, or, when another client holds that grab, XInput2
// raw key events with the modifiers tracked from the keys' own presses. Both
// follow the keyboard mapping: another layout may put the letter on another
// key.
#pragma once

#include <QSocketNotifier>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "platform/input.h"
#include "platform/linux/x11_display.h"

union _XEvent;  // Xlib's XEvent

namespace vornick::x11 {

class HotkeyWatch {
 public:
  // Each press of a watched combination calls `on_press` with its identifier.
  explicit HotkeyWatch(std::function<void(std::int32_t identifier)> on_press);
  HotkeyWatch(const HotkeyWatch&) = delete;
  HotkeyWatch& operator=(const HotkeyWatch&) = delete;
  ~HotkeyWatch();

  // Grabs `keys`, or watches raw key events when the grab is refused. False
  // when neither works.
  bool Watch(std::int32_t identifier, Hotkey keys);

  // Handles what has arrived on our connection, without waiting and without
  // a round trip when nothing has.
  void DispatchPending();

  // Counts the pointer mapping's changes seen on our connection (every client
  // is told of them); -1 while there is no connection to see them on.
  std::int64_t PointerMappingChanges() const { return display_ ? pointer_mapping_changes_ : -1; }

 private:
  using KeyCode = unsigned char;  // as Xlib's
  struct Combination {
    std::int32_t identifier;
    Hotkey keys;
    // Where the current mapping puts `keys`: the letter's keycode (0 while
    // no key has it) and the X modifier mask.
    KeyCode key = 0;
    unsigned modifiers = 0;
    bool grabbed = false;  // else seen through raw events
  };

  bool Connect();
  void ReadModifierMapping();
  void Locate(Combination& c) const;
  bool Attach(Combination& c);
  bool Grab(KeyCode key, unsigned modifiers);
  void Ungrab(KeyCode key, unsigned modifiers, unsigned num_lock_mask);
  bool SelectRawKeys();
  void Handle(::_XEvent& event);
  void FollowMapping(::_XEvent& event);
  void OnRawKey(bool press, KeyCode key);
  unsigned HeldModifiers() const;
  void RaiseMatching(bool grabbed, KeyCode key, unsigned modifiers);

  std::function<void(std::int32_t)> on_press_;
  DisplayConnection display_;
  std::unique_ptr<QSocketNotifier> notifier_;
  unsigned long root_ = 0;  // Xlib Window
  // Modifier masks as the keyboard's modifier mapping assigns them.
  unsigned alt_mask_ = 1u << 3, num_lock_mask_ = 1u << 4;  // Mod1Mask, Mod2Mask until read
  // Keycodes of each modifier row (Shift, Lock, Control, Mod1..Mod5).
  std::vector<std::vector<KeyCode>> modifier_rows_;
  int xi_opcode_ = -1;  // -1 until raw key events are selected
  std::set<KeyCode> held_modifier_keys_;
  std::vector<Combination> combinations_;
  std::int64_t pointer_mapping_changes_ = 0;
};

}  // namespace vornick::x11
