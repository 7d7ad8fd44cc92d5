// The program-wide integers, owned by the application object and passed by
// reference, so every test starts from a fresh program.
#pragma once

#include <cstdint>
#include <functional>

namespace vornick {

// What a run reads and writes besides the controls.
struct RunState {
  std::int32_t stop_flag = 0;     // 1: stop requested or run complete
  std::int32_t pass_counter = 0;  // passes completed in the current run
};

// Hotkey identifiers are handed out from here upwards, one per registration.
constexpr std::int32_t kFirstHotkeyId = 33001;

struct ProgramState {
  RunState run;
  std::int32_t hotkey_id = 0;           // 0: no emergency stop
  std::int32_t next_hotkey_id = kFirstHotkeyId;  // used up by failed registrations too
  std::function<void()> stop_handler;   // empty until start-up
  std::int32_t auto_minimize_flag = 0;  // follows the 自动最小化 box
  std::int32_t auto_save_countdown = 0; // seconds to the next auto-save
};

}  // namespace vornick
