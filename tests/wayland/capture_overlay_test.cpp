// The capture overlay on the session's two outputs (one at scale 2, left of
// the origin) over a white window on each, in sway or in KWin: what the
// compositor shows through it (grim's or KWin's screenshots, pixel by pixel),
// what it reports of the pointer and the keyboard, and the click that reaches
// the window beneath once it is released.
#include "platform/wayland/form_overlay.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "capture/capture_form.h"
#include "click_target.h"
#include "overlay_crosshair.h"
#include "kwin_desktop.h"
#include "platform/control_names.h"
#include "platform/wayland/click_path.h"
#include "platform/wayland/compositor_connection.h"
#include "platform/wayland/layer_shell_overlay.h"
#include "platform/wayland/screen_windows_overlay.h"
#include "qt/qt_event_loop.h"
#include "sway_ipc.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace vornick::wayland {
namespace {

using testing::ClickTarget;
using testing::Crosshair;
using testing::ReceivedButton;

// The session's outputs (scripts/lib/wayland-session, scripts/lib/kwin-session): the first at the origin.
constexpr const char* kSwayOutputNames[] = {"HEADLESS-1", "HEADLESS-2"};
constexpr const char* kKWinOutputNames[] = {"Virtual-0", "Virtual-1"};
constexpr std::int32_t kOutputScales[] = {1, 2};
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlack = qRgb(0, 0, 0);

// Qt's loop, where the program's connection reads its events.
bool DispatchUntil(const std::function<bool()>& done) { return qt::testing::DispatchUntil(done, 10000); }

// What sway shows on an output, in its own pixels.
QImage SwayScreenshot(const char* output) {
  QTemporaryDir dir;
  const QString file = dir.filePath("shot.png");
  if (QProcess::execute("grim", {"-o", output, file}) != 0) return {};
  return QImage(file).convertToFormat(QImage::Format_RGB32);
}


// sway draws the pointer's image into what it shows (KWin's screenshots leave it out): around it the
// pixels are not compared.
QRect AroundPointer(QPoint pointer) { return QRect(pointer - QPoint(16, 16), QSize(64, 64)); }

// How a screenshot of one output differs from the crosshair over white windows: red exactly on
// the row and the column through the cross, the read-out's text black inside its box (the lines
// showing through around it), white everywhere else.
struct Comparison {
  int wrong = 0;
  std::string first_wrong;
  int text_pixels = 0;
};

Comparison Compare(const QImage& shot, const LayoutRect& output, std::int32_t scale, const Crosshair& c,
                   QPoint pointer) {
  const QRect unseen = AroundPointer(pointer);
  Comparison result;
  if (shot.size() != QSize(output.width * scale, output.height * scale)) {
    result.wrong = 1;
    result.first_wrong = "a screenshot of the wrong size";
    return result;
  }
  for (int y = 0; y < shot.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
    for (int x = 0; x < shot.width(); ++x) {
      const QPoint at(output.x + x / scale, output.y + y / scale);
      if (unseen.contains(at)) continue;
      const bool on_line = at.x() == c.cross.x() || at.y() == c.cross.y();
      const QRgb pixel = row[x] | 0xFF000000u;
      bool right = pixel == (on_line ? kRed : kWhite);
      if (c.read_out.contains(at) && pixel == kBlack) {
        right = true;
        ++result.text_pixels;
      }
      if (right) continue;
      if (result.wrong++ == 0) {
        std::ostringstream out;
        out << "pixel " << x << "," << y << " (layout " << at.x() << "," << at.y() << ") is #" << std::hex
            << (pixel & 0xFFFFFFu);
        result.first_wrong = out.str();
      }
    }
  }
  return result;
}

class CaptureOverlayTest : public ::testing::Test {
 protected:
  // One session for the suite: a white window over each output, tiled by sway, full screen in KWin.
  static void SetUpTestSuite() {
    // It places windows, moves the pointer and takes screenshots through the compositor's own means:
    // sway's IPC, a virtual pointer and grim; KWin's full screen, its fake input and its screenshots.
    in_sway_ = std::getenv("SWAYSOCK") != nullptr;
    if (!in_sway_) {
      kwin_input_ = std::make_unique<testing::KWinFakeInput>();
      if (!kwin_input_->ok()) GTEST_SKIP() << "places, points and photographs through sway or KWin";
    }
    output_names_ = in_sway_ ? kSwayOutputNames : kKWinOutputNames;
    connection_ = CompositorConnection::Open();
    ASSERT_NE(connection_, nullptr) << "no Wayland compositor at WAYLAND_DISPLAY";
    clicks_ = OpenClickPath(*connection_);
    ASSERT_NE(clicks_, nullptr);
    if (in_sway_) {
      outputs_ = testing::SwayOutputs();
      pointer_device_ = Own(zwlr_virtual_pointer_manager_v1_create_virtual_pointer(
                                connection_->virtual_pointer_manager(), connection_->seat()),
                            zwlr_virtual_pointer_v1_destroy);
    } else {
      outputs_ = connection_->Outputs();
      std::stable_partition(outputs_.begin(), outputs_.end(), [](const LayoutRect& r) { return r.x == 0 && r.y == 0; });
    }
    ASSERT_EQ(outputs_.size(), 2u);
    for (int i = 0; i < 2; ++i) {
      const std::string app_id = "vornick-overlay-beneath-" + std::to_string(i + 1);
      targets_[i] = std::make_unique<ClickTarget>(app_id, in_sway_ ? "" : output_names_[i]);
      ClickTarget& target = *targets_[i];
      ASSERT_TRUE(target.ok());
      ASSERT_TRUE(target.WaitForPointer());
      if (in_sway_) {
        ASSERT_TRUE(DispatchUntil([&] { return testing::SwayWindowContent(app_id).has_value(); }));
        ASSERT_TRUE(testing::SwayCommand("[app_id=" + app_id + "] move to output " + output_names_[i]));
      }
      ASSERT_TRUE(DispatchUntil([&] {
        const auto content = in_sway_ ? testing::SwayWindowContent(app_id) : std::optional(outputs_[i]);
        return content && *content == outputs_[i] && target.ShownSize() == std::pair(content->width, content->height);
      })) << app_id << " never covered " << output_names_[i];
    }
  }
  static void TearDownTestSuite() {
    pointer_device_.reset();
    kwin_input_.reset();
    for (auto& target : targets_) target.reset();
    clicks_.reset();
    connection_.reset();
  }

