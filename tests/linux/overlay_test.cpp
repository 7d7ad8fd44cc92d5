// The capture overlay on X11 as a person meets it: opened by a press on the
// crosshair picture, over a native window of another client; what the screen
// shows through it, where clicks go, Esc, and the capture click.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <optional>
#include <string>

#include "app/app.h"
#include "app/main_form.h"
#include "capture/capture_form.h"
#include "engine/conversions.h"
#include "form_test_support.h"
#include "overlay_test_support.h"
#include "platform/control_names.h"
#include "platform/linux/x11_window_system.h"
#include "platform/linux/x11_input.h"
#include "platform/qt/posix_files.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_text.h"

namespace vornick::x11 {
namespace {

using testing::ClickAt;
using testing::MovePointer;
using testing::NativeWindow;
using testing::PressButton;
using testing::ReleaseButton;
using testing::ScreenImage;
using testing::WaitUntil;
using testing::WindowShape;

const QColor kBelowColour(40, 160, 60);
const QColor kRed(255, 0, 0);

// The overlay's form while it is open (its Qt window never maps: its controls
// hold the places the program gave them, in screen pixels).
QWidget* OpenOverlayWidget() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == qt::ToQString(kCaptureWindow) && w->isVisible()) return w;
  return nullptr;
}

QRect Place(QWidget& overlay, std::string_view control) {
  return overlay.findChild<QWidget*>(qt::ToQString(control))->geometry();
}

// The overlay's pixels that show, as a picture the size of `area`.
QImage ShownPixels(const QRegion& shape, const QRect& area) {
  QImage shown(area.size(), QImage::Format_Grayscale8);
  shown.fill(0);
  QPainter painter(&shown);
  for (const QRect& r : shape) painter.fillRect(r, Qt::white);
  return shown;
}

class Overlay : public ::testing::Test {
 protected:
  void SetUp() override {
    main.SetSink(&program);
    windows.AttachMainWindow(main.window());
    main.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.window()));
  }
  void TearDown() override { main.SetSink(nullptr); }

  void SetClickThrough(bool on) {
    // On while the switch that turns it off is the one shown.
    main.Set(kClickThroughOffButton, Prop::Visible, on ? 1 : 0);
    main.Set(kClickThroughOnButton, Prop::Visible, on ? 0 : 1);
  }

  // Opens the overlay as the crosshair picture's left press does (with the
  // left button held down until the overlay is shown when
  // `hold_opening_press`), runs `inside` once the overlay is on the screen
  // and returns once it has closed. An overlay still open after `inside` is
  // closed as a failure.
  void WithOverlay(const std::function<void(QWidget& overlay, unsigned long window)>& inside,
                   bool hold_opening_press = false) {
    bool ran = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      QWidget* overlay = OpenOverlayWidget();
      const unsigned long window = overlay ? testing::OverlayWindow() : 0;
      if (ran || !window) return;
      ran = true;
      watch.stop();
      // Minimised, and gone from the screen once the window manager is done with it.
      EXPECT_TRUE(WaitUntil([&] { return !testing::Viewable(testing::FrameOf(main.window()->winId())); }));
      if (hold_opening_press) ReleaseButton(1);
      inside(*overlay, window);
      if (OpenOverlayWidget()) {
        ADD_FAILURE() << "the overlay is still open";
        OpenOverlayWidget()->close();
      }
    });
    watch.start(5);
    // Back from the previous opening: restored and on the screen. openbox
    // drops a minimise that comes right on a restore's heels, which a
    // person's next press never does.
    ASSERT_TRUE(WaitUntil([&] { return testing::Viewable(main.window()->winId()) && main.window()->isEnabled(); }));
    WaitUntil([] { return false; }, 300);
    if (hold_opening_press) PressButton(1);
    QTimer::singleShot(0, main.window(), [&] { program.OnEvent(kCrosshairPicture, Event::LeftButtonDown, 0, 0); });
    ASSERT_TRUE(WaitUntil([&] { return ran && !OpenOverlayWidget(); }, 10000)) << "the overlay never opened";
  }

  // Moves the pointer to `at` and waits until the lines and the read-out
  // have followed it on the screen.
  // The overlay's coordinates are the screen's.
  static void PointAt(QWidget& overlay, unsigned long window, QPoint at, bool lines_shown = true) {
    MovePointer(at);
    auto* read_out = overlay.findChild<QLabel*>(qt::ToQString(kReadOut));
    ASSERT_TRUE(WaitUntil([&] {
      return read_out->text().contains(QString::number(at.y())) && read_out->pos() == at + QPoint(10, 5) &&
             Place(overlay, kVerticalLine).x() == at.x() &&
             (!lines_shown || WindowShape(window, false).contains(Place(overlay, kVerticalLine)));
    }));
    WaitUntil([] { return false; }, 50);  // and whatever the move made Qt draw
  }

  qt::QtForm main{MainFormSpec(Toolkit::Qt)};
  X11WindowSystem windows;
  X11Input input{[this] { return main.Alive(); }};
  qt::PosixFiles files;
  App program{main, input, windows, files};
};

