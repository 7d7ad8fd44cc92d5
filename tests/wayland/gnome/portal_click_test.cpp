// The program's click path through GNOME's RemoteDesktop portal (PortalClicks)
// into windows of the test, one full screen on each monitor of the session
// (scripts/wayland-env --gnome, with one monitor or with
// MUTTER_SESSION_MONITORS listing several, a scaled one among them). The
// portal's dialog is answered through its controls by answer_portal_dialog.py,
// as a user would. In mutter's physical layout (its default); in the logical
// one (MUTTER_SESSION_LAYOUT=logical) GNOME 43 cannot reach all of a scaled
// monitor: the portal takes stream positions only inside the size it reports
// (the monitor's in layout pixels), and mutter divides them by the monitor's
// scale.
#include "platform/wayland/portal_clicks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <QDBusConnection>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "click_target.h"
#include "platform/wayland/compositor_connection.h"

namespace vornick::wayland {
namespace {

using testing::ClickTarget;
using testing::ReceivedButton;

// A hang guard for the dialog's answer.
constexpr int kPatientMs = 60000;

// The question put to the desktop, the dialog answered by the helper as `answer` says (--allow or
// --deny); what Acquire returned, once the helper is done.
ClickAccess AcquireAnswering(PortalClicks& clicks, const char* answer, int* askings) {
  QProcess helper;
  helper.setProcessChannelMode(QProcess::ForwardedChannels);
  const ClickAccess access = clicks.Acquire(
      [&] {
        ++*askings;
        helper.start("/usr/bin/python3", {VORNICK_ANSWER_PORTAL_DIALOG, answer});
      },
      [] { return true; });
  if (*askings > 0) {
    helper.waitForFinished(kPatientMs);
    EXPECT_EQ(helper.exitCode(), 0) << "the dialog was not answered";
  }
  return access;
}

TEST(PortalDialogTest, CancellingTheDialogRefusesAndAsksAgainNextTime) {
  QTemporaryDir state;
  PortalClicks clicks(QDBusConnection::sessionBus(), state.path().toStdString());
  int askings = 0;
  EXPECT_EQ(AcquireAnswering(clicks, "--deny", &askings), ClickAccess::Refused);
  EXPECT_EQ(askings, 1);
  EXPECT_FALSE(clicks.Click(10, 10, ClickKind::LeftSingle));
  EXPECT_EQ(AcquireAnswering(clicks, "--deny", &askings), ClickAccess::Refused);
  EXPECT_EQ(askings, 2);
}

// A window of the test full screen on a monitor, and that monitor's place in the layout.
struct Target {
  std::unique_ptr<ClickTarget> window;
  LayoutRect monitor;
  int width = 0, height = 0;  // its full-screen buffer's
  bool placed = false;
};

class PortalClickTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const auto connection = CompositorConnection::Open();
    ASSERT_NE(connection, nullptr) << "no Wayland compositor at WAYLAND_DISPLAY";
    outputs_ = connection->Outputs();
    for (const LayoutRect& o : outputs_) std::printf("output: %dx%d at %d,%d\n", o.width, o.height, o.x, o.y);
    // The portal first: mutter's seat has no pointer before a remote desktop session sends its first
    // event (its virtual pointer comes with that).
    state_ = std::make_unique<QTemporaryDir>();
    clicks_ = std::make_unique<PortalClicks>(QDBusConnection::sessionBus(), state_->path().toStdString());
    int askings = 0;
    ASSERT_EQ(AcquireAnswering(*clicks_, "--allow", &askings), ClickAccess::Granted);
    ASSERT_EQ(askings, 1);
    int again = 0;
    ASSERT_EQ(clicks_->Acquire([&] { ++again; }, [] { return true; }), ClickAccess::Granted);
    EXPECT_EQ(again, 0) << "a live session asks nothing";

