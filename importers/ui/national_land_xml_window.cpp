/*
 * Presents what a folder of XML national land data contains and imports the selected parts.
 * Set_KokudoXML_File_List stores the search result in found_ and derives titles, enabled states
 * and list rows from it. File names and the school year are parked in "Tag" properties, which
 * cmdOK_Click reads back when it builds the request. List rows are matched to found_ by position,
 * so the two must be refreshed together.
 */
#include "importers/ui/national_land_xml_window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>

#include "common/program_settings.h"
#include "common/ui/desktop_open.h"
#include "common/ui/folder_box.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "common/ui/progress_line.h"
#include "importers/admin_boundary_xml.h"

frmKokudoXML::frmKokudoXML(Map_Import_Env env, QWidget* parent) : Import_Dialog(parent), env_(env) {
    Set_Form(this, "frmKokudoXML", QString::fromUtf8("国土数値情報(JPGIS1.0準拠データ)読み込み"), 10500, 7080);
    FolderSelectBox = Put_Folder_Box({120, 120, 10260, 360}, [this] { Set_KokudoXML_File_List(); });
    framGyousei = Put<QGroupBox>(this, "framGyousei", "取得都道府県", 120, 600, 3300, 3360);
    lstGyousei = Put_Choice_List(framGyousei, "lstGyousei", {120, 300, 3060, 2940});
    framObName = Put<QGroupBox>(this, "framObName", "オブジェクト名設定", 120, 4080, 3300, 1560);
    Put_Naming_Boxes(framObName, chkObject_name, 3300);

    FramLake = Put<QGroupBox>(this, "FramLake", "湖沼・河川", 3540, 600, 3900, 660);
    chkLake = Put<QCheckBox>(FramLake, "chkLake", "湖面", 240, 300, 1200, 300);
    chkRiver = Put<QCheckBox>(FramLake, "chkRiver", "河川", 1560, 300, 1200, 300);
    FramRail = Put<QGroupBox>(this, "FramRail", "鉄道・駅", 3540, 1320, 3900, 2640);
    // The three line boxes take rows 300, 570 and 840. The fourth box is placed separately because
    // chkRosen, which belongs to the lines, sits between them at 1110.
    for (int i = 0; i < 3; ++i)
        chkRail[std::size_t(i)] = Put<QCheckBox>(FramRail, Indexed("chkRail", i), Kokudo_XML_Rail_Captions[std::size_t(i)],
                                                 240, 300 + 270 * i, 3500, 270);
    chkRosen = Put<QCheckBox>(FramRail, "chkRosen", "オブジェクト名に運営会社名をつける", 420, 1110, 3420, 270);
    chkRail[3] = Put<QCheckBox>(FramRail, Indexed("chkRail", 3), Kokudo_XML_Rail_Captions[3], 240, 1440, 3500, 270);
    const char* eki[3] = {"オブジェクト名に～「駅」をつける", "オブジェクト名に路線名をつける", "オブジェクト名に運営会社名をつける"};
    for (int i = 0; i < 3; ++i)
        chkEKI[std::size_t(i)] = Put<QCheckBox>(FramRail, Indexed("chkEKI", i), eki[i], 420, 1710 + 270 * i, 3420, 270);
    chkRosen->setEnabled(false);
    for (int i = 0; i < 3; ++i) {
        // The first two station naming options start ticked and the third does not; all three stay
        // disabled until chkRail[3] is clicked on.
        chkEKI[std::size_t(i)]->setChecked(i < 2);
        chkEKI[std::size_t(i)]->setEnabled(false);
    }
    Frame1 = Put<QGroupBox>(this, "Frame1", "人口集中地区", 3540, 4080, 3900, 1560);
    lstDID = Put_Choice_List(Frame1, "lstDID", {120, 300, 3660, 1140});

    framPubFacility = Put<QGroupBox>(this, "framPubFacility", "公共施設", 7560, 600, 2820, 4500);
    lstPubFacility = Put_Choice_List(framPubFacility, "lstPubFacility", {120, 300, 2580, 3600});
    const auto select = Put_Select_Buttons(framPubFacility, lstPubFacility, "cmdAllPubSelect", {120, 3960, 1230, 420},
                                           "cmdAllPubNonSelect", {1470, 3960, 1230, 420});
    cmdAllPubSelect = select.All;
    cmdAllPubNonSelect = select.Clear;
    chkSchool = Put<QCheckBox>(this, "chkSchool", "小学校区", 7680, 5280, 2600, 300);

    const auto buttons = Put_Action_Buttons({{4440, 5880, 1860, 480}, {6480, 5880, 1860, 480}, {8520, 5880, 1860, 480}},
                                            136, [this] { cmdOK_Click(); });
    cmdOK = buttons.OK;
    cmdCancel = buttons.Cancel;
    cmdHelp = buttons.Help;
    ProgressLabel = Put_Progress({120, 6540, 10260, 300});

    for (int i = 0; i < 4; ++i)
        connect(chkRail[std::size_t(i)], &QCheckBox::clicked, this, [this, i] { chkRail_Click(i); });
    // Form_Load
    for (int i = 0; i < Kokudo_XML_DID_Year_Num; ++i) lstDID->addItem(Qs(std::to_string(1960 + 5 * i) + "年"));
    const std::string folder = env_.Settings ? env_.Settings->Folder_Setting.Folder[Folder_Kokudo_XML] : std::string();
    FolderSelectBox->Set_Folder(Qs(folder));
    // Called directly so that found_ and the enabled states are set before the first use, also
    // when the folder is empty.
    Set_KokudoXML_File_List();
}

