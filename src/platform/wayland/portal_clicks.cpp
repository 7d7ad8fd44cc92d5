#include "platform/wayland/portal_clicks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

#include "platform/qt/posix_files.h"
#include "platform/wayland/portal_request.h"

namespace vornick::wayland {

namespace {

constexpr char kRemoteDesktop[] = "org.freedesktop.portal.RemoteDesktop";
constexpr char kScreenCast[] = "org.freedesktop.portal.ScreenCast";
constexpr uint kPointerDevice = 2;  // AvailableDeviceTypes and SelectDevices' types
constexpr uint kMonitorSource = 1;  // SelectSources' types
constexpr uint kPersistUntilRevoked = 2;
constexpr int kPropertyTimeoutMs = 3000;
// How often a wait for the user's answer looks whether the main window is still there.
constexpr int kAlivePollMs = 50;
constexpr char kTokenFile[] = "portal-restore-token";

// Windows get places in 1/256 px and toolkits round them (Qt's widget events) or cut them to whole
// pixels: one step past the pixel's corner is that pixel for both, where its centre would round up.
constexpr double kIntoThePixel = 1.0 / 256;

using Stream = PortalClicks::Stream;

// A stream property (ii), as a pair; (0, 0) when it is missing.
std::pair<std::int32_t, std::int32_t> PairOf(const QVariant& value) {
  if (!value.canConvert<QDBusArgument>()) return {0, 0};
  const QDBusArgument pair = value.value<QDBusArgument>();
  if (pair.currentSignature() != "(ii)") return {0, 0};
  std::int32_t first = 0;
  std::int32_t second = 0;
  pair.beginStructure();
  pair >> first >> second;
  pair.endStructure();
  return {first, second};
}

// The streams of Start's results, a(ua{sv}): each a PipeWire node and its monitor's place.
std::vector<Stream> StreamsOf(const QVariantMap& results) {
  std::vector<Stream> streams;
  const QVariant value = results.value("streams");
  if (!value.canConvert<QDBusArgument>()) return streams;
  const QDBusArgument list = value.value<QDBusArgument>();
  if (list.currentSignature() != "a(ua{sv})") return streams;
  list.beginArray();
  while (!list.atEnd()) {
    uint node = 0;
    QVariantMap properties;
    list.beginStructure();
    list >> node >> properties;
    list.endStructure();
    const auto [left, top] = PairOf(properties.value("position"));
    const auto [width, height] = PairOf(properties.value("size"));
    streams.push_back({node, left, top, width, height});
  }
  list.endArray();
  return streams;
}

// (x, y) on the stream whose monitor holds it, else on the nearest one, clamped inside it.
struct StreamPoint {
  std::uint32_t node = 0;
  double x = 0;
  double y = 0;
};
StreamPoint PlaceOnStreams(const std::vector<Stream>& streams, std::int32_t x, std::int32_t y) {
  StreamPoint best;
  std::int64_t best_distance = std::numeric_limits<std::int64_t>::max();
  for (const Stream& s : streams) {
    const std::int64_t cx = std::clamp<std::int64_t>(x, s.left, s.left + std::max(s.width, 1) - 1);
    const std::int64_t cy = std::clamp<std::int64_t>(y, s.top, s.top + std::max(s.height, 1) - 1);
    const std::int64_t distance = (x - cx) * (x - cx) + (y - cy) * (y - cy);
    if (distance < best_distance) {
      best_distance = distance;
      best = {s.node, static_cast<double>(cx - s.left) + kIntoThePixel,
              static_cast<double>(cy - s.top) + kIntoThePixel};
    }
  }
  return best;
}

QVariant PathOf(const QString& session) { return QVariant::fromValue(QDBusObjectPath(session)); }

}  // namespace

// A question put to the user; its outcome is there once it is answered.
struct PortalClicks::Question {
  std::optional<ClickAccess> outcome;
};

bool PortalOffersPointer(const QDBusConnection& bus, int timeout_ms) {
  return (portal::Property(bus, kRemoteDesktop, "AvailableDeviceTypes", timeout_ms).toUInt() & kPointerDevice) != 0;
}

std::string ProgramStateFolder() {
  // The base folder's rules: an absolute XDG_STATE_HOME, else ~/.local/state.
  const char* state = std::getenv("XDG_STATE_HOME");
  const std::string base =
      state != nullptr && state[0] == '/' ? std::string(state) : qt::PosixFiles().BareNameFolder() + "/.local/state";
  return base + "/vornick";
}

std::unique_ptr<PortalClicks> PortalClicks::Create() {
  // Qt connects the session bus for good only once its application runs, and the click path is chosen
  // before that: the probe goes over a connection of its own, closed again.
  const QString probe_name = QStringLiteral("vornick-portal-probe");
  bool offered = false;
  {
    const QDBusConnection probe = QDBusConnection::connectToBus(QDBusConnection::SessionBus, probe_name);
    offered = probe.isConnected() && PortalOffersPointer(probe, kPropertyTimeoutMs);
  }
  QDBusConnection::disconnectFromBus(probe_name);
  if (!offered) return nullptr;
  return std::unique_ptr<PortalClicks>(new PortalClicks(std::nullopt, ProgramStateFolder()));
}

PortalClicks::PortalClicks(QDBusConnection bus, std::string state_folder)
    : PortalClicks(std::optional<QDBusConnection>(std::move(bus)), std::move(state_folder)) {}

PortalClicks::PortalClicks(std::optional<QDBusConnection> bus, std::string state_folder)
    : bus_(std::move(bus)), state_folder_(std::move(state_folder)) {}

PortalClicks::~PortalClicks() {
  request_.reset();
  session_signals_.reset();
  EndSession();
}

QDBusConnection& PortalClicks::Bus() {
  if (!bus_) bus_ = QDBusConnection::sessionBus();
  return *bus_;
}

ClickAccess PortalClicks::Acquire(const std::function<void()>& asking, const std::function<bool()>& program_alive) {
  if (started_) return ClickAccess::Granted;
  std::shared_ptr<Question> question = question_;
  if (!question) {
    question = question_ = std::make_shared<Question>();
    Begin();
    asking();
  }
  // The steps advance from Qt's loop, this one or a nested Acquire's, whichever runs.
  const auto settled = [&] { return question->outcome || !program_alive(); };
  if (!settled()) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
      if (settled()) loop.quit();
    });
    poll.start(kAlivePollMs);
    loop.exec();
  }
  if (question->outcome) return *question->outcome;
  // The window went away with the question up: the question goes too.
  if (question_ == question) {
    request_.reset();
    EndSession();
    question_.reset();
  }
  question->outcome = ClickAccess::Closing;
  return ClickAccess::Closing;
}

