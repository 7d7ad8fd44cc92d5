#include "platform/wayland/global_shortcut.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QList>
#include <QCoreApplication>
#include <QObject>
#include <QRandomGenerator>
#include <QTimer>
#include <QVariant>
#include <cctype>
#include <optional>
#include <utility>
#include <vector>

namespace vornick::wayland {

namespace portal {

constexpr char kService[] = "org.freedesktop.portal.Desktop";
constexpr char kPath[] = "/org/freedesktop/portal/desktop";
constexpr char kShortcuts[] = "org.freedesktop.portal.GlobalShortcuts";
constexpr char kRequest[] = "org.freedesktop.portal.Request";
constexpr char kSession[] = "org.freedesktop.portal.Session";

// One entry of the portal's shortcut lists, a(sa{sv}), as we send them and as it answers.
struct Shortcut {
  QString id;
  QVariantMap properties;
};

QDBusArgument& operator<<(QDBusArgument& out, const Shortcut& shortcut) {
  out.beginStructure();
  out << shortcut.id << shortcut.properties;
  out.endStructure();
  return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, Shortcut& shortcut) {
  in.beginStructure();
  in >> shortcut.id >> shortcut.properties;
  in.endStructure();
  return in;
}

}  // namespace portal

}  // namespace vornick::wayland

Q_DECLARE_METATYPE(vornick::wayland::portal::Shortcut)

namespace vornick::wayland {

// The portal's signals we wait for, each passed on to a function; the subscriptions end with it.
class PortalSignals : public QObject {
  Q_OBJECT

 public:
  explicit PortalSignals(QDBusConnection bus) : bus_(std::move(bus)) {}
  PortalSignals(const PortalSignals&) = delete;
  PortalSignals& operator=(const PortalSignals&) = delete;
  ~PortalSignals() override {
    for (const Subscription& s : subscriptions_) {
      bus_.disconnect(portal::kService, s.path, s.interface, s.name, this, s.slot);
    }
  }

  // Request.Response at `path`.
  bool ListenForResponse(const QString& path) {
    return Listen(path, portal::kRequest, "Response", SLOT(Response(uint, QVariantMap)));
  }
  // Session.Closed of `session`.
  bool ListenForClosed(const QString& session) { return Listen(session, portal::kSession, "Closed", SLOT(Closed())); }
  bool ListenForActivated() {
    return Listen(portal::kPath, portal::kShortcuts, "Activated", SLOT(Activated(QDBusObjectPath, QString)));
  }

  std::function<void(uint code, const QVariantMap& results)> on_response;
  std::function<void()> on_closed;
  std::function<void(const QString& session, const QString& id)> on_activated;

 public slots:
  void Response(uint code, const QVariantMap& results) {
    if (on_response) on_response(code, results);
  }
  void Closed() {
    if (on_closed) on_closed();
  }
  void Activated(const QDBusObjectPath& session, const QString& id) {
    if (on_activated) on_activated(session.path(), id);
  }

 private:
  struct Subscription {
    QString path;
    QString interface;
    QString name;
    const char* slot;
  };

  bool Listen(const QString& path, const QString& interface, const QString& name, const char* slot) {
    if (!bus_.connect(portal::kService, path, interface, name, this, slot)) return false;
    subscriptions_.push_back({path, interface, name, slot});
    return true;
  }

