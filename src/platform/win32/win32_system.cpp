#include "platform/win32/win32_system.h"

#include "platform/win32/dpi.h"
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
  const Monitor m{ToScreenRect(info.rcMonitor), ToScreenRect(info.rcWork),
                  static_cast<double>(MonitorDpi(monitor)) / kDesignDpi};
  monitors.insert(info.dwFlags & MONITORINFOF_PRIMARY ? monitors.begin() : monitors.end(), m);
  return TRUE;
}

std::vector<Monitor> EnumerateMonitors() {
  std::vector<Monitor> monitors;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  if (monitors.empty()) {
    // No monitor API (or none attached): the primary screen and its work area.
    const ScreenRect screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT work{0, 0, screen.width, screen.height};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    monitors.push_back({screen, ToScreenRect(work), static_cast<double>(MonitorDpi(nullptr)) / kDesignDpi});
  }
  return monitors;
}

}  // namespace

std::vector<Monitor> Win32System::Monitors() { return CurrentDisplay().monitors; }

const Win32System::Display& Win32System::CurrentDisplay() {
  if (!display_) {
    std::vector<Monitor> monitors = EnumerateMonitors();
    const ScreenRect desktop = DesktopBounds(monitors);
    display_ = Display{std::move(monitors), desktop};
  }
  return *display_;
}

void Win32System::ShowMessage(std::string_view text, std::string_view caption) {
  MessageBoxW(MainWindowAlive() ? main_window_ : nullptr, Widen(text).c_str(), Widen(caption).c_str(),
              MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}

}  // namespace vornick::win32
