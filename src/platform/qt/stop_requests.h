// The emergency stop from a second instance. Where the desktop lets no
// program take Alt+A for itself (Wayland), the user binds Alt+A to the
// command `vornick --stop`. Every running instance listens on a Unix socket
// of its own in the user's runtime folder; the command connects to each of
// them, and a connection is the request. An instance answers once the stop
// is registered, so no click follows the command's return.
#pragma once

#include <QSocketNotifier>
#include <functional>
#include <memory>
#include <string>

#include "platform/qt/unique_fd.h"

namespace vornick::qt {

// Where the instances' sockets are: $XDG_RUNTIME_DIR/vornick, or
// /tmp/vornick-<uid> without a runtime folder. Made (0700) when `create`;
// empty when it is missing or not the user's own and private.
std::string StopSocketFolder(bool create);

// A request taken by an instance. Acknowledge() tells the command that the
// stop is registered; a request dropped without it tells the command that
// this instance had nothing to stop (it is closing).
class StopRequest {
 public:
  explicit StopRequest(UniqueFd connection) : connection_(std::move(connection)) {}
  void Acknowledge();

 private:
  UniqueFd connection_;
};

// The running instance's end, in Qt's event loop.
class StopRequestListener {
 public:
  // Listens in `folder` (StopSocketFolder when empty); each request calls
  // `on_request`.
  explicit StopRequestListener(std::function<void(StopRequest)> on_request, std::string folder = {});
  StopRequestListener(const StopRequestListener&) = delete;
  StopRequestListener& operator=(const StopRequestListener&) = delete;
  // Removes its socket: a command then finds no instance here.
  ~StopRequestListener();

  bool listening() const { return socket_.valid(); }
  const std::string& path() const { return path_; }

  // Takes the requests that are waiting, without blocking: a run without
  // delays calls this before every click.
  void DispatchPending();

 private:
  std::function<void(StopRequest)> on_request_;
  UniqueFd socket_;
  std::string path_;
  unsigned long inode_ = 0;  // of our socket file: a successor's is not ours to remove
  std::unique_ptr<QSocketNotifier> notifier_;
};

enum class StopOutcome {
  Stopped,     // every instance that listens took the stop
  NoInstance,  // none listens (sockets left by crashed instances do not count)
  NoAnswer,    // one that listens did not answer in time
};

// The command's end: asks every instance in `folder` (StopSocketFolder when
// empty) at once and waits for their answers, at most `timeout_ms`.
StopOutcome RequestStop(int timeout_ms, std::string folder = {});

// `vornick --stop`: needs no display; says on standard error what failed.
// Returns the exit status: 0 once the stop is taken, 1 otherwise.
int RunStopCommand();

}  // namespace vornick::qt
