// The ports' contracts on the in-memory fakes: the unit tests of the logic
// rely on the fakes keeping the same promises as the real adapters. Where the
// fake has nothing real (no windows, no buttons, no keyboard), its harness
// reads what the fake records.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "contracts/files_contract.h"
#include "contracts/form_contract.h"
#include "contracts/input_contract.h"
#include "contracts/raw_buttons_contract.h"
#include "fakes/fake_form.h"
#include "fakes/fake_system.h"

namespace vornick::contracts {
namespace {

using testing::FakeForm;
using testing::FakeSystem;

// Undoes a change to the fake when it goes out of scope.
class Undo {
 public:
  explicit Undo(std::function<void()> undo) : undo_(std::move(undo)) {}
  Undo(const Undo&) = delete;
  Undo& operator=(const Undo&) = delete;
  ~Undo() {
    if (undo_) undo_();
  }

 private:
  std::function<void()> undo_;
};

bool DispatchFakeUntil(FakeSystem& system, const std::function<bool()>& done) {
  for (int ms = 0; ms < 60'000 && !done(); ++ms) system.RunFor(1);
  return done();
}

class FakeInputHarness {
 public:
  static constexpr bool kTargetTellsQuickClicksApart = true;
  Input& input() { return system_; }
  std::int64_t NowNs() const { return system_.Now() * kNsPerMs; }
  void Pause(int ms) { system_.LetTimePass(ms); }
  void Post(std::function<void()> fn) { system_.Post(std::move(fn)); }
  void After(int ms, std::function<void()> fn) { system_.At(system_.Now() + ms, std::move(fn)); }
  void Every(int ms, std::function<void()> fn) {
    system_.StartTimer("harness " + std::to_string(++timers_), ms, std::move(fn));
  }
  void CloseProgramSoon() {
    system_.Post([this] { system_.Close(); });
  }
  void InsideMainLoop(const std::function<void()>& body) { body(); }
  bool DispatchUntil(const std::function<bool()>& done) { return DispatchFakeUntil(system_, done); }

  // The fake records each click's kind and point, not buttons: a mapping
  // changes nothing it records.
  ScreenPoint OnTarget(int x, int y) const { return {100 + x, 100 + y}; }
  int UseMapping(bool /*left_handed*/) { return 0; }
  std::vector<ButtonEvent> Received(std::size_t /*count*/) const {
    std::vector<ButtonEvent> events;
    for (const FakeSystem::Click& click : system_.clicks) {
      const auto kind = static_cast<ClickKind>(click.kind);
      const Button button =
          kind == ClickKind::LeftSingle || kind == ClickKind::LeftDouble ? Button::Primary : Button::Secondary;
      const int clicks = kind == ClickKind::LeftDouble || kind == ClickKind::RightDouble ? 2 : 1;
      for (int i = 0; i < clicks; ++i) {
        events.push_back({button, true, {click.x, click.y}});
        events.push_back({button, false, {click.x, click.y}});
      }
    }
    return events;
  }

  void SetSink(EventSink* sink) { system_.SetSink(sink); }
  // Another program holding the keys makes the system's registration fail.
  int HoldAltAElsewhere(bool held) {
    system_.hotkey_registration_works = !held;
    return 0;
  }
  void PressAltA() {
    if (system_.registered_keys == Hotkey{Hotkey::kAlt, 'A'}) system_.PressHotkey();
  }

 private:
  FakeSystem system_;
  int timers_ = 0;
};

// The fake's mouse speaks of the user's buttons already: a mapping changes
// nothing. Each edge is posted as it happens, so clicks queue up until the
// next dispatch as on a real system.
class FakeRawButtonsHarness {
 public:
  WindowSystem& windows() { return system_; }
  int UseMapping(bool /*left_handed*/) { return 0; }
  void Press(int button) { system_.MouseButton(button, true); }
  void Release(int button) { system_.MouseButton(button, false); }
  void Click(int button) {
    Press(button);
    Release(button);
  }
  bool DispatchUntil(const std::function<bool()>& done) { return DispatchFakeUntil(system_, done); }
  void Settle() { system_.RunFor(150); }

 private:
  FakeSystem system_;
};

class FakeFilesHarness {
 public:
  FakeFilesHarness() { system_.folders = {kFolder}; }
  Files& files() { return system_; }
  std::string Path(std::string_view name) const { return std::string(kFolder) + "\\" + std::string(name); }
  std::string MissingFolderPath(std::string_view name) const { return Path("没有的文件夹\\" + std::string(name)); }
  void Write(const std::string& path, std::string_view bytes) { system_.files[path] = std::string(bytes); }
  std::string Content(const std::string& path) const {
    auto it = system_.files.find(path);
    return it == system_.files.end() ? "(no file)" : it->second;
  }
  std::vector<std::string> Names() const {
    const std::string prefix = std::string(kFolder) + "\\";
    std::vector<std::string> names;
    for (const auto& [path, bytes] : system_.files)
      if (path.rfind(prefix, 0) == 0) names.push_back(path.substr(prefix.size()));
    return names;
  }
  std::unique_ptr<Undo> MakeUnreadable(const std::string& path) {
    system_.read_failures[path] = kDenied;
    return std::make_unique<Undo>([this, path] { system_.read_failures.erase(path); });
  }
  std::vector<std::pair<std::string, Failure>> MakeNonFiles() {
    const std::string folder = Path("文件夹");
    system_.folders.insert(folder);
    return {{folder, Failure::Folder}};
  }
  std::unique_ptr<Undo> RefuseReplacement(const std::string&) {
    system_.replace_failure = kDenied;
    return std::make_unique<Undo>([this] { system_.replace_failure.clear(); });
  }
  ::testing::Matcher<std::string> Why(Failure failure) const {
    switch (failure) {
      case Failure::MissingFolder: return ::testing::Eq("The system cannot find the path specified.");
      case Failure::Folder: return ::testing::Eq(FakeSystem::kFolderReadFailure);
      default: return ::testing::Eq(kDenied);
    }
  }
  std::optional<std::string> DocumentsFolder() const { return system_.documents_folder; }
  std::string BareNameFolder() const { return system_.bare_name_folder; }
  char Separator() const { return system_.path_separator; }

 private:
  static constexpr const char* kFolder = "C:\\测试";
  static constexpr const char* kDenied = "Access is denied.";
  FakeSystem system_;
};

class FakeFormHarness {
 public:
  explicit FakeFormHarness(const WindowSpec& layout) : name_(layout.name), form_(layout, system_) {}
  Form& form() { return form_; }
  void SetSink(EventSink* sink) { system_.SetSink(sink); }
  void Show() { form_.Set(name_, Prop::Visible, 1); }
  void DispatchFor(int ms) { system_.RunFor(ms); }
  bool DispatchUntil(const std::function<bool()>& done) { return DispatchFakeUntil(system_, done); }

 private:
  std::string name_;
  FakeSystem system_;
  FakeForm form_;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Fake, InputContract, ::testing::Types<FakeInputHarness>);
INSTANTIATE_TYPED_TEST_SUITE_P(Fake, RawButtonsContract, ::testing::Types<FakeRawButtonsHarness>);
INSTANTIATE_TYPED_TEST_SUITE_P(Fake, FilesContract, ::testing::Types<FakeFilesHarness>);
INSTANTIATE_TYPED_TEST_SUITE_P(Fake, FormContract, ::testing::Types<FakeFormHarness>);

}  // namespace
}  // namespace vornick::contracts
