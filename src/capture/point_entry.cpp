#include "capture/point_entry.h"

#include "capture/capture_form.h"
#include "capture/raw_input_device.h"
#include "engine/conversions.h"
#include "engine/point_table.h"

namespace vornick {
namespace {

// The device stops first: a press already queued behind the close is not a second capture.
void CloseOverlay(Ports& ports, CaptureDevice& device) {
  device.Stop();
  ports.windows.CloseRequest(kCaptureWindow);
}

}  // namespace

void EnterCapturedPoint(Ports& ports, CaptureDevice& device, std::int32_t index, std::int32_t code) {
  if (index != kPrimaryButtonIndex || code <= 0) return;
  PointTable table(ports.form);
  for (int row = 1; row <= kRowCount; ++row) {
    if (table.IsRowOccupied(row)) continue;
    table.SetXText(row, IntegerToText(ports.input.CursorX()));
    table.SetYText(row, IntegerToText(ports.input.CursorY()));
    ports.form.SetText(kStatusLabel, "坐标" + IntegerToText(row) + "写入成功！");
    CloseOverlay(ports, device);
    return;
  }
  ports.form.SetText(kStatusLabel, "您已成功写入所有坐标，请点启动开始运行！");
  CloseOverlay(ports, device);
  ports.windows.ShowMessage("坐标已满，请开始运行！", "警告:");
}

}  // namespace vornick
