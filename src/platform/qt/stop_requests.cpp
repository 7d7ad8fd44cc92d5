#include "platform/qt/stop_requests.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

namespace vornick::qt {
namespace {

constexpr char kStopTaken = 'S';
constexpr std::string_view kSocketPrefix = "stop-";
constexpr int kBacklog = 16;
// Long enough for an instance busy with a save or under load; a command
// bound to a key must still end.
constexpr int kAnswerTimeoutMs = 3000;

std::optional<sockaddr_un> SocketAddress(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof(address.sun_path)) return std::nullopt;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

UniqueFd StreamSocket() { return UniqueFd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)); }

// Unique among the instances, also of one process (the tests run several).
std::string SocketName() {
  const auto since_boot = std::chrono::steady_clock::now().time_since_epoch();
  return std::string(kSocketPrefix) + std::to_string(::getpid()) + "-" +
         std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(since_boot).count());
}

// A connection is the request: ours, or none when nobody listens there (a
// socket left by a crashed instance refuses at once).
enum class Asked { Yes, NobodyListens, Busy };
Asked Ask(const std::string& path, UniqueFd& connection) {
  const std::optional<sockaddr_un> address = SocketAddress(path);
  if (!address) return Asked::NobodyListens;
  connection = StreamSocket();
  if (!connection.valid()) return Asked::NobodyListens;
  if (::connect(connection.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) == 0)
    return Asked::Yes;
  // A full backlog: an instance that has stopped taking requests.
  return errno == EAGAIN ? Asked::Busy : Asked::NobodyListens;
}

}  // namespace

std::string StopSocketFolder(bool create) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string folder = runtime != nullptr && runtime[0] == '/' ? std::string(runtime) + "/vornick"
                                                                     : "/tmp/vornick-" + std::to_string(::getuid());
  if (create) ::mkdir(folder.c_str(), 0700);  // already there is fine: checked below
  // In /tmp anyone could have made it first: only the user's own private folder will do.
  struct stat status {};
  if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::getuid() ||
      (status.st_mode & 077) != 0)
    return {};
  return folder;
}

void StopRequest::Acknowledge() {
  if (!connection_.valid()) return;
  // The command may have given up and gone: no SIGPIPE for that.
  ::send(connection_.get(), &kStopTaken, 1, MSG_NOSIGNAL);
  connection_.reset();
}

StopRequestListener::StopRequestListener(std::function<void(StopRequest)> on_request, std::string folder)
    : on_request_(std::move(on_request)) {
  if (folder.empty()) folder = StopSocketFolder(true);
  if (folder.empty()) return;
  const std::string path = folder + "/" + SocketName();
  const std::optional<sockaddr_un> address = SocketAddress(path);
  if (!address) return;
  UniqueFd socket = StreamSocket();
  if (!socket.valid() || ::bind(socket.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) != 0)
    return;
  struct stat status {};
  if (::listen(socket.get(), kBacklog) != 0 || ::stat(path.c_str(), &status) != 0) {
    ::unlink(path.c_str());
    return;
  }
  inode_ = status.st_ino;
  path_ = path;
  socket_ = std::move(socket);
  notifier_ = std::make_unique<QSocketNotifier>(socket_.get(), QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { DispatchPending(); });
}

StopRequestListener::~StopRequestListener() {
  notifier_.reset();
  if (path_.empty()) return;
  struct stat status {};
  if (::stat(path_.c_str(), &status) == 0 && status.st_ino == inode_) ::unlink(path_.c_str());
}

void StopRequestListener::DispatchPending() {
  while (socket_.valid()) {
    UniqueFd connection(::accept4(socket_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (!connection.valid()) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;  // none waiting
    }
    // May run the whole stop sequence, with nested waits that come back here.
    on_request_(StopRequest(std::move(connection)));
  }
}

StopOutcome RequestStop(int timeout_ms, std::string folder) {
  if (folder.empty()) folder = StopSocketFolder(false);
  if (folder.empty()) return StopOutcome::NoInstance;

  // Every instance is asked before any answer is awaited: one that hangs
  // must not hold up the others' stop.
  std::vector<UniqueFd> asked;
  bool busy = false;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (!entry.path().filename().string().starts_with(kSocketPrefix)) continue;
    UniqueFd connection;
    const Asked outcome = Ask(entry.path().string(), connection);
    if (outcome == Asked::Yes) asked.push_back(std::move(connection));
    busy = busy || outcome == Asked::Busy;
  }

  int stopped = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  std::vector<pollfd> waiting;
  for (const UniqueFd& connection : asked) waiting.push_back({connection.get(), POLLIN, 0});
  while (!waiting.empty()) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    const int ready = ::poll(waiting.data(), waiting.size(), static_cast<int>(left.count()) + 1);
    if (ready < 0 && errno != EINTR) break;
    for (std::size_t i = waiting.size(); i-- > 0;) {
      if (waiting[i].revents == 0) continue;
      char answer = 0;
      // No answer, only the end: an instance that is closing had no run to stop.
      if (::read(waiting[i].fd, &answer, 1) == 1 && answer == kStopTaken) ++stopped;
      waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  if (busy || !waiting.empty()) return StopOutcome::NoAnswer;
  return stopped > 0 ? StopOutcome::Stopped : StopOutcome::NoInstance;
}

int RunStopCommand() {
  switch (RequestStop(kAnswerTimeoutMs)) {
    case StopOutcome::Stopped:
      return 0;
    case StopOutcome::NoInstance:
      std::fputs("vornick: no running instance to stop\n", stderr);
      return 1;
    case StopOutcome::NoAnswer:
      std::fputs("vornick: a running instance did not answer the request to stop\n", stderr);
      return 1;
  }
  return 1;
}

}  // namespace vornick::qt
