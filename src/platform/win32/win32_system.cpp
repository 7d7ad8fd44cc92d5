#include "platform/win32/win32_system.h"

#include "platform/win32/hotkey_hook.h"
#include "platform/win32/text.h"

namespace vornick::win32 {

Win32System::Win32System() = default;
Win32System::~Win32System() { DetachMainWindow(); }

std::int32_t Win32System::CursorX() {
  POINT p{};
  GetCursorPos(&p);
  return p.x;
}

std::int32_t Win32System::CursorY() {
  POINT p{};
  GetCursorPos(&p);
  return p.y;
}

namespace {

ScreenRect ToScreenRect(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoW(monitor, &info)) return TRUE;
  auto& monitors = *reinterpret_cast<std::vector<Monitor>*>(list);
  const Monitor m{ToScreenRect(info.rcMonitor), ToScreenRect(info.rcWork), 1.0};
  if (info.dwFlags & MONITORINFOF_PRIMARY) {
    monitors.insert(monitors.begin(), m);
  } else {
    monitors.push_back(m);
  }
  return TRUE;
}

}  // namespace

std::vector<Monitor> Win32System::Monitors() {
  std::vector<Monitor> monitors;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  if (monitors.empty()) {
    const ScreenRect screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    monitors.push_back({screen, screen, 1.0});
  }
  return monitors;
}

const Win32System::DisplayMetrics& Win32System::Display() {
  if (!display_) {
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    display_ = DisplayMetrics{RECT{left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                                   top + GetSystemMetrics(SM_CYVIRTUALSCREEN)},
                              GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
  return *display_;
}

void Win32System::ShowMessage(std::string_view text, std::string_view caption) {
  MessageBoxW(MainWindowAlive() ? main_window_ : nullptr, Widen(text).c_str(), Widen(caption).c_str(),
              MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}

}  // namespace vornick::win32
