// Alt+A through KDE's own GlobalShortcuts portal in KWin (scripts/wayland-env --kwin starts it on the
// session's bus), pressed as the user would through KWin's fake input.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTest>
#include <string>

#include "kwin_desktop.h"
#include "platform/wayland/global_shortcut.h"

namespace vornick::wayland {
namespace {

TEST(KdePortalTest, EachAltAPressedRaisesOneActivation) {
  testing::KWinFakeInput keyboard;
  if (!keyboard.ok())
    GTEST_SKIP() << "presses Alt+A through KWin's fake input (sway's portals have no GlobalShortcuts)";
  ASSERT_TRUE(QDBusConnection::sessionBus().interface()->isServiceRegistered("org.kde.kglobalaccel"))
      << "KWin holds no global shortcuts on the session bus (scripts/wayland-env --kwin gives it one)";
  int presses = 0;
  // As patient as a portal may need: a slow answer shows as a slow test.
  const auto shortcut = GlobalShortcut::Bind(
      "stop", "停止运行", {Hotkey::kAlt, 'A'}, [&] { ++presses; }, 20000);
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
