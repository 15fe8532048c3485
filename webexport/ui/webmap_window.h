// The web map page window frmGoogleMapsFileOut ("Googleマップへ出力"): for
// each layer the items painted, drawn as proportional symbols and shown on
// a click, its transparency, outline and visibility; for the page the
// drawing order of the layers, extra map types, the largest zoom, the map
// size, a title and the latitude/longitude box.
#pragma once

#include <QDialog>
#include <array>

#include "webexport/ui/export_windows.h"
#include "webexport/webmap_script.h"

class QTabBar;

class frmGoogleMapsFileOut : public QDialog {
    Q_OBJECT
public:
    frmGoogleMapsFileOut(const Web_Export_Window_Source& source, QWidget* parent = nullptr);
    QTabBar* tabLayer = nullptr;
    std::array<QListWidget*, 2> lstMappingData{};  // 0 paint, 1 mark
    QListWidget* lstInfoData = nullptr;
    std::array<QPushButton*, 3> cmdAllSelect{}, cmdAllNonSelect{};  // 0 click items, 1 paint, 2 mark
    QCheckBox* chkLayerVisible = nullptr;
    QCheckBox* chkLegendVisible = nullptr;
    QGroupBox* frameLine = nullptr;
    QComboBox* cboPolyOutline = nullptr;
    QPushButton* picPolyLineColor = nullptr;
    QComboBox* cboToka = nullptr;
    QCheckBox* chkLatLonBox = nullptr;
    QListWidget* lstLayerZorder = nullptr;
    std::array<QPushButton*, 2> cmdlayerZorder{};
    QListWidget* lstAddMaptype = nullptr;
    QComboBox* cboMaxZoomLevel = nullptr;
    QLineEdit* txtMapTitle = nullptr;
    QLineEdit* txtMapWidth = nullptr;
    QLineEdit* txtMapHeight = nullptr;
    File_Select* FileSelect = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;

    // The stored choices of every layer.
    WebMap_Settings Settings;
    int32_t Shown_Settings_Layer = -1;
    int32_t Swatch_Color = 0;

    void tabLayer_Click(int index);
    void Store_Layer_Settings(int32_t layer);
    void lstMappingData_Click(int index, int row);
    void cmdlayerZorder_Click(int index);
    void cmdOK_Click();

private:
    QString Tab_Caption(int32_t layer) const;
    bool quiet_ = false;  // the lists are being filled: their clicks are not the user's
    const Web_Export_Window_Source& s_;
};

// The output window's "Googleマップに出力".
void Show_GoogleMaps_FileOut(QWidget* owner, const Web_Export_Window_Source& source);
