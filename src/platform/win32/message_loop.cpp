#include "platform/win32/message_loop.h"

#include "platform/win32/win32_form.h"

namespace vornick::win32 {

bool PreTranslateFormMessage(MSG& msg) {
  if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) return false;
  Win32Form* form = Win32Form::FromWindow(msg.hwnd);
  if (!form || !form->Alive()) return false;
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE && form->esc_closes()) {
    SendMessageW(form->hwnd(), WM_CLOSE, 0, 0);
    return true;
  }
  return IsDialogMessageW(form->hwnd(), &msg) != FALSE;
}

Pumped PumpMessage(bool wait, int& quit_code) {
  MSG msg;
  if (wait) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == -1) {  // only for invalid arguments; end the loop rather than spin on it
      quit_code = 1;
      return Pumped::Quit;
    }
  } else if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    return Pumped::Empty;
  }
  if (msg.message == WM_QUIT) {
    quit_code = static_cast<int>(msg.wParam);
    return Pumped::Quit;
  }
  if (!PreTranslateFormMessage(msg)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return Pumped::Dispatched;
}

int RunMessageLoop() {
  int code = 0;
  while (PumpMessage(true, code) != Pumped::Quit) {
  }
  return code;
}

}  // namespace vornick::win32
