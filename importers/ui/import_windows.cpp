/*
 * Gathers the choices made in three import windows into request structures and runs the matching
 * import, on top of helpers shared through Import_Dialog. Each constructor builds its widgets
 * first and sets the remembered folder last, because in two of the windows that refreshes what can
 * be chosen. The OK handlers store the folder in the settings, fill the request and run the import
 * with the window disabled. Only a successful run reaches accept, which Run_Import_Window reports
 * as Done; after a failure the window stays open with its choices.
 */
#include "importers/ui/import_windows.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "common/prefecture_names.h"
#include "common/program_settings.h"
#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/folder_box.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "common/ui/progress_line.h"
#include "elevation/ui/mesh_index_window.h"
#include "importers/admin_boundary_xml.h"
#include "importers/boundary_mesh.h"
#include "importers/municipality_names.h"

namespace {

// Points into the settings themselves: reading gives the folder last used, writing through it
// remembers a new one. Callers test for null before either.
std::string* Remembered_Folder(const Map_Import_Env& env, int slot) {
    return env.Settings ? &env.Settings->Folder_Setting.Folder[std::size_t(slot)] : nullptr;
}

}  // namespace

void Import_Dialog::Show_Notes(const std::vector<std::string>& notes) {
    std::string text;
    for (const std::string& n : notes) text += n + "\n";
    if (!text.empty()) MsgBox(text, Box_Buttons::OK, Box_Icon::Information);
}

// The handlers keep a reference to the array, not a copy, so it must outlive the boxes; the
// windows pass a member of their own.
void Import_Dialog::Put_Naming_Boxes(QWidget* frame, std::array<QCheckBox*, 4>& boxes, double width) {
    for (int i = 0; i < 4; ++i) {
        boxes[std::size_t(i)] = Put<QCheckBox>(frame, Indexed("chkObject_name", i), Boundary_Name_Options[std::size_t(i)],
                                               240, 300 + 300 * i, width - 400, 300);
        // The new tick is already counted when the handler runs: with boxes 0 and 1 ticked, a
        // click on box 2 gives 3, and box 2 is cleared again. Qt sends clicked for the user's
        // clicks but not for setChecked, so clearing the box here does not start the handler
        // again.
        QObject::connect(boxes[std::size_t(i)], &QCheckBox::clicked, frame, [&boxes, i] {
            int ticked = 0;
            for (QCheckBox* b : boxes) ticked += b->isChecked();
            if (ticked > 2) {
                Show_MsgBox("取得できるオブジェクト名は２つまでです。", 1);
                boxes[std::size_t(i)]->setChecked(false);
            }
        });
    }
    boxes[1]->setChecked(true);
}

Import_Result Import_Dialog::Run_Import_Window() {
    return Run_Kept() == QDialog::Accepted ? Import_Result::Done : Import_Result::Declined;
}

std::string* Import_Dialog::Folder_Slot(const Map_Import_Env& env, int slot) {
    return Remembered_Folder(env, slot);
}

void Import_Dialog::Cancel_On(QPushButton* button) {
    connect(button, &QPushButton::clicked, this, &QDialog::reject);
}


// ---- the 1:5,000,000 general map ----------------------------------------------

