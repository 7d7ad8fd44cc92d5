// The capture overlay on Win32: a form opened modally, its layered styles, and
// the mouse's raw buttons while it is open.
#include <memory>
#include <string>

#include "platform/win32/raw_mouse.h"
#include "platform/win32/win32_form.h"
#include "platform/win32/win32_system.h"

namespace vornick::win32 {
namespace {

constexpr wchar_t kTransparentTmp[] = L"transparent_tmp";

}  // namespace

// Stands between the form and the program's handlers: the window property
// goes before the window does.
class Win32System::ModalWindow : public EventSink {
 public:
  ModalWindow(const WindowSpec& layout, WindowEvents& events, Win32Form& form)
      : name(layout.name), events(events), form(form) {}

  void OnEvent(std::string_view control, Event event, std::int32_t a, std::int32_t b) override {
    if (control == name && event == Event::Destroying) RemovePropW(form.hwnd(), kTransparentTmp);
    events.OnEvent(control, event, a, b);
  }

  const std::string name;
  WindowEvents& events;
  Win32Form& form;
};

void Win32System::OpenModal(const WindowSpec& layout, WindowEvents& events) {
  if (modal_) return;  // one at a time: the first one's main window is disabled anyway
  // The overlay spans every monitor, in screen pixels whatever their scales.
  const std::unique_ptr<Win32Form> form = Win32Form::Create(layout, nullptr, FormScaling::PerControl);
  if (!form) return;
  ModalWindow modal(layout, events, *form);
  modal_ = &modal;
  form->SetSink(&modal);
  events.Bind(form.get());
  form->RaiseCreated();
  form->RunModal();
  // The loop also ends when the program quits; the window goes then too.
  form->Close();
  form->SetSink(nullptr);
  events.Bind(nullptr);
  modal_ = nullptr;
}

HWND Win32System::ModalWindowNamed(std::string_view name) const {
  return modal_ && modal_->name == name && modal_->form.Alive() ? modal_->form.hwnd() : nullptr;
}

void Win32System::CloseRequest(std::string_view window) {
  const HWND h = ModalWindowNamed(window);
  if (!h) return;
  PostMessageW(h, WM_CLOSE, 0, 0);
}

Point Win32System::ScreenToClient(std::string_view window, Point screen) {
  POINT p{screen.x, screen.y};
  if (const HWND h = ModalWindowNamed(window)) ::ScreenToClient(h, &p);
  return {p.x, p.y};
}

// A layered window whose key-coloured pixels are not shown and let clicks
// through; click-through adds WS_EX_TRANSPARENT, keeping the style it had
// before in the window property "transparent_tmp".
void Win32System::SetOverlayLook(std::string_view window, OverlayLook look) {
  const HWND h = ModalWindowNamed(window);
  if (!h) return;
  SetWindowLongPtrW(h, GWL_EXSTYLE, WS_EX_LAYERED);
  SetLayeredWindowAttributes(h, look.key, 255, LWA_COLORKEY);
  if (!look.click_through) return;
  const LONG_PTR former = GetWindowLongPtrW(h, GWL_EXSTYLE);
  SetPropW(h, kTransparentTmp, reinterpret_cast<HANDLE>(former));
  SetWindowLongPtrW(h, GWL_EXSTYLE, WS_EX_LAYERED | WS_EX_TRANSPARENT);
}

std::unique_ptr<RawButtonWatch> Win32System::WatchRawButtons(RawButtonListener& listener,
                                                             std::array<bool, kMouseButtons>& down_now) {
  auto mouse = std::make_unique<RawMouse>(listener);
  if (!mouse->Start(down_now)) return nullptr;
  return mouse;
}

}  // namespace vornick::win32
