#include "platform/win32/dpi.h"

#include <cwchar>

#include "platform/win32/gdi.h"

namespace vornick::win32 {
namespace {

UINT SystemDpi() {
  WindowDc screen(nullptr);
  const int dpi = screen.get() ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 0;
  return dpi > 0 ? static_cast<UINT>(dpi) : kDesignDpi;
}

// GetDpiForMonitor lives in shcore.dll, which is missing before Windows 8.1
// and which the program does not otherwise load; from the system folder by
// full path, and kept loaded.
using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
GetDpiForMonitorFn LoadGetDpiForMonitor() {
  wchar_t path[MAX_PATH];
  const UINT folder = GetSystemDirectoryW(path, MAX_PATH);
  if (folder == 0 || folder + 12 >= MAX_PATH) return nullptr;
  wcscpy(path + folder, L"\\shcore.dll");
  const HMODULE shcore = LoadLibraryW(path);
  return shcore ? reinterpret_cast<GetDpiForMonitorFn>(
                      reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")))
                : nullptr;
}

constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI: the DPI the user's scale setting gives

}  // namespace

UINT WindowDpi(HWND window) {
  // Looked up at run time: GetDpiForWindow is missing before Windows 10 1607,
  // and a static import would keep the program from starting there.
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  static const auto get_dpi_for_window = reinterpret_cast<GetDpiForWindowFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (get_dpi_for_window && window) {
    if (const UINT dpi = get_dpi_for_window(window)) return dpi;
  }
  return SystemDpi();
}

UINT MonitorDpi(HMONITOR monitor) {
  static const GetDpiForMonitorFn get_dpi_for_monitor = LoadGetDpiForMonitor();
  UINT x = 0, y = 0;
  if (get_dpi_for_monitor && monitor && SUCCEEDED(get_dpi_for_monitor(monitor, kEffectiveDpi, &x, &y)) && y > 0)
    return y;
  return SystemDpi();
}

}  // namespace vornick::win32
