// The program's start as a whole process for the start-up benchmark
// (scripts/bench-start.sh): Zorvela starts as it does for the user, opens
// the data file named by the first argument at its first activation, draws
// it in the output window as "描画開始" does, and quits once the main window
// and the drawn map have been painted on the screen, ending as the program
// does (End_At_Quit_After_Shut_Down).  Exit status 0 once the map is drawn
// and both are painted, 1 otherwise.
// With ZV_START_PHASES set, the seconds from main() to the end of each
// phase go to the standard error.  With ZV_START_GRAB naming a folder, the
// main window and the output window are grabbed there once the map is drawn
// (main.png, output.png), to compare the looks of two builds.
#include <QApplication>
#include <QEvent>
#include <QElapsedTimer>
#include <QImage>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/program_start.h"
#include "output/ui/print_window.h"

namespace {

// Counts the paints of the widgets it watches, except those made while
// they are grabbed, and calls Painted after each one counted.
class Paint_Count : public QObject {
public:
    int Paints = 0;
    bool Counting = true;
    std::function<void()> Painted;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (Counting && event->type() == QEvent::Paint) {
            ++Paints;
            if (Painted) Painted();
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

int main(int argc, char** argv) {
    Begin_Program_Start();
    QElapsedTimer clock;
    clock.start();
    const bool phases = std::getenv("ZV_START_PHASES") != nullptr;
    auto phase = [&](const char* name) {
        if (phases) std::fprintf(stderr, "%-24s %.4f\n", name, double(clock.nsecsElapsed()) / 1e9);
    };
    QApplication app(argc, argv);
    phase("application");
    frmSettei* window = Start_Main_Window(app, argc, argv);
    phase("main window shown");
    static int status = 1;
    End_At_Quit_After_Shut_Down(app, window, [] {
        if (std::getenv("ZV_START_PHASES")) std::fprintf(stderr, "%-24s (ends at the quit)\n", "event loop left");
        return status;
    });
    // The main window's paints from its start, the map view's from the
    // moment the map is drawn.
    Paint_Count main_paints, map_paints;
    window->installEventFilter(&main_paints);
    bool asked = false, drawn = false;
    QTimer poll;
    // The end comes right after the paint that completes the picture on
    // the screen, as a user sees it.
    auto ended = [&] {
        if (status == 0 || !drawn || main_paints.Paints == 0 || map_paints.Paints == 0) return;
        phase("windows painted");
        status = 0;
        poll.stop();
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    };
    main_paints.Painted = map_paints.Painted = ended;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!asked && window->First_Activation_Done() && window->cmdPrintGo->isEnabled()) {
            phase("data loaded");
            asked = true;
            window->cmdPrintGo_Click();
        }
        if (!drawn && window->Print_Window && window->Print_Window->Has_Picture()) {
            phase("map drawn");
            drawn = true;
            window->Print_Window->picMap->installEventFilter(&map_paints);
            if (const char* grab = std::getenv("ZV_START_GRAB")) {
                main_paints.Counting = map_paints.Counting = false;
                window->grab().toImage().save(QString::fromLocal8Bit(grab) + "/main.png");
                window->Print_Window->grab().toImage().save(QString::fromLocal8Bit(grab) + "/output.png");
                main_paints.Counting = map_paints.Counting = true;
            }
        }
        ended();
    });
    poll.start(0);
    QTimer::singleShot(60000, &app, &QCoreApplication::quit);  // never waits for ever
    app.exec();
    phase("event loop left");
    return status;
}