void frmKokudoXML::Set_KokudoXML_File_List() {
    // Kept as a member because cmdOK_Click later looks up the selected prefectures in it by row
    // number.
    found_ = Find_Kokudo_XML_Files(Ss(FolderSelectBox->Folder()));
    lstGyousei->clear();
    for (const Kokudo_XML_Files::Prefecture& p : found_.Prefectures) lstGyousei->addItem(Qs(Kokudo_XML_Prefecture_Entry(p)));
    // The year is counted from 2000, so 8 is shown as 2008; a value below 1 means there is no
    // railway data to offer.
    const bool rail = found_.Rail_Year >= 1;
    FramRail->setTitle(Qs(rail ? "鉄道・駅(" + std::to_string(2000 + found_.Rail_Year) + "年)" : "鉄道・駅"));
    FramRail->setProperty("Tag", Qs(found_.Rail_File()));
    // Only the enabled state changes here and the ticks remain, which is why cmdOK_Click tests
    // both.
    for (QCheckBox* b : chkRail) b->setEnabled(rail);
    const bool school = found_.School_Year >= 1;
    chkSchool->setEnabled(school);
    // Unlike the railway and lake boxes, this one loses its tick when the data are absent, so it
    // starts unticked when a later folder has them.
    if (!school) chkSchool->setChecked(false);
    chkSchool->setProperty("Tag", school ? Qs(std::to_string(found_.School_Year)) : QString());
    const bool lake = found_.Lake_Year >= 1;
    chkLake->setEnabled(lake);
    FramLake->setTitle(Qs(lake ? "湖沼(" + std::to_string(2000 + found_.Lake_Year) + "年)・河川" : "湖沼・河川"));
    chkLake->setProperty("Tag", Qs(found_.Lake_File()));
    chkRiver->setEnabled(found_.Has_River);
    // Left empty when the folder has no facility data, so no class can then be selected.
    lstPubFacility->clear();
    if (found_.Has_PubFacility)
        for (const Kokudo_XML_PubFacility_Class& c : Kokudo_XML_PubFacility_Classes) lstPubFacility->addItem(Qs(c.Name));
    // The element type is spelled out because the list mixes QListWidget and QPushButton pointers,
    // from which no common type would be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{lstPubFacility, cmdAllPubSelect, cmdAllPubNonSelect})
        w->setEnabled(found_.Has_PubFacility);
    lstDID->setEnabled(found_.Has_DID);
    // The year rows are fixed by the constructor, so a change of folder clears the selection
    // instead of the list. Row -1 also removes the current item.
    lstDID->clearSelection();
    lstDID->setCurrentRow(-1);
}

