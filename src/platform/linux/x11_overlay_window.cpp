#include "platform/linux/x11_overlay_window.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <unistd.h>

#include <vector>

#include "platform/linux/xlib.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

namespace vornick::x11 {
namespace {

constexpr int kGrabRetryMs = 20;

std::vector<XRectangle> Rectangles(const QRegion& region) {
  std::vector<XRectangle> rects;
  rects.reserve(static_cast<std::size_t>(region.rectCount()));
  for (const QRect& r : region)
    rects.push_back({static_cast<short>(r.x()), static_cast<short>(r.y()), static_cast<unsigned short>(r.width()),
                     static_cast<unsigned short>(r.height())});
  return rects;
}

GC AsGc(void* gc) { return static_cast<GC>(gc); }

}  // namespace

X11OverlayWindow::X11OverlayWindow(bool click_through, Handlers handlers)
    : display_(OpenOwnConnection()), click_through_(click_through), handlers_(std::move(handlers)) {
  Display* d = display_.get();
  if (!d) return;
  const int screen = DefaultScreen(d);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixmap = None;  // nothing painted by the server: the shape decides what shows
  attributes.event_mask = ExposureMask | KeyPressMask;
  window_ = XCreateWindow(d, RootWindow(d, screen), 0, 0, static_cast<unsigned>(DisplayWidth(d, screen)),
                          static_cast<unsigned>(DisplayHeight(d, screen)), 0, CopyFromParent, InputOutput,
                          CopyFromParent, CWOverrideRedirect | CWBackPixmap | CWEventMask, &attributes);
  // Who it belongs to, for tools (and tests) that look for the program's windows.
  XClassHint class_hint{const_cast<char*>("vornick"), const_cast<char*>("Vornick")};
  XSetClassHint(d, window_, &class_hint);
  const long pid = getpid();
  XChangeProperty(d, window_, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  gc_ = XCreateGC(d, window_, 0, nullptr);
  SetShape(QRegion());

  notifier_ = std::make_unique<QSocketNotifier>(ConnectionNumber(d), QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { Dispatch(); });
}

X11OverlayWindow::~X11OverlayWindow() {
  Display* d = display_.get();
  if (!d) return;
  notifier_.reset();
  if (keyboard_grabbed_) XUngrabKeyboard(d, CurrentTime);
  if (gc_) XFreeGC(d, AsGc(gc_));
  if (window_) XDestroyWindow(d, window_);
  // The window is gone from the screen before the caller goes on.
  XSync(d, False);
}

void X11OverlayWindow::SetShape(const QRegion& shape) {
  Display* d = display_.get();
  if (!d) return;
  std::vector<XRectangle> rects = Rectangles(shape);
  XShapeCombineRectangles(d, window_, ShapeBounding, 0, 0, rects.data(), static_cast<int>(rects.size()), ShapeSet,
                          Unsorted);
  if (click_through_) rects.clear();
  XShapeCombineRectangles(d, window_, ShapeInput, 0, 0, rects.data(), static_cast<int>(rects.size()), ShapeSet,
                          Unsorted);
}

void X11OverlayWindow::Put(const QImage& image, const QRegion& opaque, QPoint at) {
  Display* d = display_.get();
  if (!d || image.isNull() || opaque.isEmpty()) return;
  const QImage pixels = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
  // 32 bits per pixel, 0xffRRGGBB: the layout of a 24-bit TrueColor visual's ZPixmap.
  XImage ximage{};
  ximage.width = pixels.width();
  ximage.height = pixels.height();
  ximage.format = ZPixmap;
  ximage.data = const_cast<char*>(reinterpret_cast<const char*>(pixels.constBits()));
  ximage.byte_order = LSBFirst;
  ximage.bitmap_unit = 32;
  ximage.bitmap_bit_order = LSBFirst;
  ximage.bitmap_pad = 32;
  ximage.depth = DefaultDepth(d, DefaultScreen(d));
  ximage.bytes_per_line = static_cast<int>(pixels.bytesPerLine());
  ximage.bits_per_pixel = 32;
  ximage.red_mask = 0xff0000;
  ximage.green_mask = 0x00ff00;
  ximage.blue_mask = 0x0000ff;
  if (!XInitImage(&ximage)) return;
  // Only its own pixels: the rest of the picture would cover an item beneath
  // (a line under the read-out's box).
  std::vector<XRectangle> clip = Rectangles(opaque);
  XSetClipRectangles(d, AsGc(gc_), at.x(), at.y(), clip.data(), static_cast<int>(clip.size()), Unsorted);
  XPutImage(d, window_, AsGc(gc_), &ximage, 0, 0, at.x(), at.y(), static_cast<unsigned>(ximage.width),
            static_cast<unsigned>(ximage.height));
}

void X11OverlayWindow::Show() {
  Display* d = display_.get();
  if (!d || shown_) return;
  shown_ = true;
  XMapRaised(d, window_);
  XFlush(d);
  GrabKeyboard();
}

void X11OverlayWindow::Raise() {
  if (display_ && shown_) XRaiseWindow(display_.get(), window_);
}

void X11OverlayWindow::Flush() {
  if (!display_) return;
  XFlush(display_.get());
  Dispatch();
}

void X11OverlayWindow::GrabKeyboard() {
  Display* d = display_.get();
  if (!d || keyboard_grabbed_) return;
  // The grab needs the window viewable and no other client holding the
  // keyboard (a menu closing): until then, try again shortly.
  keyboard_grabbed_ = XGrabKeyboard(d, window_, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
  if (!keyboard_grabbed_) QTimer::singleShot(kGrabRetryMs, this, &X11OverlayWindow::GrabKeyboard);
  // Waiting for the reply, Xlib may have read events off the socket: the
  // notifier will not tell of those.
  Dispatch();
}

void X11OverlayWindow::Dispatch() {
  Display* d = display_.get();
  if (!d) return;
  bool escape = false;
  while (XPending(d) > 0) {
    XEvent event;
    XNextEvent(d, &event);
    if (event.type == Expose) {
      const XExposeEvent& e = event.xexpose;
      exposed_ += QRect(e.x, e.y, e.width, e.height);
      if (e.count == 0 && handlers_.exposed) {
        const QRegion exposed = exposed_;
        exposed_ = QRegion();
        handlers_.exposed(exposed);
      }
    } else if (event.type == KeyPress) {
      escape = escape || XLookupKeysym(&event.xkey, 0) == XK_Escape;
    }
  }
  // What the handlers put goes out now.
  XFlush(d);
  if (escape && handlers_.escape) handlers_.escape();
}

}  // namespace vornick::x11
