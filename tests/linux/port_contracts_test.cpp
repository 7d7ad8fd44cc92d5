// The ports' contracts on the Qt/X11 adapters: XTest clicks into a window of
// the test, keys from another X connection, waits in Qt's event loop, and
// files on the real disk.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "contracts/files_contract.h"
#include "contracts/form_contract.h"
#include "contracts/input_contract.h"
#include "contracts/raw_buttons_contract.h"
#include "form_test_support.h"
#include "input_test_support.h"
#include "overlay_test_support.h"
#include "platform/linux/x11_window_system.h"
#include "platform/linux/x11_input.h"
#include "platform/qt/posix_files.h"
#include "platform/qt/qt_form.h"
#include "environment_variable.h"

namespace vornick::contracts {
namespace {

namespace fs = std::filesystem;
using x11::testing::ForeignGrab;
using x11::testing::Keyboard;

// Records every button event; Qt turns the second press of a quick pair into
// a double-click event, which is a press all the same.
class ClickTarget : public QWidget {
 public:
  std::vector<ButtonEvent> events;

 protected:
  bool event(QEvent* e) override {
    const bool press = e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick;
    if (press || e->type() == QEvent::MouseButtonRelease) {
      const auto* mouse = static_cast<QMouseEvent*>(e);
      const QPoint at = mouse->globalPosition().toPoint();
      events.push_back({mouse->button() == Qt::LeftButton ? Button::Primary : Button::Secondary, press,
                        {at.x(), at.y()}});
      return true;
    }
    return QWidget::event(e);
  }
};

// Sets the pointer mapping and puts the previous one back.
class PointerMapping {
 public:
  PointerMapping(Display* display, bool left_handed) : display_(display) {
    count_ = XGetPointerMapping(display_, saved_.data(), static_cast<int>(saved_.size()));
    std::array<unsigned char, 256> map = saved_;
    if (left_handed && count_ >= 3) std::swap(map[0], map[2]);
    if (XSetPointerMapping(display_, map.data(), count_) != MappingSuccess) ADD_FAILURE() << "no pointer mapping";
    XSync(display_, False);
  }
  ~PointerMapping() {
    XSetPointerMapping(display_, saved_.data(), count_);
    XSync(display_, False);
  }

 private:
  Display* display_;
  std::array<unsigned char, 256> saved_{};
  int count_ = 0;
};

class X11InputHarness : public qt::testing::QtLoopHarness {
 public:
  // Qt reports the button events of clicks that arrive before it reads them
  // at the pointer's later places: the target cannot tell quick clicks apart.
  static constexpr bool kTargetTellsQuickClicksApart = false;

  Input& input() { return input_; }

  ScreenPoint OnTarget(int x, int y) {
    if (!target_) {
      target_ = std::make_unique<ClickTarget>();
      target_->setGeometry(80, 80, 640, 360);
      target_->show();
      EXPECT_TRUE(DispatchUntil([&] { return target_->windowHandle() && target_->windowHandle()->isExposed(); }));
      x11::testing::DispatchUntil([] { return false; }, 200);  // let the window manager settle the frame
    }
    const QPoint screen = target_->mapToGlobal(QPoint(x, y));
    return {screen.x(), screen.y()};
  }
  std::unique_ptr<PointerMapping> UseMapping(bool left_handed) {
    return std::make_unique<PointerMapping>(x11::QtDisplay(), left_handed);
  }
  std::vector<ButtonEvent> Received(std::size_t count) {
    if (!target_) return {};
    DispatchUntil([&] { return target_->events.size() >= count; });
    x11::testing::DispatchUntil([] { return false; }, 100);  // anything extra would show up here
    return target_->events;
  }

  void SetSink(EventSink* sink) { input_.SetEventSink(sink); }
  std::unique_ptr<ForeignGrab> HoldAltAElsewhere(bool held) { return std::make_unique<ForeignGrab>(held); }
  void PressAltA() { keyboard_.Chord({XK_Alt_L, XK_a}); }

