#include "platform/linux/accessible_names.h"

#include <string>

#include "platform/control_names.h"
#include "platform/linux/qt_text.h"

namespace vornick::x11 {
namespace {

struct Named {
  std::string_view control;
  std::string_view name;
};

constexpr Named kFixedNames[] = {
    {kCrosshairPicture, "准星"},     {kColourPicker, "准星颜色"},       {kFillDelayBox, "单次延时"},
    {kLoopCountControl, "执行次数"}, {kEndDelayControl, "结尾延时"},
};

}  // namespace

QString AccessibleName(std::string_view window, std::string_view control) {
  if (window != kMainWindow) return {};  // the overlay's controls are not read by anyone
  for (const Named& n : kFixedNames)
    if (n.control == control) return ToQString(n.name);
  for (int row = 1; row <= kRowCount; ++row) {
    const QString point = QStringLiteral("坐标%1 ").arg(row);
    if (control == XControl(row)) return point + QStringLiteral("X");
    if (control == YControl(row)) return point + QStringLiteral("Y");
    if (control == DelayControl(row)) return point + QStringLiteral("延时");
    if (control == KindControl(row)) return point + QStringLiteral("点击方式");
  }
  return {};
}

}  // namespace vornick::x11
