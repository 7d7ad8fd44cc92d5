// Clicks through a RemoteDesktop portal (GNOME's only door): the mock portal (mock_portal.py) shares two
// monitors, the first at 0,0 1280x800 as node 41, the second left of it at -640,0 640x400 as node 42, and
// records the questions and the pointer events it gets.
#include "platform/wayland/portal_clicks.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDBusObjectPath>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mock_portal.h"

namespace vornick {

void PrintTo(ClickAccess access, std::ostream* out) {
  constexpr const char* kNames[] = {"Granted", "Refused", "Closing"};
  *out << kNames[static_cast<int>(access)];
}

namespace wayland {
namespace {

constexpr int kPatientMs = 20000;
// Where a click aims inside its pixel.
constexpr double kIntoThePixel = 1.0 / 256;

class PortalClicksTest : public MockPortalTest {
 protected:
  std::unique_ptr<PortalClicks> Open() { return std::make_unique<PortalClicks>(bus_.connection(), StateFolder()); }

  // Acquires with the window up, counting the questions put.
  ClickAccess Acquire(PortalClicks& clicks) {
    return clicks.Acquire([this] { ++askings_; }, [] { return true; });
  }

  std::string StateFolder() const { return state_.filePath("vornick").toStdString(); }
  QString TokenFile() const { return state_.filePath("vornick/portal-restore-token"); }
  // The saved restore token; "(none)" without one.
  QString SavedToken() const {
    QFile file(TokenFile());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : "(none)";
  }

  // The pointer events the portal got, one line each.
  static std::vector<std::string> PointerEvents(const QJsonArray& calls) {
    std::vector<std::string> events;
    for (const auto& value : calls) {
      const QJsonObject call = value.toObject();
      if (call["method"] == "NotifyPointerMotionAbsolute") {
        events.push_back(
            Motion(call["session"].toString(), call["stream"].toInt(), call["x"].toDouble(), call["y"].toDouble()));
      } else if (call["method"] == "NotifyPointerButton") {
        events.push_back(Button(call["session"].toString(), call["button"].toInt(), call["state"].toInt()));
      }
    }
    return events;
  }
  static std::string Motion(const QString& session, int stream, double x, double y) {
    return QString("%1: motion on %2 to %3, %4")
        .arg(session)
        .arg(stream)
        .arg(x, 0, 'g', 12)
        .arg(y, 0, 'g', 12)
        .toStdString();
  }
  static std::string Button(const QString& session, int button, int state) {
    return QString("%1: button %2 %3").arg(session).arg(button).arg(state ? "pressed" : "released").toStdString();
  }

  static QStringList SessionsOf(const QJsonArray& calls) {
    QStringList sessions;
    for (const auto& call : calls) sessions << call.toObject()["session"].toString();
    return sessions;
  }

  QTemporaryDir state_;
  int askings_ = 0;
};

TEST_F(PortalClicksTest, AsksOnceThenClicksOnTheStreamOfTheMonitorUnderThePoint) {
  StartPortal({});
  if (HasFatalFailure()) return;
  auto clicks = Open();
  EXPECT_EQ(Acquire(*clicks), ClickAccess::Granted);
  EXPECT_EQ(Acquire(*clicks), ClickAccess::Granted);  // the session is live: no second question
  EXPECT_EQ(askings_, 1);

  const struct {
    std::int32_t x, y;
    ClickKind kind;
    int stream;
    double stream_x, stream_y;
  } cases[] = {
      {100, 200, ClickKind::LeftSingle, 41, 100, 200},
      {-10, 399, ClickKind::RightDouble, 42, 630, 399},
      {1279, 799, ClickKind::LeftDouble, 41, 1279, 799},
      {-640, 0, ClickKind::RightSingle, 42, 0, 0},
      // Off every monitor: onto the nearest, at its edge (the first's left edge is nearer than the second's bottom).
      {-100, 500, ClickKind::LeftSingle, 41, 0, 500},
      {2000, -50, ClickKind::LeftSingle, 41, 1279, 0},
  };
  const QJsonArray question = Calls();
  const QString session = SessionOfTokens(question);
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    EXPECT_TRUE(clicks->Click(c.x, c.y, c.kind));
    expected.push_back(Motion(session, c.stream, c.stream_x + kIntoThePixel, c.stream_y + kIntoThePixel));
    const ClickPresses presses = PressesOf(c.kind);
    for (int i = 0; i < presses.times; ++i) {
      expected.push_back(Button(session, static_cast<int>(presses.button), 1));
      expected.push_back(Button(session, static_cast<int>(presses.button), 0));
    }
  }
  EXPECT_EQ(PointerEvents(Calls()), expected);

