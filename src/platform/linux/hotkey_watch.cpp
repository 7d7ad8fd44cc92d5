#include "platform/linux/hotkey_watch.h"

#include <array>

#include "platform/linux/xlib.h"

namespace vornick::x11 {
namespace {

constexpr unsigned kComparedModifiers = ShiftMask | ControlMask;

KeySym LetterKeySym(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Z') return NoSymbol;
  return XK_a + (letter - 'A');
}

// The four states a grab must cover, or the hotkey is dead while CapsLock or
// NumLock is on.
unsigned LockVariant(int variant, unsigned num_lock_mask) {
  return (variant & 1 ? LockMask : 0u) | (variant & 2 ? num_lock_mask : 0u);
}

}  // namespace

HotkeyWatch::HotkeyWatch(std::function<void(std::int32_t)> on_press) : on_press_(std::move(on_press)) {}

HotkeyWatch::~HotkeyWatch() {
  notifier_.reset();
  if (!display_) return;
  // Closing the connection would release the grabs as well; done here so a
  // connection kept alive elsewhere never keeps the keys.
  for (const Combination& c : combinations_)
    if (c.grabbed) Ungrab(c.key, c.modifiers, num_lock_mask_);
  XSync(display_.get(), False);
}

bool HotkeyWatch::Connect() {
  if (display_) return true;
  display_ = OpenOwnConnection();
  if (!display_) return false;
  root_ = DefaultRootWindow(display_.get());
  ReadModifierMapping();
  notifier_ = std::make_unique<QSocketNotifier>(ConnectionNumber(display_.get()), QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { DispatchPending(); });
  return true;
}

void HotkeyWatch::ReadModifierMapping() {
  Display* d = display_.get();
  XModifierKeymap* map = XGetModifierMapping(d);
  if (map == nullptr) return;
  modifier_rows_.assign(8, {});
  const KeyCode num_lock = XKeysymToKeycode(d, XK_Num_Lock);
  const KeyCode alt_l = XKeysymToKeycode(d, XK_Alt_L), alt_r = XKeysymToKeycode(d, XK_Alt_R);
  bool alt_found = false, num_lock_found = false;
  for (int row = 0; row < 8; ++row) {
    for (int i = 0; i < map->max_keypermod; ++i) {
      const KeyCode key = map->modifiermap[row * map->max_keypermod + i];
      if (key == 0) continue;
      modifier_rows_[row].push_back(key);
      // The rows of Mod1..Mod5 are the masks Mod1Mask..Mod5Mask.
      if (row >= Mod1MapIndex && !alt_found && (key == alt_l || key == alt_r)) {
        alt_mask_ = 1u << row;
        alt_found = true;
      }
      if (row >= Mod1MapIndex && !num_lock_found && key != 0 && key == num_lock) {
        num_lock_mask_ = 1u << row;
        num_lock_found = true;
      }
    }
  }
  XFreeModifiermap(map);
}

bool HotkeyWatch::Grab(KeyCode key, unsigned modifiers) {
  XErrorTrap trap(display_.get());
  for (int v = 0; v < 4; ++v)
    XGrabKey(display_.get(), key, modifiers | LockVariant(v, num_lock_mask_), root_, False, GrabModeAsync,
             GrabModeAsync);
  if (trap.Check() == Success) return true;
  // Another client holds at least one variant; ours would be half a hotkey.
  Ungrab(key, modifiers, num_lock_mask_);
  return false;
}

void HotkeyWatch::Ungrab(KeyCode key, unsigned modifiers, unsigned num_lock_mask) {
  for (int v = 0; v < 4; ++v) XUngrabKey(display_.get(), key, modifiers | LockVariant(v, num_lock_mask), root_);
}

bool HotkeyWatch::SelectRawKeys() {
  if (xi_opcode_ != -1) return true;
  Display* d = display_.get();
  int opcode = 0, event = 0, error = 0;
  if (!XQueryExtension(d, "XInputExtension", &opcode, &event, &error)) return false;
  // Raw events reach a client that does not hold the grab from version 2.1 on.
  int major = 2, minor = 2;
  if (XIQueryVersion(d, &major, &minor) != Success || (major == 2 && minor < 1)) return false;
  std::array<unsigned char, XIMaskLen(XI_LASTEVENT)> bits{};
  XISetMask(bits.data(), XI_RawKeyPress);
  XISetMask(bits.data(), XI_RawKeyRelease);
  // Master devices only: a selection for all devices on the root would take
  // the place of the one Qt makes there.
  XIEventMask mask{XIAllMasterDevices, static_cast<int>(bits.size()), bits.data()};
  XErrorTrap trap(d);
  XISelectEvents(d, root_, &mask, 1);
  if (trap.Check() != Success) return false;
  xi_opcode_ = opcode;
  return true;
}

// Where the current mapping puts `c`'s keys.
void HotkeyWatch::Locate(Combination& c) const {
  const KeySym symbol = LetterKeySym(c.keys.letter);
  c.key = symbol != NoSymbol ? XKeysymToKeycode(display_.get(), symbol) : 0;
  c.modifiers = (c.keys.modifiers & Hotkey::kCtrl ? ControlMask : 0u) |
                (c.keys.modifiers & Hotkey::kShift ? ShiftMask : 0u) |
                (c.keys.modifiers & Hotkey::kAlt ? alt_mask_ : 0u);
}

// The grab of `c`'s keys, else raw key events. False when neither is possible.
bool HotkeyWatch::Attach(Combination& c) {
  c.grabbed = c.key != 0 && Grab(c.key, c.modifiers);
  return c.grabbed || (c.key != 0 && SelectRawKeys());
}

bool HotkeyWatch::Watch(std::int32_t identifier, Hotkey keys) {
  if (!Connect()) return false;
  Combination c{identifier, keys};
  Locate(c);
  if (!Attach(c)) return false;
  combinations_.push_back(c);
  // The requests above may have read events into Xlib's queue, where the
  // socket notifier cannot see them.
  DispatchPending();
  return true;
}

void HotkeyWatch::DispatchPending() {
  if (!display_) return;
  Display* d = display_.get();
  // XPending reads what the socket holds without asking the server anything.
  while (XPending(d) > 0) {
    XEvent event;
    XNextEvent(d, &event);
    Handle(event);
  }
}

void HotkeyWatch::Handle(XEvent& event) {
  switch (event.type) {
    case KeyPress: {
      const unsigned state = event.xkey.state & (kComparedModifiers | alt_mask_);
      RaiseMatching(true, static_cast<KeyCode>(event.xkey.keycode), state);
      return;
    }
    case MappingNotify:
      FollowMapping(event);
      return;
    case GenericEvent: {
      XGenericEventCookie& cookie = event.xcookie;
      if (cookie.extension != xi_opcode_ || !XGetEventData(display_.get(), &cookie)) return;
      const auto* raw = static_cast<const XIRawEvent*>(cookie.data);
      const bool press = cookie.evtype == XI_RawKeyPress;
      const bool key_event = press || cookie.evtype == XI_RawKeyRelease;
      const KeyCode key = static_cast<KeyCode>(raw->detail);
      XFreeEventData(display_.get(), &cookie);
      if (key_event) OnRawKey(press, key);
      return;
    }
    default:
      return;
  }
}

// Grabs and raw matches are by keycode and modifier mask: a new layout, an
// xmodmap or another keyboard may have moved the letter, Alt or NumLock.
void HotkeyWatch::FollowMapping(XEvent& event) {
  XMappingEvent& mapping = event.xmapping;
  if (mapping.request == MappingPointer) {
    ++pointer_mapping_changes_;
    return;
  }
  XRefreshKeyboardMapping(&mapping);
  const unsigned num_lock_before = num_lock_mask_;
  if (mapping.request == MappingModifier) ReadModifierMapping();
  for (Combination& c : combinations_) {
    const KeyCode key = c.key;
    const unsigned modifiers = c.modifiers;
    Locate(c);
    // xmodmap tells of every key it changes: most leave ours where they were.
    if (c.key == key && c.modifiers == modifiers && num_lock_mask_ == num_lock_before) continue;
    if (c.grabbed) Ungrab(key, modifiers, num_lock_before);
    Attach(c);
  }
}

unsigned HotkeyWatch::HeldModifiers() const {
  unsigned held = 0;
  for (std::size_t row = 0; row < modifier_rows_.size(); ++row)
    for (KeyCode key : modifier_rows_[row])
      if (held_modifier_keys_.count(key) != 0) held |= 1u << row;
  return held;
}

void HotkeyWatch::OnRawKey(bool press, KeyCode key) {
  for (const auto& row : modifier_rows_) {
    for (KeyCode modifier : row) {
      if (modifier != key) continue;
      // A release without a press is normal (xdotool sends two): erase tolerates it.
      if (press)
        held_modifier_keys_.insert(key);
      else
        held_modifier_keys_.erase(key);
      return;
    }
  }
  if (!press) return;
  RaiseMatching(false, key, HeldModifiers() & (kComparedModifiers | alt_mask_));
}

void HotkeyWatch::RaiseMatching(bool grabbed, KeyCode key, unsigned modifiers) {
  // Collected first: a press runs the stop sequence, whose nested waits may
  // come back here or register another combination.
  std::vector<std::int32_t> identifiers;
  for (const Combination& c : combinations_)
    if (c.grabbed == grabbed && c.key == key && c.modifiers == modifiers) identifiers.push_back(c.identifier);
  for (std::int32_t identifier : identifiers)
    if (on_press_) on_press_(identifier);
}

}  // namespace vornick::x11