void PortalClicks::Send(const char* interface, const char* method, QVariantList arguments, const QString& token,
                        Step next) {
  request_ = std::make_unique<portal::Request>(
      Bus(), interface, method, arguments, token,
      [this, next](std::optional<portal::Answer> answer) { (this->*next)(std::move(answer)); });
}

void PortalClicks::Begin() {
  version_ = portal::Property(Bus(), kRemoteDesktop, "version", kPropertyTimeoutMs).toUInt();
  const QString token = portal::NewToken();
  const QString session_token = portal::NewToken();
  // Where the session will be, to close it should we leave before the portal says so.
  session_ = portal::PortalObjectPath(Bus(), "session", session_token);
  Send(kRemoteDesktop, "CreateSession", {QVariantMap{{"handle_token", token}, {"session_handle_token", session_token}}},
       token, &PortalClicks::Created);
}

void PortalClicks::Created(std::optional<portal::Answer> answer) {
  if (answer && answer->code != 0) session_.clear();  // none was made
  if (!answer || answer->code != 0) return Decide(ClickAccess::Refused);
  const QString handle = portal::SessionHandle(answer->results);
  if (handle.isEmpty()) return Decide(ClickAccess::Refused);
  session_ = handle;
  session_signals_ = std::make_unique<portal::PortalSignals>(Bus());
  // Only this session's end counts: an earlier one's may still be on its way.
  session_signals_->on_closed = [this, closed = session_] {
    if (closed == session_) SessionClosed();
  };
  session_signals_->ListenForClosed(session_);

  const QString token = portal::NewToken();
  QVariantMap options = {{"handle_token", token}, {"types", kPointerDevice}};
  if (version_ >= 2) {
    // Allowed once, for good: the portal may then start later sessions without its dialog.
    options.insert("persist_mode", kPersistUntilRevoked);
    if (const std::optional<QString> saved = SavedToken()) options.insert("restore_token", *saved);
  }
  Send(kRemoteDesktop, "SelectDevices", {PathOf(session_), options}, token, &PortalClicks::DevicesSelected);
}

