#include "app/startup.h"

#include "app/conveniences.h"
#include "app/run_control.h"
#include "store/settings_file.h"

namespace vornick {

// Nothing here waits or dispatches, so no other handler runs before it ends.
void OnMainWindowCreated(HandlerContext& ports) {
  SetUpEmergencyStop(ports);  // hotkey and stop handler first: Alt+A works from the first show
  InitialiseAutoMinimize(ports);
  // Keep this the last step: the table is loaded once everything else is set up.
  LoadTable(ports.form, ports.files);
}

void OnStartedInWaylandSession(Form& form) {
  form.SetText(kStatusLabel, "当前状态：Wayland 会话下只能点击 X11 窗口，急停快捷键 Alt+A 仅在 X11 窗口获得焦点时有效！");
}

void OnStartedWithoutDesktopShortcut(Form& form) {
  form.SetText(kStatusLabel, "当前状态：请在桌面设置中将 Alt+A 绑定到命令 vornick --stop 以启用急停！");
}

}  // namespace vornick
