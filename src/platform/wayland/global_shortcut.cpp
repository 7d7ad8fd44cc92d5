#include "platform/wayland/global_shortcut.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDeadlineTimer>
#include <QList>
#include <QVariant>
#include <cctype>
#include <optional>
#include <utility>

#include "platform/wayland/portal_request.h"

namespace vornick::wayland {

namespace portal {

constexpr char kShortcuts[] = "org.freedesktop.portal.GlobalShortcuts";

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

// The portal's signals a held shortcut waits for: its presses, and the end of its session.
class ShortcutSignals : public portal::PortalSignals {
  Q_OBJECT

 public:
  using PortalSignals::PortalSignals;

  bool ListenForActivated() {
    return Listen(portal::kPath, portal::kShortcuts, "Activated", SLOT(Activated(QDBusObjectPath, QString)));
  }

  std::function<void(const QString& session, const QString& id)> on_activated;

 public slots:
  void Activated(const QDBusObjectPath& session, const QString& id) {
    if (on_activated) on_activated(session.path(), id);
  }
};

namespace {

// The trigger the portal's answer to BindShortcuts gives shortcut `id`; empty when it gives none.
std::string TriggerOf(const QVariantMap& results, const QString& id) {
  const auto shortcuts = qdbus_cast<QList<portal::Shortcut>>(results.value("shortcuts"));
  for (const portal::Shortcut& shortcut : shortcuts) {
    if (shortcut.id == id) return shortcut.properties.value("trigger_description").toString().toStdString();
  }
  return {};
}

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

  using portal::Answer;
  portal::SessionGuard session(bus);
  const QString create_token = portal::NewToken();
  const QString session_token = portal::NewToken();
  // KDE 5.27 registers only the shortcuts named here, not those BindShortcuts names.
  const QVariantMap create_options = {{"handle_token", create_token},
                                      {"session_handle_token", session_token},
                                      {"shortcuts", QVariant::fromValue(shortcuts)}};
  const std::optional<Answer> created =
      portal::Ask(bus, portal::kShortcuts, "CreateSession", {create_options}, create_token, deadline);
  if (!created) {
    // It may still come: close it where the token puts it.
    session.Guard(portal::PortalObjectPath(bus, "session", session_token));
    return nullptr;
  }
  const QString session_handle = portal::SessionHandle(created->results);
  if (created->code != 0 || session_handle.isEmpty()) return nullptr;
  session.Guard(session_handle);

  const QString bind_token = portal::NewToken();
  const QVariantList bind_arguments = {QVariant::fromValue(QDBusObjectPath(session_handle)),
                                       QVariant::fromValue(shortcuts), QString(),
                                       QVariantMap{{"handle_token", bind_token}}};
  const std::optional<Answer> bound =
      portal::Ask(bus, portal::kShortcuts, "BindShortcuts", bind_arguments, bind_token, deadline, session_handle);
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
      signals_(std::make_unique<ShortcutSignals>(bus_)) {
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
  if (!session_.isEmpty()) portal::CloseSession(bus_, session_);
}

void GlobalShortcut::DispatchPending() {
  // The bus's signals reach their receiver as posted calls.
  QCoreApplication::sendPostedEvents(signals_.get(), QEvent::MetaCall);
}

}  // namespace vornick::wayland

#include "global_shortcut.moc"