TEST_F(Overlay, ShowsOnlyItsLinesAndTheReadOutsGlyphsOverWhatLiesBeneath) {
  NativeWindow below(main.window()->screen()->geometry(), kBelowColour);
  const struct {
    const char* name;
    Colour picked;
    bool shows_anything;
  } cases[] = {{"red", Rgb(255, 0, 0), true}, {"the key colour", kOverlayKeyColour, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    main.Set(kColourPicker, Prop::PickedColour, static_cast<std::int32_t>(c.picked));
    WithOverlay([&](QWidget& overlay, unsigned long window) {
      // Over the whole screen, the window manager's margins included.
      const QRect area = testing::WindowGeometry(window);
      EXPECT_EQ(area, main.window()->screen()->geometry());
      const QPoint at(area.width() / 3, area.height() / 4);
      PointAt(overlay, window, at, c.shows_anything);
      const QRegion shape = WindowShape(window, false) & area;
      const QImage screen = ScreenImage(area);
      const QImage shown = ShownPixels(shape, area);

      if (c.shows_anything) {
        const QRegion lines = QRegion(0, at.y(), area.width(), 1) + QRegion(at.x(), 0, 1, area.height());
        EXPECT_TRUE((lines - shape).isEmpty()) << "the lines run through the pointer, 1 px thin";
        const QRect read_out = Place(overlay, kReadOut);
        const QRegion glyphs = shape - lines;
        EXPECT_TRUE((glyphs - read_out).isEmpty()) << "nothing else shows";
        EXPECT_GT(glyphs.boundingRect().width(), read_out.width() / 3) << "the read-out's text shows";
      } else {
        EXPECT_TRUE(shape.isEmpty());
      }
      // Shown pixels are the picker's colour, unblended; the rest is the window beneath.
      int wrong = 0;
      for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
          wrong += QColor(screen.pixel(x, y)) != (qGray(shown.pixel(x, y)) ? kRed : kBelowColour);
      if (wrong != 0) {
        const QString path = QDir::temp().filePath(QStringLiteral("overlay-%1.png").arg(c.name));
        screen.save(path);
        ADD_FAILURE() << wrong << " pixels neither the lines' and text's colour nor the window beneath; see "
                      << path.toStdString();
      }

      testing::TapEscape();
      WaitUntil([] { return !OpenOverlayWidget(); });
    });
  }
}

TEST_F(Overlay, ClickThroughDecidesWhereAClickOnTheLinesOrTheReadOutGoesAndEveryClickIsCaptured) {
  enum class On { Line, Glyph, SeeThrough };
  const struct {
    const char* name;
    bool click_through;
    On target;
    bool reaches_below;
  } cases[] = {
      {"on, a line", true, On::Line, true},       {"on, the read-out", true, On::Glyph, true},
      {"on, elsewhere", true, On::SeeThrough, true}, {"off, a line", false, On::Line, false},
      {"off, the read-out", false, On::Glyph, false}, {"off, elsewhere", false, On::SeeThrough, true},
  };
  NativeWindow below(main.window()->screen()->geometry(), kBelowColour);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetClickThrough(c.click_through);
    main.SetText(XControl(1), "");
    main.SetText(YControl(1), "");
    const int below_before = below.Presses();
    QPoint clicked;
    WithOverlay([&](QWidget& overlay, unsigned long window) {
      const QRect area = testing::WindowGeometry(window);
      const QPoint at(area.width() / 2, area.height() / 3);
      PointAt(overlay, window, at);
      const QRegion shape = WindowShape(window, false);
      const QRect read_out = Place(overlay, kReadOut);
      switch (c.target) {
        case On::Line: clicked = at; break;  // the lines cross at the pointer
        case On::Glyph: {
          // A pixel of the text, off the lines.
          const QRegion glyphs = (shape & read_out) - QRegion(at.x(), 0, 1, 100000) - QRegion(0, at.y(), 100000, 1);
          ASSERT_FALSE(glyphs.isEmpty());
          clicked = glyphs.begin()->topLeft();
          break;
        }
        case On::SeeThrough: clicked = at + QPoint(-150, 120); break;
      }
      ASSERT_EQ(shape.contains(clicked), c.target != On::SeeThrough);
      ClickAt(clicked);  // the lines follow only after it
      ASSERT_TRUE(WaitUntil([] { return !OpenOverlayWidget(); })) << "the click was not captured";
    });
    // Elsewhere, the overlay takes it.
    EXPECT_EQ(below.Presses() - below_before, c.reaches_below ? 1 : 0);
    EXPECT_EQ(main.Text(XControl(1)), IntegerToText(clicked.x()));
    EXPECT_EQ(main.Text(YControl(1)), IntegerToText(clicked.y()));
    EXPECT_EQ(main.Text(kStatusLabel), "坐标1写入成功！");
  }
}

