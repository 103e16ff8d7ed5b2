// The yardsticks for the program's start-up and memory, linked to Qt Widgets alone and of the
// splash's size: an empty Qt window, and with --text the same window showing one line of
// text, which is what pays for the fonts. scripts/bench starts them next to the program.
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(286, 103);
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0)
        new QLabel(QStringLiteral("Now Processing..."), &window);
    window.show();
    return app.exec();
}