  void SetUp() override { Open(LayerShellOverlay::Create); }

  // The overlay's form shown on the surfaces `open` puts up.
  template <typename Surfaces>
  void Open(std::unique_ptr<Surfaces> (*open)(CompositorConnection&, OverlaySurfaces::Handlers)) {
    if (!connection_) GTEST_SKIP() << "the suite's session was not set up";
    form_ = std::make_unique<qt::QtForm>(CaptureFormSpec());
    OverlaySurfaces::Handlers handlers;
    handlers.pointer_moved = [this](std::int32_t x, std::int32_t y) { pointer_ = QPoint(x, y); };
    handlers.button = [this](int button, bool down) { buttons_.push_back({button, down}); };
    overlay_ = FormOverlay::Create(*form_, CaptureFormSpec(), kOverlayKeyColour, std::move(handlers),
                                   [open](OverlaySurfaces::Handlers h) { return open(*connection_, std::move(h)); });
    ASSERT_NE(overlay_, nullptr);
    form_->Show();
    MovePointer(kPointerRest);
  }

  // Once the overlay covers both outputs: it reports the pointer over each.
  void WaitCovering() {
    for (const QPoint at : {QPoint(-320, 200), kPointerRest}) {
      MovePointer(at);
      ASSERT_TRUE(DispatchUntil([&] { return pointer_ == at; })) << "the overlay never covered " << at.x();
    }
  }
  void TearDown() override {
    overlay_.reset();
    form_.reset();
  }

  // Moves the pointer without a click.
  void MovePointer(QPoint to) {
    pointer_at_ = to;
    if (!in_sway_) {
      ASSERT_TRUE(kwin_input_->MovePointer(to.x(), to.y()));
      return;
    }
    const LayoutRect box = connection_->LayoutBox();
    zwlr_virtual_pointer_v1_motion_absolute(pointer_device_.get(), 0, static_cast<std::uint32_t>(to.x() - box.x),
                                            static_cast<std::uint32_t>(to.y() - box.y),
                                            static_cast<std::uint32_t>(box.width),
                                            static_cast<std::uint32_t>(box.height));
    zwlr_virtual_pointer_v1_frame(pointer_device_.get());
    ASSERT_TRUE(connection_->Roundtrip());
  }
  void ClickAt(QPoint at, ClickKind kind) {
    ASSERT_TRUE(clicks_->Click(at.x(), at.y(), kind));
    pointer_at_ = at;
  }

