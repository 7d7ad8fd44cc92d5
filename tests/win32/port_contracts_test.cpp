// The ports' contracts on the Win32 adapters: injected input into a window of
// the test, messages and timers of the real queue, files on the real disk.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "contracts/files_contract.h"
#include "contracts/form_contract.h"
#include "contracts/input_contract.h"
#include "contracts/raw_buttons_contract.h"
#include "form_test_support.h"
#include "platform/win32/text.h"
#include "platform/win32/win32_form.h"
#include "platform/win32/win32_system.h"
#include "temp_folder.h"
#include "test_window.h"

namespace vornick::contracts {
namespace {

using namespace std::chrono_literals;
using win32::testing::PumpFor;
using win32::testing::SendKeys;
using win32::testing::PumpUntil;
using win32::testing::TestWindow;

// The mouse buttons swapped or not, and back as they were afterwards.
class SwappedButtons {
 public:
  explicit SwappedButtons(bool swapped) : was_swapped_(SwapMouseButton(swapped ? TRUE : FALSE) != FALSE) {}
  ~SwappedButtons() { SwapMouseButton(was_swapped_ ? TRUE : FALSE); }

 private:
  bool was_swapped_;
};

// Another window holds Alt+A through the system's hotkey service.
class HeldHotkey {
 public:
  HeldHotkey() : held_(RegisterHotKey(holder_.hwnd(), 1, MOD_ALT, 'A') != FALSE) {
    EXPECT_TRUE(held_) << "could not take Alt+A for another window";
  }
  ~HeldHotkey() {
    if (held_) UnregisterHotKey(holder_.hwnd(), 1);
  }

 private:
  TestWindow holder_;
  bool held_;
};

class Win32InputHarness {
 public:
  static constexpr bool kTargetTellsQuickClicksApart = true;
  Win32InputHarness() {
    system_.AttachMainWindow(window_.hwnd());
    SetForegroundWindow(window_.hwnd());
    PumpFor(200ms);  // let the window manager settle
    window_.buttons.clear();
  }
  ~Win32InputHarness() {
    MSG msg;  // leave nothing behind for the next test
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }

  Input& input() { return system_; }
  std::int64_t NowNs() const {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    const LONGLONG ticks = win32::testing::Ticks();
    return ticks / frequency.QuadPart * 1'000'000'000 + ticks % frequency.QuadPart * 1'000'000'000 / frequency.QuadPart;
  }
  void Pause(int ms) { Sleep(static_cast<DWORD>(ms)); }
  void Post(std::function<void()> fn) { window_.Post(std::move(fn)); }
  void After(int ms, std::function<void()> fn) { window_.After(static_cast<UINT>(ms), std::move(fn)); }
  void Every(int ms, std::function<void()> fn) { window_.Every(static_cast<UINT>(ms), std::move(fn)); }
  void CloseProgramSoon() { PostMessageW(window_.hwnd(), WM_CLOSE, 0, 0); }
  void InsideMainLoop(const std::function<void()>& body) { body(); }
  bool DispatchUntil(const std::function<bool()>& done) { return PumpUntil(done); }

  ScreenPoint OnTarget(int x, int y) const {
    POINT p{x, y};
    ClientToScreen(window_.hwnd(), &p);
    return {p.x, p.y};
  }

