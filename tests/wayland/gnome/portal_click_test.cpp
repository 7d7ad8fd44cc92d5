// Clicks through GNOME's RemoteDesktop portal into windows of the test, one
// full screen on each monitor of the session (scripts/wayland-env --gnome,
// with one monitor or with MUTTER_SESSION_MONITORS listing several, a scaled
// one among them). The portal's dialog is answered through its controls by
// answer_portal_dialog.py, as a user would. In mutter's physical layout (its
// default); in the logical one (MUTTER_SESSION_LAYOUT=logical) GNOME 43
// cannot reach all of a scaled monitor: the portal takes stream positions only
// inside the size it reports (the monitor's in layout pixels), and mutter
// divides them by the monitor's scale.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <QVariantMap>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "click_target.h"
#include "platform/wayland/compositor_connection.h"

namespace vornick::wayland {

void PrintTo(const LayoutRect& r, std::ostream* out) {
  *out << r.width << "x" << r.height << (r.x < 0 ? "" : "+") << r.x << (r.y < 0 ? "" : "+") << r.y;
}

namespace {

using testing::ClickTarget;
using testing::ReceivedButton;

constexpr char kPortal[] = "org.freedesktop.portal.Desktop";
constexpr char kPortalPath[] = "/org/freedesktop/portal/desktop";
constexpr char kRemoteDesktop[] = "org.freedesktop.portal.RemoteDesktop";
constexpr char kScreenCast[] = "org.freedesktop.portal.ScreenCast";
// A hang guard for the portal's answers, the dialog's among them.
constexpr int kPatientMs = 60000;

// Polls `done` until it holds; false when it never does (a hang guard).
bool WaitUntil(const std::function<bool()>& done) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// What a portal request answers, caught from its Response signal.
class Response : public QObject {
  Q_OBJECT
 public:
  std::optional<uint> code;
  QVariantMap results;

 public slots:
  void Take(uint response, const QVariantMap& answer) {
    code = response;
    results = answer;
  }
};

// A monitor as the portal's stream of it tells: where it is in the layout
// (logical pixels), and its size in the stream's own pixels, which
// NotifyPointerMotionAbsolute takes.
struct Stream {
  uint node = 0;
  int x = 0, y = 0, width = 0, height = 0;
};

std::pair<int, int> Pair(const QVariant& value) {
  int a = 0, b = 0;
  const QDBusArgument argument = value.value<QDBusArgument>();
  argument.beginStructure();
  argument >> a >> b;
  argument.endStructure();
  return {a, b};
}

std::vector<Stream> Streams(const QVariant& value) {
  std::vector<Stream> streams;
  const QDBusArgument argument = value.value<QDBusArgument>();
  argument.beginArray();
  while (!argument.atEnd()) {
    Stream stream;
    QVariantMap properties;
    argument.beginStructure();
    argument >> stream.node >> properties;
    argument.endStructure();
    std::tie(stream.x, stream.y) = Pair(properties.value("position"));
    std::tie(stream.width, stream.height) = Pair(properties.value("size"));
    streams.push_back(stream);
  }
  argument.endArray();
  return streams;
}

// A RemoteDesktop session of the portal with a pointer and every monitor.
class PortalSession {
 public:
  // Calls METHOD of INTERFACE with ARGUMENTS and options (a handle token
  // added) and waits for its request's Response; nothing when none comes.
  std::optional<uint> Request(const char* interface, const char* method, QVariantList arguments, QVariantMap options,
                              QVariantMap* results = nullptr) {
    const QString token = QString("vornick%1").arg(++requests_);
    const QString sender = bus_.baseService().mid(1).replace('.', '_');
    const QString path = QString("%1/request/%2/%3").arg(kPortalPath, sender, token);
    Response response;
    bus_.connect(kPortal, path, "org.freedesktop.portal.Request", "Response", &response, SLOT(Take(uint, QVariantMap)));
    options.insert("handle_token", token);
    arguments.append(options);
    QDBusMessage call = QDBusMessage::createMethodCall(kPortal, kPortalPath, interface, method);
    call.setArguments(arguments);
    const QDBusMessage reply = bus_.call(call, QDBus::Block, kPatientMs);
    if (reply.type() == QDBusMessage::ErrorMessage) {
      ADD_FAILURE() << method << ": " << reply.errorMessage().toStdString();
      return std::nullopt;
    }
    QEventLoop loop;
    QTimer::singleShot(kPatientMs, &loop, &QEventLoop::quit);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (response.code) loop.quit();
    });
    poll.start(20);
    loop.exec();
    bus_.disconnect(kPortal, path, "org.freedesktop.portal.Request", "Response", &response,
                    SLOT(Take(uint, QVariantMap)));
    if (results != nullptr) *results = response.results;
    return response.code;
  }

