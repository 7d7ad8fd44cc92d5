// Helpers of the input and wait tests: waiting for Qt events without a
// timed assertion, and second X connections that play other clients: a
// keyboard and a program that holds Alt+A.
#pragma once

#include <functional>
#include <initializer_list>
#include <iterator>

#include "platform/linux/x11_display.h"
#include "qt/qt_event_loop.h"
#include "platform/linux/xlib.h"

namespace vornick::x11::testing {

using qt::testing::DispatchUntil;
using qt::testing::RunInsideMainLoop;

// Keys sent with XTest from a connection of the test, as another program would.
class Keyboard {
 public:
  Keyboard() : display_(OpenOwnConnection()) {}
  ~Keyboard() { SetLocks(0); }
  Display* get() const { return display_.get(); }

  // Presses the keys in order and releases them in reverse.
  void Chord(std::initializer_list<KeySym> keys) {
    for (KeySym k : keys) XTestFakeKeyEvent(get(), XKeysymToKeycode(get(), k), True, CurrentTime);
    for (auto k = std::rbegin(keys); k != std::rend(keys); ++k)
      XTestFakeKeyEvent(get(), XKeysymToKeycode(get(), *k), False, CurrentTime);
    XSync(get(), False);
  }
  // The same by keycode, whatever the mapping says.
  void ChordOfCodes(std::initializer_list<KeyCode> codes) {
    for (KeyCode c : codes) XTestFakeKeyEvent(get(), c, True, CurrentTime);
    for (auto c = std::rbegin(codes); c != std::rend(codes); ++c) XTestFakeKeyEvent(get(), *c, False, CurrentTime);
    XSync(get(), False);
  }
  void Release(KeySym key) {
    XTestFakeKeyEvent(get(), XKeysymToKeycode(get(), key), False, CurrentTime);
    XSync(get(), False);
  }
  // CapsLock and NumLock on or off, as the bits of LockMask and NumLockMask().
  void SetLocks(unsigned mask) {
    XkbLockModifiers(get(), XkbUseCoreKbd, LockMask | NumLockMask(), mask);
    XSync(get(), False);
  }
  unsigned NumLockMask() const { return XkbKeysymToModifiers(get(), XK_Num_Lock); }

 private:
  DisplayConnection display_;
};

// Another client that holds Alt+A in every lock variant, as a desktop
// shortcut of another program would.
class ForeignGrab {
 public:
  explicit ForeignGrab(bool on) {
    if (!on) return;
    display_ = OpenOwnConnection();
    HoldAltWith(XKeysymToKeycode(display_.get(), XK_a));
  }
  // Alt with `key` too (a shortcut that follows the letter to another key).
  void HoldAltWith(KeyCode key) {
    Display* d = display_.get();
    const unsigned num_lock = XkbKeysymToModifiers(d, XK_Num_Lock);
    for (unsigned locks : {0u, unsigned{LockMask}, num_lock, LockMask | num_lock})
      XGrabKey(d, key, Mod1Mask | locks, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync);
    XSync(d, False);
  }

 private:
  DisplayConnection display_;
};

// Two keys' symbols swapped in the keyboard mapping (as another layout or an
// xmodmap would move them) until destroyed. Every client is told.
class SwappedKeys {
 public:
  SwappedKeys(KeySym first, KeySym second) : display_(OpenOwnConnection()) {
    Display* d = display_.get();
    first_ = XKeysymToKeycode(d, first);
    second_ = XKeysymToKeycode(d, second);
    Swap();
  }
  ~SwappedKeys() { Swap(); }
  SwappedKeys(const SwappedKeys&) = delete;
  SwappedKeys& operator=(const SwappedKeys&) = delete;
  // Where the keys were before the swap.
  KeyCode first() const { return first_; }
  KeyCode second() const { return second_; }

 private:
  void Swap() {
    Display* d = display_.get();
    int per_key = 0;
    KeySym* a = XGetKeyboardMapping(d, first_, 1, &per_key);
    KeySym* b = XGetKeyboardMapping(d, second_, 1, &per_key);
    XChangeKeyboardMapping(d, first_, per_key, b, 1);
    XChangeKeyboardMapping(d, second_, per_key, a, 1);
    XFree(a);
    XFree(b);
    XSync(d, False);
  }

  DisplayConnection display_;
  KeyCode first_ = 0, second_ = 0;
};

}  // namespace vornick::x11::testing
