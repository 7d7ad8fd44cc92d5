#include "kwin_desktop.h"

#include <fcntl.h>
#include <unistd.h>
#include <wayland-client.h>

#include <QByteArray>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QVariantMap>
#include <cerrno>
#include <cstring>

#include "fake-input-client-protocol.h"
#include "platform/qt/unique_fd.h"

namespace vornick::wayland::testing {

namespace {

// keyboard_key came with version 4.
constexpr std::uint32_t kKeysVersion = 4;

}  // namespace

KWinFakeInput::KWinFakeInput() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return;
  display_ = Own(display, wl_display_disconnect);
  registry_ = Own(wl_display_get_registry(display), wl_registry_destroy);
  static const wl_registry_listener kRegistry = {
      [](void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version) {
        auto& fake_input = *static_cast<WaylandHandle<org_kde_kwin_fake_input>*>(data);
        if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) != 0 || version < kKeysVersion) return;
        fake_input = Own(static_cast<org_kde_kwin_fake_input*>(
                             wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, kKeysVersion)),
                         org_kde_kwin_fake_input_destroy);
      },
      [](void*, wl_registry*, std::uint32_t) {}};
  wl_registry_add_listener(registry_.get(), &kRegistry, &fake_input_);
  if (wl_display_roundtrip(display) < 0 || !fake_input_) {
    fake_input_.reset();
    return;
  }
  // KWin ignores a client's events until it has said who it is.
  org_kde_kwin_fake_input_authenticate(fake_input_.get(), "wayland_tests", "the tests' pointer and keys");
  if (wl_display_roundtrip(display) < 0) fake_input_.reset();
}

KWinFakeInput::~KWinFakeInput() {
  fake_input_.reset();
  registry_.reset();
}

bool KWinFakeInput::MovePointer(std::int32_t x, std::int32_t y) {
  if (!ok()) return false;
  org_kde_kwin_fake_input_pointer_motion_absolute(fake_input_.get(), wl_fixed_from_int(x), wl_fixed_from_int(y));
  return wl_display_roundtrip(display_.get()) >= 0;
}

bool KWinFakeInput::Chord(std::initializer_list<std::uint32_t> keys) {
  if (!ok()) return false;
  for (const std::uint32_t key : keys) {
    org_kde_kwin_fake_input_keyboard_key(fake_input_.get(), key, WL_KEYBOARD_KEY_STATE_PRESSED);
  }
  for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) {
    org_kde_kwin_fake_input_keyboard_key(fake_input_.get(), *key, WL_KEYBOARD_KEY_STATE_RELEASED);
  }
  return wl_display_roundtrip(display_.get()) >= 0;
}

QImage KWinScreenshot(const std::string& output) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return {};
  const qt::UniqueFd read_end(ends[0]);
  QVariantMap metadata;
  {
    // Every copy of the write end gone before reading, or the read never ends.
    const qt::UniqueFd write_end(ends[1]);
    QDBusMessage call = QDBusMessage::createMethodCall("org.kde.KWin", "/org/kde/KWin/ScreenShot2",
                                                       "org.kde.KWin.ScreenShot2", "CaptureScreen");
    call << QString::fromStdString(output) << QVariantMap{{"native-resolution", true}}
         << QVariant::fromValue(QDBusUnixFileDescriptor(write_end.get()));
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    metadata = qdbus_cast<QVariantMap>(reply.arguments().first());
  }
  // KWin writes the pixels after its reply, from a thread of its own.
  QByteArray pixels;
  char chunk[1 << 16];
  for (ssize_t n; (n = read(read_end.get(), chunk, sizeof chunk)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return {};
    pixels.append(chunk, n);
  }
  const int width = metadata.value("width").toInt(), height = metadata.value("height").toInt();
  const int stride = metadata.value("stride").toInt();
  const auto format = static_cast<QImage::Format>(metadata.value("format").toInt());
  if (metadata.value("type").toString() != "raw" || width <= 0 || pixels.size() < qsizetype{stride} * height) return {};
  return QImage(reinterpret_cast<const uchar*>(pixels.constData()), width, height, stride, format)
      .convertToFormat(QImage::Format_RGB32);
}

}  // namespace vornick::wayland::testing
