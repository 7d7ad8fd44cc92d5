#include "platform/wayland/screen_windows_overlay.h"

#include <QEnterEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "platform/wayland/compositor_connection.h"

namespace vornick::wayland {
namespace {

// The program's numbering of the buttons; -1 for those it does not use.
int ButtonNumber(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return 0;
    case Qt::RightButton: return 1;
    case Qt::MiddleButton: return 2;
    default: return -1;
  }
}

// A frame of the compositor: the windows taken down are off the screen after it.
constexpr int kFrameMs = 20;

}  // namespace

class ScreenWindow final : public QWidget {
 public:
  ScreenWindow(ScreenWindowsOverlay& overlay, QScreen* screen, ScreenCover cover) : overlay_(overlay), screen_(screen) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    setWindowTitle(QStringLiteral("vornick capture"));
    setScreen(screen);
    setGeometry(screen->geometry());
    if (cover == ScreenCover::Maximised) {
      showMaximized();
    } else {
      showFullScreen();
    }
    // Gone with its screen; the overlay drops it then.
    QObject::connect(screen, &QObject::destroyed, this, [this] { screen_ = nullptr; });
  }

  QScreen* screen_covered() const { return screen_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (screen_ == nullptr) return;
    // The pictures are placed from the overlay's origin, in layout pixels; this window shows its
    // screen's part, at the window's pixels per layout pixel.
    const double scale = 1.0 / LayoutPerWindowPixel();
    painter.scale(scale, scale);
    const QPoint from = overlay_.origin() - ShownOn().topLeft();
    const QRect shown(QPoint(), ShownOn().size());
    for (const OverlayPicture& picture : overlay_.pictures_) {
      const QPoint at = picture.at + from;
      if (picture.image.isNull() || !QRect(at, picture.image.size()).intersects(shown)) continue;
      painter.setClipRegion(picture.opaque.translated(at));
      painter.drawImage(at, picture.image);
    }
  }
  void enterEvent(QEnterEvent* event) override { PointerAt(event->position()); }
  void mouseMoveEvent(QMouseEvent* event) override { PointerAt(event->position()); }
  void mousePressEvent(QMouseEvent* event) override { Button(event, true); }
  void mouseReleaseEvent(QMouseEvent* event) override { Button(event, false); }
  // A double click's second press is still a press.
  void mouseDoubleClickEvent(QMouseEvent* event) override { Button(event, true); }
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape && !event->isAutoRepeat() && overlay_.handlers_.escape)
      overlay_.handlers_.escape();
  }

 private:
  void PointerAt(QPointF local) {
    if (screen_ == nullptr || !overlay_.handlers_.pointer_moved) return;
    const QPoint corner = ShownOn().topLeft();
    const double scale = LayoutPerWindowPixel();
    overlay_.handlers_.pointer_moved(corner.x() + static_cast<std::int32_t>(std::floor(local.x() * scale)),
                                     corner.y() + static_cast<std::int32_t>(std::floor(local.y() * scale)));
  }
  // The screen the compositor shows the window on, which may not be the one asked for (mutter
  // places a maximised window where it likes).
  QRect ShownOn() const { return QWidget::screen() != nullptr ? QWidget::screen()->geometry() : screen_->geometry(); }
  // mutter's physical layout counts a scale-2 screen in its device pixels while the window's own
  // coordinates are half as many; elsewhere one.
  double LayoutPerWindowPixel() const { return width() > 0 ? static_cast<double>(ShownOn().width()) / width() : 1.0; }
  void Button(QMouseEvent* event, bool down) {
    PointerAt(event->position());
    const int number = ButtonNumber(event->button());
    if (number >= 0 && overlay_.handlers_.button) overlay_.handlers_.button(number, down);
  }

  ScreenWindowsOverlay& overlay_;
  QScreen* screen_;
};

std::unique_ptr<ScreenWindowsOverlay> ScreenWindowsOverlay::Create(CompositorConnection& connection, Handlers handlers,
                                                                   ScreenCover cover) {
  if (QGuiApplication::screens().isEmpty()) return nullptr;
  std::unique_ptr<ScreenWindowsOverlay> overlay(new ScreenWindowsOverlay(connection, std::move(handlers), cover));
  for (QScreen* screen : QGuiApplication::screens()) overlay->CoverScreen(screen);
  QObject::connect(qGuiApp, &QGuiApplication::screenAdded, overlay.get(),
                   [o = overlay.get()](QScreen* screen) { o->CoverScreen(screen); });
  return overlay;
}

ScreenWindowsOverlay::ScreenWindowsOverlay(CompositorConnection& connection, Handlers handlers, ScreenCover cover)
    : connection_(connection), handlers_(std::move(handlers)), cover_(cover) {}

ScreenWindowsOverlay::~ScreenWindowsOverlay() { Release(); }

QPoint ScreenWindowsOverlay::origin() const {
  const LayoutRect box = connection_.LayoutBox();
  return {box.x, box.y};
}

void ScreenWindowsOverlay::CoverScreen(QScreen* screen) {
  if (released_) return;
  windows_.push_back(std::make_unique<ScreenWindow>(*this, screen, cover_));
}

void ScreenWindowsOverlay::Show(std::vector<OverlayPicture> pictures) {
  if (released_) return;
  pictures_ = std::move(pictures);
  std::erase_if(windows_, [](const std::unique_ptr<ScreenWindow>& w) { return w->screen_covered() == nullptr; });
  for (auto& window : windows_) window->update();
}

void ScreenWindowsOverlay::Release() {
  if (released_) return;
  released_ = true;
  QObject::disconnect(qGuiApp, nullptr, this, nullptr);
  for (auto& window : windows_) window->hide();
  windows_.clear();
  // Qt sends the windows' end as its loop wakes; the compositor has read it
  // once it answers the round trip that follows, and shows it a frame later.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  connection_.Roundtrip();
  QEventLoop frame;
  QTimer::singleShot(kFrameMs, &frame, &QEventLoop::quit);
  frame.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace vornick::wayland
