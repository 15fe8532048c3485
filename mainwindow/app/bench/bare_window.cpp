// The start-up benchmark's yardstick (scripts/bench-start.sh): a bare Qt
// Widgets program, a main window holding a label, shown, one turn of the
// event loop, and the end.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QString::fromUtf8("地図"), &window));
    window.show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
