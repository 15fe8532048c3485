// The scanned-map digitiser frmMapScan ("白地図処理") and its black-and-white
// threshold dialog frmMapScanSiroKuro.  The digitiser keeps a list of
// images, makes each black and white, optionally takes the latitude and
// longitude of the first image's corners, converts every image into lines
// and point objects of the edited map and draws the result; OK hands the
// result to the editor, Cancel puts the map back as it was.  The edited
// map is set aside in an Import_Session at the first conversion and stays
// set aside (untouched) through later conversions.
#pragma once

#include <QDialog>
#include <QImage>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mapdata/coordinate_codes.h"
#include "mapops/import_session.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSlider;
class Progress_Line;

class frmMapScanSiroKuro : public QDialog {
    Q_OBJECT
public:
    frmMapScanSiroKuro(const QImage& picture, QWidget* parent = nullptr);
    QSlider* HscrTwoValue = nullptr;
    QLabel* picBMP = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    // The picture at the threshold shown (after OK).
    const QImage& Result() const { return result_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Apply(int threshold);
    QImage original_, result_;
};

class frmMapScan : public QDialog {
    Q_OBJECT
public:
    // `clipboard_image` gives the clipboard's bitmap (a null image when it
    // holds none).
    frmMapScan(Map_Import_Env env, std::function<QImage()> clipboard_image, QWidget* parent = nullptr);
    ~frmMapScan() override;

    struct Scan_Image {
        QImage Picture;
        bool Black_White = false;
        std::string Map_File_Name;  // "<name>.mpf", "" for a clipboard image
        std::string Caption;        // the file name, or "Clipboard"
    };
    // Adds an image as the file or clipboard command does; false (nothing
    // added) for a null image.
    bool Add_Image(const QImage& picture, const std::string& map_file_name, const std::string& caption);
    const std::vector<Scan_Image>& Images() const { return images_; }
    int32_t Current() const { return current_; }
    void Select(int32_t index);
    // The georeference as the latitude/longitude dialog leaves it.
    void Set_Georeference(float top_left_lat, float top_left_lon, float bottom_right_lat, float bottom_right_lon,
                          Geodetic_Datum datum);
    // The name the editor gives the map after OK when it held no data.
    std::string Result_Map_File_Name() const;
    bool Map_Had_Data() const { return had_data_; }
    // The drawn result (or the selected image).
    const QImage& Working_Picture() const { return working_; }

    std::array<QPushButton*, 2> cmdAdd{};
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdTwoValue = nullptr;
    QPushButton* cmdIdoKedo = nullptr;
    QLineEdit* txtMapScanConnectSpace = nullptr;
    QLineEdit* txtMapScanCutLineLength = nullptr;
    QLineEdit* txtMapScanMaximumObjectLineLength = nullptr;
    std::array<QCheckBox*, 2> chkBlack{};
    QPushButton* cmdConv = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;
    QListWidget* lstImages = nullptr;
    QLabel* picBMP = nullptr;
    QScrollArea* picOuter = nullptr;
    QLabel* ProgressLabel_Caption = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    // Escape is キャンセル: the map is put back (or a running conversion is
    // asked to stop).
    void reject() override;

private:
    void Add_From_File();
    void Add_From_Clipboard();
    void Delete_Image();
    void Two_Value();
    void IdoKedo();
    void Convert();
    void SendTo_MapEditor();
    void Draw_Result();
    void Refresh_List();
    void Show_Working();

    Map_Import_Env env_;
    std::function<QImage()> clipboard_image_;
    std::vector<Scan_Image> images_;
    int32_t current_ = -1;
    bool had_data_ = false;
    bool georef_ = false;
    float tl_lat_ = 0, tl_lon_ = 0, br_lat_ = 0, br_lon_ = 0;
    Geodetic_Datum datum_ = Datum_Tokyo;
    bool running_ = false;
    int32_t last_first_object_ = 0;
    QImage working_;
    std::unique_ptr<Import_Session> session_;
    std::unique_ptr<Progress_Line> progress_;  // its stop is キャンセル while a run works
};
