// Clicks through the desktop's RemoteDesktop portal, the only door GNOME
// opens to a program's pointer. The user allows it in a dialog of the
// desktop's, once per portal session (or once for good where the portal keeps
// a restore token for the program), and the ScreenCast streams of the
// monitors, selected in the same session, give absolute positions.
#pragma once

#include <QDBusConnection>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/wayland/click_path.h"

namespace vornick::wayland {

namespace portal {
class PortalSignals;
class Request;
struct Answer;
}  // namespace portal

// Whether the portal on `bus` lets a program drive a pointer: it has
// RemoteDesktop with the pointer among its device types. Asks nothing of the
// user; waits at most `timeout_ms` for the answer.
bool PortalOffersPointer(const QDBusConnection& bus, int timeout_ms);

// Where the program keeps what it learns for itself (not the user's
// settings): $XDG_STATE_HOME/vornick, else ~/.local/state/vornick.
std::string ProgramStateFolder();

class PortalClicks final : public ClickPath {
 public:
  // On the session bus, keeping the restore token in ProgramStateFolder().
  // nullptr when the session's portal offers no pointer. Callable before Qt's
  // application exists: the session bus is connected at first use.
  static std::unique_ptr<PortalClicks> Create();

  // On `bus`, keeping the restore token in `state_folder` (made when needed).
  PortalClicks(QDBusConnection bus, std::string state_folder);
  PortalClicks(const PortalClicks&) = delete;
  PortalClicks& operator=(const PortalClicks&) = delete;
  // Closes the portal session.
  ~PortalClicks() override;

  // Granted at once while a session the user allowed is live; otherwise puts
  // the question (a nested Qt event loop until it is answered, however long
  // the user takes). A nested call while it is up waits for the same answer.
  ClickAccess Acquire(const std::function<void()>& asking, const std::function<bool()>& program_alive) override;
  // Blocking calls, so that every event arrives, in order. False without a
  // live session, or when the portal refuses one (the session is then over).
  bool Click(std::int32_t x, std::int32_t y, ClickKind kind) override;

  // A monitor's stream as the portal gives it, in global layout coordinates.
  struct Stream {
    std::uint32_t node = 0;
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
  };

 private:
  struct Question;
  using Step = void (PortalClicks::*)(std::optional<portal::Answer>);

  PortalClicks(std::optional<QDBusConnection> bus, std::string state_folder);

  QDBusConnection& Bus();
  void Send(const char* interface, const char* method, QVariantList arguments, const QString& token, Step next);
  void Begin();
  void Created(std::optional<portal::Answer> answer);
  void DevicesSelected(std::optional<portal::Answer> answer);
  void SourcesSelected(std::optional<portal::Answer> answer);
  void Started(std::optional<portal::Answer> answer);
  void Decide(ClickAccess outcome);
  void SessionClosed();
  void EndSession();

  std::optional<QString> SavedToken() const;
  void SaveToken(const QString& token) const;
  void ForgetToken() const;

  std::optional<QDBusConnection> bus_;
  std::string state_folder_;
  std::uint32_t version_ = 1;  // of the portal's RemoteDesktop; restore tokens came with 2
  QString session_;            // ours, being set up or started; empty without one
  bool started_ = false;
  std::vector<Stream> streams_;
  std::shared_ptr<Question> question_;  // the one up, if any
  std::unique_ptr<portal::Request> request_;
  std::unique_ptr<portal::PortalSignals> session_signals_;
};

}  // namespace vornick::wayland
