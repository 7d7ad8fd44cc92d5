// The Wayland adapters' tests: run inside a Wayland session (scripts/wayland-env), with Qt's loop for
// the program's own connection and Qt's widgets for the forms.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
