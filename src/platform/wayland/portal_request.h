// The desktop portal's way of answering: a method call returns a request
// object at once, and the answer comes later as that request's Response
// signal (after a dialog, maybe). Sessions a portal opens are closed by their
// owner, or by the desktop, which then says so with Closed.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QDBusPendingCallWatcher;
class QDeadlineTimer;

namespace vornick::wayland::portal {

inline constexpr char kService[] = "org.freedesktop.portal.Desktop";
inline constexpr char kPath[] = "/org/freedesktop/portal/desktop";
inline constexpr char kRequest[] = "org.freedesktop.portal.Request";
inline constexpr char kSession[] = "org.freedesktop.portal.Session";

// The portal's signals we wait for, each passed on to a function; the subscriptions end with it.
class PortalSignals : public QObject {
  Q_OBJECT

 public:
  explicit PortalSignals(QDBusConnection bus);
  PortalSignals(const PortalSignals&) = delete;
  PortalSignals& operator=(const PortalSignals&) = delete;
  ~PortalSignals() override;

  // Request.Response at `path`.
  bool ListenForResponse(const QString& path);
  // Session.Closed of `session`.
  bool ListenForClosed(const QString& session);

  std::function<void(uint code, const QVariantMap& results)> on_response;
  std::function<void()> on_closed;

 public slots:
  void Response(uint code, const QVariantMap& results);
  void Closed();

 protected:
  // Signal `name` of `interface` at `path` of the portal, delivered to `slot` of this object.
  bool Listen(const QString& path, const QString& interface, const QString& name, const char* slot);

 private:
  struct Subscription {
    QString path;
    QString interface;
    QString name;
    const char* slot;
  };

  QDBusConnection bus_;
  std::vector<Subscription> subscriptions_;
};

// A request's outcome: 0 granted, 1 cancelled by the user, 2 ended otherwise.
struct Answer {
  uint code = 2;
  QVariantMap results;
};

// One call of a portal method that opens a request, until its answer.
class Request {
 public:
  // Nothing when the call failed, or the session named closed first.
  using Answered = std::function<void(std::optional<Answer>)>;

  // Calls `method` of the portal's `interface` with `arguments`, whose options carry `token` as their
  // handle_token. `answered` is called once, from Qt's loop (never from within this constructor), and
  // may destroy the request; destroying it before then drops the answer.
  Request(QDBusConnection bus, const QString& interface, const QString& method, const QVariantList& arguments,
          const QString& token, Answered answered, const QString& session = {});
  Request(const Request&) = delete;
  Request& operator=(const Request&) = delete;
  ~Request();

 private:
  void Finish(std::optional<Answer> answer);

  PortalSignals listener_;
  std::unique_ptr<QDBusPendingCallWatcher> reply_;
  Answered answered_;
};

// Calls as Request does and waits for the answer (a nested Qt event loop) until `deadline`; nothing
// when the call fails, the session named closes first, or no answer comes in time.
std::optional<Answer> Ask(QDBusConnection bus, const QString& interface, const QString& method,
                          const QVariantList& arguments, const QString& token, const QDeadlineTimer& deadline,
                          const QString& session = {});

// A fresh handle_token or session_handle_token.
QString NewToken();

// Where the portal puts the request or session object named by `token` (its "request" or "session"
// folder): our unique name without its ':' and with '_' for '.'.
QString PortalObjectPath(const QDBusConnection& bus, const char* folder, const QString& token);

// The session_handle of CreateSession's results: an object path, sent as a string by some portals.
QString SessionHandle(const QVariantMap& results);

// Asks the portal to close `session`, awaiting no reply (a session already gone answers with an error
// nobody needs).
void CloseSession(const QDBusConnection& bus, const QString& session);

// Closes a session of ours that did not come to be used.
class SessionGuard {
 public:
  explicit SessionGuard(QDBusConnection bus) : bus_(std::move(bus)) {}
  SessionGuard(const SessionGuard&) = delete;
  SessionGuard& operator=(const SessionGuard&) = delete;
  ~SessionGuard() {
    if (!session_.isEmpty()) CloseSession(bus_, session_);
  }
  void Guard(QString session) { session_ = std::move(session); }
  QString Release() { return std::exchange(session_, {}); }

 private:
  QDBusConnection bus_;
  QString session_;
};

// A property of the portal's `interface`, read with a blocking call of at most `timeout_ms`; an
// invalid value when the portal has no such interface or property.
QVariant Property(const QDBusConnection& bus, const QString& interface, const QString& name, int timeout_ms);

}  // namespace vornick::wayland::portal