// Indexes 0 to 2 are the line boxes and govern chkRosen; index 3 is the station box and governs
// the three chkEKI boxes.
void frmKokudoXML::chkRail_Click(int index) {
    // The naming box of the lines stays usable while any line box is ticked.
    if (index < 3)
        chkRosen->setEnabled(chkRail[0]->isChecked() || chkRail[1]->isChecked() || chkRail[2]->isChecked());
    else
        for (QCheckBox* b : chkEKI) b->setEnabled(chkRail[3]->isChecked());
}

void frmKokudoXML::cmdOK_Click() {
    Kokudo_XML_Request r;
    r.Folder = Ss(FolderSelectBox->Folder());
    if (env_.Settings) env_.Settings->Folder_Setting.Folder[Folder_Kokudo_XML] = r.Folder;
    for (int i = 0; i < lstGyousei->count(); ++i)
        if (lstGyousei->item(i)->isSelected()) {
            // Row i is entry i of found_.Prefectures, since the list was filled in that order.
            // Code and file are taken from there, not parsed from the row's text.
            const auto& p = found_.Prefectures[std::size_t(i)];
            r.Prefectures.push_back({p.Code, p.File});
        }
    for (int i = 0; i < 4; ++i) r.Naming[std::size_t(i)] = chkObject_name[std::size_t(i)]->isChecked();
    auto ticked = [](QCheckBox* b) { return b->isEnabled() && b->isChecked(); };
    // The file name is handed over only for a usable, ticked box; otherwise Lake_File keeps its
    // initial value.
    if (ticked(chkLake)) r.Lake_File = Ss(chkLake->property("Tag").toString());
    r.River = ticked(chkRiver);
    // The river and railway file names are passed on regardless of the ticks; the flags River and
    // Rail carry the user's choice.
    r.Kasen_File = found_.Kasen_File;
    r.Rail_File = Ss(FramRail->property("Tag").toString());
    for (int i = 0; i < 4; ++i) r.Rail[std::size_t(i)] = ticked(chkRail[std::size_t(i)]);
    // The naming options are read without their enabled state, so Eki[0] and Eki[1] can be true
    // although no station box is ticked.
    r.Rosen = chkRosen->isChecked();
    for (int i = 0; i < 3; ++i) r.Eki[std::size_t(i)] = chkEKI[std::size_t(i)]->isChecked();
    // The row index is passed, not the year: row 3, shown as 1975 (1960 + 5 * 3), is pushed as 3.
    // A disabled list adds nothing.
    if (lstDID->isEnabled())
        for (int i = 0; i < lstDID->count(); ++i)
            if (lstDID->item(i)->isSelected()) r.DID_Years.push_back(i);
    // Bounded by both the list and the array; with an emptied list the loop does not run and
    // PubFacility keeps its initial values.
    for (int i = 0; i < lstPubFacility->count() && i < Kokudo_XML_PubFacility_Num; ++i)
        r.PubFacility[std::size_t(i)] = lstPubFacility->item(i)->isSelected();
    // The tag holds the bare School_Year number as text, so toInt gives back the value found in
    // the folder.
    if (ticked(chkSchool)) r.School_Year = chkSchool->property("Tag").toString().toInt();
    auto ask_islands = [] {
        MsgBox_Position_Set();
        return MsgBox(Gyosei_Island_Question, Box_Buttons::Yes_No, Box_Icon::Question) == Box_Answer::Yes;
    };
    std::vector<std::string> notes;
    // If the run is not Done, the dialog stays open with its choices and the collected notes are
    // dropped.
    if (!Run_Disabled(*this, {ProgressLabel}, [&](::ProgressLabel* progress, std::string& m) {
            return Import_Kokudo_XML(env_, r, ask_islands, progress, m, &notes);
        }).Done())
        return;
    Show_Notes(notes);
    accept();
}
