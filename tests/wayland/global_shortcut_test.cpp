// Alt+A through a GlobalShortcuts portal: a mock portal of the tests (mock_portal.py) on a D-Bus daemon
// of the test's own, answering as each case needs and recording what it was asked; and in KWin, KDE's
// own portal on the session's bus, with Alt+A pressed through KWin's fake input.
#include "platform/wayland/global_shortcut.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <signal.h>
#include <sys/prctl.h>

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>

#include "kwin_desktop.h"

namespace vornick::wayland {
namespace {

constexpr char kPortalService[] = "org.freedesktop.portal.Desktop";
constexpr char kPortalPath[] = "/org/freedesktop/portal/desktop";
// Long enough never to pass while a portal is answering: a case that waits it out shows as a slow test.
constexpr int kPatientMs = 20000;

TEST(PortalTriggerTest, NamesModifiersThenTheLetterAsItsKeysym) {
  const struct {
    Hotkey keys;
    std::string trigger;
  } cases[] = {
      {{Hotkey::kAlt, 'A'}, "ALT+a"},
      {{Hotkey::kShift | Hotkey::kAlt | Hotkey::kCtrl, 'Z'}, "CTRL+ALT+SHIFT+z"},
      {{0, 'Q'}, "q"},
  };
  for (const auto& c : cases) EXPECT_EQ(PortalTrigger(c.keys), c.trigger);
}

// Ends `process` with the test, also when the test crashes: an orphaned child would hold the test's output open.
void TieToTest(QProcess& process) {
  process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

// A D-Bus daemon of the test's own that activates nothing: only what the test starts is on it.
class PrivateBus {
 public:
  PrivateBus() {
    const QString config = dir_.filePath("bus.conf");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(QString(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)")
                   .arg(dir_.path())
                   .toUtf8());
    file.close();
    TieToTest(daemon_);
    daemon_.start("dbus-daemon", {"--nofork", "--print-address", "--config-file=" + config});
    if (!daemon_.waitForReadyRead(10000)) return;
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    QDBusConnection::connectToBus(address_, address_);
  }
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;
  ~PrivateBus() {
    QDBusConnection::disconnectFromBus(address_);
    daemon_.kill();
    daemon_.waitForFinished();
  }

  const QString& address() const { return address_; }
  QDBusConnection connection() const { return QDBusConnection(address_); }

 private:
  QTemporaryDir dir_;
  QProcess daemon_;
  QString address_;
};

class GlobalShortcutTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(bus_.connection().isConnected()) << "no D-Bus daemon of the test's own"; }
  void TearDown() override { StopPortal(); }

  // Starts the mock portal with `options` (see mock_portal.py) and waits until it owns the portal's name.
  void StartPortal(const QStringList& options) {
    TieToTest(portal_);
    // Debian's Python, which has the D-Bus bindings, whatever else is first on the PATH.
    portal_.start("/usr/bin/python3", QStringList{VORNICK_MOCK_PORTAL, "--address", bus_.address()} + options);
    ASSERT_TRUE(portal_.waitForReadyRead(10000)) << "the mock portal did not start";
    ASSERT_EQ(portal_.readLine().trimmed(), "ready");
  }

  void StopPortal() {
    portal_.kill();
    portal_.waitForFinished();
  }

  std::unique_ptr<GlobalShortcut> BindAltA(std::function<void()> activated, int timeout_ms = kPatientMs) {
    return GlobalShortcut::Bind("stop", "停止运行", {Hotkey::kAlt, 'A'}, std::move(activated), timeout_ms,
                                bus_.connection());
  }

  QDBusMessage AskMock(const QString& method, const QVariantList& arguments = {}) {
    QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, "org.vornick.MockPortal", method);
    call.setArguments(arguments);
    return bus_.connection().call(call);
  }

  // What the portal was asked, in order: {"method": ..., and the call's arguments}.
  QJsonArray Calls() {
    const QDBusMessage answer = AskMock("Calls");
    if (answer.type() != QDBusMessage::ReplyMessage) {
      ADD_FAILURE() << "the mock portal did not answer: " << answer.errorMessage().toStdString();
      return {};
    }
    return QJsonDocument::fromJson(answer.arguments().value(0).toString().toUtf8()).array();
  }

  static QJsonArray CallsOf(const QJsonArray& calls, const QString& method) {
    QJsonArray of;
    for (const auto& call : calls) {
      if (call.toObject().value("method") == method) of.append(call);
    }
    return of;
  }

  // The session the token of the first CreateSession names, as the portal places it.
  QString SessionOfTokens(const QJsonArray& calls) {
    QString sender = bus_.connection().baseService().mid(1);
    sender.replace('.', '_');
    const QJsonObject options = CallsOf(calls, "CreateSession")[0].toObject()["options"].toObject();
    return QString("%1/session/%2/%3").arg(kPortalPath, sender, options["session_handle_token"].toString());
  }

  PrivateBus bus_;
  QProcess portal_;
};

