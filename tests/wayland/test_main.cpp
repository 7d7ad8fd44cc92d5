// The Wayland adapters' tests: run inside a Wayland session (scripts/wayland-env) as a Qt program of
// that session, whose loop also reads the program's own connection.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "wayland");
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
