// `vornick --stop` against the running instance's listener: the stop is
// acknowledged once it is set and not after the whole stop sequence; the
// pending check before each click takes a request without the event loop;
// every instance is asked; sockets left by crashed instances, instances that
// do not answer and instances with nothing to stop never make it claim
// success or hang.
#include "platform/qt/stop_requests.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "environment_variable.h"
#include "input_test_support.h"
#include "platform/events.h"
#include "platform/linux/x11_input.h"
#include "platform/qt/unique_fd.h"

namespace vornick::x11 {
namespace {

using namespace std::chrono_literals;
using testing::DispatchUntil;
using testing::EnvironmentVariable;

constexpr int kHangGuardMs = 5000;

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vornick-stop-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A Unix socket at `path` that listens (or not) and never accepts: a hung
// instance, or the file a crashed one left.
qt::UniqueFd SocketAt(const std::string& path, bool listening) {
  qt::UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM, 0));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
  EXPECT_EQ(::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0) << path;
  if (listening) {
    EXPECT_EQ(::listen(fd.get(), 4), 0);
  }
  return fd;
}

bool Ready(const std::future<qt::StopOutcome>& command) { return command.wait_for(0s) == std::future_status::ready; }

// Plays the stop routine: sets the stop, then waits in the program's waits
// until the command has returned (or the guard runs out). It takes a moment
// before it sets the stop, so that an answer sent before is seen.
class StopRoutineSink : public EventSink {
 public:
  void OnEvent(std::string_view, Event event, std::int32_t a, std::int32_t) override {
    if (event != Event::Feedback) return;
    identifiers.push_back(a);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    stop_set = true;
    if (input == nullptr || command == nullptr) return;
    waiting = true;
    for (int waited = 0; !Ready(*command) && waited < kHangGuardMs; waited += 10) (void)input->PacedDelay(10);
    waiting = false;
  }
  X11Input* input = nullptr;
  const std::future<qt::StopOutcome>* command = nullptr;
  std::vector<std::int32_t> identifiers;
  std::atomic<bool> stop_set = false, waiting = false;
};

class StopRequests : public ::testing::Test {
 protected:
  TempFolder folder_;
};

TEST_F(StopRequests, AcknowledgedOnceTheStopIsSetNotAfterTheWholeSequence) {
  StopRoutineSink sink;
  X11Input input([] { return true; });
  input.SetEventSink(&sink);
  ASSERT_TRUE(input.RegisterHotkey(33001, "标签4", {Hotkey::kAlt, 'A'}));
  ASSERT_TRUE(input.AcceptStopRequests(folder_.path()));

  std::atomic<bool> set_at_return = false, waiting_at_return = false;
  std::future<qt::StopOutcome> command = std::async(std::launch::async, [&] {
    const qt::StopOutcome outcome = qt::RequestStop(kHangGuardMs, folder_.path());
    set_at_return = sink.stop_set.load();
    waiting_at_return = sink.waiting.load();
    return outcome;
  });
  sink.input = &input;
  sink.command = &command;
  ASSERT_TRUE(DispatchUntil([&] { return Ready(command); }, 2 * kHangGuardMs));
  EXPECT_EQ(command.get(), qt::StopOutcome::Stopped);
  EXPECT_TRUE(set_at_return) << "acknowledged before the stop was set";
  EXPECT_TRUE(waiting_at_return) << "not acknowledged while the stop sequence waits";
  EXPECT_EQ(sink.identifiers, std::vector<std::int32_t>{33001});
}

// A run without delays dispatches nothing but the pending check before each click.
TEST_F(StopRequests, ThePendingCheckTakesARequestWithoutTheEventLoop) {
  StopRoutineSink sink;
  X11Input input([] { return true; });
  input.SetEventSink(&sink);
  ASSERT_TRUE(input.RegisterHotkey(33001, "标签4", {Hotkey::kAlt, 'A'}));
  ASSERT_TRUE(input.AcceptStopRequests(folder_.path()));
  std::future<qt::StopOutcome> command =
      std::async(std::launch::async, [&] { return qt::RequestStop(kHangGuardMs, folder_.path()); });
  for (auto start = std::chrono::steady_clock::now(); !sink.stop_set && std::chrono::steady_clock::now() - start < 5s;)
    input.HandlePendingHotkey();
  EXPECT_EQ(command.get(), qt::StopOutcome::Stopped);
  EXPECT_EQ(sink.identifiers, std::vector<std::int32_t>{33001});
}