  QDBusConnection bus_;
  std::vector<Subscription> subscriptions_;
};

namespace {

// A request's outcome: 0 granted, 1 cancelled by the user, 2 ended otherwise.
struct Answer {
  uint code = 2;
  QVariantMap results;
};

QString NewToken() { return "vornick" + QString::number(QRandomGenerator::global()->generate(), 16); }

// Where the portal puts the request or session object named by `token` (its "request" or "session"
// folder): our unique name without its ':' and with '_' for '.'.
QString PortalObjectPath(const QDBusConnection& bus, const char* folder, const QString& token) {
  QString sender = bus.baseService().mid(1);
  sender.replace('.', '_');
  return QString("%1/%2/%3/%4").arg(portal::kPath, folder, sender, token);
}

// Calls `method` of the portal with `arguments` (whose options carry `token` as their handle_token) and
// waits for the Response of the request it opens, until `deadline`. Nothing when the call fails, no
// answer comes in time, or the `session` named closes first.
std::optional<Answer> Ask(QDBusConnection& bus, const QString& method, const QVariantList& arguments,
                          const QString& token, const QDeadlineTimer& deadline, const QString& session = {}) {
  QEventLoop loop;
  std::optional<Answer> answer;
  bool failed = false;
  PortalSignals listener(bus);
  listener.on_response = [&](uint code, const QVariantMap& results) {
    answer = Answer{code, results};
    loop.quit();
  };
  listener.on_closed = [&] {
    failed = true;
    loop.quit();
  };
  // The portal may answer before its reply to the call arrives: listen first, where the token puts it.
  const QString request = PortalObjectPath(bus, "request", token);
  if (!listener.ListenForResponse(request)) return std::nullopt;
  if (!session.isEmpty() && !listener.ListenForClosed(session)) return std::nullopt;

  QDBusMessage call = QDBusMessage::createMethodCall(portal::kService, portal::kPath, portal::kShortcuts, method);
  call.setArguments(arguments);
  const int wait_ms = static_cast<int>(deadline.remainingTime());
  QDBusPendingCallWatcher reply(bus.asyncCall(call, wait_ms));
  QObject::connect(&reply, &QDBusPendingCallWatcher::finished, &loop, [&] {
    const QDBusPendingReply<QDBusObjectPath> handle = reply;
    if (handle.isError()) {
      failed = true;
      loop.quit();
    } else if (handle.value().path() != request) {
      listener.ListenForResponse(handle.value().path());  // a portal that ignored the token
    }
  });
  QTimer::singleShot(wait_ms, &loop, &QEventLoop::quit);
  loop.exec();
  if (failed) return std::nullopt;
  return answer;
}

// The session_handle of CreateSession's results: an object path, sent as a string by some portals.
QString SessionHandle(const QVariantMap& results) {
  const QVariant handle = results.value("session_handle");
  if (handle.canConvert<QDBusObjectPath>()) return handle.value<QDBusObjectPath>().path();
  return handle.toString();
}

// The trigger the portal's answer to BindShortcuts gives shortcut `id`; empty when it gives none.
std::string TriggerOf(const QVariantMap& results, const QString& id) {
  const auto shortcuts = qdbus_cast<QList<portal::Shortcut>>(results.value("shortcuts"));
  for (const portal::Shortcut& shortcut : shortcuts) {
    if (shortcut.id == id) return shortcut.properties.value("trigger_description").toString().toStdString();
  }
  return {};
}

void CloseSession(const QDBusConnection& bus, const QString& session) {
  // No reply awaited: a session already gone answers with an error nobody needs.
  bus.send(QDBusMessage::createMethodCall(portal::kService, session, portal::kSession, "Close"));
}

// Closes a session of ours that did not come to hold the shortcut.
class SessionGuard {
 public:
  explicit SessionGuard(const QDBusConnection& bus) : bus_(bus) {}
  SessionGuard(const SessionGuard&) = delete;
  SessionGuard& operator=(const SessionGuard&) = delete;
  ~SessionGuard() {
    if (!session_.isEmpty()) CloseSession(bus_, session_);
  }
  void Guard(QString session) { session_ = std::move(session); }
  QString Release() { return std::exchange(session_, {}); }