  // Direct calls on the session; false (and the error reported) when it fails.
  bool Notify(const char* method, QVariantList arguments) {
    arguments.prepend(QVariantMap());
    arguments.prepend(QVariant::fromValue(session_));
    QDBusMessage call = QDBusMessage::createMethodCall(kPortal, kPortalPath, kRemoteDesktop, method);
    call.setArguments(arguments);
    const QDBusMessage reply = bus_.call(call, QDBus::Block, kPatientMs);
    if (reply.type() == QDBusMessage::ErrorMessage) {
      ADD_FAILURE() << method << ": " << reply.errorMessage().toStdString();
      return false;
    }
    return true;
  }

  // Creates the session and starts it, the dialog answered "Share" by the helper. The streams, or
  // nothing after a failure (reported).
  std::optional<std::vector<Stream>> Start() {
    QVariantMap results;
    if (Request(kRemoteDesktop, "CreateSession", {}, {{"session_handle_token", "vornick"}}, &results) != 0u)
      return std::nullopt;
    // An o in later portals, an s in 1.16.
    session_ = QDBusObjectPath(results.value("session_handle").toString());
    constexpr uint kPointer = 2, kMonitor = 1;
    if (Request(kRemoteDesktop, "SelectDevices", {QVariant::fromValue(session_)}, {{"types", kPointer}}) != 0u)
      return std::nullopt;
    if (Request(kScreenCast, "SelectSources", {QVariant::fromValue(session_)},
                {{"types", kMonitor}, {"multiple", true}}) != 0u)
      return std::nullopt;
    QProcess answer;
    answer.setProcessChannelMode(QProcess::ForwardedChannels);
    answer.start("/usr/bin/python3", {VORNICK_ANSWER_PORTAL_DIALOG, "--allow"});
    const std::optional<uint> started =
        Request(kRemoteDesktop, "Start", {QVariant::fromValue(session_), ""}, {}, &results);
    answer.waitForFinished(kPatientMs);
    EXPECT_EQ(answer.exitCode(), 0) << "the dialog was not answered";
    if (started != 0u) {
      ADD_FAILURE() << "Start answered " << (started ? std::to_string(*started) : "nothing");
      return std::nullopt;
    }
    EXPECT_EQ(results.value("devices").toUInt() & kPointer, kPointer) << "no pointer granted";
    return Streams(results.value("streams"));
  }

  ~PortalSession() {
    if (!session_.path().isEmpty())
      bus_.call(QDBusMessage::createMethodCall(kPortal, session_.path(), "org.freedesktop.portal.Session", "Close"));
  }

 private:
  QDBusConnection bus_ = QDBusConnection::sessionBus();
  QDBusObjectPath session_;
  int requests_ = 0;
};

// A window of the test full screen on a monitor, and that monitor's stream.
struct Target {
  std::unique_ptr<ClickTarget> window;
  const Stream* stream = nullptr;
  testing::OutputPlace monitor;  // as xdg-output and wl_output tell it
  int width = 0, height = 0;     // its full-screen buffer's
};

class PortalClickTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const auto connection = CompositorConnection::Open();
    ASSERT_NE(connection, nullptr) << "no Wayland compositor at WAYLAND_DISPLAY";
    outputs_ = connection->Outputs();
    const std::size_t monitors = outputs_.size();
    for (const LayoutRect& o : outputs_) std::printf("output: %dx%d at %d,%d\n", o.width, o.height, o.x, o.y);
    // The portal first: mutter's seat has no pointer before a remote desktop session sends its first
    // event (its virtual pointer comes with that).
    portal_ = std::make_unique<PortalSession>();
    const auto streams = portal_->Start();
    ASSERT_TRUE(streams);
    streams_ = *streams;
    ASSERT_EQ(streams_.size(), monitors) << "a stream for each monitor";
    for (const Stream& s : streams_) std::printf("stream %u: %dx%d at %d,%d\n", s.node, s.width, s.height, s.x, s.y);
    ASSERT_TRUE(portal_->Notify("NotifyPointerMotionAbsolute", {streams_[0].node, 0.0, 0.0}));

    // mutter names its virtual monitors Meta-0, Meta-1, ...
    for (std::size_t i = 0; i < monitors; ++i) {
      targets_.push_back(Target{
          std::make_unique<ClickTarget>("vornick-click-target-" + std::to_string(i + 1), "Meta-" + std::to_string(i))});
      ClickTarget& window = *targets_.back().window;
      ASSERT_TRUE(window.ok()) << "no monitor Meta-" << i;
      ASSERT_TRUE(window.WaitForPointer());
      // Full screen: its size times the monitor's scale (1 or 2) is a stream's.
      ASSERT_TRUE(WaitUntil([&] {
        const auto [width, height] = window.ShownSize();
        return std::any_of(streams_.begin(), streams_.end(), [&](const Stream& s) {
          return width > 0 && height > 0 && (s.width == width || s.width == 2 * width) &&
                 s.width * height == s.height * width;
        });
      })) << window.app_id()
          << " never went full screen: " << window.ShownSize().first << "x" << window.ShownSize().second;
      std::printf("%s: full screen at %dx%d\n", window.app_id().c_str(), window.ShownSize().first,
                  window.ShownSize().second);
    }
    // Which window is on which monitor: the one the pointer enters at the stream's top-left corner, at its
    // own. That also waits for each window to settle: mutter maps a window growing from its centre (about
    // 250 ms; enable-animations off does not stop it), and a pointer that moves meanwhile to a place the
    // window does not cover yet stays over nothing until it moves again (a button then is lost). So the
    // pointer moves until the window takes it at its corner, the last place it covers.
    for (const Stream& stream : streams_) {
      Target* hit = nullptr;
      const auto entered = [&] {
        // Not one placed already: the pointer may not have left it yet.
        for (Target& t : targets_)
          if (t.stream == nullptr && t.window->PointerAt() == std::pair{0.0, 0.0}) hit = &t;
        return hit != nullptr;
      };
      int moves = 0;
      for (; moves < 100 && !entered(); ++moves) {
        ASSERT_TRUE(Move(stream, 1, 1));
        ASSERT_TRUE(Move(stream, 0, 0));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      ASSERT_NE(hit, nullptr) << "the pointer entered no other window at the top-left of the stream at " << stream.x
                              << "," << stream.y;
      std::tie(hit->width, hit->height) = hit->window->ShownSize();
      hit->stream = &stream;
      const auto& places = hit->window->Outputs();
      const auto place = std::find_if(places.begin(), places.end(), [&](const testing::OutputPlace& p) {
        return p.layout.x == stream.x && p.layout.y == stream.y;
      });
      ASSERT_NE(place, places.end()) << "no monitor where the stream at " << stream.x << "," << stream.y << " is";
      hit->monitor = *place;
      std::printf("%s: on the monitor at %d,%d, %d moves there\n", hit->window->app_id().c_str(), stream.x, stream.y,
                  moves);
    }
  }
  static void TearDownTestSuite() {
    targets_.clear();
    portal_.reset();
  }

  // Moves the pointer to X, Y of the stream (its own pixels).
  static bool Move(const Stream& stream, int x, int y) {
    return portal_->Notify("NotifyPointerMotionAbsolute", {stream.node, double(x), double(y)});
  }

  static bool PressAndRelease(int button) {
    return portal_->Notify("NotifyPointerButton", {button, 1u}) && portal_->Notify("NotifyPointerButton", {button, 0u});
  }

  static std::vector<ReceivedButton> Expected(std::uint32_t button, double x, double y) {
    return {{button, true, x, y}, {button, false, x, y}};
  }

  static inline std::unique_ptr<PortalSession> portal_;
  static inline std::vector<LayoutRect> outputs_;
  static inline std::vector<Stream> streams_;
  static inline std::vector<Target> targets_;
};

TEST_F(PortalClickTest, EachStreamIsWhereTheCompositorSaysItsMonitorIs) {
  // Where xdg-output puts each monitor, in the same units (layout pixels, which are physical ones
  // unless mutter's experimental scale-monitor-framebuffer is on).
  std::vector<LayoutRect> places;
  for (const Target& t : targets_) places.push_back({t.stream->x, t.stream->y, t.stream->width, t.stream->height});
  EXPECT_THAT(places, ::testing::UnorderedElementsAreArray(outputs_));
}

TEST_F(PortalClickTest, ClicksLandWhereTheStreamPointsOnEveryMonitor) {
  for (const Target& target : targets_) {
    const LayoutRect& place = target.monitor.layout;
    // A point's offset in its monitor, in the layout, is in the stream's pixels that offset times the
    // monitor's pixels per layout pixel (its scale in mutter's logical layout, 1 in its physical one, where
    // the portal still reports the stream's size in layout pixels); in the window, times the window's
    // pixels per layout pixel.
    const double stream_scale = static_cast<double>(target.monitor.mode_width) / place.width;
    const double window_scale = static_cast<double>(target.width) / place.width;
    // Even offsets: exact at every scale of 1 or 2 and half of them.
    const struct {
      int x, y;
      std::uint32_t button;
    } cases[] = {
        {0, 0, BTN_LEFT},
        {10, 20, BTN_RIGHT},
        {place.width - 2, place.height - 2, BTN_LEFT},
        {place.width / 6 * 2 + 6, place.height / 2 + 10, BTN_RIGHT},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(target.window->app_id() + " at " + std::to_string(place.x + c.x) + "," +
                   std::to_string(place.y + c.y) + " of the layout");
      ASSERT_TRUE(Move(*target.stream, static_cast<int>(c.x * stream_scale), static_cast<int>(c.y * stream_scale)));
      ASSERT_TRUE(PressAndRelease(static_cast<int>(c.button)));
      EXPECT_EQ(target.window->Take(2), Expected(c.button, c.x * window_scale, c.y * window_scale));
    }
  }
  for (const Target& target : targets_) EXPECT_EQ(target.window->Pending(), 0u) << target.window->app_id();
}

}  // namespace
}  // namespace vornick::wayland

#include "portal_click_test.moc"
