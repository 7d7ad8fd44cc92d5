#include "platform/wayland/compositor_connection.h"

#include <poll.h>
#include <wayland-client.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "fake-input-client-protocol.h"
#include "platform/wayland/layer_shell_protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"

namespace vornick::wayland {

namespace {

// Our own highest versions: a newer compositor's additions would need listeners we do not have.
constexpr std::uint32_t kSeatVersion = 1;
constexpr std::uint32_t kOutputVersion = 2;  // 2: the scale
constexpr std::uint32_t kCompositorVersion = 4;  // 4: damage in buffer pixels
constexpr std::uint32_t kShmVersion = 1;
constexpr std::uint32_t kLayerShellVersion = 4;
constexpr std::uint32_t kOutputManagerVersion = 3;
constexpr std::uint32_t kVirtualPointerManagerVersion = 2;
// pointer_motion_absolute came with version 3.
constexpr std::uint32_t kFakeInputVersion = 3;

template <typename T>
T* Bind(wl_registry* registry, std::uint32_t name, const wl_interface& interface, std::uint32_t offered,
        std::uint32_t ours) {
  return static_cast<T*>(wl_registry_bind(registry, name, &interface, std::min(offered, ours)));
}

void Ignore(void*, zxdg_output_v1*) {}
void IgnoreText(void*, zxdg_output_v1*, const char*) {}

// Its destroy request came in version 3; before, only the proxy goes.
void DestroyLayerShell(zwlr_layer_shell_v1* shell) {
  if (zwlr_layer_shell_v1_get_version(shell) >= ZWLR_LAYER_SHELL_V1_DESTROY_SINCE_VERSION) {
    zwlr_layer_shell_v1_destroy(shell);
  } else {
    wl_proxy_destroy(reinterpret_cast<wl_proxy*>(shell));
  }
}

}  // namespace

std::unique_ptr<CompositorConnection> CompositorConnection::Open(const char* socket) {
  wl_display* display = wl_display_connect(socket);
  if (display == nullptr) return nullptr;
  std::unique_ptr<CompositorConnection> connection(new CompositorConnection);
  connection->display_ = Own(display, wl_display_disconnect);
  connection->registry_ = Own(wl_display_get_registry(display), wl_registry_destroy);
  static const wl_registry_listener kRegistryListener = {
      [](void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version) {
        static_cast<CompositorConnection*>(data)->OnGlobal(registry, name, interface, version);
      },
      [](void* data, wl_registry*, std::uint32_t name) {
        static_cast<CompositorConnection*>(data)->OnGlobalRemoved(name);
      }};
  wl_registry_add_listener(connection->registry_.get(), &kRegistryListener, connection.get());
  // The first round trip brings the globals, the second what the outputs say of themselves.
  if (!connection->Roundtrip() || !connection->Roundtrip()) return nullptr;
  if (QCoreApplication::instance() != nullptr) connection->ReadInEventLoop();
  return connection;
}

void CompositorConnection::ReadInEventLoop() {
  if (notifier_) return;
  notifier_ = std::make_unique<QSocketNotifier>(wl_display_get_fd(display_.get()), QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { ReadEvents(); });
}

CompositorConnection::~CompositorConnection() = default;

void CompositorConnection::OnGlobal(wl_registry* registry, std::uint32_t name, const char* interface,
                                    std::uint32_t version) {
  if (std::strcmp(interface, wl_output_interface.name) == 0) {
    auto output = std::make_unique<Output>();
    output->connection = this;
    output->name = name;
    output->output =
        Own(Bind<wl_output>(registry, name, wl_output_interface, version, kOutputVersion), wl_output_destroy);
    if (output_manager_) WatchLogicalGeometry(*output);
    WatchScale(*output);
    outputs_.push_back(std::move(output));
  } else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0 && !output_manager_) {
    output_manager_ = Own(
        Bind<zxdg_output_manager_v1>(registry, name, zxdg_output_manager_v1_interface, version, kOutputManagerVersion),
        zxdg_output_manager_v1_destroy);
    for (auto& output : outputs_) WatchLogicalGeometry(*output);
  } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0 && !virtual_pointer_manager_) {
    virtual_pointer_manager_ =
        Own(Bind<zwlr_virtual_pointer_manager_v1>(registry, name, zwlr_virtual_pointer_manager_v1_interface, version,
                                                  kVirtualPointerManagerVersion),
            zwlr_virtual_pointer_manager_v1_destroy);
  } else if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && !fake_input_ &&
             version >= kFakeInputVersion) {
    fake_input_ = Own(
        Bind<org_kde_kwin_fake_input>(registry, name, org_kde_kwin_fake_input_interface, version, kFakeInputVersion),
        org_kde_kwin_fake_input_destroy);
  } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !seat_) {
    seat_ = Own(Bind<wl_seat>(registry, name, wl_seat_interface, version, kSeatVersion), wl_seat_destroy);
    seat_name_ = name;
    WatchCapabilities();
  } else if (std::strcmp(interface, wl_compositor_interface.name) == 0 && !compositor_) {
    compositor_ = Own(Bind<wl_compositor>(registry, name, wl_compositor_interface, version, kCompositorVersion),
                      wl_compositor_destroy);
  } else if (std::strcmp(interface, wl_shm_interface.name) == 0 && !shm_) {
    shm_ = Own(Bind<wl_shm>(registry, name, wl_shm_interface, version, kShmVersion), wl_shm_destroy);
  } else if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0 && !layer_shell_) {
    layer_shell_ = Own(
        Bind<zwlr_layer_shell_v1>(registry, name, zwlr_layer_shell_v1_interface, version, kLayerShellVersion),
        DestroyLayerShell);
  }
}