  // Places the lines and the read-out as the capture core does, the form's coordinates counting
  // from the layout's top-left.
  Crosshair DrawAt(QPoint cross) {
    const LayoutRect box = connection_->LayoutBox();
    EXPECT_EQ(overlay_->origin(), QPoint(box.x, box.y));
    return testing::DrawCrosshair(*form_, *overlay_, box, cross);
  }

  // The output's screenshot compared once it shows the crosshair, else the last one (a hang guard).
  Comparison WaitShown(int output, const Crosshair& crosshair) {
    return WaitShown(output, crosshair, outputs_[output], kOutputScales[output]);
  }
  Comparison WaitShown(int output, const Crosshair& crosshair, const LayoutRect& rect, std::int32_t scale) {
    const bool has_read_out = crosshair.read_out.intersects(QRect(rect.x, rect.y, rect.width, rect.height));
    Comparison last;
    DispatchUntil([&] {
      const QImage shot =
          in_sway_ ? SwayScreenshot(output_names_[output]) : testing::KWinScreenshot(output_names_[output]);
      if (shot.isNull()) {
        // None will come: KWin takes them only when granted and compositing with OpenGL.
        last = {1, "no screenshot (scripts/wayland-env starts a session that gives them)"};
        return true;
      }
      last = Compare(shot, rect, scale, crosshair, pointer_at_);
      return last.wrong == 0 && (last.text_pixels > 0 || !has_read_out);
    });
    return last;
  }

  // Sets the second output's scale and waits until the connection and its white window follow.
  static void Rescale(std::int32_t scale) {
    ASSERT_TRUE(testing::SwayCommand("output HEADLESS-2 scale " + std::to_string(scale)));
    const std::vector<LayoutRect> outputs = testing::SwayOutputs();
    ASSERT_TRUE(DispatchUntil([&] { return connection_->LayoutBox() == BoundingBox(outputs); }));
    ClickTarget& target = *targets_[1];
    ASSERT_TRUE(DispatchUntil([&] { return target.ShownSize() == std::pair(outputs[1].width, outputs[1].height); }));
  }

  static inline bool in_sway_ = false;
  static inline const char* const* output_names_ = kSwayOutputNames;
  static inline std::unique_ptr<CompositorConnection> connection_;
  static inline std::unique_ptr<ClickPath> clicks_;
  static inline std::vector<LayoutRect> outputs_;
  static inline std::unique_ptr<ClickTarget> targets_[2];
  static inline WaylandHandle<zwlr_virtual_pointer_v1> pointer_device_;  // sway's
  static inline std::unique_ptr<testing::KWinFakeInput> kwin_input_;     // KWin's pointer and keys
  // Where no cross of the tests comes near.
  static constexpr QPoint kPointerRest{1200, 30};
  QPoint pointer_at_;

