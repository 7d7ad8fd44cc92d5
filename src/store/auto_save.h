// Auto-save: while 选择框1 is checked, 时钟4 counts AutoSaveCountdown down
// once a second in the label 自动保存; when the count reaches 1 it starts the
// fast 时钟3, whose next tick saves the table, re-arms the count and stops
// itself: one save every 15 seconds.
#pragma once

#include "engine/handler_context.h"

namespace vornick {

void OnAutoSaveBoxClicked(HandlerContext& ports);  // 选择框1
void OnAutoSaveCountdownTick(HandlerContext& ports);  // 时钟4
void OnAutoSavePoll(HandlerContext& ports);  // 时钟3

}  // namespace vornick