TEST_F(Overlay, EscClosesItInEitherModeAndThePressThatOpenedItIsNotTaken) {
  for (const bool click_through : {true, false}) {
    SCOPED_TRACE(click_through ? "click-through on" : "click-through off");
    SetClickThrough(click_through);
    const std::string status = main.Text(kStatusLabel);
    bool main_disabled_while_open = false;
    WithOverlay(
        [&](QWidget&, unsigned long) {
          main_disabled_while_open = !main.window()->isEnabled();
          // The opening press was released as the overlay opened; let a poll or two pass.
          WaitUntil([] { return false; }, 100);
          ASSERT_TRUE(OpenOverlayWidget()) << "the opening press was captured";
          ASSERT_TRUE(WaitUntil([] { return testing::KeyboardGrabbed(); })) << "it never took the keyboard";
          testing::TapEscape();
          ASSERT_TRUE(WaitUntil([] { return !OpenOverlayWidget(); })) << "Esc did not close it";
        },
        /*hold_opening_press=*/true);
    EXPECT_TRUE(main_disabled_while_open);
    EXPECT_EQ(main.Text(XControl(1)), "");
    EXPECT_EQ(main.Text(YControl(1)), "");
    EXPECT_EQ(main.Text(kStatusLabel), status);
    EXPECT_TRUE(WaitUntil([&] { return main.window()->isEnabled() && !main.window()->isMinimized(); }));
    EXPECT_FALSE(testing::KeyboardGrabbed());
  }
}

TEST_F(Overlay, ACaptureOnAFullTableSaysSoClosesTheOverlayAndShowsTheWarning) {
  for (int row = 1; row <= kRowCount; ++row) {
    main.SetText(XControl(row), std::to_string(row));
    main.SetText(YControl(row), std::to_string(row));
  }
  struct Seen {
    QString title, text;
    bool overlay_open;
  };
  std::optional<Seen> seen;
  QTimer dismiss;
  QObject::connect(&dismiss, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || seen) return;
    seen = Seen{box->windowTitle(), box->text(), OpenOverlayWidget() != nullptr};
    box->button(QMessageBox::Ok)->click();
  });
  dismiss.start(20);
  WithOverlay([&](QWidget&, unsigned long) {
    ClickAt(QPoint(40, 40));
    ASSERT_TRUE(WaitUntil([&] { return seen.has_value(); }));
  });
  ASSERT_TRUE(seen.has_value());
  EXPECT_EQ(seen->title, "警告:");
  EXPECT_EQ(seen->text, "坐标已满，请开始运行！");
  EXPECT_FALSE(seen->overlay_open);
  EXPECT_EQ(main.Text(kStatusLabel), "您已成功写入所有坐标，请点启动开始运行！");
  for (int row = 1; row <= kRowCount; ++row) EXPECT_EQ(main.Text(XControl(row)), std::to_string(row));
}

}  // namespace
}  // namespace vornick::x11
