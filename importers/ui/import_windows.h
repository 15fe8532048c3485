// The import windows of the public map data, opened from the map editor's
// import menu and kept (hidden) between uses: frmSuchiTizu500MAN, the
// 1:5,000,000 general map, and frmSuchiTizu, the 1:25,000 / 1:200,000
// boundary mesh files.  Show_Import shows a window modally and tells
// whether it closed with an import done.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/ui/kept_dialog.h"
#include "common/ui/run_frame.h"
#include "mapops/import_session.h"
#include "importers/small_scale_map.h"

class QCheckBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class Folder_Box;
class Progress_Line;

// What the import windows share: the modal show, kept between showings
// (the close box unloads them, Kept_Dialog).
class Import_Dialog : public Kept_Dialog {
public:
    using Kept_Dialog::Kept_Dialog;
    // Shown modally; Done when it closed with an import done (accepted),
    // else Declined.
    Import_Result Run_Import_Window();
    // Shown modally; true when it closed with an import done.
    bool Show_Import() { return Run_Import_Window() == Import_Result::Done; }
protected:
    // The notes of a run (one line each) in one information box; nothing
    // without notes.
    static void Show_Notes(const std::vector<std::string>& notes);
    // The four naming boxes in a frame, the second ticked; a third tick is refused.
    static void Put_Naming_Boxes(QWidget* frame, std::array<QCheckBox*, 4>& boxes, double width);
    // The remembered folder of the settings slot (null without settings).
    static std::string* Folder_Slot(const Map_Import_Env& env, int slot);
    // The button closes the window as cancelled (rejected).
    void Cancel_On(QPushButton* button);

    // ---- the frame the import windows are built of (places in twips) ----
    struct Twips_Place {
        double Left, Top, Width, Height;
    };
    // The folder box "FolderSelectBox" on the window; a folder changed
    // (set by code or chosen) calls `changed`.
    Folder_Box* Put_Folder_Box(Twips_Place at, const std::function<void()>& changed);
    // A list where several entries are chosen at once, named `name`, in the frame.
    static QListWidget* Put_Choice_List(QWidget* frame, const char* name, Twips_Place at);
    // "すべて選択" and "選択クリア" under the list: they select every entry
    // of the list or none.
    struct Select_Buttons {
        QPushButton *All, *Clear;
    };
    static Select_Buttons Put_Select_Buttons(QWidget* frame, QListWidget* list, const char* all_name, Twips_Place all,
                                             const char* clear_name, Twips_Place clear);
    // The progress line "ProgressLabel" on the window, hidden until a run starts.
    Progress_Line* Put_Progress(Twips_Place at);
    // "ファイル変換" (runs `ok`; Enter presses it when `ok_default`),
    // "キャンセル" (closes as cancelled) and "ヘルプ" (opens the help topic),
    // made in this order.
    struct Action_Buttons {
        QPushButton *OK, *Cancel, *Help;
    };
    struct Action_Places {
        Twips_Place OK, Cancel, Help;
        bool OK_Default = true;
        const char* OK_Name = "cmdOK";
        const char* Cancel_Name = "cmdCancel";
    };
    using Run = std::function<void()>;
    Action_Buttons Put_Action_Buttons(const Action_Places& places, int help_topic, const Run& ok);
};

class frmSuchiTizu500MAN : public Import_Dialog {
public:
    explicit frmSuchiTizu500MAN(Map_Import_Env env, QWidget* parent = nullptr);

    // The layer boxes in the order of SmallScale_Layers.
    std::array<QCheckBox*, SmallScale_Layer_Num> Layer_Box{};
    QGroupBox *Frame1, *Frame2, *Frame3, *Frame4;
    Folder_Box* FolderSelectBox;
    Progress_Line* ProgressLabel;
    QPushButton *cmdOK, *cmdCancel, *cmdHelp;

    void Find_Layer_Files();
    void cmdOK_Click();

private:
    Map_Import_Env env_;
};

// The 25000 administrative boundaries in XML (fiscal year 2004 on).
class frmSuchi25000GyoseiXML : public Import_Dialog {
public:
    explicit frmSuchi25000GyoseiXML(Map_Import_Env env, QWidget* parent = nullptr);

    Folder_Box* FolderSelectBox;
    QGroupBox* Frame1;
    QListWidget* lstGyousei;
    QCheckBox* chkSuibu;
    QGroupBox* framObName;
    std::array<QCheckBox*, 4> chkObject_name{};
    Progress_Line* ProgressLabel;
    QPushButton *cmdOK, *cmdCancel, *cmdHelp;

    void Set_Gyousei_List();
    void cmdOK_Click();

private:
    Map_Import_Env env_;
    std::vector<std::pair<int, std::string>> files_;  // the list's prefecture files
};

// A chosen first-level grid square: its four-digit code and its name.
using Mesh_Entry = std::pair<std::string, std::string>;

class frmSuchiTizu : public Import_Dialog {
public:
    explicit frmSuchiTizu(Map_Import_Env env, QWidget* parent = nullptr);

    // The index file the grid-square index window reads ("" the program's).
    std::string Mesh_Index_File;
    // The chosen squares, shown in lstMeshList.
    void Set_Selected_Meshes(const std::vector<Mesh_Entry>& meshes);
    const std::vector<Mesh_Entry>& Selected_Meshes() const { return meshes_; }

    QPushButton* cmdSelectMesh;
    QListWidget* lstMeshList;
    QGroupBox* framObName;
    std::array<QCheckBox*, 4> chkObject_name{};
    QGroupBox* framGetAdmin;
    std::array<QRadioButton*, 2> optMapKind{};
    Folder_Box* FolderSelectBox;
    Progress_Line* ProgressLabel;
    QPushButton *cmdOK, *cmdEnd, *cmdHelp;

    void cmdSelectMesh_Click();
    void optMapKind_Click(int index);
    void cmdOK_Click();

private:
    Map_Import_Env env_;
    std::vector<Mesh_Entry> meshes_;
};