// An instance whose window is gone, or that registered nothing, has no stop to take.
TEST_F(StopRequests, AnInstanceWithNothingToStopDoesNotClaimIt) {
  for (const bool window_alive : {false, true}) {
    SCOPED_TRACE(window_alive ? "nothing registered" : "window gone");
    StopRoutineSink sink;
    X11Input input([window_alive] { return window_alive; });
    input.SetEventSink(&sink);
    if (!window_alive) {
      ASSERT_TRUE(input.RegisterHotkey(33001, "标签4", {Hotkey::kAlt, 'A'}));
    }
    ASSERT_TRUE(input.AcceptStopRequests(folder_.path()));
    std::future<qt::StopOutcome> command =
        std::async(std::launch::async, [&] { return qt::RequestStop(kHangGuardMs, folder_.path()); });
    ASSERT_TRUE(DispatchUntil([&] { return Ready(command); }, 2 * kHangGuardMs));
    EXPECT_EQ(command.get(), qt::StopOutcome::NoInstance);
    EXPECT_TRUE(sink.identifiers.empty());
  }
}

TEST_F(StopRequests, EveryListeningInstanceIsAskedAndLeftoverSocketsAreIgnored) {
  const qt::UniqueFd left_by_a_crash = SocketAt(folder_.path() + "/stop-1-1", false);
  int first = 0, second = 0;
  qt::StopRequestListener one([&](qt::StopRequest r) { ++first, r.Acknowledge(); }, folder_.path());
  qt::StopRequestListener two([&](qt::StopRequest r) { ++second, r.Acknowledge(); }, folder_.path());
  ASSERT_TRUE(one.listening() && two.listening());
  ASSERT_NE(one.path(), two.path());
  std::future<qt::StopOutcome> command =
      std::async(std::launch::async, [&] { return qt::RequestStop(kHangGuardMs, folder_.path()); });
  ASSERT_TRUE(DispatchUntil([&] { return Ready(command); }, 2 * kHangGuardMs));
  EXPECT_EQ(command.get(), qt::StopOutcome::Stopped);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(StopRequests, NeverHangsNorClaimsSuccessWithoutALiveInstance) {
  struct Case {
    const char* what;
    bool leftover_socket, hung_instance;
    qt::StopOutcome expected;
  };
  const Case cases[] = {
      {"empty folder", false, false, qt::StopOutcome::NoInstance},
      {"socket left by a crashed instance", true, false, qt::StopOutcome::NoInstance},
      {"instance that never answers", false, true, qt::StopOutcome::NoAnswer},
      {"both", true, true, qt::StopOutcome::NoAnswer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    qt::UniqueFd leftover, hung;
    if (c.leftover_socket) leftover = SocketAt(folder.path() + "/stop-1-1", false);
    if (c.hung_instance) hung = SocketAt(folder.path() + "/stop-2-2", true);
    EXPECT_EQ(qt::RequestStop(200, folder.path()), c.expected);
  }
  EXPECT_EQ(qt::RequestStop(200, folder_.path() + "/missing"), qt::StopOutcome::NoInstance);
}

TEST_F(StopRequests, TheListenerRemovesItsSocketWhenItEnds) {
  std::string path;
  {
    qt::StopRequestListener listener([](qt::StopRequest) {}, folder_.path());
    ASSERT_TRUE(listener.listening());
    path = listener.path();
    EXPECT_TRUE(std::filesystem::exists(path));
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

// The runtime folder is the user's; the fallback in /tmp is anyone's to
// create first, so only a private folder of the user's own is used.
TEST(StopSocketFolder, ThePrivateFolderOfTheUser) {
  TempFolder runtime;
  {
    const EnvironmentVariable variable("XDG_RUNTIME_DIR", runtime.path());
    EXPECT_EQ(qt::StopSocketFolder(false), "") << "not made unless asked";
    EXPECT_EQ(qt::StopSocketFolder(true), runtime.path() + "/vornick");
    struct stat status {};
    ASSERT_EQ(::stat((runtime.path() + "/vornick").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    ::chmod((runtime.path() + "/vornick").c_str(), 0755);
    EXPECT_EQ(qt::StopSocketFolder(true), "") << "a folder others can read";
  }
  const EnvironmentVariable unset("XDG_RUNTIME_DIR", std::nullopt);
  EXPECT_EQ(qt::StopSocketFolder(true), "/tmp/vornick-" + std::to_string(::getuid()));
}

}  // namespace
}  // namespace vornick::x11
