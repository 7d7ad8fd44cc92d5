// The emergency-stop hotkey: RegisterHotKey on the main window, and each
// WM_HOTKEY of ours raised as the Feedback event of the feedback control,
// synchronously inside the WM_HOTKEY handling (the main window's subclass
// passes it here). When another program holds the combination, a keyboard
// hook watches for it and posts the same WM_HOTKEY.
#include <algorithm>

#include "platform/win32/hotkey_hook.h"
#include "platform/win32/win32_system.h"

namespace vornick::win32 {
namespace {

UINT ModifierFlags(unsigned modifiers) {
  UINT flags = 0;
  if (modifiers & Hotkey::kCtrl) flags |= MOD_CONTROL;
  if (modifiers & Hotkey::kShift) flags |= MOD_SHIFT;
  if (modifiers & Hotkey::kAlt) flags |= MOD_ALT;
  return flags;
}

// The hotkey swallowed its key, so the window with the focus sees Alt (or the
// Windows key) go down and up alone when it is released: its menu bar (or the
// Start menu) opens, and a stop sequence started from here would wait inside
// that menu's loop until the user leaves it. An unassigned key in between
// tells the focused window it was a combination; should the modifier be up
// already, the key does nothing at all.
void MaskModifierRelease(UINT hotkey_modifiers) {
  if (!(hotkey_modifiers & (MOD_ALT | MOD_WIN))) return;
  constexpr WORD kUnassignedKey = 0xE8;
  INPUT keys[2] = {};
  for (INPUT& key : keys) {
    key.type = INPUT_KEYBOARD;
    key.ki.wVk = kUnassignedKey;
  }
  keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, keys, sizeof(INPUT));
}

}  // namespace

bool Win32System::RegisterHotkey(std::int32_t identifier, std::string_view feedback_control, Hotkey keys) {
  hotkey_feedback_control_ = std::string(feedback_control);
  if (identifier == 0 || !MainWindowAlive() || subclassed_window_ != main_window_) return false;

  const UINT modifiers = ModifierFlags(keys.modifiers);
  const UINT key = static_cast<unsigned char>(keys.letter);  // a letter's virtual key is its capital
  if (!::RegisterHotKey(main_window_, identifier, modifiers, key)) {
    if (!hotkey_hook_) hotkey_hook_ = HotkeyHook::Install(main_window_);
    if (!hotkey_hook_) return false;
    hotkey_hook_->Watch(identifier, modifiers, key);
  }
  hotkey_ids_.push_back(identifier);
  return true;
}

void Win32System::RelayHotkey(WPARAM identifier, LPARAM keys) {
  if (std::find(hotkey_ids_.begin(), hotkey_ids_.end(), static_cast<std::int32_t>(identifier)) == hotkey_ids_.end())
    return;
  MaskModifierRelease(LOWORD(keys));
  if (sink_ == nullptr) return;
  const std::string control = hotkey_feedback_control_;
  try {
    sink_->OnEvent(control, Event::Feedback, static_cast<std::int32_t>(identifier), 0);
  } catch (...) {
    // Nothing may unwind through the window procedure; the stop has no error path.
  }
}

}  // namespace vornick::win32
