// The capture overlay where there is no layer shell (ScreenWindowsOverlay) in
// mutter, over a white window of the test full screen on each monitor (one
// monitor for now; mutter's physical layout, where the windows count a scaled
// monitor's pixels as the layout does):
// what mutter shows through it (its ScreenCast's screenshots, pixel by pixel),
// what it reports of the pointer, its buttons and Esc sent through a
// RemoteDesktop portal session of the test's own, and the click that reaches
// the window beneath once it is released.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDeadlineTimer>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "capture/capture_form.h"
#include "click_target.h"
#include "overlay_crosshair.h"
#include "platform/control_names.h"
#include "platform/wayland/compositor_connection.h"
#include "platform/wayland/form_overlay.h"
#include "platform/wayland/portal_request.h"
#include "platform/wayland/screen_windows_overlay.h"
#include "qt/qt_event_loop.h"

namespace vornick::wayland {
namespace {

using testing::ClickTarget;
using testing::Crosshair;
using testing::ReceivedButton;

constexpr char kRemoteDesktop[] = "org.freedesktop.portal.RemoteDesktop";
constexpr char kScreenCast[] = "org.freedesktop.portal.ScreenCast";
// A hang guard for the portal's answers, the dialog's among them.
constexpr int kPatientMs = 60000;
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlack = qRgb(0, 0, 0);

// Qt's loop, where the program's connection and the overlay's windows read
// their events.
bool DispatchUntil(const std::function<bool()>& done) { return qt::testing::DispatchUntil(done, 10000); }

std::pair<int, int> PairOf(const QVariant& value) {
  int a = 0, b = 0;
  const QDBusArgument argument = value.value<QDBusArgument>();
  argument.beginStructure();
  argument >> a >> b;
  argument.endStructure();
  return {a, b};
}

// A monitor's stream: its PipeWire node and its monitor's place in the layout.
struct Stream {
  uint node = 0;
  LayoutRect place;
};

std::vector<Stream> StreamsOf(const QVariant& value) {
  std::vector<Stream> streams;
  const QDBusArgument argument = value.value<QDBusArgument>();
  argument.beginArray();
  while (!argument.atEnd()) {
    Stream stream;
    QVariantMap properties;
    argument.beginStructure();
    argument >> stream.node >> properties;
    argument.endStructure();
    std::tie(stream.place.x, stream.place.y) = PairOf(properties.value("position"));
    std::tie(stream.place.width, stream.place.height) = PairOf(properties.value("size"));
    streams.push_back(stream);
  }
  argument.endArray();
  return streams;
}

// A RemoteDesktop session of the portal with the pointer, the keyboard and
// every monitor, the dialog answered "Share" by the helper. In the physical
// layout a stream's pixels are the layout's.
class PortalSession {
 public:
  PortalSession() : guard_(bus_) {}
  ~PortalSession() = default;
  PortalSession(const PortalSession&) = delete;
  PortalSession& operator=(const PortalSession&) = delete;

  // The streams, or nothing after a failure (reported).
  std::optional<std::vector<Stream>> Start() {
    const auto ask = [&](const char* interface, const char* method, QVariantList arguments, QVariantMap options) {
      const QString token = portal::NewToken();
      options.insert("handle_token", token);
      arguments.append(options);
      return portal::Ask(bus_, interface, method, arguments, token, QDeadlineTimer(kPatientMs));
    };
    const auto created = ask(kRemoteDesktop, "CreateSession", {}, {{"session_handle_token", portal::NewToken()}});
    if (!created || created->code != 0) return std::nullopt;
    session_ = portal::SessionHandle(created->results);
    guard_.Guard(session_);
    constexpr uint kKeyboard = 1, kPointer = 2, kMonitor = 1;
    const QVariant session = QVariant::fromValue(QDBusObjectPath(session_));
    const auto devices = ask(kRemoteDesktop, "SelectDevices", {session}, {{"types", kKeyboard | kPointer}});
    if (!devices || devices->code != 0) return std::nullopt;
    const auto sources = ask(kScreenCast, "SelectSources", {session}, {{"types", kMonitor}, {"multiple", true}});
    if (!sources || sources->code != 0) return std::nullopt;
    QProcess answer;
    answer.setProcessChannelMode(QProcess::ForwardedChannels);
    answer.start("/usr/bin/python3", {VORNICK_ANSWER_PORTAL_DIALOG, "--allow"});
    const auto started = ask(kRemoteDesktop, "Start", {session, QString()}, {});
    answer.waitForFinished(kPatientMs);
    EXPECT_EQ(answer.exitCode(), 0) << "the dialog was not answered";
    if (!started || started->code != 0) return std::nullopt;
    EXPECT_EQ(started->results.value("devices").toUInt(), kKeyboard | kPointer);
    streams_ = StreamsOf(started->results.value("streams"));
    return streams_;
  }

