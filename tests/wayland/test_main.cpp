// The Wayland adapters' tests: run inside a Wayland session (scripts/wayland-env), with Qt's core loop
// for the program's own connection.
#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
