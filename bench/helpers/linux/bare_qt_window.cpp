// bare_qt_window: the least a Qt Widgets program shows, built like vornick:
// the yardstick for its start-up. One empty window titled "Bare Qt window".
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Bare Qt window"));
  window.resize(492, 603);
  window.show();
  return app.exec();
}
