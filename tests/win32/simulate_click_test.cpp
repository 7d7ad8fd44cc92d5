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

struct PixelCase {
  int pixel, origin, size;
  LONG value;
};

TEST(NormalisedDesktopCoordinate, KnownPixelsOfEachLayout) {
  // value = ceil((pixel - origin) * 65536 / size): the first pixel is 0, the
  // last one just below 65536, whatever the origin.
  const PixelCase cases[] = {
      {0, 0, 1280, 0},          {640, 0, 1280, 32768},    {1279, 0, 1280, 65485},  // primary only
      {-1920, -1920, 3200, 0},  {-1, -1920, 3200, 39302}, {0, -1920, 3200, 39322},  // a monitor to the left
      {1279, -1920, 3200, 65516},                                                   // its far right pixel
      {-1080, -1080, 2104, 0},  {0, -1080, 2104, 33641},  {1023, -1080, 2104, 65505},  // one above
      {0, 0, 1, 0},                                                                 // a one-pixel desktop
  };
  for (const PixelCase& c : cases)
    EXPECT_EQ(NormalisedDesktopCoordinate(c.pixel, c.origin, c.size), c.value)
        << c.pixel << " on " << c.origin << "+" << c.size;
}

}  // namespace
}  // namespace vornick::win32::testing
