#include "platform/wayland/portal_request.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QTimer>
#include <algorithm>

namespace vornick::wayland::portal {

PortalSignals::PortalSignals(QDBusConnection bus) : bus_(std::move(bus)) {}

PortalSignals::~PortalSignals() {
  for (const Subscription& s : subscriptions_) bus_.disconnect(kService, s.path, s.interface, s.name, this, s.slot);
}

bool PortalSignals::ListenForResponse(const QString& path) {
  return Listen(path, kRequest, "Response", SLOT(Response(uint, QVariantMap)));
}

bool PortalSignals::ListenForClosed(const QString& session) {
  return Listen(session, kSession, "Closed", SLOT(Closed()));
}

void PortalSignals::Response(uint code, const QVariantMap& results) {
  if (on_response) on_response(code, results);
}

void PortalSignals::Closed() {
  if (on_closed) on_closed();
}

bool PortalSignals::Listen(const QString& path, const QString& interface, const QString& name, const char* slot) {
  if (!bus_.connect(kService, path, interface, name, this, slot)) return false;
  subscriptions_.push_back({path, interface, name, slot});
  return true;
}

Request::Request(QDBusConnection bus, const QString& interface, const QString& method, const QVariantList& arguments,
                 const QString& token, Answered answered, const QString& session)
    : listener_(bus), answered_(std::move(answered)) {
  listener_.on_response = [this](uint code, const QVariantMap& results) { Finish(Answer{code, results}); };
  listener_.on_closed = [this] { Finish(std::nullopt); };
  // The portal may answer before its reply to the call arrives: listen first, where the token puts it.
  const QString request = PortalObjectPath(bus, "request", token);
  if (!listener_.ListenForResponse(request) || (!session.isEmpty() && !listener_.ListenForClosed(session))) {
    Finish(std::nullopt);
    return;
  }
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, interface, method);
  call.setArguments(arguments);
  reply_ = std::make_unique<QDBusPendingCallWatcher>(bus.asyncCall(call));
  QObject::connect(reply_.get(), &QDBusPendingCallWatcher::finished, &listener_, [this, request] {
    const QDBusPendingReply<QDBusObjectPath> handle = *reply_;
    if (handle.isError()) {
      Finish(std::nullopt);
    } else if (handle.value().path() != request) {
      listener_.ListenForResponse(handle.value().path());  // a portal that ignored the token
    }
  });
}

Request::~Request() = default;

void Request::Finish(std::optional<Answer> answer) {
  if (!answered_) return;
  // Queued, so that the callback may end this request: the call owns the function, not the request.
  QMetaObject::invokeMethod(
      &listener_, [answered = std::exchange(answered_, {}), answer = std::move(answer)] { answered(answer); },
      Qt::QueuedConnection);
}

std::optional<Answer> Ask(QDBusConnection bus, const QString& interface, const QString& method,
                          const QVariantList& arguments, const QString& token, const QDeadlineTimer& deadline,
                          const QString& session) {
  QEventLoop loop;
  std::optional<Answer> answer;
  Request request(
      std::move(bus), interface, method, arguments, token,
      [&](std::optional<Answer> got) {
        answer = std::move(got);
        loop.quit();
      },
      session);
  QTimer timeout;
  timeout.setSingleShot(true);
  QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
  if (!deadline.isForever()) timeout.start(std::max<qint64>(deadline.remainingTime(), 0));
  loop.exec();
  return answer;
}

QString NewToken() { return "vornick" + QString::number(QRandomGenerator::global()->generate(), 16); }

QString PortalObjectPath(const QDBusConnection& bus, const char* folder, const QString& token) {
  QString sender = bus.baseService().mid(1);
  sender.replace('.', '_');
  return QString("%1/%2/%3/%4").arg(kPath, folder, sender, token);
}

QString SessionHandle(const QVariantMap& results) {
  const QVariant handle = results.value("session_handle");
  if (handle.canConvert<QDBusObjectPath>()) return handle.value<QDBusObjectPath>().path();
  return handle.toString();
}

void CloseSession(const QDBusConnection& bus, const QString& session) {
  bus.send(QDBusMessage::createMethodCall(kService, session, kSession, "Close"));
}

QVariant Property(const QDBusConnection& bus, const QString& interface, const QString& name, int timeout_ms) {
  QDBusMessage get = QDBusMessage::createMethodCall(kService, kPath, "org.freedesktop.DBus.Properties", "Get");
  get.setArguments({interface, name});
  const QDBusMessage reply = bus.call(get, QDBus::Block, timeout_ms);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
  return reply.arguments().first().value<QDBusVariant>().variant();
}

}  // namespace vornick::wayland::portal
