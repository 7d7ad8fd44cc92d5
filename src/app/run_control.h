// Starting a run from 启动 and stopping it from the Alt+A emergency stop.
#pragma once

#include <cstdint>

#include "engine/handler_context.h"
#include "platform/input.h"

namespace vornick {

// The emergency stop's keys, Alt+A.
inline constexpr Hotkey kEmergencyStopKeys{Hotkey::kAlt, 'A'};

// Click handler of 启动: makes sure the desktop lets the program click (it
// may ask the user first), then runs the table to its end. A Start pressed
// during a run starts a second run nested inside the first one's wait.
void OnStartClicked(HandlerContext& ports);

// Asks the run to stop, shows the window again when auto-minimise is on and
// reports the stop after a second.
void StopRoutine(HandlerContext& ports);

// Feedback event of 标签4: a hotkey press calls the stop handler ten times.
void OnHotkeyFeedback(HandlerContext& ports, std::int32_t identifier);

// Created-event duty: registers Alt+A and installs StopRoutine as the stop handler.
void SetUpEmergencyStop(HandlerContext& ports);

}  // namespace vornick
