// The program `vornick`: a Qt program on X11 (or XWayland), never a Wayland
// window, since its clicks and its hotkey need X11.
#include <QApplication>

#include <cstdio>

#include "platform/linux/program.h"
#include "platform/linux/x11_session.h"

// TODO(merge): the X11 input adapter and the POSIX files adapter come from the
// linux-input branch; until they are merged these stand-ins keep the program
// building and showing its window, without clicks, hotkey or settings file.
#include "platform/files.h"
#include "platform/input.h"

namespace {

class UnwiredInput final : public vornick::Input {
 public:
  std::int32_t CursorX() override { return 0; }
  std::int32_t CursorY() override { return 0; }
  void SimulateClick(std::int32_t, std::int32_t, vornick::ClickKind) override {}
  bool PacedDelay(std::int32_t) override { return true; }
  void HandlePendingHotkey() override {}
  std::int32_t RegisterHotkey(std::string_view, vornick::Hotkey) override { return 0; }
};

class UnwiredFiles final : public vornick::Files {
 public:
  std::optional<std::string> DocumentsFolder() override { return std::nullopt; }
  std::string BareNameFolder() override { return "."; }
  char PathSeparator() override { return '/'; }
  FileBytes ReadFileBytes(std::string_view) override { return {}; }
  std::string ReplaceFileAtomically(std::string_view, std::string_view) override { return "未接入文件适配器"; }
};

}  // namespace

int main(int argc, char** argv) {
  if (!vornick::x11::X11DisplayReachable()) {
    std::fputs("vornick: needs an X11 display (X11 or XWayland)\n", stderr);
    return 1;
  }
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication app(argc, argv);
  vornick::x11::InstallQtTranslation(app);
  UnwiredInput input;  // TODO(merge): vornick::x11::X11Input
  UnwiredFiles files;  // TODO(merge): vornick::x11::PosixFiles
  return vornick::x11::RunProgram(app, input, files);
}