  // Injected button events are physical: with the buttons swapped the
  // primary button is the physical right one. What the window then receives
  // for each physical button is read from a bare physical click, because
  // Wine 8 delivers injected buttons unswapped whatever the setting.
  std::unique_ptr<SwappedButtons> UseMapping(bool left_handed) {
    auto mapping = std::make_unique<SwappedButtons>(left_handed);
    meaning_.clear();
    if (!left_handed) {
      meaning_ = {{WM_LBUTTONDOWN, Button::Primary}, {WM_RBUTTONDOWN, Button::Secondary}};
      return mapping;
    }
    const std::pair<DWORD, Button> physical[] = {{MOUSEEVENTF_RIGHTDOWN, Button::Primary},
                                                 {MOUSEEVENTF_LEFTDOWN, Button::Secondary}};
    int x = 250;
    for (const auto& [down, button] : physical) {
      window_.buttons.clear();
      const ScreenPoint at = OnTarget(x += 100, 320);  // away from the contract's points
      SetCursorPos(at.x, at.y);
      INPUT inputs[2] = {};
      inputs[0].type = inputs[1].type = INPUT_MOUSE;
      inputs[0].mi.dwFlags = down;
      inputs[1].mi.dwFlags = down << 1;  // its UP flag
      SendInput(2, inputs, sizeof(INPUT));
      EXPECT_TRUE(PumpUntil([&] { return window_.buttons.size() >= 2; }));
      if (!window_.buttons.empty()) meaning_[AsPress(window_.buttons.front().message)] = button;
    }
    PumpFor(600ms);  // past the double-click time
    window_.buttons.clear();
    return mapping;
  }
  std::vector<ButtonEvent> Received(std::size_t count) {
    PumpUntil([&] { return window_.buttons.size() >= count; });
    PumpFor(50ms);  // anything extra would show up here
    std::vector<ButtonEvent> events;
    for (const TestWindow::Button& b : window_.buttons) {
      const UINT press = AsPress(b.message);
      const bool down = press == b.message || b.message == WM_LBUTTONDBLCLK || b.message == WM_RBUTTONDBLCLK;
      const auto meaning = meaning_.find(press);
      events.push_back({meaning == meaning_.end() ? Button::Secondary : meaning->second, down,
                        OnTarget(b.x, b.y)});
    }
    return events;
  }

  void SetSink(EventSink* sink) { system_.SetEventSink(sink); }
  std::unique_ptr<HeldHotkey> HoldAltAElsewhere(bool held) { return held ? std::make_unique<HeldHotkey>() : nullptr; }
  void PressAltA() { SendKeys({{VK_MENU, 0}, {'A', 0}, {'A', KEYEVENTF_KEYUP}, {VK_MENU, KEYEVENTF_KEYUP}}); }

 private:
  // A message as a person counts it: the second press of a close pair
  // arrives as a double-click message and is a press all the same; a
  // release counts with its button's press.
  static UINT AsPress(UINT message) {
    switch (message) {
      case WM_LBUTTONDBLCLK:
      case WM_LBUTTONUP: return WM_LBUTTONDOWN;
      case WM_RBUTTONDBLCLK:
      case WM_RBUTTONUP: return WM_RBUTTONDOWN;
      default: return message;
    }
  }

  TestWindow window_{200, 150, 500, 400};
  win32::Win32System system_;
  std::map<UINT, Button> meaning_ = {{WM_LBUTTONDOWN, Button::Primary}, {WM_RBUTTONDOWN, Button::Secondary}};
};

// A file held open by another program that lets it be neither deleted nor
// renamed over.
class HeldFile {
 public:
  // `share` is what the holder lets others do with it meanwhile.
  HeldFile(const std::string& path, DWORD share)
      : handle_(CreateFileW(win32::Widen(path).c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr)) {
    EXPECT_NE(handle_, INVALID_HANDLE_VALUE) << path;
  }
  ~HeldFile() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }

 private:
  HANDLE handle_;
};

// Injected button events, which raw input reports as a physical mouse's.
// Wine hands raw input to no one while no window is in the foreground, and a
// click on the bare desktop takes the foreground away: the clicks land on a
// window of the test.
class Win32RawButtonsHarness {
 public:
  Win32RawButtonsHarness()
      : focus_(CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"raw buttons", WS_POPUP | WS_VISIBLE, 40, 40, 20, 20,
                               nullptr, nullptr, GetModuleHandleW(nullptr), nullptr)) {
    SetForegroundWindow(focus_);
    SetCursorPos(50, 50);
  }
  ~Win32RawButtonsHarness() {
    DestroyWindow(focus_);
    PumpFor(0ms);
  }
  WindowSystem& windows() { return windows_; }
  std::unique_ptr<SwappedButtons> UseMapping(bool left_handed) {
    left_handed_ = left_handed;
    return std::make_unique<SwappedButtons>(left_handed);
  }
  void Press(int button) { Send({Down(button)}); }
  void Release(int button) { Send({Down(button) << 1}); }  // each button's UP flag follows its DOWN flag
  void Click(int button) { Send({Down(button), Down(button) << 1}); }
  bool DispatchUntil(const std::function<bool()>& done) { return PumpUntil(done); }
  void Settle() { PumpFor(150ms); }