  // Moves the pointer to `at` of the layout, without a button.
  bool Move(QPoint at) {
    for (const Stream& s : streams_) {
      const LayoutRect& p = s.place;
      if (at.x() >= p.x && at.y() >= p.y && at.x() < p.x + p.width && at.y() < p.y + p.height)
        return Notify("NotifyPointerMotionAbsolute", {s.node, double(at.x() - p.x), double(at.y() - p.y)});
    }
    ADD_FAILURE() << "no monitor at " << at.x() << "," << at.y();
    return false;
  }
  bool Button(int button, bool down) { return Notify("NotifyPointerButton", {button, down ? 1u : 0u}); }
  bool Click(QPoint at, int button) { return Move(at) && Button(button, true) && Button(button, false); }
  bool Key(int keycode, bool down) { return Notify("NotifyKeyboardKeycode", {keycode, down ? 1u : 0u}); }

 private:
  bool Notify(const char* method, QVariantList arguments) {
    arguments.prepend(QVariantMap());
    arguments.prepend(QVariant::fromValue(QDBusObjectPath(session_)));
    QDBusMessage call = QDBusMessage::createMethodCall(portal::kService, portal::kPath, kRemoteDesktop, method);
    call.setArguments(arguments);
    const QDBusMessage reply = bus_.call(call, QDBus::Block, kPatientMs);
    if (reply.type() != QDBusMessage::ErrorMessage) return true;
    ADD_FAILURE() << method << ": " << reply.errorMessage().toStdString();
    return false;
  }

  QDBusConnection bus_ = QDBusConnection::sessionBus();
  portal::SessionGuard guard_;
  QString session_;
  std::vector<Stream> streams_;
};

// The whole layout as mutter shows it (its pixels are the layout's), the
// pointer drawn in.
QImage Screenshot() {
  QTemporaryDir dir;
  const QString file = dir.filePath("shot.png");
  if (QProcess::execute("/usr/bin/python3", {VORNICK_GNOME_SCREENSHOT, file}) != 0) return {};
  return QImage(file).convertToFormat(QImage::Format_RGB32);
}


// How the screenshot differs, on a monitor, from the crosshair over the white
// window: red exactly on the row and the column through the cross, the
// read-out's text black inside its box, white everywhere else (around the
// pointer's image it is not compared).
struct Comparison {
  int wrong = 0;
  std::string first_wrong;
  int text_pixels = 0;
};

Comparison Compare(const QImage& shot, const LayoutRect& monitor, const Crosshair& c, QPoint pointer) {
  const QRect unseen(pointer - QPoint(16, 16), QSize(64, 64));
  Comparison result;
  if (shot.width() < monitor.x + monitor.width || shot.height() < monitor.y + monitor.height) {
    result.wrong = 1;
    result.first_wrong = "a screenshot too small";
    return result;
  }
  for (int y = monitor.y; y < monitor.y + monitor.height; ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
    for (int x = monitor.x; x < monitor.x + monitor.width; ++x) {
      const QPoint at(x, y);
      if (unseen.contains(at)) continue;
      const bool on_line = x == c.cross.x() || y == c.cross.y();
      const QRgb pixel = row[x] | 0xFF000000u;
      bool right = pixel == (on_line ? kRed : kWhite);
      if (c.read_out.contains(at) && pixel == kBlack) {
        right = true;
        ++result.text_pixels;
      }
      if (right) continue;
      if (result.wrong++ == 0) {
        std::ostringstream out;
        out << "layout " << x << "," << y << " is #" << std::hex << (pixel & 0xFFFFFFu);
        result.first_wrong = out.str();
      }
    }
  }
  return result;
}

class GnomeCaptureOverlayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    connection_ = CompositorConnection::Open();
    ASSERT_NE(connection_, nullptr) << "no Wayland compositor at WAYLAND_DISPLAY";
    // xdg-shell lets a window choose its output only full screen, which mutter paints black behind;
    // the maximised windows land where mutter places them, often several on one monitor.
    several_monitors_ = connection_->Outputs().size() > 1;
    if (several_monitors_) return;
    // The portal first: mutter's seat has no pointer before a remote desktop
    // session sends its first event.
    portal_ = std::make_unique<PortalSession>();
    const auto streams = portal_->Start();
    ASSERT_TRUE(streams);
    ASSERT_EQ(streams->size(), connection_->Outputs().size()) << "a stream for each monitor";
    // mutter names its virtual monitors Meta-0, Meta-1, ...
    for (std::size_t i = 0; i < streams->size(); ++i) {
      auto window = std::make_unique<ClickTarget>("vornick-overlay-beneath-" + std::to_string(i + 1),
                                                  "Meta-" + std::to_string(i));
      ASSERT_TRUE(window->ok()) << "no monitor Meta-" << i;
      const auto named =
          std::find_if(window->Outputs().begin(), window->Outputs().end(),
                       [&](const testing::OutputPlace& o) { return o.name == "Meta-" + std::to_string(i); });
      ASSERT_NE(named, window->Outputs().end());
      monitors_.push_back(named->layout);
      targets_.push_back(std::move(window));
    }
    ASSERT_TRUE(portal_->Move({monitors_[0].x, monitors_[0].y}));
    // mutter maps a window growing from its centre: until the window takes the
    // pointer at its monitor's corner, a click there would be lost.
    for (std::size_t i = 0; i < monitors_.size(); ++i) {
      ClickTarget& window = *targets_[i];
      ASSERT_TRUE(window.WaitForPointer());
      const QPoint corner(monitors_[i].x, monitors_[i].y);
      ASSERT_TRUE(DispatchUntil([&] {
        return portal_->Move(corner + QPoint(1, 1)) && portal_->Move(corner) &&
               QTest::qWaitFor(
                   [&] {
                     return window.PointerAt() == std::pair{0.0, 0.0};
                   },
                   100);
      })) << window.app_id()
          << " never took the pointer at its monitor's corner";
    }
  }
  static void TearDownTestSuite() {
    targets_.clear();
    monitors_.clear();
    portal_.reset();
    connection_.reset();
  }

