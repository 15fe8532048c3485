// The start-up benchmark's yardstick (scripts/bench-start.sh): a bare Qt
// Widgets program, a main window holding a label, shown until the label
// has been painted, and the end.  Exit status 0 once it was painted, 1
// otherwise: a window that ends before its first paint was never on the
// screen.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

namespace {

// Ends the event loop after the first paint of what it watches.
class First_Paint : public QObject {
public:
    bool Painted = false;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !Painted) {
            Painted = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    auto* label = new QLabel(QString::fromUtf8("地図"), &window);
    First_Paint paint;
    label->installEventFilter(&paint);
    window.setCentralWidget(label);
    window.show();
    QTimer::singleShot(60000, &app, &QCoreApplication::quit);  // never waits for ever
    app.exec();
    return paint.Painted ? 0 : 1;
}