  // The question: a pointer, the monitors to place it on, then the dialog, all in the one session.
  QStringList methods;
  for (const auto& call : question) methods << call.toObject()["method"].toString();
  EXPECT_EQ(methods, QStringList({"CreateSession", "SelectDevices", "SelectSources", "Start"}));
  EXPECT_EQ(CallsOf(question, "CreateSession").at(0).toObject()["interface"], "org.freedesktop.portal.RemoteDesktop");
  EXPECT_EQ(SessionsOf(CallsOf(question, "Start")), QStringList({session}));
  EXPECT_EQ(CallsOf(question, "SelectDevices").at(0).toObject()["options"].toObject()["types"], 2);
  const QJsonObject sources = CallsOf(question, "SelectSources").at(0).toObject();
  EXPECT_EQ(sources["session"], session);
  EXPECT_EQ(sources["options"].toObject()["types"], 1);
  EXPECT_EQ(sources["options"].toObject()["multiple"], true);

  clicks.reset();
  EXPECT_EQ(SessionsOf(CallsOf(Calls(), "Close")), QStringList({session}));
}

TEST_F(PortalClicksTest, ARefusedQuestionGivesNoClicksAndClosesTheSession) {
  const struct {
    const char* what;
    QStringList options;
    bool session_made;  // then it is closed again
  } cases[] = {
      {"the dialog cancelled", {"--start-response", "1"}, true},
      {"the dialog ended otherwise", {"--start-response", "2"}, true},
      {"no session", {"--create-response", "2"}, false},
      {"SelectSources failing", {"--fail", "SelectSources"}, true},
      // The session may exist all the same: closed where its token puts it.
      {"CreateSession failing", {"--fail", "CreateSession"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StartPortal(c.options);
    if (HasFatalFailure()) return;
    askings_ = 0;
    auto clicks = Open();
    EXPECT_EQ(Acquire(*clicks), ClickAccess::Refused);
    EXPECT_EQ(askings_, 1);
    EXPECT_FALSE(clicks->Click(10, 10, ClickKind::LeftSingle));
    const QJsonArray calls = Calls();
    EXPECT_EQ(PointerEvents(calls), std::vector<std::string>());
    EXPECT_EQ(SessionsOf(CallsOf(calls, "Close")),
              c.session_made ? QStringList({SessionOfTokens(calls)}) : QStringList());
    StopPortal();
  }
}

TEST_F(PortalClicksTest, ASessionTheDesktopEndsTakesNoMoreClicksAndTheNextRunAsksAgain) {
  // The mock sends Closed before it returns from CloseSession: once that returns, Qt has the signal queued.
  for (const bool signal_seen : {true, false}) {
    SCOPED_TRACE(signal_seen ? "Closed seen before the next click" : "Closed still queued: the portal refuses");
    StartPortal({});
    if (HasFatalFailure()) return;
    askings_ = 0;
    auto clicks = Open();
    ASSERT_EQ(Acquire(*clicks), ClickAccess::Granted);
    EXPECT_TRUE(clicks->Click(10, 10, ClickKind::LeftSingle));
    const QString first = SessionOfTokens(Calls());
    AskMock("CloseSession", {QVariant::fromValue(QDBusObjectPath(first))});
    if (signal_seen) QCoreApplication::processEvents();
    const std::size_t events_before = PointerEvents(Calls()).size();
    EXPECT_FALSE(clicks->Click(20, 20, ClickKind::LeftSingle));
    if (signal_seen) {
      EXPECT_EQ(PointerEvents(Calls()).size(), events_before) << "sent into a session known to be gone";
    }

    // An earlier session's Closed, still on its way, does not end the new question.
    EXPECT_EQ(Acquire(*clicks), ClickAccess::Granted);
    EXPECT_EQ(askings_, 2);
    EXPECT_TRUE(clicks->Click(30, 30, ClickKind::LeftSingle));
    const QJsonArray calls = Calls();
    const QStringList sessions = SessionsOf(CallsOf(calls, "Start"));
    ASSERT_EQ(sessions.size(), 2);
    EXPECT_NE(sessions[1], first);
    const std::vector<std::string> events = PointerEvents(calls);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), Button(sessions[1], BTN_LEFT, 0));
    StopPortal();
  }
}

TEST_F(PortalClicksTest, KeepsTheRestoreTokenOfAVersion2PortalInItsOwnFolder) {
  // Each Start of the mock that was asked to persist gives the next token: restore-1, restore-2, ...
  StartPortal({});
  if (HasFatalFailure()) return;
  const auto select_options = [this](int i) {
    return CallsOf(Calls(), "SelectDevices").at(i).toObject()["options"].toObject();
  };
  auto clicks = Open();
  ASSERT_EQ(Acquire(*clicks), ClickAccess::Granted);
  EXPECT_EQ(select_options(0)["persist_mode"], 2);
  EXPECT_FALSE(select_options(0).contains("restore_token"));
  EXPECT_EQ(SavedToken(), "restore-1");
  struct stat folder;
  ASSERT_EQ(stat(StateFolder().c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 077, 0u) << "a token lets the program click: the folder is the user's alone";

  // The next program sends it, and keeps the one that replaces it.
  clicks = Open();
  ASSERT_EQ(Acquire(*clicks), ClickAccess::Granted);
  EXPECT_EQ(select_options(1)["restore_token"], "restore-1");
  EXPECT_EQ(SavedToken(), "restore-2");

  // Refused, it goes.
  StopPortal();
  StartPortal({"--start-response", "1"});
  if (HasFatalFailure()) return;
  clicks = Open();
  EXPECT_EQ(Acquire(*clicks), ClickAccess::Refused);
  EXPECT_EQ(select_options(0)["restore_token"], "restore-2");
  EXPECT_EQ(SavedToken(), "(none)");
}

TEST_F(PortalClicksTest, AVersion1PortalIsNotAskedToPersist) {
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(StateFolder())));
  QFile token(TokenFile());
  ASSERT_TRUE(token.open(QIODevice::WriteOnly));
  token.write("restore-9");
  token.close();
  StartPortal({"--remote-desktop-version", "1"});
  if (HasFatalFailure()) return;
  auto clicks = Open();
  ASSERT_EQ(Acquire(*clicks), ClickAccess::Granted);
  const QJsonObject options = CallsOf(Calls(), "SelectDevices").at(0).toObject()["options"].toObject();
  EXPECT_FALSE(options.contains("persist_mode"));
  EXPECT_FALSE(options.contains("restore_token"));
  EXPECT_EQ(SavedToken(), "restore-9");
}

TEST_F(PortalClicksTest, ASecondAcquireWhileTheDialogIsUpWaitsForTheSameAnswer) {
  // Start's answer waits until ReleaseStart: the dialog is up meanwhile.
  StartPortal({"--start", "held"});
  if (HasFatalFailure()) return;
  auto clicks = Open();
  std::optional<ClickAccess> nested;
  bool released = false;
  const auto asking = [&] {
    ++askings_;
    // From Qt's loop while the first waits: the dialog's answer comes only once this one waits too.
    QTimer::singleShot(0, [&] {
      nested = clicks->Acquire([&] { ++askings_; },
                               [&] {
                                 if (!released) released = AskMock("ReleaseStart").type() == QDBusMessage::ReplyMessage;
                                 return true;
                               });
    });
  };
  EXPECT_EQ(clicks->Acquire(asking, [] { return true; }), ClickAccess::Granted);
  EXPECT_EQ(nested, ClickAccess::Granted);
  EXPECT_EQ(askings_, 1);
  EXPECT_EQ(CallsOf(Calls(), "CreateSession").size(), 1);
  EXPECT_TRUE(clicks->Click(10, 10, ClickKind::LeftSingle));
}

TEST_F(PortalClicksTest, TheWindowClosingWhileTheDialogIsUpEndsTheQuestion) {
  StartPortal({"--start", "held"});
  if (HasFatalFailure()) return;
  auto clicks = Open();
  // The window goes once the dialog is up.
  const auto alive = [this] { return CallsOf(Calls(), "Start").isEmpty(); };
  EXPECT_EQ(clicks->Acquire([this] { ++askings_; }, alive), ClickAccess::Closing);
  EXPECT_EQ(askings_, 1);
  EXPECT_FALSE(clicks->Click(10, 10, ClickKind::LeftSingle));
  const QJsonArray calls = Calls();
  EXPECT_EQ(SessionsOf(CallsOf(calls, "Close")), QStringList({SessionOfTokens(calls)}));
}

TEST_F(PortalClicksTest, OfferedWhereThePortalHasAPointer) {
  const struct {
    const char* what;
    std::optional<QStringList> options;  // nothing: no portal
    bool offered;
  } cases[] = {
      {"keyboard and pointer", QStringList{}, true},
      {"a keyboard only", QStringList{"--device-types", "1"}, false},
      {"no RemoteDesktop", QStringList{"--remote-desktop-version", "0"}, false},
      {"no portal", std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.options) StartPortal(*c.options);
    if (HasFatalFailure()) return;
    EXPECT_EQ(PortalOffersPointer(bus_.connection(), kPatientMs), c.offered);
    // Without asking the user anything.
    if (c.options) {
      EXPECT_EQ(Calls(), QJsonArray());
    }
    StopPortal();
  }
}

}  // namespace
}  // namespace wayland
}  // namespace vornick