 private:
  const QDBusConnection& bus_;
  QString session_;
};

}  // namespace

std::string PortalTrigger(Hotkey keys) {
  static constexpr std::pair<unsigned, const char*> kModifiers[] = {
      {Hotkey::kCtrl, "CTRL+"}, {Hotkey::kAlt, "ALT+"}, {Hotkey::kShift, "SHIFT+"}};
  std::string trigger;
  for (const auto& [modifier, name] : kModifiers) {
    if (keys.modifiers & modifier) trigger += name;
  }
  // Keys by their keysym names, whose letters are lower case.
  trigger += static_cast<char>(std::tolower(static_cast<unsigned char>(keys.letter)));
  return trigger;
}

std::unique_ptr<GlobalShortcut> GlobalShortcut::Bind(const std::string& id, const std::string& description, Hotkey keys,
                                                     std::function<void()> activated, int timeout_ms,
                                                     QDBusConnection bus) {
  if (!bus.isConnected()) return nullptr;
  qDBusRegisterMetaType<portal::Shortcut>();
  qDBusRegisterMetaType<QList<portal::Shortcut>>();
  const QDeadlineTimer deadline(timeout_ms);
  const QString shortcut_id = QString::fromStdString(id);
  const QList<portal::Shortcut> shortcuts = {{shortcut_id,
                                              {{"description", QString::fromStdString(description)},
                                               {"preferred_trigger", QString::fromStdString(PortalTrigger(keys))}}}};

  SessionGuard session(bus);
  const QString create_token = NewToken();
  const QString session_token = NewToken();
  // KDE 5.27 registers only the shortcuts named here, not those BindShortcuts names.
  const QVariantMap create_options = {{"handle_token", create_token},
                                      {"session_handle_token", session_token},
                                      {"shortcuts", QVariant::fromValue(shortcuts)}};
  const std::optional<Answer> created = Ask(bus, "CreateSession", {create_options}, create_token, deadline);
  if (!created) {
    // It may still come: close it where the token puts it.
    session.Guard(PortalObjectPath(bus, "session", session_token));
    return nullptr;
  }
  const QString session_handle = SessionHandle(created->results);
  if (created->code != 0 || session_handle.isEmpty()) return nullptr;
  session.Guard(session_handle);

  const QString bind_token = NewToken();
  const QVariantList bind_arguments = {QVariant::fromValue(QDBusObjectPath(session_handle)),
                                       QVariant::fromValue(shortcuts), QString(),
                                       QVariantMap{{"handle_token", bind_token}}};
  const std::optional<Answer> bound = Ask(bus, "BindShortcuts", bind_arguments, bind_token, deadline, session_handle);
  if (!bound || bound->code != 0) return nullptr;
  std::string trigger = TriggerOf(bound->results, shortcut_id);
  if (trigger.empty()) return nullptr;
  return std::unique_ptr<GlobalShortcut>(
      new GlobalShortcut(bus, session.Release(), shortcut_id, std::move(trigger), std::move(activated)));
}

GlobalShortcut::GlobalShortcut(QDBusConnection bus, QString session, QString id, std::string trigger,
                               std::function<void()> activated)
    : bus_(std::move(bus)),
      session_(std::move(session)),
      id_(std::move(id)),
      trigger_(std::move(trigger)),
      activated_(std::move(activated)),
      signals_(std::make_unique<PortalSignals>(bus_)) {
  signals_->on_activated = [this](const QString& session, const QString& id) {
    if (session == session_ && id == id_ && activated_) activated_();
  };
  // The desktop may end the session itself (the user revoked it): nothing left to close then.
  signals_->on_closed = [this] { session_.clear(); };
  signals_->ListenForActivated();
  signals_->ListenForClosed(session_);
}

GlobalShortcut::~GlobalShortcut() {
  signals_.reset();
  if (!session_.isEmpty()) CloseSession(bus_, session_);
}

void GlobalShortcut::DispatchPending() {
  // The bus's signals reach their receiver as posted calls.
  QCoreApplication::sendPostedEvents(signals_.get(), QEvent::MetaCall);
}

}  // namespace vornick::wayland

#include "global_shortcut.moc"
