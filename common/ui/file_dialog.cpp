/*
 * Turns requests for a file, folder or colour into modal dialogs and hands back plain paths and
 * numbers. The open, save and folder functions fill a File_Dialog_Request and pass it to
 * Current_File_Dialogs(), where an empty answer means cancelled. Saving goes on from there: the
 * extension is repaired and, with the program's own box, replacing is asked about, with a return
 * to the dialog on refusal. The colour dialog does not use that interface and goes straight to
 * Run_Modal.
 */
#include "common/ui/file_dialog.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLocale>
#include <QTimer>
#include <QTreeView>
#include <algorithm>

#include "common/file_util.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/message_box.h"

namespace {

std::unique_ptr<File_Dialogs>& Installed_Dialogs() {
    static std::unique_ptr<File_Dialogs> d;
    return d;
}

// The file list's dates in the program's locale (the file system model
// writes them in the system's, which may be English or C).
class Local_Date_Proxy : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Only the displayed text of column 3, the date, is replaced; other columns and roles pass
    // through. The index belongs to the proxy, so it must be mapped before the file system model
    // can use it.
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole && index.column() == 3)
            if (auto* files = qobject_cast<QFileSystemModel*>(sourceModel()))
                return QLocale().toString(files->lastModified(mapToSource(index)), QLocale::ShortFormat);
        return QIdentityProxyModel::data(index, role);
    }
};

// The size, type and date columns as wide as their headings and texts with
// room to spare, fitted again whenever rows come or change (the model reads
// folders on a thread of its own and fills the list in steps); the name
// column keeps the rest.
void Fit_File_Columns(QFileDialog& d, QAbstractItemModel* shown) {
    // Found by the object name Qt gives the detail list; without such a view the columns are left
    // as they are.
    auto* view = d.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view || !shown) return;
    // Starting a running timer restarts it, so a burst of row signals ends in one fit when control
    // is back in the event loop. That matters because a fit measures each row of the folder. As a
    // child of the view the timer goes away with it.
    auto* again = new QTimer(view);
    again->setSingleShot(true);
    again->setInterval(0);
    QObject::connect(again, &QTimer::timeout, view, [view, shown] {
        const QModelIndex root = view->rootIndex();
        const QFontMetrics text(view->font()), heading(view->header()->font());
        const int rows = shown->rowCount(root);
        // Column 0, the name, is left out.
        for (int c = 1; c < 4; ++c) {
            int w = heading.horizontalAdvance(shown->headerData(c, Qt::Horizontal).toString());
            for (int r = 0; r < rows; ++r)
                w = std::max(w, text.horizontalAdvance(shown->index(r, c, root).data().toString()));
            // The dialog makes these columns fit its own guesses; the user may still drag them.
            view->header()->setSectionResizeMode(c, QHeaderView::Interactive);
            // A heading of 40 pixels over a widest text of 85 gives a column of 105.
            view->header()->resizeSection(c, w + 20);
        }
    });
    auto fit = [again] { again->start(); };
    QObject::connect(shown, &QAbstractItemModel::rowsInserted, view, fit);
    QObject::connect(shown, &QAbstractItemModel::dataChanged, view, fit);
    QObject::connect(shown, &QAbstractItemModel::layoutChanged, view, fit);
    // Entering a folder the model has already read may insert no rows, so the change of folder
    // starts a fit itself.
    QObject::connect(&d, &QFileDialog::directoryEntered, view, fit);
}

// Turns "/data/out//" into "/data/out"; the size check leaves a lone "/" whole.
std::string Without_Trailing_Separator(std::string s) {
    while (s.size() > 1 && (s.back() == '/' || s.back() == '\\')) s.pop_back();
    return s;
}

}  // namespace

// The Qt dialogs serve whenever nothing is installed. Don't keep the reference over an
// Install_File_Dialogs call: the object then belongs to that function's caller.
File_Dialogs& Current_File_Dialogs() {
    static Qt_File_Dialogs qt;
    return Installed_Dialogs() ? *Installed_Dialogs() : static_cast<File_Dialogs&>(qt);
}

std::unique_ptr<File_Dialogs> Install_File_Dialogs(std::unique_ptr<File_Dialogs> dialogs) {
    std::unique_ptr<File_Dialogs> old = std::move(Installed_Dialogs());
    Installed_Dialogs() = std::move(dialogs);
    return old;
}