frmSuchiTizu500MAN::frmSuchiTizu500MAN(Map_Import_Env env, QWidget* parent) : Import_Dialog(parent), env_(env) {
    Set_Form(this, "frmSuchiTizu500MAN", QString::fromUtf8("数値地図500万（総合）読み込み"), 6120, 4800);
    Frame1 = Put<QGroupBox>(this, "Frame1", "行政", 120, 60, 2820, 1020);
    Frame3 = Put<QGroupBox>(this, "Frame3", "水部", 3120, 60, 2820, 1020);
    Frame2 = Put<QGroupBox>(this, "Frame2", "交通施設", 120, 1140, 2820, 1920);
    Frame4 = Put<QGroupBox>(this, "Frame4", "高低", 3120, 1140, 2820, 1620);
    // Which frame each layer box stands in, and its row there.
    struct Place {
        QWidget* Frame;
        int Row;
    };
    // The position in this table is the layer's index in SmallScale_Layers, so both must keep the
    // same order. Entry 8 is row 4 of Frame2, which puts its top at 300 + 300 * 4 = 1500. The last
    // box stands on the window itself, at a fixed place, and its row is not used.
    const Place places[SmallScale_Layer_Num] = {{Frame1, 0}, {Frame1, 1}, {Frame3, 0}, {Frame3, 1}, {Frame2, 0},
                                                {Frame2, 1}, {Frame2, 2}, {Frame2, 3}, {Frame2, 4}, {Frame4, 0},
                                                {Frame4, 1}, {Frame4, 2}, {Frame4, 3}, {this, 0}};
    for (int k = 0; k < SmallScale_Layer_Num; ++k) {
        const SmallScale_Layer_Info& layer = SmallScale_Layers[std::size_t(k)];
        const bool outside = places[k].Frame == this;
        Layer_Box[std::size_t(k)] = Put<QCheckBox>(places[k].Frame, layer.Box, layer.Caption, outside ? 3240 : 240,
                                                   outside ? 2820 : 300 + 300 * places[k].Row, 2400, 300);
    }
    FolderSelectBox = Put_Folder_Box({120, 3240, 5820, 360}, [this] { Find_Layer_Files(); });
    ProgressLabel = Put_Progress({120, 3660, 5820, 300});
    const auto buttons =
        Put_Action_Buttons({{120, 4080, 1860, 480}, {2130, 4080, 1860, 480}, {4080, 4080, 1860, 480}, false}, 156,
                           [this] { cmdOK_Click(); });
    cmdOK = buttons.OK;
    cmdCancel = buttons.Cancel;
    cmdHelp = buttons.Help;
    // Form_Load
    const std::string* folder = Remembered_Folder(env_, Folder_SuchiTizu500MAN);
    // Setting the folder runs Find_Layer_Files through the callback, so the layer boxes must exist
    // by now.
    FolderSelectBox->Set_Folder(Qs(folder ? *folder : std::string()));
}

// The leading colons call the free function of the same name, which gives one file name per layer.
// The name is kept in the box's Tag property for cmdOK_Click, and a layer without a file gets its
// box disabled. Ticks are left alone, so they survive a change of folder.
void frmSuchiTizu500MAN::Find_Layer_Files() {
    const auto found = ::Find_Layer_Files(Ss(FolderSelectBox->Folder()));
    for (int k = 0; k < SmallScale_Layer_Num; ++k) {
        QCheckBox* box = Layer_Box[std::size_t(k)];
        box->setProperty("Tag", Qs(found[std::size_t(k)]));
        box->setEnabled(!found[std::size_t(k)].empty());
    }
}

void frmSuchiTizu500MAN::cmdOK_Click() {
    SmallScale_Import_Request request;
    request.Folder = Ss(FolderSelectBox->Folder());
    // The folder is remembered before the run, so it stays remembered when the import fails.
    if (std::string* slot = Remembered_Folder(env_, Folder_SuchiTizu500MAN)) *slot = request.Folder;
    for (int k = 0; k < SmallScale_Layer_Num; ++k) {
        QCheckBox* box = Layer_Box[std::size_t(k)];
        // A box can be ticked and disabled at once, after a change to a folder without its file,
        // so both states are tested. The entries of other layers are left as the request was
        // created.
        if (box->isEnabled() && box->isChecked()) request.Files[std::size_t(k)] = Ss(box->property("Tag").toString());
    }
    if (!Run_Disabled(*this, {ProgressLabel}, [&](::ProgressLabel* progress, std::string& message) {
            return Import_SmallScale_Map(env_, request, progress, message);
        }).Done())
        return;
    accept();
}


// ---- the boundary mesh files ------------------------------------------------------

