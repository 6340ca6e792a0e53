// The yardstick for the program's start-up time and memory: the least a Qt
// Widgets program does to put a titled top-level window on the screen.

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Minimal Qt window"));
  window.show();
  return QApplication::exec();
}
