// The yardstick for the program's start-up time and memory: the least a Qt
// Widgets program does to put a titled top-level window on the screen.

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Minimal Qt window"));
  // The program's window size, so that both draw into backing stores of the
  // same size (left to Qt, this window would be 640 x 480 and hold some 1 MB
  // more of pixels than the program's).
  window.resize(186, 271);
  window.show();
  return QApplication::exec();
}
