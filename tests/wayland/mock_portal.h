// A mock desktop portal (mock_portal.py) on a D-Bus daemon of the test's own, for the tests of what
// the program asks the desktop's portals: it answers as each case needs and records what it was asked.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <ostream>

// Strings as text in the tests' messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace vornick::wayland {

inline constexpr char kPortalService[] = "org.freedesktop.portal.Desktop";
inline constexpr char kPortalPath[] = "/org/freedesktop/portal/desktop";

// Ends `process` with the test, also when the test crashes: an orphaned child would hold the test's output open.
inline void TieToTest(QProcess& process) {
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

class MockPortalTest : public testing::Test {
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
    const QJsonObject options = CallsOf(calls, "CreateSession").at(0).toObject()["options"].toObject();
    return QString("%1/session/%2/%3").arg(kPortalPath, sender, options["session_handle_token"].toString());
  }

  PrivateBus bus_;
  QProcess portal_;
};

}  // namespace vornick::wayland