  void SetUp() override {
    if (several_monitors_) GTEST_SKIP() << "on several monitors mutter places the overlay's windows itself";
    if (!connection_ || !portal_) GTEST_SKIP() << "the suite's session was not set up";
    form_ = std::make_unique<qt::QtForm>(CaptureFormSpec());
    OverlaySurfaces::Handlers handlers;
    handlers.pointer_moved = [this](std::int32_t x, std::int32_t y) { pointer_ = QPoint(x, y); };
    handlers.button = [this](int button, bool down) { buttons_.push_back({button, down}); };
    overlay_ = FormOverlay::Create(
        *form_, CaptureFormSpec(), kOverlayKeyColour, std::move(handlers), [](OverlaySurfaces::Handlers h) {
          return ScreenWindowsOverlay::Create(*connection_, std::move(h), ScreenCover::Maximised);
        });
    ASSERT_NE(overlay_, nullptr);
    form_->Show();
    // Once each window is up, the overlay reports the pointer over it. A motion
    // each time: while mutter's map effect grows the window from its centre,
    // the places it tells are a pixel off.
    for (const LayoutRect& m : monitors_) {
      const QPoint at(m.x + m.width / 2 + 4, m.y + m.height - 8);
      ASSERT_TRUE(DispatchUntil([&] {
        return Move(at + QPoint(2, 2)) && Move(at) && QTest::qWaitFor([&] { return pointer_ == at; }, 100);
      })) << "the overlay never covered the monitor at "
          << m.x << "," << m.y << "; last at "
          << (pointer_ ? std::to_string(pointer_->x()) + "," + std::to_string(pointer_->y()) : "none");
    }
  }
  void TearDown() override {
    overlay_.reset();
    form_.reset();
  }

  bool Move(QPoint at) {
    pointer_at_ = at;
    return portal_->Move(at);
  }

  // Places the lines and the read-out as the capture core does, the form's
  // coordinates counting from the layout's top-left.
  Crosshair DrawAt(QPoint cross) {
    const LayoutRect box = connection_->LayoutBox();
    EXPECT_EQ(overlay_->origin(), QPoint(box.x, box.y));
    return testing::DrawCrosshair(*form_, *overlay_, box, cross);
  }

  static inline std::unique_ptr<CompositorConnection> connection_;
  static inline bool several_monitors_ = false;
  static inline std::unique_ptr<PortalSession> portal_;
  static inline std::vector<LayoutRect> monitors_;
  static inline std::vector<std::unique_ptr<ClickTarget>> targets_;

  QPoint pointer_at_;
  std::unique_ptr<qt::QtForm> form_;
  std::unique_ptr<FormOverlay> overlay_;
  std::optional<QPoint> pointer_;
  std::vector<std::pair<int, bool>> buttons_;
};

