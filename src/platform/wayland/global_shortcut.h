// Alt+A on Wayland, where no program may watch the keyboard itself: the
// desktop's GlobalShortcuts portal (KDE 5.27+, GNOME 48+) holds the shortcut
// for the program and tells it when it is pressed.
#pragma once

#include <QDBusConnection>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "platform/input.h"

namespace vornick::wayland {

class ShortcutSignals;

// `keys` in the XDG shortcuts format the portal's preferred_trigger takes, e.g. "CTRL+ALT+a".
std::string PortalTrigger(Hotkey keys);

// One shortcut of the program held through the desktop's GlobalShortcuts portal.
class GlobalShortcut {
 public:
  // Asks the portal on `bus` for `keys` as the shortcut `id` with `description`, and waits (a nested Qt
  // event loop, at most `timeout_ms`) for its answers. nullptr when there is no such portal, it refuses or
  // closes the session, it does not answer in time, or it gives the shortcut no active trigger (KDE 5.27
  // may answer with no shortcuts and open its settings instead: a normal outcome). Each press of the
  // trigger then calls `activated` from Qt's loop.
  static std::unique_ptr<GlobalShortcut> Bind(const std::string& id, const std::string& description, Hotkey keys,
                                              std::function<void()> activated, int timeout_ms = 3000,
                                              QDBusConnection bus = QDBusConnection::sessionBus());
  GlobalShortcut(const GlobalShortcut&) = delete;
  GlobalShortcut& operator=(const GlobalShortcut&) = delete;
  // Closes the portal session, which frees the shortcut.
  ~GlobalShortcut();

  // How the desktop describes the trigger it gave (its "trigger_description").
  const std::string& trigger() const { return trigger_; }

  // Calls `activated` for the presses already read from the bus, and does
  // nothing else: a run without delays checks this before every click.
  void DispatchPending();

 private:
  GlobalShortcut(QDBusConnection bus, QString session, QString id, std::string trigger,
                 std::function<void()> activated);

  QDBusConnection bus_;
  QString session_;
  QString id_;
  std::string trigger_;
  std::function<void()> activated_;
  std::unique_ptr<ShortcutSignals> signals_;
};

}  // namespace vornick::wayland
