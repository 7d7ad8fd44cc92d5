#include "overlay_test_support.h"

#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/extensions/shape.h>

#include <thread>

#include "platform/linux/xlib.h"

namespace vornick::x11::testing {

NativeWindow::NativeWindow(const QRect& area, const QColor& colour) : display_(OpenOwnConnection()) {
  Display* d = display_.get();
  if (!d) return;
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = colour.rgb() & 0xFFFFFFu;  // a 24-bit TrueColor screen
  attributes.event_mask = ButtonPressMask;
  window_ = XCreateWindow(d, DefaultRootWindow(d), area.x(), area.y(), static_cast<unsigned>(area.width()),
                          static_cast<unsigned>(area.height()), 0, CopyFromParent, InputOutput, CopyFromParent,
                          CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
  // Beneath every other window: the program's own windows stay on top of it.
  XMapWindow(d, window_);
  XLowerWindow(d, window_);
  XSync(d, False);
}

NativeWindow::~NativeWindow() {
  if (display_ && window_) XDestroyWindow(display_.get(), window_);
}

int NativeWindow::Presses() {
  Display* d = display_.get();
  if (!d) return 0;
  XSync(d, False);
  while (XPending(d) > 0) {
    XEvent event;
    XNextEvent(d, &event);
    presses_ += event.type == ButtonPress;
  }
  return presses_;
}

void MovePointer(QPoint at) {
  Display* d = QtDisplay();
  XTestFakeMotionEvent(d, -1, at.x(), at.y(), CurrentTime);
  XSync(d, False);
}

void PressButton(unsigned physical) {
  Display* d = QtDisplay();
  XTestFakeButtonEvent(d, physical, True, CurrentTime);
  XSync(d, False);
}

void ReleaseButton(unsigned physical) {
  Display* d = QtDisplay();
  XTestFakeButtonEvent(d, physical, False, CurrentTime);
  XSync(d, False);
}

void ClickAt(QPoint at, unsigned physical) {
  Display* d = QtDisplay();
  XTestFakeMotionEvent(d, -1, at.x(), at.y(), CurrentTime);
  XTestFakeButtonEvent(d, physical, True, CurrentTime);
  XSync(d, False);
  std::this_thread::sleep_for(std::chrono::milliseconds(1));  // a quick click, as xdotool's
  ReleaseButton(physical);
}

void TapEscape() {
  Display* d = QtDisplay();
  const KeyCode escape = XKeysymToKeycode(d, XK_Escape);
  XTestFakeKeyEvent(d, escape, True, CurrentTime);
  XTestFakeKeyEvent(d, escape, False, CurrentTime);
  XSync(d, False);
}

unsigned long FrameOf(unsigned long window) {
  Display* d = QtDisplay();
  const Window root = DefaultRootWindow(d);
  for (;;) {
    Window root_return = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, window, &root_return, &parent, &children, &count)) return window;
    if (children) XFree(children);
    if (parent == root || parent == 0) return window;
    window = parent;
  }
}

bool Viewable(unsigned long window) {
  Display* d = QtDisplay();
  XWindowAttributes attributes{};
  return XGetWindowAttributes(d, window, &attributes) && attributes.map_state == IsViewable;
}

unsigned long OverlayWindow() {
  Display* d = QtDisplay();
  XSync(d, False);
  const Atom pid_atom = XInternAtom(d, "_NET_WM_PID", False);
  Window root_return = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &root_return, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(d, children[i], &attributes) || !attributes.override_redirect ||
        attributes.map_state != IsViewable)
      continue;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* value = nullptr;
    if (XGetWindowProperty(d, children[i], pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &left,
                           &value) == Success &&
        value && items == 1 && *reinterpret_cast<unsigned long*>(value) == static_cast<unsigned long>(getpid()))
      found = children[i];
    if (value) XFree(value);
  }
  if (children) XFree(children);
  return found;
}

QRect WindowGeometry(unsigned long window) {
  Display* d = QtDisplay();
  Window root = 0;
  int x = 0, y = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  if (!XGetGeometry(d, window, &root, &x, &y, &width, &height, &border, &depth)) return {};
  return QRect(x, y, static_cast<int>(width), static_cast<int>(height));
}

bool KeyboardGrabbed() {
  DisplayConnection probe = OpenOwnConnection();
  const int result = XGrabKeyboard(probe.get(), DefaultRootWindow(probe.get()), False, GrabModeAsync, GrabModeAsync,
                                   CurrentTime);
  if (result == GrabSuccess) XUngrabKeyboard(probe.get(), CurrentTime);
  XSync(probe.get(), False);
  return result == AlreadyGrabbed;
}

QRegion WindowShape(unsigned long window, bool input) {
  Display* d = QtDisplay();
  XSync(d, False);
  int count = 0, ordering = 0;
  XRectangle* rects = XShapeGetRectangles(d, window, input ? ShapeInput : ShapeBounding, &count, &ordering);
  QRegion shape;
  for (int i = 0; i < count; ++i) shape += QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height);
  if (rects) XFree(rects);
  return shape;
}

QImage ScreenImage(const QRect& area) {
  Display* d = QtDisplay();
  XSync(d, False);
  XImage* shot = XGetImage(d, DefaultRootWindow(d), area.x(), area.y(), static_cast<unsigned>(area.width()),
                           static_cast<unsigned>(area.height()), AllPlanes, ZPixmap);
  QImage image(area.size(), QImage::Format_RGB32);
  if (!shot) return {};
  for (int y = 0; y < area.height(); ++y)
    for (int x = 0; x < area.width(); ++x)
      image.setPixel(x, y, static_cast<QRgb>(0xFF000000u | (XGetPixel(shot, x, y) & 0xFFFFFFu)));
  XDestroyImage(shot);
  return image;
}

PointerMapping::PointerMapping(bool left_handed) {
  Display* d = QtDisplay();
  count_ = XGetPointerMapping(d, saved_.data(), static_cast<int>(saved_.size()));
  std::array<unsigned char, 256> map = saved_;
  if (left_handed && count_ >= 3) std::swap(map[0], map[2]);
  set_ = XSetPointerMapping(d, map.data(), count_) == MappingSuccess;
  XSync(d, False);
}

PointerMapping::~PointerMapping() {
  Display* d = QtDisplay();
  XSetPointerMapping(d, saved_.data(), count_);
  XSync(d, False);
}

}  // namespace vornick::x11::testing
