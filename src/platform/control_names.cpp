#include "platform/control_names.h"

#include <array>

namespace vornick {
namespace {

constexpr std::array<std::string_view, kRowCount> kRowLabelNames = {
    "透明标签2", "透明标签4", "透明标签6", "透明标签5", "透明标签8",
    "透明标签7", "透明标签10", "透明标签9", "透明标签12", "透明标签11"};

}  // namespace

std::string RowLabelControl(int row) { return std::string(kRowLabelNames.at(row - 1)); }
std::string XControl(int row) { return "X坐标" + std::to_string(row); }
std::string YControl(int row) { return "Y坐标" + std::to_string(row); }
std::string KindControl(int row) { return "X坐标指令" + std::to_string(row); }
std::string DelayControl(int row) { return "X坐标延时" + std::to_string(row); }

}  // namespace vornick