TEST_F(GlobalShortcutTest, HoldsTheTriggerThePortalGivesAndClosesItsSessionWhenGone) {
  // Portals send the session handle as an object path or, some of them, as a string.
  for (const QString handle_type : {"o", "s"}) {
    SCOPED_TRACE("session_handle of type " + handle_type.toStdString());
    StartPortal({"--session-handle-type", handle_type});
    if (HasFatalFailure()) return;
    int presses = 0;
    auto shortcut = BindAltA([&] { ++presses; });
    ASSERT_NE(shortcut, nullptr);
    EXPECT_EQ(shortcut->trigger(), "Alt+A");

    // KDE 5.27 registers only the shortcuts CreateSession names, with their preferred trigger.
    const QJsonArray calls = Calls();
    ASSERT_EQ(CallsOf(calls, "CreateSession").size(), 1);
    const QJsonObject create_options = CallsOf(calls, "CreateSession")[0].toObject()["options"].toObject();
    const QJsonArray wanted = QJsonDocument::fromJson(R"([["stop",
        {"description": "停止运行", "preferred_trigger": "ALT+a"}]])")
                                  .array();
    EXPECT_EQ(create_options["shortcuts"].toArray(), wanted);
    EXPECT_FALSE(create_options["handle_token"].toString().isEmpty());
    ASSERT_EQ(CallsOf(calls, "BindShortcuts").size(), 1);
    const QJsonObject bind = CallsOf(calls, "BindShortcuts")[0].toObject();
    const QString session = SessionOfTokens(calls);
    EXPECT_EQ(bind["session"].toString(), session);
    EXPECT_EQ(bind["shortcuts"].toArray(), wanted);
    EXPECT_EQ(bind["parent_window"].toString(), "");
    EXPECT_TRUE(CallsOf(calls, "Close").isEmpty());

    // Only a press of our shortcut in our session counts; ours comes last, so once it is in the others are.
    AskMock("Activate", {QVariant::fromValue(QDBusObjectPath(session + "x")), "stop"});
    AskMock("Activate", {QVariant::fromValue(QDBusObjectPath(session)), "start"});
    AskMock("Activate", {QVariant::fromValue(QDBusObjectPath(session)), "stop"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return presses > 0; }, 10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(presses, 1);

    shortcut.reset();
    const QJsonArray closes = CallsOf(Calls(), "Close");
    ASSERT_EQ(closes.size(), 1);
    EXPECT_EQ(closes[0].toObject()["session"].toString(), session);
    StopPortal();
  }
}

TEST_F(GlobalShortcutTest, NothingWhereThePortalGivesNoTriggerOrDoesNotAnswer) {
  const struct {
    const char* what;
    QStringList options;
    int timeout_ms;
    bool session_closed;  // a session that may exist is closed again
  } cases[] = {
      {"no shortcuts bound (KDE opens its settings instead)", {"--trigger", "none"}, kPatientMs, true},
      {"a shortcut with no trigger", {"--trigger", ""}, kPatientMs, true},
      {"binding cancelled", {"--bind-response", "1"}, kPatientMs, true},
      {"session cancelled", {"--create-response", "1"}, kPatientMs, false},
      {"session refused", {"--create-response", "2"}, kPatientMs, false},
      {"no Response to CreateSession", {"--create", "no-response"}, 300, true},
      {"no reply to CreateSession", {"--create", "no-reply"}, 300, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StartPortal(c.options);
    if (HasFatalFailure()) return;
    int presses = 0;
    EXPECT_EQ(BindAltA([&] { ++presses; }, c.timeout_ms), nullptr);
    const QJsonArray calls = Calls();
    const QJsonArray closes = CallsOf(calls, "Close");
    if (c.session_closed) {
      ASSERT_EQ(closes.size(), 1);
      EXPECT_EQ(closes[0].toObject()["session"].toString(), SessionOfTokens(calls));
    } else {
      EXPECT_TRUE(closes.isEmpty());
    }
    StopPortal();
  }
}

TEST_F(GlobalShortcutTest, NothingWithoutAPortal) {
  EXPECT_EQ(BindAltA([] {}), nullptr);
}

TEST(KdePortalTest, EachAltAPressedRaisesOneActivation) {
  testing::KWinFakeInput keyboard;
  if (!keyboard.ok())
    GTEST_SKIP() << "presses Alt+A through KWin's fake input (sway's portals have no GlobalShortcuts)";
  ASSERT_TRUE(QDBusConnection::sessionBus().interface()->isServiceRegistered("org.kde.kglobalaccel"))
      << "KWin holds no global shortcuts on the session bus (scripts/wayland-env --kwin gives it one)";
  int presses = 0;
  const auto shortcut = GlobalShortcut::Bind(
      "stop", "停止运行", {Hotkey::kAlt, 'A'}, [&] { ++presses; }, kPatientMs);
  ASSERT_NE(shortcut, nullptr) << "KDE's portal gave Alt+A no trigger";
  EXPECT_EQ(shortcut->trigger(), "Alt+A");
  for (int pressed = 1; pressed <= 3; ++pressed) {
    SCOPED_TRACE("Alt+A pressed " + std::to_string(pressed) + " times");
    // A without Alt is no press of it; a second activation of one press shows at the next.
    ASSERT_TRUE(keyboard.Chord({KEY_A}));
    ASSERT_TRUE(keyboard.Chord({KEY_LEFTALT, KEY_A}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return presses >= pressed; }, 10000));
    EXPECT_EQ(presses, pressed);
  }
}

}  // namespace
}  // namespace vornick::wayland