 private:
  // Injected events are physical: for a left hand the primary button is the right one.
  DWORD Down(int button) const {
    if (button == 2) return MOUSEEVENTF_MIDDLEDOWN;
    return (button == 0) != left_handed_ ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN;
  }
  static void Send(std::initializer_list<DWORD> button_flags) {
    std::vector<INPUT> inputs;
    for (DWORD flags : button_flags) {
      INPUT in{};
      in.type = INPUT_MOUSE;
      in.mi.dwFlags = flags;
      inputs.push_back(in);
    }
    ASSERT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)), inputs.size());
  }

  HWND focus_;
  win32::Win32System windows_;
  bool left_handed_ = false;
};

class Win32FilesHarness {
 public:
  Files& files() { return system_; }
  std::string Path(std::string_view name) const { return folder_.File(name); }
  std::string MissingFolderPath(std::string_view name) const {
    return folder_.File("没有的文件夹\\" + std::string(name));
  }
  void Write(const std::string& path, std::string_view bytes) { testing::TempFolder::WriteBytes(path, bytes); }
  std::string Content(const std::string& path) const { return testing::TempFolder::ReadBytes(path); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    const std::wstring listing = folder_.Listing();
    for (std::size_t start = 0, end; (end = listing.find(L';', start)) != std::wstring::npos; start = end + 1)
      names.push_back(win32::Narrow(listing.substr(start, end - start)));
    return names;
  }
  // Held open by another program that shares it with no one.
  std::unique_ptr<HeldFile> MakeUnreadable(const std::string& path) { return std::make_unique<HeldFile>(path, 0); }
  std::vector<std::pair<std::string, Failure>> MakeNonFiles() {
    const std::string folder = folder_.File("文件夹");
    CreateDirectoryW(win32::Widen(folder).c_str(), nullptr);
    return {{folder, Failure::Folder}};
  }
  std::unique_ptr<HeldFile> RefuseReplacement(const std::string& path) {
    return std::make_unique<HeldFile>(path, FILE_SHARE_READ);
  }
  // "<the system's message> (error N)": a sharing violation; a folder is
  // ERROR_DIRECTORY_NOT_SUPPORTED, not "access denied".
  ::testing::Matcher<std::string> Why(Failure failure) const {
    switch (failure) {
      case Failure::Unreadable: return ::testing::HasSubstr("(error 32)");
      case Failure::Folder: return ::testing::HasSubstr("(error 336)");
      default: return ::testing::HasSubstr("(error ");
    }
  }
  std::optional<std::string> DocumentsFolder() const {
    wchar_t personal[MAX_PATH] = {};
    if (SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, personal) != S_OK) return std::nullopt;
    return win32::Narrow(personal);
  }
  std::string BareNameFolder() const {
    wchar_t windows[MAX_PATH] = {};
    GetWindowsDirectoryW(windows, MAX_PATH);
    return win32::Narrow(windows);
  }
  char Separator() const { return '\\'; }

 private:
  testing::TempFolder folder_{L"设置文件"};
  win32::Win32System system_;
};

class Win32FormHarness {
 public:
  explicit Win32FormHarness(const WindowSpec& layout) : form_(win32::Win32Form::Create(layout)) {
    if (!form_) ADD_FAILURE() << "the window was not created";
  }
  ~Win32FormHarness() {
    form_.reset();
    PumpFor(0ms);
  }
  Form& form() { return *form_; }
  void SetSink(EventSink* sink) { form_->SetSink(sink); }
  void Show() {
    form_->Show();
    EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(form_->hwnd()) != FALSE; }));
  }
  void DispatchFor(int ms) { PumpFor(std::chrono::milliseconds(ms)); }
  bool DispatchUntil(const std::function<bool()>& done) { return PumpUntil(done); }

 private:
  std::unique_ptr<win32::Win32Form> form_;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Win32, InputContract, ::testing::Types<Win32InputHarness>);
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, RawButtonsContract, ::testing::Types<Win32RawButtonsHarness>);
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, FilesContract, ::testing::Types<Win32FilesHarness>);
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, FormContract, ::testing::Types<Win32FormHarness>);

}  // namespace
}  // namespace vornick::contracts