  std::unique_ptr<qt::QtForm> form_;
  std::unique_ptr<FormOverlay> overlay_;
  std::optional<QPoint> pointer_;
  std::vector<std::pair<int, bool>> buttons_;
};

TEST_F(CaptureOverlayTest, LinesCrossAtThePointAndTheRestShowsTheWindowsBeneath) {
  ASSERT_EQ(outputs_[1].x, -640) << "the session's second output should be left of the origin";
  // On each output, the lines also crossing the other one; a second place on the same output, so
  // that what the first drew must be gone.
  const QPoint crosses[] = {{400, 300}, {-500, 200}, {-320, 350}, {1000, 150}};
  for (const QPoint& cross : crosses) {
    SCOPED_TRACE("cross at " + std::to_string(cross.x()) + "," + std::to_string(cross.y()));
    const Crosshair crosshair = DrawAt(cross);
    for (int output = 0; output < 2; ++output) {
      SCOPED_TRACE(output_names_[output]);
      const Comparison shown = WaitShown(output, crosshair);
      EXPECT_EQ(shown.wrong, 0) << shown.first_wrong;
      const QRect area(outputs_[output].x, outputs_[output].y, outputs_[output].width, outputs_[output].height);
      // The read-out's text: some dozens of pixels of its glyphs.
      if (crosshair.read_out.intersects(area)) {
        EXPECT_GT(shown.text_pixels, 50);
      }
    }
  }
}

// What takes the pointer, its buttons and Esc: the layer shell (wlroots, KDE)
// and a full-screen window on each screen (GNOME; sway stands in for it).
enum class Surfaces { LayerShell, ScreenWindows };

class OverlayInputTest : public CaptureOverlayTest, public ::testing::WithParamInterface<Surfaces> {
 protected:
  void SetUp() override {
    if (GetParam() == Surfaces::LayerShell) {
      Open(LayerShellOverlay::Create);
    } else {
      // sway tiles a maximised window.
      Open(+[](CompositorConnection& connection, OverlaySurfaces::Handlers handlers) {
        return ScreenWindowsOverlay::Create(connection, std::move(handlers), ScreenCover::FullScreen);
      });
    }
    if (!HasFatalFailure() && !IsSkipped()) WaitCovering();
  }
};

INSTANTIATE_TEST_SUITE_P(Surfaces, OverlayInputTest, ::testing::Values(Surfaces::LayerShell, Surfaces::ScreenWindows),
                         [](const auto& info) {
                           return info.param == Surfaces::LayerShell ? "LayerShell" : "ScreenWindows";
                         });

TEST_P(OverlayInputTest, ReportsThePointerInLayoutCoordinatesAndItsButtons) {
  struct Case {
    QPoint at;
    ClickKind kind;
    int button;
  };
  const Case cases[] = {
      {{400, 300}, ClickKind::LeftSingle, 0},
      {{-500, 200}, ClickKind::RightSingle, 1},  // scale 2: surface-local 70,100 from the output's corner
      {{-640, 100}, ClickKind::LeftSingle, 0},   // that output's first pixel
      {{1279, 799}, ClickKind::LeftSingle, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("at " + std::to_string(c.at.x()) + "," + std::to_string(c.at.y()));
    buttons_.clear();
    ClickAt(c.at, c.kind);
    ASSERT_TRUE(DispatchUntil([&] { return buttons_.size() >= 2; }));
    EXPECT_EQ(pointer_, c.at);
    EXPECT_EQ(buttons_, (std::vector<std::pair<int, bool>>{{c.button, true}, {c.button, false}}));
  }
  // Taken by the overlay: none reached the windows beneath.
  for (auto& target : targets_) EXPECT_EQ(target->Take(1, 200), std::vector<ReceivedButton>{});
}

TEST_P(OverlayInputTest, AfterReleaseTheReplayedClickReachesTheWindowBeneath) {
  const QPoint at(-400, 300);
  ClickAt(at, ClickKind::LeftSingle);
  ASSERT_TRUE(DispatchUntil([&] { return buttons_.size() >= 2; }));

  overlay_->Release();
  ClickAt(at, ClickKind::LeftSingle);
  const double x = at.x() - outputs_[1].x, y = at.y() - outputs_[1].y;
  EXPECT_EQ(targets_[1]->Take(2), (std::vector<ReceivedButton>{{BTN_LEFT, true, x, y}, {BTN_LEFT, false, x, y}}));
  // And the screen shows the window alone again.
  const Comparison shown = WaitShown(1, {{-10000, -10000}, {}});
  EXPECT_EQ(shown.wrong, 0) << shown.first_wrong;
}

TEST_F(CaptureOverlayTest, FollowsAnOutputRescaledWhileOpen) {
  if (!in_sway_) GTEST_SKIP() << "rescales an output through sway's IPC";
  DrawAt({-500, 200});
  // At scale 1 the second output is twice as large: its surface is sized and painted anew, the
  // layout's box grows, and the core places the crosshair in the new box.
  Rescale(1);
  const LayoutRect rect = testing::SwayOutputs()[1];
  ASSERT_EQ(rect.height, 800);
  const Crosshair crosshair = DrawAt({-500, 600});
  const Comparison shown = WaitShown(1, crosshair, rect, 1);
  EXPECT_EQ(shown.wrong, 0) << shown.first_wrong;
  EXPECT_GT(shown.text_pixels, 50);
  Rescale(2);
  const Comparison back = WaitShown(1, DrawAt({-300, 300}));
  EXPECT_EQ(back.wrong, 0) << back.first_wrong;
}

TEST_P(OverlayInputTest, EscClosesTheForm) {
  if (!in_sway_) {
    // KWin gives the overlay the keyboard as it maps it: Esc again until it has.
    ASSERT_TRUE(DispatchUntil([&] {
      kwin_input_->Chord({KEY_ESC});
      return QTest::qWaitFor([&] { return !form_->Alive(); }, 200);
    })) << "Esc never closed the overlay's form";
    return;
  }
  // wtype's virtual keyboard comes to the seat as it starts; the key follows once the overlay has it.
  QProcess wtype;
  wtype.start("wtype", {"-s", "500", "-k", "Escape"});
  ASSERT_TRUE(DispatchUntil([&] { return !form_->Alive(); })) << "Esc never closed the overlay's form";
  wtype.waitForFinished();
}

}  // namespace
}  // namespace vornick::wayland
