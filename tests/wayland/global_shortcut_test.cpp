// Alt+A through a GlobalShortcuts portal: a mock portal of the tests (mock_portal.py) on a D-Bus daemon
// of the test's own, answering as each case needs and recording what it was asked.
#include "platform/wayland/global_shortcut.h"

#include <gtest/gtest.h>

#include <QDBusObjectPath>
#include <QTest>
#include <memory>
#include <string>

#include "mock_portal.h"

namespace vornick::wayland {
namespace {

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

class GlobalShortcutTest : public MockPortalTest {
 protected:
  std::unique_ptr<GlobalShortcut> BindAltA(std::function<void()> activated, int timeout_ms = kPatientMs) {
    return GlobalShortcut::Bind("stop", "停止运行", {Hotkey::kAlt, 'A'}, std::move(activated), timeout_ms,
                                bus_.connection());
  }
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

}  // namespace
}  // namespace vornick::wayland
