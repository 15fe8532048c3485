// The parts every import window is built of: the folder box, the lists of
// choices with their select-all and clear buttons, the progress line and the
// run / cancel / help buttons.
#include <QListWidget>
#include <QPushButton>

#include "common/ui/desktop_open.h"
#include "common/ui/folder_box.h"
#include "common/ui/form_builder.h"
#include "common/ui/placement.h"
#include "common/ui/progress_line.h"
#include "importers/ui/import_windows.h"

// The callback is copied into the connection, so a temporary lambda may be passed. It can run as
// soon as code sets a folder, so the widgets it uses must be made before that.
Folder_Box* Import_Dialog::Put_Folder_Box(Twips_Place at, const std::function<void()>& changed) {
    auto* box = Put<Folder_Box>(this, "FolderSelectBox", nullptr, at.Left, at.Top, at.Width, at.Height);
    connect(box, &Folder_Box::Folder_Changed, this, [changed] { changed(); });
    return box;
}

QListWidget* Import_Dialog::Put_Choice_List(QWidget* frame, const char* name, Twips_Place at) {
    auto* list = Put<QListWidget>(frame, name, nullptr, at.Left, at.Top, at.Width, at.Height);
    // In this mode a click toggles one entry and leaves the others as they are, with no modifier
    // key needed.
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    return list;
}

Import_Dialog::Select_Buttons Import_Dialog::Put_Select_Buttons(QWidget* frame, QListWidget* list, const char* all_name,
                                                                Twips_Place all, const char* clear_name,
                                                                Twips_Place clear) {
    Select_Buttons b{Put_Button(frame, all_name, "すべて選択", all.Left, all.Top, all.Width, all.Height),
                     Put_Button(frame, clear_name, "選択クリア", clear.Left, clear.Top, clear.Width, clear.Height)};
    // The list is captured as a bare pointer, so it must live as long as the buttons. The frame is
    // the context object: its destruction ends both connections.
    connect(b.All, &QPushButton::clicked, frame, [list] { List_Select_All(list, true); });
    connect(b.Clear, &QPushButton::clicked, frame, [list] { List_Select_All(list, false); });
    return b;
}

Progress_Line* Import_Dialog::Put_Progress(Twips_Place at) {
    return Progress_Line::Put(this, "ProgressLabel", Progress_Line::Layout::Beside, at.Left, at.Top, at.Width,
                              at.Height);
}

// The places also carry the object names, so a window can give its cancel button another name, as
// frmSuchiTizu does with cmdEnd. The run function is copied into the connection, because the
// reference is only good during this call.
Import_Dialog::Action_Buttons Import_Dialog::Put_Action_Buttons(const Action_Places& p, int help_topic, const Run& ok) {
    Action_Buttons b{};
    b.OK = Put_Button(this, p.OK_Name, "ファイル変換", p.OK.Left, p.OK.Top, p.OK.Width, p.OK.Height);
    if (p.OK_Default) b.OK->setDefault(true);
    b.Cancel =
        Put_Button(this, p.Cancel_Name, "キャンセル", p.Cancel.Left, p.Cancel.Top, p.Cancel.Width, p.Cancel.Height);
    b.Help = Put_Button(this, "cmdHelp", "ヘルプ", p.Help.Left, p.Help.Top, p.Help.Width, p.Help.Height);
    connect(b.OK, &QPushButton::clicked, this, [ok] { ok(); });
    Cancel_On(b.Cancel);
    connect(b.Help, &QPushButton::clicked, this, [this, help_topic] { Show_Help(this, help_topic); });
    return b;
}
