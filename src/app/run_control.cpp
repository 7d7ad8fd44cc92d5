#include "app/run_control.h"

#include "engine/sequence_runner.h"

namespace vornick {
namespace {

constexpr int kStopHandlerCalls = 10;

}  // namespace

void OnStartClicked(HandlerContext& ports) {
  // Asked while the window is still up, so the user sees why nothing clicks yet.
  const ClickAccess access = ports.input.AcquireClickAccess(
      [&ports] { ports.form.SetText(kStatusLabel, "当前状态：请在桌面弹出的对话框中允许远程控制！"); });
  if (access == ClickAccess::Closing) return;
  if (access == ClickAccess::Refused) {
    ports.form.SetText(kStatusLabel, kClicksRefusedStatus);
    return;
  }
  ports.state.run.stop_flag = 0;
  if (ports.state.auto_minimize_flag == 1) ports.form.Set(kMainWindow, Prop::PositionState, kPositionMinimised);
  SequenceRunner(ports.form, ports.input, ports.state.run);
  ports.state.run.pass_counter = 0;
}

void StopRoutine(HandlerContext& ports) {
  ports.state.run.stop_flag = 1;
  if (ports.form.Get(kAutoMinimizeBox, Prop::Checked) != 0)
    ports.form.Set(kMainWindow, Prop::PositionState, kPositionNormal);
  if (!ports.input.PacedDelay(1000)) return;  // the window is gone
  ports.form.SetText(kStatusLabel, "当前状态：已停止运行！");
}

void OnHotkeyFeedback(HandlerContext& ports, std::int32_t identifier) {
  const ProgramState& state = ports.state;
  if (identifier == 0 || identifier != state.hotkey_id || !state.stop_handler) return;
  for (int i = 0; i < kStopHandlerCalls && ports.form.Alive(); ++i) state.stop_handler();
}

void SetUpEmergencyStop(HandlerContext& ports) {
  const std::int32_t identifier = ports.state.next_hotkey_id++;
  ports.state.hotkey_id =
      ports.input.RegisterHotkey(identifier, kHotkeyFeedbackLabel, kEmergencyStopKeys) ? identifier : 0;
  ports.state.stop_handler = [&ports] { StopRoutine(ports); };
  if (ports.state.hotkey_id == 0)
    ports.form.SetText(kStatusLabel, "当前状态：急停快捷键 Alt+A 不可用，请关闭占用它的程序后重启！");
}

}  // namespace vornick
