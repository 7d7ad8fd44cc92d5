// The injected clicks' coordinates on every desktop layout (the clicks
// themselves are in the Input contract).
#include <gtest/gtest.h>

#include "platform/win32/win32_input.h"

namespace vornick::win32::testing {
namespace {

struct DesktopCase {
  int origin, size;
};

TEST(NormalisedDesktopCoordinate, MapsBackToTheSamePixelOnEveryLayout) {
  // Primary only; a second monitor left of it (negative coordinates); odd sizes.
  for (const DesktopCase d : {DesktopCase{0, 1280}, DesktopCase{-1920, 3200}, DesktopCase{-1080, 2999},
                              DesktopCase{-7, 33}}) {
    for (int pixel = d.origin; pixel < d.origin + d.size; ++pixel) {
      const LONG value = NormalisedDesktopCoordinate(pixel, d.origin, d.size);
      ASSERT_GE(value, 0);
      ASSERT_LE(value, 65535);
      ASSERT_EQ(d.origin + ((static_cast<LONGLONG>(value) * d.size) >> 16), pixel) << d.origin << " " << d.size;
    }
  }
}

}  // namespace
}  // namespace vornick::win32::testing
