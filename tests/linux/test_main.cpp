// The Linux adapter tests run inside one QApplication on a real X display
// (scripts/x11-env makes a virtual one with a window manager and a bus, from
// scripts/lib/x11-session).
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
