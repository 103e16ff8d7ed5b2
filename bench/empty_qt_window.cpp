// The yardstick for the program's start-up and memory: an empty Qt window of the splash's
// size, linked to Qt Widgets alone. scripts/bench starts it next to the program.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(286, 103);
    window.show();
    return app.exec();
}
