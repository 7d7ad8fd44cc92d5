// The names under which the program addresses its windows and their
// controls, each declared once: the form tables, the handlers, the adapters
// and the tests all use these.
#pragma once

#include <string>
#include <string_view>

namespace vornick {

// --- The main window.
inline constexpr std::string_view kMainWindow = "MainWindow";
inline constexpr std::string_view kCrosshairPicture = "准星";
inline constexpr std::string_view kColourCaptionLabel = "标签2";
inline constexpr std::string_view kColourPicker = "颜色选择器1";
inline constexpr std::string_view kAutoSaveLabel = "自动保存";
inline constexpr std::string_view kAutoSaveBox = "选择框1";
inline constexpr std::string_view kPassCountLabel = "标签1";
inline constexpr std::string_view kKeepOnTopBox = "保持最前";
inline constexpr std::string_view kAutoMinimizeBox = "自动最小化";
inline constexpr std::string_view kHintLabel = "水平坐标";
inline constexpr std::string_view kStatusLabel = "状态标签";
inline constexpr std::string_view kUpperRuleLabel = "透明标签15";
inline constexpr std::string_view kLowerRuleLabel = "透明标签16";
inline constexpr std::string_view kXHeadingLabel = "透明标签13";
inline constexpr std::string_view kYHeadingLabel = "透明标签14";
inline constexpr std::string_view kDelayHeadingLabel = "透明标签1";
inline constexpr std::string_view kFillDelayBox = "X坐标总延时";
inline constexpr std::string_view kFillDelaysButton = "一键填入";
inline constexpr std::string_view kClearButton = "一键清空";
inline constexpr std::string_view kLoopCountLabel = "循环执行次数";
inline constexpr std::string_view kLoopCountControl = "循环次数编辑框";
inline constexpr std::string_view kEndDelayLabel = "透明标签3";
inline constexpr std::string_view kEndDelayControl = "编辑框1";
inline constexpr std::string_view kClickThroughOffButton = "关闭穿透";
inline constexpr std::string_view kClickThroughOnButton = "开启穿透";
inline constexpr std::string_view kStartButton = "启动";
inline constexpr std::string_view kMadeWithButton = "启动2";
inline constexpr std::string_view kTestedOnButton = "启动3";
inline constexpr std::string_view kHotkeyHintLabel = "标签3";
// Off-screen label whose feedback event receives the hotkey notifications.
inline constexpr std::string_view kHotkeyFeedbackLabel = "标签4";
inline constexpr std::string_view kSavePollTimer = "时钟3";
inline constexpr std::string_view kCountdownTimer = "时钟4";
inline constexpr std::string_view kMainTimer1 = "时钟1";

// Menu items, addressed by their captions.
inline constexpr std::string_view kLoadMenuItem = "读取坐标";
inline constexpr std::string_view kSaveMenuItem = "保存坐标";

// Row N (1..10) of the point table.
inline constexpr int kRowCount = 10;
std::string RowLabelControl(int row);  // "坐标N：" label, named 透明标签2, 4, 6, 5, 8, 7, 10, 9, 12, 11
std::string XControl(int row);         // "X坐标N"
std::string YControl(int row);         // "Y坐标N"
std::string KindControl(int row);      // "X坐标指令N"
std::string DelayControl(int row);     // "X坐标延时N"

// --- The capture overlay.
inline constexpr std::string_view kCaptureWindow = "CaptureWindow";
inline constexpr std::string_view kHorizontalLine = "透明标签1";
inline constexpr std::string_view kVerticalLine = "透明标签2";
inline constexpr std::string_view kReadOut = "编辑框1";
inline constexpr std::string_view kCrosshairTimer = "时钟1";
inline constexpr std::string_view kReadOutTimer = "时钟2";
// Not a window: the raw mouse device whose events pick the point.
inline constexpr std::string_view kInputDevice = "输入设备1";

}  // namespace vornick
