// frmKibanTizu, the import window of fundamental geospatial data: FG-GML
// files collected in a list (each name checked as it is added) and read on
// "ファイル変換" into the map editor's map.  Opened from the editor's import
// menu and kept (hidden) between uses; the close box empties the list.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "importers/fgd.h"
#include "importers/ui/import_windows.h"

class QLabel;

class frmKibanTizu : public Import_Dialog {
public:
    explicit frmKibanTizu(Map_Import_Env env, QWidget* parent = nullptr);

    // The projection of the shapefile dialog the run converts with.
    Map_Projection Projection = Map_Projection::Miller;

    // The chosen files, in the order of lstFile.
    const std::vector<Kiban_File_Info>& Kiban_File() const { return files_; }
    int32_t Kiban_File_Num() const { return int32_t(files_.size()); }

    QLabel* Label1;
    QListWidget* lstFile;
    QLabel* lblKibanFile;
    QPushButton* cmdAddFile;
    std::array<QPushButton*, 2> cmdErase{};
    Progress_Line* ProgressLabel;
    QPushButton *cmdOK, *cmdCancel, *cmdHelp;

    // Checks the files' names and lists those of a kind the readers take.
    void Add_Files(const std::vector<std::string>& paths);
    void cmdAddFile_Click();
    void cmdErase_Click(int index);
    void cmdOK_Click();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    Map_Import_Env env_;
    std::vector<Kiban_File_Info> files_;
};