// Answers with the chosen paths, or with an empty list when the dialog is not accepted, which the
// callers in turn take as a cancel.
std::vector<std::string> Qt_File_Dialogs::Ask(const File_Dialog_Request& r) {
    QFileDialog d(r.Owner, QString::fromStdString(r.Title), QString::fromStdString(r.Folder));
    d.setNameFilter(QString::fromStdString(Dialog_Filter_Text(r.Filters)));
    switch (r.Dialog) {
    case File_Dialog_Request::Open: d.setFileMode(QFileDialog::ExistingFile); break;
    case File_Dialog_Request::Open_Many: d.setFileMode(QFileDialog::ExistingFiles); break;
    case File_Dialog_Request::Save:
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setFileMode(QFileDialog::AnyFile);
        // Qt adds this suffix to a name typed without one.
        d.setDefaultSuffix(QString::fromStdString(r.Default_Suffix));
        if (!r.Proposed.empty()) d.selectFile(QString::fromStdString(r.Proposed));
        // Set when the caller asks about replacing by itself, or the user would be asked twice.
        if (!r.Asks_Replace) d.setOption(QFileDialog::DontConfirmOverwrite);
        break;
    case File_Dialog_Request::Choose_Folder:
        d.setFileMode(QFileDialog::Directory);
        d.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    // setProxyModel makes the dialog's file system model the proxy's source, which data() depends
    // on. The columns are fitted on the proxy, so that the dates are measured as they are shown.
    auto* proxy = new Local_Date_Proxy(&d);
    d.setProxyModel(proxy);
    Fit_File_Columns(d, proxy);
    d.resize(std::max(d.width(), 760), std::max(d.height(), 440));
    std::vector<std::string> chosen;
    if (Run_Modal(d) != QDialog::Accepted) return chosen;
    for (const QString& f : d.selectedFiles()) chosen.push_back(f.toStdString());
    return chosen;
}

// On a cancel the path and name stay untouched, so callers may pass their current values.
bool Open_File_Dialog(QWidget* owner, const std::string& folder, const std::string& title,
                      const std::string& filter_list, std::string& path, std::string& name) {
    File_Dialog_Request r{File_Dialog_Request::Open, owner, folder, title, Parse_Filter_List(filter_list), "", ""};
    const std::vector<std::string> chosen = Current_File_Dialogs().Ask(r);
    if (chosen.empty()) return false;
    path = chosen.front();
    name = Get_File_Name(path);
    return true;
}

// Returns the number of files, or -1 on a cancel with the outputs unchanged. The extension comes
// without its dot: "csv" makes the pattern "*.csv".
int32_t Open_Files_Dialog(QWidget* owner, const std::string& folder, const std::string& title,
                          const std::string& extension, std::string& chosen_folder, std::vector<std::string>& paths,
                          std::vector<std::string>& names) {
    File_Dialog_Request r{File_Dialog_Request::Open_Many,   owner, folder, title,
                          {{"ファイル", "*." + extension}}, "",    ""};
    const std::vector<std::string> chosen = Current_File_Dialogs().Ask(r);
    if (chosen.empty()) return -1;
    paths = chosen;
    Split_Chosen_Files(chosen, chosen_folder, names);
    return int32_t(paths.size());
}

bool Save_File_Dialog(QWidget* owner, const std::string& folder, const std::string& title,
                      const std::string& filter_list, const std::string& extension, std::string& path,
                      std::string& name, Replace_Question replace) {
    std::string proposed;
    // A path wins over a name as the proposal. Whichever is used is overwritten before the dialog
    // opens, so after a cancel it holds the proposed form, not the one passed in.
    if (!path.empty()) {
        path = Propose_Save_Name(path, extension);
        proposed = path;
    } else if (!name.empty()) {
        name = Propose_Save_Name(name, extension);
        proposed = name;
    }
    // With the program's own box the dialog's replace question is switched off, and the question
    // comes after the extension repair, about the name that will really be written.
    const bool own_box = replace == Replace_Question::Own_Box;
    for (;;) {
        File_Dialog_Request r{File_Dialog_Request::Save,      owner,     folder,   title,
                              Parse_Filter_List(filter_list), extension, proposed, !own_box};
        const std::vector<std::string> chosen = Current_File_Dialogs().Ask(r);
        if (chosen.empty()) return false;
        Save_Name_Result s = Repair_Save_Extension(chosen.front(), Get_File_Name(chosen.front()), extension);
        if (s.Repaired) Show_MsgBox(Extension_Repair_Message(extension), 1);
        if (own_box && !Ask_Replace(s.Path)) {
            // After a refusal the dialog opens again with the repaired path proposed, so the user
            // can alter it instead of typing it anew.
            proposed = s.Path;
            continue;
        }
        path = s.Path;
        name = s.Name;
        return true;
    }
}

bool Ask_Replace(const std::string& path) { return Check_OverWrite(path, Ask_Replace_Question); }

bool Ask_Replace_Question(const std::string& question) {
    MsgBox_Position_Set();
    return MsgBox(question, Box_Buttons::Yes_No) != Box_Answer::No;
}

// Lets a write to the remembered path through without a question, but only once; a different path,
// or a second write, is asked about.
bool Replace_Consent::May_Write(const std::string& path, const std::function<bool(const std::string& question)>& ask) {
    const bool asked = !chosen_.empty() && path == chosen_;
    // Cleared on a mismatch too, so an old consent can't cover a later write.
    chosen_.clear();
    if (asked) return true;
    // Without a callback the question is put by the message box.
    return ask ? Check_OverWrite(path, ask) : Ask_Replace(path);
}

bool Select_Folder_Dialog(QWidget* owner, const std::string& folder, const std::string& title, std::string& chosen) {
    File_Dialog_Request r{File_Dialog_Request::Choose_Folder, owner, folder, title, {}, "", ""};
    const std::vector<std::string> answer = Current_File_Dialogs().Ask(r);
    if (answer.empty()) return false;
    chosen = Without_Trailing_Separator(answer.front());
    return true;
}

// Packs the colour with red in the lowest byte: red 255, green 128, blue 0 gives 255 + 256 * 128 =
// 33023. The argument is output only; the dialog starts at black, and a cancel leaves it
// unchanged.
bool Choose_Color(QWidget* owner, int32_t& colour) {
    static bool first_use = true;
    // Qt keeps the custom colours for the whole program, so they are whitened only once; doing it
    // at each opening would wipe those the user has added.
    if (first_use) {
        for (int i = 0; i < QColorDialog::customCount(); ++i) QColorDialog::setCustomColor(i, QColor(255, 255, 255));
        first_use = false;
    }
    QColorDialog d(owner);
    d.setCurrentColor(QColor(0, 0, 0));
    if (Run_Modal(d) != QDialog::Accepted) return false;
    const QColor c = d.selectedColor();
    colour = c.red() + 256 * c.green() + 65536 * c.blue();
    return true;
}
