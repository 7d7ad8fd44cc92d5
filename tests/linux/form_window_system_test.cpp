// The window system: message boxes and the modal window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <optional>

#include "app/main_form.h"
#include "form_test_support.h"
#include "platform/control_names.h"
#include "platform/qt/qt_translation.h"
#include "platform/linux/x11_window_system.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_text.h"

namespace vornick::x11 {
namespace {

using testing::RecordedEvent;
using testing::WaitUntil;

class FormWindowSystem : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { qt::InstallQtTranslation(*qApp); }
  void SetUp() override {
    main.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.window()));
    windows.AttachMainWindow(main.window());
  }
  qt::QtForm main{MainFormSpec(Toolkit::Qt)};
  X11WindowSystem windows;
};

TEST_F(FormWindowSystem, AMessageBoxIsAnInformationBoxOfTheMainWindowAndEventsGoOnWhileItIsOpen) {
  struct Seen {
    QString title, text, button;
    QMessageBox::Icon icon;
    QWidget* parent;
    Qt::WindowModality modality;
  };
  std::optional<Seen> seen;
  int ticks = 0;
  QTimer dismiss;
  QObject::connect(&dismiss, &QTimer::timeout, [&] {
    ++ticks;
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || ticks < 3) return;
    seen = Seen{box->windowTitle(), box->text(), box->button(QMessageBox::Ok)->text(), box->icon(),
                box->parentWidget(), box->windowModality()};
    box->button(QMessageBox::Ok)->click();
  });
  dismiss.start(10);
  windows.ShowMessage("坐标已满！", "提示");
  ASSERT_TRUE(seen.has_value());
  EXPECT_EQ(seen->title, "提示");
  EXPECT_EQ(seen->text, "坐标已满！");
  EXPECT_EQ(seen->button, "确定");
  EXPECT_EQ(seen->icon, QMessageBox::Information);
  EXPECT_EQ(seen->parent, main.window());
  EXPECT_EQ(seen->modality, Qt::ApplicationModal);
}

// A small modal window whose handlers record what they see and close it in the way asked for.
class ModalRecorder : public WindowEvents {
 public:
  enum class CloseBy { Request, Escape };
  ModalRecorder(X11WindowSystem& windows, qt::QtForm& main, CloseBy close_by)
      : windows_(windows), main_(main), close_by_(close_by) {}

  void Bind(Form* form) override {
    form_ = form;
    log.push_back(form ? "bind" : "unbind");
  }
  void OnEvent(std::string_view control, Event event, std::int32_t, std::int32_t) override {
    if (event == Event::Created) {
      log.push_back("created");
      shown_at_created = form_->Get(kName, Prop::Visible) == 1;
    } else if (event == Event::Tick && control == "时钟1" && !closing_) {
      closing_ = true;
      log.push_back("tick");
      main_enabled_while_open = main_.Get(kMainWindow, Prop::Enabled) == 1;
      QWidget* window = dynamic_cast<qt::QtForm*>(form_)->window();
      geometry_while_open = window->geometry();
      const QPoint origin = window->mapToGlobal(QPoint(0, 0));
      const Point client = windows_.ScreenToClient(kName, {origin.x() + 7, origin.y() + 9});
      client_of_screen_point = QPoint(client.x, client.y);
      if (close_by_ == CloseBy::Request) {
        windows_.CloseRequest(kName);
        closed_within_handler = !form_->Alive();
      } else {
        QTest::keyClick(window, Qt::Key_Escape);
      }
    } else if (event == Event::Destroying) {
      log.push_back("destroying");
      main_enabled_at_destroying = main_.Get(kMainWindow, Prop::Enabled);
    }
  }

  static constexpr std::string_view kName = "TestOverlay";
  std::vector<std::string> log;
  bool shown_at_created = true;
  bool main_enabled_while_open = true;
  bool closed_within_handler = false;
  std::int32_t main_enabled_at_destroying = -1;
  QRect geometry_while_open;
  QPoint client_of_screen_point;

 private:
  X11WindowSystem& windows_;
  qt::QtForm& main_;
  CloseBy close_by_;
  Form* form_ = nullptr;
  bool closing_ = false;
};

WindowSpec OverlaySpec() {
  WindowSpec w;
  w.name = std::string(ModalRecorder::kName);
  w.width = 300;
  w.height = 200;
  w.border = false;
  w.position_state = kPositionMaximised;
  w.esc_closes = true;
  w.controls.push_back(PlacedControl("编辑框1", ControlKind::ReadOutEdit, 10, 10, 100, 40));
  w.controls.push_back(TimerControl("时钟1", 10));
  return w;
}

TEST_F(FormWindowSystem, AModalWindowRunsUntilClosedWithTheMainWindowDisabledMeanwhile) {
  const struct {
    ModalRecorder::CloseBy close_by;
    bool main_enabled_before;
  } cases[] = {{ModalRecorder::CloseBy::Request, true},
               {ModalRecorder::CloseBy::Escape, true},
               {ModalRecorder::CloseBy::Request, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.close_by) * 10 + c.main_enabled_before);
    main.Set(kMainWindow, Prop::Enabled, c.main_enabled_before);
    ModalRecorder recorder(windows, main, c.close_by);
    windows.OpenModal(OverlaySpec(), recorder);

    EXPECT_EQ(recorder.log, (std::vector<std::string>{"bind", "created", "tick", "destroying", "unbind"}));
    EXPECT_FALSE(recorder.shown_at_created);
    EXPECT_FALSE(recorder.main_enabled_while_open);
    EXPECT_FALSE(recorder.closed_within_handler);
    // Its former state is back before the window goes.
    EXPECT_EQ(recorder.main_enabled_at_destroying, c.main_enabled_before ? 1 : 0);
    EXPECT_EQ(main.Get(kMainWindow, Prop::Enabled), c.main_enabled_before ? 1 : 0);
    EXPECT_EQ(recorder.geometry_while_open, main.window()->screen()->availableGeometry());
    EXPECT_EQ(recorder.client_of_screen_point, QPoint(7, 9));
  }
}

}  // namespace
}  // namespace vornick::x11