    // mutter names its virtual monitors Meta-0, Meta-1, ...
    for (std::size_t i = 0; i < outputs_.size(); ++i) {
      targets_.push_back(Target{
          std::make_unique<ClickTarget>("vornick-click-target-" + std::to_string(i + 1), "Meta-" + std::to_string(i))});
      ClickTarget& window = *targets_.back().window;
      ASSERT_TRUE(window.ok()) << "no monitor Meta-" << i;
    }
    // Which window is on which monitor: the one a click at the monitor's top-left corner reaches. That
    // also waits for each window to settle: mutter maps a window growing from its centre (about 250 ms;
    // enable-animations off does not stop it), and a click where the window does not reach yet is lost.
    for (const LayoutRect& monitor : outputs_) {
      Target* hit = nullptr;
      for (int probes = 0; probes < 100 && hit == nullptr; ++probes) {
        ASSERT_TRUE(clicks_->Click(monitor.x, monitor.y, ClickKind::LeftSingle));
        for (Target& t : targets_)
          if (!t.placed && t.window->Take(2, 100).size() == 2) hit = &t;
      }
      ASSERT_NE(hit, nullptr) << "no window took a click at the top-left of the monitor at " << monitor.x << ","
                              << monitor.y;
      hit->placed = true;
      hit->monitor = monitor;
      std::tie(hit->width, hit->height) = hit->window->ShownSize();
      std::printf("%s: on the monitor at %d,%d, %dx%d\n", hit->window->app_id().c_str(), monitor.x, monitor.y,
                  hit->width, hit->height);
    }
  }
  static void TearDownTestSuite() {
    targets_.clear();
    clicks_.reset();
    state_.reset();
  }

  static inline std::unique_ptr<QTemporaryDir> state_;
  static inline std::unique_ptr<PortalClicks> clicks_;
  static inline std::vector<LayoutRect> outputs_;
  static inline std::vector<Target> targets_;
};

TEST_F(PortalClickTest, EveryKindLandsAtItsPointOnEveryMonitor) {
  for (const Target& target : targets_) {
    const LayoutRect& place = target.monitor;
    // The window's pixels per layout pixel (2 on a scaled monitor whose window got a buffer of its own scale).
    const double window_scale = static_cast<double>(target.width) / place.width;
    const struct {
      int x, y;  // from the monitor's corner, in layout pixels
      ClickKind kind;
    } cases[] = {
        {0, 0, ClickKind::LeftSingle},
        {10, 20, ClickKind::RightSingle},
        {place.width - 1, place.height - 1, ClickKind::LeftDouble},
        {place.width / 3, place.height / 2 + 11, ClickKind::RightDouble},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(target.window->app_id() + " at " + std::to_string(place.x + c.x) + "," +
                   std::to_string(place.y + c.y) + " of the layout");
      ASSERT_TRUE(clicks_->Click(place.x + c.x, place.y + c.y, c.kind));
      const bool right = c.kind == ClickKind::RightSingle || c.kind == ClickKind::RightDouble;
      const bool twice = c.kind == ClickKind::LeftDouble || c.kind == ClickKind::RightDouble;
      const std::uint32_t button = right ? BTN_RIGHT : BTN_LEFT;
      const double x = std::floor(c.x * window_scale), y = std::floor(c.y * window_scale);
      std::vector<ReceivedButton> expected;
      for (int i = 0; i < (twice ? 2 : 1); ++i) {
        expected.push_back({button, true, x, y});
        expected.push_back({button, false, x, y});
      }
      const std::vector<ReceivedButton> received = target.window->Take(expected.size());
      ASSERT_EQ(received.size(), expected.size());
      for (std::size_t i = 0; i < received.size(); ++i) {
        EXPECT_EQ(received[i].button, expected[i].button);
        EXPECT_EQ(received[i].down, expected[i].down);
        // In the pixel aimed at: the window may get the place to a fraction of it.
        EXPECT_EQ(std::floor(received[i].x), x);
        EXPECT_EQ(std::floor(received[i].y), y);
      }
    }
  }
  for (const Target& target : targets_) EXPECT_EQ(target.window->Pending(), 0u) << target.window->app_id();
}

}  // namespace
}  // namespace vornick::wayland