frmSuchiTizu::frmSuchiTizu(Map_Import_Env env, QWidget* parent) : Import_Dialog(parent), env_(env) {
    Set_Form(this, "frmSuchiTizu",
             QString::fromUtf8("数値地図25000(行政界・海岸線)、数値地図200000(行政界・海岸線)読み込み"), 7320, 4440);
    cmdSelectMesh = Put_Button(this, "cmdSelectMesh", "取得範囲設定", 120, 120, 2400, 420);
    lstMeshList = Put<QListWidget>(this, "lstMeshList", nullptr, 120, 600, 2400, 3300);
    framObName = Put<QGroupBox>(this, "framObName", "オブジェクト名設定", 2700, 60, 4500, 1560);
    Put_Naming_Boxes(framObName, chkObject_name, 4500);
    framGetAdmin = Put<QGroupBox>(this, "framGetAdmin", "読みとり数値地図", 2700, 1740, 4500, 960);
    const char* kinds[2] = {"数値地図25000", "数値地図200000"};
    for (int i = 0; i < 2; ++i) {
        optMapKind[std::size_t(i)] = Put<QRadioButton>(framGetAdmin, Indexed("optMapKind", i), kinds[i], 240,
                                                       300 + 300 * i, 4100, 300);
        connect(optMapKind[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { optMapKind_Click(i); });
    }
    // No list depends on the folder in this window, so the box has no change callback; its folder
    // is read when OK is pressed.
    FolderSelectBox = Put<Folder_Box>(this, "FolderSelectBox", nullptr, 2700, 2880, 4500, 360);
    ProgressLabel = Put_Progress({120, 3990, 7080, 300});
    const auto buttons = Put_Action_Buttons(
        {{2700, 3420, 1440, 480}, {4230, 3420, 1440, 480}, {5760, 3420, 1440, 480}, false, "cmdOK", "cmdEnd"}, 150,
        [this] { cmdOK_Click(); });
    cmdOK = buttons.OK;
    cmdOK->setToolTip(QString::fromUtf8("選択箇所をZorvela形式に変換します"));
    cmdEnd = buttons.Cancel;
    cmdHelp = buttons.Help;
    connect(cmdSelectMesh, &QPushButton::clicked, this, [this] { cmdSelectMesh_Click(); });
    // Form_Load
    optMapKind[0]->setChecked(true);
    // setChecked does not send clicked, so the handler is called by hand to show the folder of the
    // first product. It needs FolderSelectBox, which is made above.
    optMapKind_Click(0);
}

// Replaces the whole selection. Rows and meshes_ keep the same order, and a row shows the code and
// the name with a slash between them.
void frmSuchiTizu::Set_Selected_Meshes(const std::vector<Mesh_Entry>& meshes) {
    meshes_ = meshes;
    lstMeshList->clear();
    for (const Mesh_Entry& m : meshes_) lstMeshList->addItem(Qs(m.first + "/" + m.second));
}

void frmSuchiTizu::cmdSelectMesh_Click() {
    // The index window opens on the squares chosen so far.
    std::vector<Mesh_Sheet> current;
    for (const Mesh_Entry& m : meshes_) current.push_back(Mesh_Sheet{m.first, m.second});
    // Styles is dereferenced here, so the environment must supply it before this button is used.
    // Without a result from the index window the earlier selection stays.
    const auto picked = Show_Mesh_Index_Map(this, *env_.Styles, Mesh_Kind_Primary, current, Mesh_Index_File);
    if (!picked) return;
    std::vector<Mesh_Entry> chosen;
    for (const Mesh_Sheet& sheet : *picked) chosen.push_back({sheet.Code, sheet.Name});
    Set_Selected_Meshes(chosen);
}

// Each product has its own remembered folder. Switching replaces the folder in the box, and one
// that was entered but not yet stored by cmdOK_Click is lost.
void frmSuchiTizu::optMapKind_Click(int index) {
    const std::string* folder = Remembered_Folder(env_, index == 0 ? Folder_SuchiTizu25000 : Folder_SuchiTizu200000);
    FolderSelectBox->Set_Folder(Qs(folder ? *folder : std::string()));
}

void frmSuchiTizu::cmdOK_Click() {
    Boundary_Mesh_Request request;
    // Product is 0 for the 25000 files and 1 for the 200000 files; the same number picks the
    // settings slot below.
    request.Product = optMapKind[0]->isChecked() ? 0 : 1;
    request.Folder = Ss(FolderSelectBox->Folder());
    for (const Mesh_Entry& m : meshes_) request.Codes.push_back(m.first);
    for (int i = 0; i < 4; ++i) request.Naming[std::size_t(i)] = chkObject_name[std::size_t(i)]->isChecked();
    std::string message;
    // The folder is stored as soon as at least one square is chosen, even if the check below then
    // refuses the request.
    if (!request.Codes.empty())
        if (std::string* slot = Remembered_Folder(env_, request.Product == 0 ? Folder_SuchiTizu25000 : Folder_SuchiTizu200000))
            *slot = request.Folder;
    if (!Check_Boundary_Mesh_Request(request, message)) {
        // The kind of message box is picked by comparing the text, so this string must stay
        // identical to the one the check returns; otherwise the message falls to the other box.
        if (message == "オブジェクト名を設定してください。")
            Show_MsgBox(message, 1);
        else
            MsgBox(message, Box_Buttons::OK, Box_Icon::Exclamation);
        return;
    }
    if (!Run_Disabled(*this, {ProgressLabel}, [&](::ProgressLabel* progress, std::string& m) {
            return Import_Boundary_Mesh(env_, request, progress, m);
        }).Done())
        return;
    accept();
}


// ---- the 25000 administrative boundaries in XML -------------------------------------

frmSuchi25000GyoseiXML::frmSuchi25000GyoseiXML(Map_Import_Env env, QWidget* parent) : Import_Dialog(parent), env_(env) {
    Set_Form(this, "frmSuchi25000GyoseiXML", QString::fromUtf8("数値地図25000（行政界・海岸線）平成16年度版以降読み込み"),
             7320, 4980);
    // The callback uses the list and the water box, which are made further down. That works
    // because the folder is first set at the end of the constructor.
    FolderSelectBox = Put_Folder_Box({120, 120, 7080, 360}, [this] { Set_Gyousei_List(); });
    Frame1 = Put<QGroupBox>(this, "Frame1", "取得都道府県", 120, 600, 3000, 3300);
    lstGyousei = Put_Choice_List(Frame1, "lstGyousei", {120, 300, 2760, 2880});
    chkSuibu = Put<QCheckBox>(this, "chkSuibu", "水部データ取得", 3300, 600, 3900, 300);
    chkSuibu->setChecked(true);
    framObName = Put<QGroupBox>(this, "framObName", "オブジェクト名設定", 3300, 1020, 3900, 1560);
    Put_Naming_Boxes(framObName, chkObject_name, 3900);
    const auto buttons = Put_Action_Buttons({{3300, 3420, 1260, 480}, {4620, 3420, 1260, 480}, {5940, 3420, 1260, 480}},
                                            152, [this] { cmdOK_Click(); });
    cmdOK = buttons.OK;
    cmdCancel = buttons.Cancel;
    cmdHelp = buttons.Help;
    ProgressLabel = Put_Progress({120, 4080, 7080, 300});
    // Form_Load
    const std::string* folder = Remembered_Folder(env_, Folder_SuchiTizu25000GyoseiXML);
    FolderSelectBox->Set_Folder(Qs(folder ? *folder : std::string()));
}

// files_ and the list are refilled together, so that row i stands for files_[i]. The code of a
// prefecture is used directly as an index into Prefecture_Name. The water file goes into the Tag
// of its box, which is disabled when the folder has none.
void frmSuchi25000GyoseiXML::Set_Gyousei_List() {
    const Gyosei_XML_Files found = Find_Gyosei_XML_Files(Ss(FolderSelectBox->Folder()));
    files_ = found.Prefectures;
    lstGyousei->clear();
    for (const auto& [code, file] : files_) lstGyousei->addItem(Qs(std::string(Prefecture_Name[std::size_t(code)]) + ":" + file));
    chkSuibu->setProperty("Tag", Qs(found.Suibu_File));
    chkSuibu->setEnabled(!found.Suibu_File.empty());
}

void frmSuchi25000GyoseiXML::cmdOK_Click() {
    Gyosei_XML_Request request;
    request.Folder = Ss(FolderSelectBox->Folder());
    if (std::string* slot = Remembered_Folder(env_, Folder_SuchiTizu25000GyoseiXML)) *slot = request.Folder;
    // Rows are matched to files_ by number, so the list must not be sorted or changed apart from
    // Set_Gyousei_List.
    for (int i = 0; i < lstGyousei->count(); ++i)
        if (lstGyousei->item(i)->isSelected()) request.Prefectures.push_back(files_[std::size_t(i)]);
    if (chkSuibu->isEnabled() && chkSuibu->isChecked()) request.Suibu_File = Ss(chkSuibu->property("Tag").toString());
    for (int i = 0; i < 4; ++i) request.Naming[std::size_t(i)] = chkObject_name[std::size_t(i)]->isChecked();
    // Handed to the import, which can put the question while it runs; the box position is set anew
    // before each showing. Only the answer Yes gives true.
    auto ask_islands = [] {
        MsgBox_Position_Set();
        return MsgBox(Gyosei_Island_Question, Box_Buttons::Yes_No, Box_Icon::Question) == Box_Answer::Yes;
    };
    std::vector<std::string> notes;
    if (!Run_Disabled(*this, {ProgressLabel}, [&](::ProgressLabel* progress, std::string& m) {
            return Import_Gyosei_XML(env_, request, ask_islands, progress, m, &notes);
        }).Done())
        return;
    // Notes are shown only after a successful run, and before the window closes; a failed run
    // returns above without them.
    Show_Notes(notes);
    accept();
}
