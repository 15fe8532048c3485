#include "common/ui/testing/ui_testing.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <cstdlib>
#include <stdexcept>

#include "common/twips.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/launchers.h"

QApplication& Test_App() {
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "zorvela_ui_test";
        static char* argv[] = {name, nullptr};
        auto* a = new QApplication(argc, argv);
        Apply_UI_Font(*a);
        Install_Qt_Translation(*a);
        Twips_Per_Pixel_X = Twips_Per_Pixel_Y = 15;
        return a;
    }();
    return *app;
}

QWidget* Find_Widget(QWidget* root, const QString& name) {
    if (!root) return nullptr;
    if (root->objectName() == name) return root;
    return root->findChild<QWidget*>(name);
}

void Process_Events() {
    // A few rounds: a zero-time timer may start another.
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

void Click(QWidget* w) {
    if (!w) throw std::invalid_argument("Click: no such control");
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    Process_Events();
}

void Focus(QWidget* w) {
    if (!w) throw std::invalid_argument("Focus: no such control");
    QWidget* window = w->window();
    QApplication::setActiveWindow(window);
    w->setFocus(Qt::OtherFocusReason);
    Process_Events();
}

void Type(QWidget* w, const QString& text) {
    if (!w) throw std::invalid_argument("Type: no such control");
    if (!w->hasFocus()) Focus(w);
    Process_Events();
    QWidget* target = w->focusProxy() ? w->focusProxy() : w;
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(target, char(c.unicode()));
        else  // characters without a key of their own arrive as typed text
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
        Process_Events();
    }
}

void Key(QWidget* w, int key) {
    if (!w) throw std::invalid_argument("Key: no such control");
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key(key));
    Process_Events();
}

Scripted_Runner::Scripted_Runner() {
    Test_App();
    Install_Dialog_Runner([this](QDialog& d) {
        ++shown_;
        Titles.push_back(d.windowTitle());
        d.setResult(QDialog::Rejected);
        d.show();
        QApplication::setActiveWindow(&d);
        Process_Events();
        if (scripts_.empty()) {
            ADD_FAILURE() << "a modal dialog was shown without a script: " << d.windowTitle().toStdString();
            d.done(QDialog::Rejected);
            return d.result();
        }
        auto script = std::move(scripts_.front());
        scripts_.pop_front();
        script(d);
        Process_Events();
        if (d.isVisible()) d.done(QDialog::Rejected);
        return d.result();
    });
}

Scripted_Runner::~Scripted_Runner() { Install_Dialog_Runner({}); }

Scripted_Runner& Scripted_Runner::Then(std::function<void(QDialog&)> script) {
    scripts_.push_back(std::move(script));
    return *this;
}

Box_Answer Scripted_Message_Box::Show(const Box_Request& request) {
    Requests.push_back(request);
    if (Answers.empty()) return Default_Answer(request);
    const Box_Answer a = Answers.front();
    Answers.pop_front();
    return a;
}

std::vector<std::string> Scripted_Message_Box::Texts() const {
    std::vector<std::string> t;
    for (const Box_Request& r : Requests) t.push_back(r.Text);
    return t;
}

Scripted_Boxes::Scripted_Boxes() {
    auto box = std::make_unique<Scripted_Message_Box>();
    Box = box.get();
    Install_Message_Box(std::move(box));
}
Scripted_Boxes::~Scripted_Boxes() { Install_Message_Box(nullptr); }

std::vector<std::string> Scripted_File_Dialogs::Ask(const File_Dialog_Request& request) {
    Requests.push_back(request);
    if (Answers.empty()) return {};
    std::vector<std::string> a = std::move(Answers.front());
    Answers.pop_front();
    return a;
}

Scripted_Files::Scripted_Files() {
    auto d = std::make_unique<Scripted_File_Dialogs>();
    Dialogs = d.get();
    Install_File_Dialogs(std::move(d));
}
Scripted_Files::~Scripted_Files() { Install_File_Dialogs(nullptr); }

bool Compare_Images(const QImage& actual_in, const QImage& reference_in, std::string& why, double mean_tolerance,
                    double outlier_share) {
    const QImage a = actual_in.convertToFormat(QImage::Format_RGB32);
    const QImage r = reference_in.convertToFormat(QImage::Format_RGB32);
    if (a.size() != r.size()) {
        why = "size " + std::to_string(a.width()) + "x" + std::to_string(a.height()) + " against " +
              std::to_string(r.width()) + "x" + std::to_string(r.height());
        return false;
    }
    double sum = 0;
    int64_t outliers = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* pr = reinterpret_cast<const QRgb*>(r.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int d[3] = {std::abs(qRed(pa[x]) - qRed(pr[x])), std::abs(qGreen(pa[x]) - qGreen(pr[x])),
                              std::abs(qBlue(pa[x]) - qBlue(pr[x]))};
            sum += d[0] + d[1] + d[2];
            if (d[0] > 64 || d[1] > 64 || d[2] > 64) ++outliers;
        }
    }
    const double pixels = double(a.width()) * a.height();
    const double mean = pixels > 0 ? sum / (3 * pixels) : 0;
    const double share = pixels > 0 ? outliers / pixels : 0;
    if (mean <= mean_tolerance && share <= outlier_share) return true;
    why = "mean difference " + std::to_string(mean) + ", share of differing pixels " + std::to_string(share);
    return false;
}

// A picture that differs from its reference is kept beside the build's
// outputs ("<build>/screenshots/<reference name>.actual.png"), never in the
// folder the test happens to run in.
static void Save_Actual_Shot(const QImage& shot, const QString& ref) {
    const QString folder = QStringLiteral(ZV_BUILD_DIR "/screenshots");
    QDir().mkpath(folder);
    shot.save(folder + "/" + QFileInfo(ref).fileName() + ".actual.png");
}

bool Compare_Screenshot(QWidget* widget, const std::string& reference_png, std::string& why, double mean_tolerance,
                        double outlier_share) {
    Process_Events();
    QImage shot = widget->grab().toImage();
    if (widget->isWindow()) {
        // The offscreen platform draws no frame: a plain strip with the
        // window's caption stands in for the title bar.
        const int strip = 20;
        QImage framed(shot.width(), shot.height() + strip, QImage::Format_RGB32);
        framed.fill(QColor(60, 70, 100));
        QPainter p(&framed);
        p.setPen(Qt::white);
        p.setFont(QApplication::font());
        p.drawText(QRect(6, 0, shot.width() - 12, strip), Qt::AlignVCenter | Qt::AlignLeft, widget->windowTitle());
        p.drawImage(0, strip, shot);
        p.end();
        shot = framed;
    }
    const QString ref = QString::fromStdString(reference_png);
    if (qEnvironmentVariable("ZV_UPDATE_SCREENSHOTS") == "1") {
        QDir().mkpath(QFileInfo(ref).absolutePath());
        if (!shot.save(ref, "PNG")) {
            why = "cannot write " + reference_png;
            return false;
        }
        return true;
    }
    QImage reference;
    if (!reference.load(ref)) {
        why = "no reference picture " + reference_png + " (run with ZV_UPDATE_SCREENSHOTS=1 to make it)";
        Save_Actual_Shot(shot, ref);
        return false;
    }
    if (Compare_Images(shot, reference, why, mean_tolerance, outlier_share)) return true;
    Save_Actual_Shot(shot, ref);
    return false;
}