TEST_F(GnomeCaptureOverlayTest, LinesCrossAtThePointAndTheRestShowsTheWindowsBeneath) {
  // A cross on the last monitor (the scaled one where there are two), then one
  // on the first: what the first drew must be gone. The pointer rests away from
  // both.
  const LayoutRect& last = monitors_.back();
  const QPoint crosses[] = {{last.x + last.width / 3, last.y + last.height / 2 + 1}, {400, 300}};
  ASSERT_TRUE(Move({monitors_[0].x + monitors_[0].width - 60, 30}));
  for (const QPoint& cross : crosses) {
    SCOPED_TRACE("cross at " + std::to_string(cross.x()) + "," + std::to_string(cross.y()));
    const Crosshair crosshair = DrawAt(cross);
    // Screenshots until one shows it (a few seconds each: few tries).
    std::vector<Comparison> shown;
    for (int tries = 0; tries < 4; ++tries) {
      QTest::qWait(100);
      const QImage shot = Screenshot();
      ASSERT_FALSE(shot.isNull()) << "no screenshot";
      shown.clear();
      for (const LayoutRect& m : monitors_) shown.push_back(Compare(shot, m, crosshair, pointer_at_));
      if (std::all_of(shown.begin(), shown.end(), [](const Comparison& c) { return c.wrong == 0; })) break;
    }
    for (std::size_t i = 0; i < monitors_.size(); ++i) {
      SCOPED_TRACE("monitor Meta-" + std::to_string(i));
      EXPECT_EQ(shown[i].wrong, 0) << shown[i].first_wrong;
      const LayoutRect& m = monitors_[i];
      if (crosshair.read_out.intersects(QRect(m.x, m.y, m.width, m.height))) {
        EXPECT_GT(shown[i].text_pixels, 50);
      }
    }
  }
}

TEST_F(GnomeCaptureOverlayTest, ReportsThePointerInLayoutCoordinatesAndItsButtonsAndTakesThem) {
  struct Case {
    QPoint from_corner;
    int button;  // evdev
    int number;  // the program's
  };
  for (const LayoutRect& m : monitors_) {
    const Case cases[] = {
        {{0, 0}, BTN_LEFT, 0},
        {{301, 203}, BTN_RIGHT, 1},
        {{m.width / 2 + 1, m.height / 3}, BTN_MIDDLE, 2},
        {{m.width - 1, m.height - 1}, BTN_LEFT, 0},
    };
    for (const Case& c : cases) {
      const QPoint at = QPoint(m.x, m.y) + c.from_corner;
      SCOPED_TRACE("at " + std::to_string(at.x()) + "," + std::to_string(at.y()));
      buttons_.clear();
      pointer_at_ = at;
      ASSERT_TRUE(portal_->Click(at, c.button));
      ASSERT_TRUE(DispatchUntil([&] { return buttons_.size() >= 2; }));
      EXPECT_EQ(pointer_, at);
      EXPECT_EQ(buttons_, (std::vector<std::pair<int, bool>>{{c.number, true}, {c.number, false}}));
    }
  }
  for (auto& target : targets_) EXPECT_EQ(target->Take(1, 200), std::vector<ReceivedButton>{});
}

TEST_F(GnomeCaptureOverlayTest, EscClosesTheForm) {
  // Esc again until the overlay has the keyboard.
  ASSERT_TRUE(DispatchUntil([&] {
    return portal_->Key(KEY_ESC, true) && portal_->Key(KEY_ESC, false) &&
           QTest::qWaitFor([&] { return !form_->Alive(); }, 200);
  })) << "Esc never closed the overlay's form";
}

TEST_F(GnomeCaptureOverlayTest, AfterReleaseTheReplayedClickReachesTheWindowBeneath) {
  for (std::size_t i = 0; i < monitors_.size(); ++i) {
    const LayoutRect& m = monitors_[i];
    const QPoint at(m.x + m.width / 3 + 5, m.y + m.height / 2 + 3);
    SCOPED_TRACE("at " + std::to_string(at.x()) + "," + std::to_string(at.y()));
    buttons_.clear();
    ASSERT_TRUE(portal_->Click(at, BTN_LEFT));
    ASSERT_TRUE(DispatchUntil([&] { return buttons_.size() >= 2; }));
    if (i + 1 == monitors_.size()) {
      overlay_->Release();
      ASSERT_TRUE(portal_->Click(at, BTN_LEFT));
      // The window's pixels per layout pixel: 2 on a scaled monitor whose
      // window took a buffer of its scale.
      const double scale = static_cast<double>(targets_[i]->ShownSize().first) / m.width;
      const double x = std::floor((at.x() - m.x) * scale), y = std::floor((at.y() - m.y) * scale);
      const std::vector<ReceivedButton> received = targets_[i]->Take(2);
      ASSERT_EQ(received.size(), 2u);
      for (const ReceivedButton& b : received) {
        EXPECT_EQ(b.button, BTN_LEFT);
        EXPECT_EQ(std::floor(b.x), x);
        EXPECT_EQ(std::floor(b.y), y);
      }
      EXPECT_TRUE(received[0].down);
      EXPECT_FALSE(received[1].down);
    }
  }
  for (auto& target : targets_) EXPECT_EQ(target->Pending(), 0u);
}

}  // namespace
}  // namespace vornick::wayland
