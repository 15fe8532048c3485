// The tile map window frmTileMapOut ("タイルマップ作成"): the folder, the
// zoom levels, the range (the view or the whole map) and the image format
// of the tile pyramid, its count, and the export with its stop button.
// ｷｬﾝｾﾙ and a finished export keep the settings for the next opening; the
// close box forgets them.
#pragma once

#include <QDialog>
#include <array>

#include "webexport/tile_pyramid.h"
#include "webexport/ui/export_windows.h"

class frmTileMapOut : public QDialog {
    Q_OBJECT
public:
    frmTileMapOut(const Web_Export_Window_Source& source, QWidget* parent = nullptr);
    QLineEdit* FolderSelectBox = nullptr;
    QPushButton* FolderSelect_Button = nullptr;
    QGroupBox* Frame1 = nullptr;
    QComboBox* cboMinZoomLevel = nullptr;
    QComboBox* cboMaxZoomLevel = nullptr;
    std::array<QRadioButton*, 2> optOutRange{};
    std::array<QRadioButton*, 2> optImageFileExt{};
    QPushButton* cmdPreCount = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdStop = nullptr;
    QLabel* ProgressLabel = nullptr;
    bool Stop_Flag = false;
    bool Exported = false;
    // More files than this are written only after the count is shown and
    // the user says yes.
    int64_t Files_Asked_Above = Tile_Files_Asked_Above;

    void cmdOK_Click();
    void cmdPreCount_Click();
    // The request as the controls stand; false (after the warning) when the
    // levels are the wrong way round.
    bool Request(Tile_Pyramid_Request& r);

protected:
    // The close box discards the settings: the next opening shows the
    // defaults.
    void closeEvent(QCloseEvent* e) override;
    // ｷｬﾝｾﾙ and Escape alike keep the settings for the next opening.
    void reject() override;

private:
    // ｷｬﾝｾﾙ and a finished export hide the window with its settings: the next
    // opening shows them again.
    void Keep_Settings();

    const Web_Export_Window_Source& s_;
    bool closing_ = false;  // the close box: nothing kept
};

// Drops the settings an earlier window kept, as its close box does: the
// next opening shows the defaults.
void Forget_TileMap_Settings();

// The output window's "タイルマップ作成"; true when tiles were written.
bool Show_TileMap_Out(QWidget* owner, const Web_Export_Window_Source& source);