void CompositorConnection::OnGlobalRemoved(std::uint32_t name) {
  const std::size_t removed = std::erase_if(outputs_, [name](const auto& output) { return output->name == name; });
  if (seat_ && name == seat_name_) {
    seat_.reset();
    seat_capabilities_ = 0;
  }
  if (removed > 0 || !seat_) TellChange();
}

void CompositorConnection::TellChange() {
  if (changed_) changed_();
}

void CompositorConnection::WatchScale(Output& output) {
  static const wl_output_listener kListener = {
      [](void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, const char*,
         const char*, std::int32_t) {},
      [](void*, wl_output*, std::uint32_t, std::int32_t, std::int32_t, std::int32_t) {},
      // After the output's own events and its xdg-output's: the change is whole.
      [](void* data, wl_output*) { static_cast<Output*>(data)->connection->TellChange(); },
      [](void* data, wl_output*, std::int32_t factor) { static_cast<Output*>(data)->scale = std::max(factor, 1); },
      [](void*, wl_output*, const char*) {}, [](void*, wl_output*, const char*) {}};
  wl_output_add_listener(output.output.get(), &kListener, &output);
}

void CompositorConnection::WatchCapabilities() {
  static const wl_seat_listener kListener = {
      [](void* data, wl_seat*, std::uint32_t capabilities) {
        auto* connection = static_cast<CompositorConnection*>(data);
        connection->seat_capabilities_ = capabilities;
        connection->TellChange();
      },
      [](void*, wl_seat*, const char*) {}};
  wl_seat_add_listener(seat_.get(), &kListener, this);
}

void CompositorConnection::WatchLogicalGeometry(Output& output) {
  // wl_output's own geometry is the physical place, 0,0 on wlroots: only xdg-output has the layout's.
  output.logical =
      Own(zxdg_output_manager_v1_get_xdg_output(output_manager_.get(), output.output.get()), zxdg_output_v1_destroy);
  static const zxdg_output_v1_listener kListener = {
      [](void* data, zxdg_output_v1*, std::int32_t x, std::int32_t y) {
        auto& rect = static_cast<Output*>(data)->rect;
        rect.x = x;
        rect.y = y;
      },
      [](void* data, zxdg_output_v1*, std::int32_t width, std::int32_t height) {
        auto& rect = static_cast<Output*>(data)->rect;
        rect.width = width;
        rect.height = height;
      },
      Ignore, IgnoreText, IgnoreText};
  zxdg_output_v1_add_listener(output.logical.get(), &kListener, &output);
}

std::vector<LayoutRect> CompositorConnection::Outputs() const {
  std::vector<LayoutRect> rects;
  for (const auto& output : outputs_)
    if (output->logical) rects.push_back(output->rect);
  return rects;
}

std::vector<CompositorConnection::PlacedOutput> CompositorConnection::PlacedOutputs() const {
  std::vector<PlacedOutput> placed;
  for (const auto& output : outputs_)
    if (output->logical) placed.push_back({output->output.get(), output->rect, output->scale});
  return placed;
}

LayoutRect CompositorConnection::LayoutBox() const {
  const std::vector<LayoutRect> rects = Outputs();
  return BoundingBox(rects);
}

bool CompositorConnection::Flush() {
  if (wl_display_flush(display_.get()) < 0 && errno != EAGAIN) return false;
  return wl_display_get_error(display_.get()) == 0;
}

bool CompositorConnection::Roundtrip() { return wl_display_roundtrip(display_.get()) >= 0; }

// A broken connection stays readable: it is no longer watched, rather than spun on.
void CompositorConnection::ReadEvents() {
  wl_display* d = display_.get();
  while (wl_display_prepare_read(d) != 0) {
    if (wl_display_dispatch_pending(d) < 0) return notifier_->setEnabled(false);
  }
  // A round trip since Qt's poll may have read what woke it: read only what is there.
  pollfd readable{wl_display_get_fd(d), POLLIN, 0};
  if (poll(&readable, 1, 0) > 0 && (readable.revents & POLLIN) != 0) {
    wl_display_read_events(d);
  } else {
    wl_display_cancel_read(d);
  }
  wl_display_dispatch_pending(d);
  if (!Flush()) notifier_->setEnabled(false);
}

}  // namespace vornick::wayland
