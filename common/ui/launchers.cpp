#include "common/ui/launchers.h"

#include <fontconfig/fontconfig.h>
#include <langinfo.h>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QThreadPool>
#include <QTranslator>

#include <clocale>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "common/numbers.h"
#include "common/thread_placement.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/placement.h"
#include "common/ui/small_dialogs.h"
#include "common/work_split.h"

int32_t Select_from_List(int32_t count, const std::vector<std::string>& items, const std::string& title,
                         int32_t initial_index) {
    frmSelectList d;
    for (int32_t i = 0; i < count && i < int32_t(items.size()); ++i)
        d.cboList->addItem(QString::fromStdString(items[i]));
    Set_Combo_DropWidth(d.cboList);
    d.lblTitle->setText(QString::fromStdString(title));
    d.cboList->setCurrentIndex(initial_index >= 0 && initial_index < d.cboList->count() ? initial_index : -1);
    if (Run_Modal(d) != QDialog::Accepted) return -1;
    return d.cboList->currentIndex();
}

bool Input_ThinningPoint_Distance(bool distance_flag, bool area_flag, float& distance, float& area, int16_t& note_flag,
                                  const std::string& scale_unit) {
    frmSmootingLineIn d;
    d.framSize[0]->setEnabled(distance_flag);
    d.framSize[1]->setEnabled(area_flag);
    int32_t i = 0, decimals = 0;
    Get_Digit_Count(distance, i, decimals);
    if (i + decimals > 5) decimals = std::max(5 - i, 0);
    d.txtSize[0]->setText(QString::fromStdString(Format_Number_Width(distance, std::max(i, 1), decimals, 0)).trimmed());
    d.txtSize[1]->setText(QString::fromStdString(General_Number_Text(area)));
    d.lblExplanation->setVisible(note_flag == -1);
    d.lblUnit[0]->setText(QString::fromStdString(scale_unit));
    d.lblUnit[1]->setText(QString::fromStdString(scale_unit + "^2"));
    if (Run_Modal(d) != QDialog::Accepted) return false;
    if (distance_flag) distance = float(Lenient_Number_Value(d.txtSize[0]->text().toStdString()));
    if (area_flag) area = float(Lenient_Number_Value(d.txtSize[1]->text().toStdString()));
    return true;
}

std::string Check_Font_Name(const std::string& name, const std::string& base_font) {
    const QString family = QString::fromStdString(name);
    for (const QString& f : QFontDatabase::families())
        if (f == family) return name;
    return base_font;
}

void Set_FileCareer_Menu(const std::vector<QAction*>& items, const std::vector<Recent_Menu_Item>& menu) {
    for (std::size_t i = 0; i < items.size() && i < menu.size(); ++i) {
        if (!items[i]) continue;
        items[i]->setEnabled(menu[i].Enabled);
        if (menu[i].Set_Caption) items[i]->setText(QString::fromStdString(menu[i].Caption));
        // An unused row's item stays in the menu, disabled: no item is hidden.
    }
}

bool Install_Qt_Translation(QApplication& app) {
    // Dates, month names and numbers in Qt's own windows (the file dialogs'
    // columns) are Japanese too.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    static QTranslator* translator = nullptr;
    if (translator) return true;
    auto* t = new QTranslator(&app);
    if (!t->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    translator = t;
    return true;
}

void Apply_UI_Font(QApplication& app) {
    QFont font(QStringLiteral("IPAGothic"), 9);
    font.setStyleHint(QFont::SansSerif);
    app.setFont(font);
}

namespace {

// The early reading of the font configuration, begun once and done once.
struct Early_Font_Configuration {
    std::mutex Lock;
    std::condition_variable Read_Done;
    bool Asked = false, Begun = false, Read = false;
};

// Never destroyed: the thread that reads may outlive main().
Early_Font_Configuration& Early_Fonts() {
    static auto* early = new Early_Font_Configuration;
    return *early;
}

bool Utf8_Locale() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

}  // namespace

bool Read_Font_Configuration_Early() {
    Early_Font_Configuration& early = Early_Fonts();
    std::lock_guard lock(early.Lock);
    if (early.Asked) return early.Begun;
    early.Asked = true;
    std::setlocale(LC_ALL, "");
    if (Usable_Processors() < 2 || !Utf8_Locale() || std::getenv("DESKTOP_STARTUP_ID") ||
        std::getenv("XDG_ACTIVATION_TOKEN") || std::getenv("WAYLAND_DISPLAY"))
        return false;
    // The reader runs off the CPU of the thread that goes on to make the
    // application from its start: a thread that moved itself there could
    // first wait milliseconds for a turn on that thread's CPU.
    const int caller_cpu = Current_CPU();
    const bool started = Start_Thread_Off_CPU(caller_cpu, [&early] {
        FcInit();
        std::lock_guard done(early.Lock);
        early.Read = true;
        early.Read_Done.notify_all();
    });
    if (!started) return false;  // no thread to be had: Qt reads it when it needs it
    early.Begun = true;
    return true;
}

void Wait_For_Font_Configuration() {
    Early_Font_Configuration& early = Early_Fonts();
    std::unique_lock lock(early.Lock);
    early.Read_Done.wait(lock, [&] { return !early.Begun || early.Read; });
}

bool Warm_Up_Fonts() {
    static const bool begun = [] {
        // On one CPU the worker would only take turns with the windows' thread.
        if (Usable_Processors() < 2) return false;
        // The worker keeps off the CPU of the windows' thread: left on it, it
        // would take turns with it instead of running beside it.
        const int windows_cpu = Current_CPU();
        QThreadPool::globalInstance()->start([windows_cpu] {
            Keep_Off_CPU off(windows_cpu);
            // Qt's own reading of the configuration finds it read.
            Wait_For_Font_Configuration();
            (void)QFontDatabase::families();
        });
        return true;
    }();
    return begun;
}
