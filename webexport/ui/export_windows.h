// The output window's web exports: the clickable HTML map window
// frmHtml_FileOut ("Webページとして保存") and the KML window frmKMLFileout
// ("KML出力").  Each is shown modally over what the output window shows.
#pragma once

#include <QDialog>
#include <QImage>
#include <array>
#include <functional>
#include <string>

#include "webexport/web_text.h"

class File_Select;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QLabel;

// What the export windows take from the output window.
struct Web_Export_Window_Source {
    Web_Export_Source Source;
    QImage Canvas;                                          // the drawn map
    // The legend picture of the drawn map: the bytes of its PNG file at path.
    std::function<bool(const std::string& path, std::string& png)> Legend_PNG;
    std::string* Image_Folder = nullptr;                    // the folder of saved images (read and updated)
    // The map of a rectangle drawn edge to edge without scale bar, title,
    // legend and compass, into an image of the given size.
    std::function<bool(const Rect_Data& rect, QImage& image)> Render_Block;
};

class frmHtml_FileOut : public QDialog {
    Q_OBJECT
public:
    frmHtml_FileOut(const Web_Export_Window_Source& source, QWidget* parent = nullptr);
    File_Select* FileSelect = nullptr;
    QListWidget* lstData = nullptr;
    QPushButton* cmdAllSelect = nullptr;
    QPushButton* cmdAllNonSelect = nullptr;
    QCheckBox* chkLink = nullptr;
    std::array<QRadioButton*, 3> optJyoken{};
    QCheckBox* chkTableOut = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;
    void cmdOK_Click();

private:
    const Web_Export_Window_Source& s_;
};

class frmKMLFileout : public QDialog {
    Q_OBJECT
public:
    frmKMLFileout(const Web_Export_Window_Source& source, QWidget* parent = nullptr);
    File_Select* FileSelect = nullptr;
    QGroupBox* framPoint = nullptr;
    QComboBox* cboPoint = nullptr;
    QCheckBox* chkRegion = nullptr;
    std::array<QLineEdit*, 2> txtRegionLod{};
    QCheckBox* chkObjectName = nullptr;
    QCheckBox* chkObjectNameRegion = nullptr;
    std::array<QLineEdit*, 2> txtObjectNameLod{};
    QListWidget* lstData = nullptr;
    QPushButton* cmdAllSelect = nullptr;
    QPushButton* cmdAllNonSelect = nullptr;
    QGroupBox* framAltitude = nullptr;
    std::array<QRadioButton*, 3> optAltitude{};
    QComboBox* cboAltiData = nullptr;
    QCheckBox* chkExtrude = nullptr;
    QLineEdit* txtMaxAltitude = nullptr;
    QComboBox* cboPolyOutline = nullptr;
    QPushButton* picPolyLineColor = nullptr;
    QScrollBar* HScroll = nullptr;
    QCheckBox* chkLegend = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;
    int32_t Outline_Color = 0xFFFFFF;
    void cmdOK_Click();

private:
    void Show_Color();
    const Web_Export_Window_Source& s_;
};

// The output window's "Webページとして保存" and "KML形式で保存": the windows
// over the source, shown modally.
void Show_Html_FileOut(QWidget* owner, const Web_Export_Window_Source& source);
void Show_KML_FileOut(QWidget* owner, const Web_Export_Window_Source& source);
