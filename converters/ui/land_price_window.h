// Tivarel's one window, frmKokudoLandPrice: the data folder and kind, the
// prefectures and years found there, the attribute groups, the output
// file, and the conversion of the chosen files into one CSV.
#pragma once

#include <QWidget>
#include <array>
#include <string>

#include "converters/converter_progress.h"
#include "converters/land_price.h"
#include "converters/land_price_csv.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class Widget_Progress_View;

// Where Tivarel keeps its settings file "varloten.ini".
struct Tivarel_Places {
    std::string Settings_Folder;
};

// The title of every message box of Tivarel.
inline constexpr const char* Tivarel_Title = "国土数値情報JPGIS準拠地価データ→CSV変";

// The data folder kept in the settings file's first field ("" when there
// is none); writing puts the folder as the one line.
std::string Read_Tivarel_Settings(const std::string& path);
bool Write_Tivarel_Settings(const std::string& path, const std::string& folder, std::string& message);

class frmKokudoLandPrice : public QWidget {
    Q_OBJECT
public:
    explicit frmKokudoLandPrice(Tivarel_Places places, QWidget* parent = nullptr);
    ~frmKokudoLandPrice() override;

    // Refills both lists for the folder and the kind (selections lost).
    void Scan_Data_Folder();
    std::string Data_Kind() const;
    std::string Data_Folder() const;
    // "変換": true when the file was written.
    bool Convert();
    LandPrice_Columns Checked_Columns() const;

private:
    void Build();
    void Choose_Folder();
    void End();

    Tivarel_Places places_;
    LandPrice_Scan scan_;
    Progress_Display progress_;
    Widget_Progress_View* progress_view_ = nullptr;
    QLabel* lblFolder = nullptr;
    std::array<QRadioButton*, 2> optData{};
    QListWidget* lstGyousei = nullptr;
    QListWidget* lstYear = nullptr;
    QLabel* lblCSVOut = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QLabel* lblCaption = nullptr;
    std::array<QCheckBox*, 14> checks_{};
};