void PortalClicks::DevicesSelected(std::optional<portal::Answer> answer) {
  if (!answer || answer->code != 0) return Decide(ClickAccess::Refused);
  // Absolute positions are places on a monitor's stream: without one the portal refuses them.
  const QString token = portal::NewToken();
  const QVariantMap options = {{"handle_token", token}, {"types", kMonitorSource}, {"multiple", true}};
  Send(kScreenCast, "SelectSources", {PathOf(session_), options}, token, &PortalClicks::SourcesSelected);
}

void PortalClicks::SourcesSelected(std::optional<portal::Answer> answer) {
  if (!answer || answer->code != 0) return Decide(ClickAccess::Refused);
  const QString token = portal::NewToken();
  // The dialog is up until Start's answer.
  Send(kRemoteDesktop, "Start", {PathOf(session_), QString(), QVariantMap{{"handle_token", token}}}, token,
       &PortalClicks::Started);
}

void PortalClicks::Started(std::optional<portal::Answer> answer) {
  if (!answer || answer->code != 0) {
    ForgetToken();
    return Decide(ClickAccess::Refused);
  }
  streams_ = StreamsOf(answer->results);
  if (streams_.empty()) return Decide(ClickAccess::Refused);
  if (version_ >= 2) {
    const QString token = answer->results.value("restore_token").toString();
    if (!token.isEmpty()) SaveToken(token);
  }
  started_ = true;
  Decide(ClickAccess::Granted);
}

void PortalClicks::Decide(ClickAccess outcome) {
  request_.reset();  // its answer is in
  if (outcome != ClickAccess::Granted) EndSession();
  if (const std::shared_ptr<Question> question = std::exchange(question_, nullptr)) question->outcome = outcome;
}

void PortalClicks::SessionClosed() {
  // The desktop ended it (the user revoked it, or answered no): nothing left to close.
  session_.clear();
  started_ = false;
  streams_.clear();
  if (question_) Decide(ClickAccess::Refused);
}

void PortalClicks::EndSession() {
  if (!session_.isEmpty()) portal::CloseSession(Bus(), session_);
  session_.clear();
  started_ = false;
  streams_.clear();
}

bool PortalClicks::Click(std::int32_t x, std::int32_t y, ClickKind kind) {
  if (!started_) return false;
  const StreamPoint at = PlaceOnStreams(streams_, x, y);
  const QVariant session = PathOf(session_);
  const auto notify = [this](const char* method, const QVariantList& arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(portal::kService, portal::kPath, kRemoteDesktop, method);
    call.setArguments(arguments);
    return Bus().call(call, QDBus::Block).type() == QDBusMessage::ReplyMessage;
  };
  bool sent = notify("NotifyPointerMotionAbsolute", {session, QVariantMap(), uint{at.node}, at.x, at.y});
  const ClickPresses presses = PressesOf(kind);
  for (int i = 0; sent && i < presses.times; ++i) {
    for (const uint state : {1u, 0u}) {
      sent = sent && notify("NotifyPointerButton", {session, QVariantMap(), static_cast<int>(presses.button), state});
    }
  }
  // A portal that refuses its own session's events will not take more: the next run asks again.
  if (!sent) EndSession();
  return sent;
}

std::optional<QString> PortalClicks::SavedToken() const {
  const Files::FileBytes read = qt::PosixFiles().ReadFileBytes(state_folder_ + "/" + kTokenFile);
  if (read.status != Files::FileBytes::Status::Read) return std::nullopt;
  const QString token = QString::fromUtf8(read.bytes).trimmed();
  if (token.isEmpty()) return std::nullopt;
  return token;
}

void PortalClicks::SaveToken(const QString& token) const {
  // A token lets the program click without asking: the folder is the user's alone.
  const std::string parent = state_folder_.substr(0, state_folder_.rfind('/'));
  if (!parent.empty()) QDir().mkpath(QFile::decodeName(parent.c_str()));
  mkdir(state_folder_.c_str(), 0700);
  // Not saved, it is only asked for again.
  static_cast<void>(qt::PosixFiles().ReplaceFileAtomically(state_folder_ + "/" + kTokenFile, token.toStdString()));
}

void PortalClicks::ForgetToken() const { unlink((state_folder_ + "/" + kTokenFile).c_str()); }

}  // namespace vornick::wayland
