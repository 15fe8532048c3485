// What the shapefile dialogs share: the progress shown in a label of the
// dialog, and the export dialogs' common part (output file, upside-down box,
// progress caption, OK, Cancel and Help, the close box as Cancel).
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "common/ui/progress_line.h"
#include "exchange/shapefile_reader.h"  // Dbf_Questions

class File_Select;
class QCheckBox;
class QLabel;
class QPushButton;
struct Map_Data;
struct Shp_Attribute_Table;

// The progress of the shapefile dialogs in a label of theirs: the caption
// and the percentage done ("読み込み中 40%"), the label repainted at once.
Progress_Line::Style Percent_Progress();

// The questions of the import windows' table reading: the code page of a
// table that names it nowhere and reads both ways is asked in the box
// Ask_Code_Page_By_Box (Yes Shift_JIS, No UTF-8, Cancel stops the run).
Dbf_Questions Dbf_Questions_By_Box();

// An export run with the wait cursor and its progress in `caption`, then
// "<path>に出力しました。" (followed by the writer's note of objects written
// without a shape, when there are any) or the reason and "<path>は保存でき
// ませんでした。".
bool Export_And_Report(const Map_Data& map, const std::string& path, const std::vector<int32_t>& objects, int32_t date,
                       const Shp_Attribute_Table& table, bool y_reverse, QLabel* caption);

class Shapefile_Out_Dialog : public QDialog {
public:
    File_Select* FileSelect = nullptr;
    QCheckBox* chkY_Reverse = nullptr;
    QLabel* lblCaption = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;

protected:
    // The form of the given design size, with the common controls: the
    // upside-down box at (check_left, check_top), enabled only for a map
    // without coordinate system; the file box and below it the caption and
    // the buttons from `file_top` on.
    Shapefile_Out_Dialog(const char* name, double height, const Map_Data& map, const std::string& folder,
                         double check_left, double check_top, double file_top, int32_t help_topic);
    virtual void cmdOK_Click() = 0;
    // The path, or empty after the warning that there is none.
    std::string Checked_Path();
    bool Y_Reverse() const;
    void closeEvent(QCloseEvent* e) override;
    const Map_Data& map_;
};