 private:
  x11::X11Input input_{[this] { return MainWindowAlive(); }};
  std::unique_ptr<ClickTarget> target_;
  Keyboard keyboard_;
};

using x11::testing::EnvironmentVariable;

fs::path MakeTempFolder(const char* name) {
  std::string pattern = (fs::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
  return mkdtemp(pattern.data());
}

// A folder that refuses new entries: by its mode bits, or for root, who
// ignores them, by the immutable mark.
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(fs::path folder) : folder_(std::move(folder)) {
    if (geteuid() == 0 ? std::system(("chattr +i " + Quoted() + " 2>/dev/null").c_str()) != 0
                       : chmod(folder_.c_str(), 0555) != 0)
      ADD_FAILURE() << "cannot make " << folder_ << " read-only here (chattr unavailable?)";
  }
  ~ReadOnlyFolder() {
    if (geteuid() == 0)
      (void)std::system(("chattr -i " + Quoted()).c_str());
    else
      chmod(folder_.c_str(), 0755);
  }
  static std::string Words() { return geteuid() == 0 ? "Operation not permitted" : "Permission denied"; }

 private:
  std::string Quoted() const { return "'" + folder_.string() + "'"; }
  fs::path folder_;
};

// XTest presses on Qt's connection, over a window of the test (on the bare
// root openbox would open its menus); the raw events come to the adapter's
// own connection.
class X11RawButtonsHarness {
 public:
  X11RawButtonsHarness() { x11::testing::MovePointer(kSpot); }
  WindowSystem& windows() { return windows_; }
  std::unique_ptr<x11::testing::PointerMapping> UseMapping(bool left_handed) {
    auto mapping = std::make_unique<x11::testing::PointerMapping>(left_handed);
    EXPECT_TRUE(mapping->set());
    left_handed_ = left_handed;
    return mapping;
  }
  void Press(int button) { x11::testing::PressButton(Physical(button)); }
  void Release(int button) { x11::testing::ReleaseButton(Physical(button)); }
  void Click(int button) { x11::testing::ClickAt(kSpot, Physical(button)); }
  bool DispatchUntil(const std::function<bool()>& done) { return x11::testing::DispatchUntil(done); }
  void Settle() { x11::testing::DispatchUntil([] { return false; }, 150); }

 private:
  // The physical button the mapping makes the user's `button` (0 primary, 1 secondary, 2 middle).
  unsigned Physical(int button) const {
    static constexpr unsigned kRightHanded[] = {1, 3, 2}, kLeftHanded[] = {3, 1, 2};
    return (left_handed_ ? kLeftHanded : kRightHanded)[button];
  }

  static constexpr QPoint kSpot{200, 200};
  x11::testing::NativeWindow target_{QRect(100, 100, 300, 300), QColor(90, 90, 90)};
  x11::X11WindowSystem windows_;
  bool left_handed_ = false;
};

class PosixFilesHarness {
 public:
  ~PosixFilesHarness() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
    fs::remove_all(home_, ignored);
  }
  Files& files() { return files_; }
  std::string Path(std::string_view name) const { return (folder_ / name).string(); }
  std::string MissingFolderPath(std::string_view name) const { return (folder_ / "absent" / name).string(); }
  void Write(const std::string& path, std::string_view bytes) { std::ofstream(path, std::ios::binary) << bytes; }
  std::string Content(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return in ? bytes.str() : "(no file)";
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
    return names;
  }
  // A folder where the file was.
  int MakeUnreadable(const std::string& path) {
    fs::remove(path);
    fs::create_directory(path);
    return 0;
  }
  std::vector<std::pair<std::string, Failure>> MakeNonFiles() {
    const fs::path folder = folder_ / "文件夹", fifo = folder_ / "管道";
    fs::create_directory(folder);
    EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0) << fifo;
    return {{folder.string(), Failure::Folder}, {fifo.string(), Failure::NotAFile}};
  }
  std::unique_ptr<ReadOnlyFolder> RefuseReplacement(const std::string&) {
    return std::make_unique<ReadOnlyFolder>(folder_);
  }
  ::testing::Matcher<std::string> Why(Failure failure) const {
    switch (failure) {
      case Failure::Unreadable:
      case Failure::Folder: return ::testing::Eq("Is a directory");
      case Failure::NotAFile: return ::testing::Eq("Not a regular file");
      case Failure::Refused: return ::testing::Eq(ReadOnlyFolder::Words());
      case Failure::MissingFolder: break;
    }
    return ::testing::Eq("No such file or directory");
  }
  // Without a user-dirs file: Documents in the home folder.
  std::optional<std::string> DocumentsFolder() const { return (home_ / "Documents").string(); }
  std::string BareNameFolder() const { return home_.string(); }
  char Separator() const { return '/'; }

 private:
  fs::path folder_ = MakeTempFolder("vornick-files");
  fs::path home_ = MakeTempFolder("vornick-home");
  EnvironmentVariable home_variable_{"HOME", home_.string()};
  EnvironmentVariable config_{"XDG_CONFIG_HOME", (home_ / ".config").string()};
  qt::PosixFiles files_;
};

class QtFormHarness {
 public:
  explicit QtFormHarness(const WindowSpec& layout) : form_(layout) {}
  Form& form() { return form_; }
  void SetSink(EventSink* sink) { form_.SetSink(sink); }
  void Show() {
    form_.Show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form_.window()));
  }
  void DispatchFor(int ms) { QTest::qWait(ms); }
  bool DispatchUntil(const std::function<bool()>& done) { return x11::testing::WaitUntil(done); }

 private:
  qt::QtForm form_;
};

INSTANTIATE_TYPED_TEST_SUITE_P(X11, InputContract, ::testing::Types<X11InputHarness>);
INSTANTIATE_TYPED_TEST_SUITE_P(X11, RawButtonsContract, ::testing::Types<X11RawButtonsHarness>);
INSTANTIATE_TYPED_TEST_SUITE_P(Posix, FilesContract, ::testing::Types<PosixFilesHarness>);
INSTANTIATE_TYPED_TEST_SUITE_P(Qt, FormContract, ::testing::Types<QtFormHarness>);

}  // namespace
}  // namespace vornick::contracts
