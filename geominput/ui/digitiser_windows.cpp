/*
 * Turns scanned pictures into the lines and point objects of a map, in pixel coordinates until OK
 * applies the corner coordinates. Pictures enter through Add_Image, must all be two-coloured
 * before Convert accepts them, and are converted one after another into the map in env_. Convert
 * opens session_ on its first run, and SendTo_MapEditor commits it while reject drops it. The
 * progress line lets events in during a run, so running_ and the disabled controls keep images_
 * and the map from changing underneath it.
 */
#include "geominput/ui/digitiser_windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <algorithm>
#include <cmath>

#include "common/numbers.h"
#include "common/program_settings.h"
#include "common/text_file.h"
#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/file_dialog.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "common/ui/placement.h"
#include "common/ui/progress_line.h"
#include "common/ui/wait_cursor.h"
#include "geominput/digitiser.h"
#include "mapdata/map_buffer.h"
#include "mapdata/map_build.h"
#include "mapdata/map_data.h"
#include "mapdata/ui/idokedo_dialogs.h"
#include "styles/style_presets.h"

namespace {

// The standard palette entries of the drawn result.
QColor Palette(int i) {
    static const QRgb colours[14] = {qRgb(0, 0, 0),     qRgb(0, 0, 128),   qRgb(0, 128, 0),     qRgb(0, 128, 128),
                                     qRgb(128, 0, 0),   qRgb(128, 0, 128), qRgb(128, 128, 0),   qRgb(192, 192, 192),
                                     qRgb(128, 128, 128), qRgb(0, 0, 255), qRgb(0, 255, 0),     qRgb(0, 255, 255),
                                     qRgb(255, 0, 0),   qRgb(255, 0, 255)};
    // The double modulo keeps negative numbers inside the table: -1 gives -1 + 14 = 13, and 15
    // gives 1.
    return QColor::fromRgb(colours[((i % 14) + 14) % 14]);
}

// A parameter box: the leading number, rounded half to even.
int32_t Box_Value(const QLineEdit* box) {
    // The limits keep the rounded value within int32_t: 5000000000 becomes 1000000000. Infinity
    // and NaN count as 0, not as a limit.
    const double v = Lenient_Number_Value(Ss(box->text()));
    return Round_to_Long(std::max(-1.0e9, std::min(1.0e9, std::isfinite(v) ? v : 0.0)));
}


}  // namespace

// ---- the threshold dialog --------------------------------------------------------

frmMapScanSiroKuro::frmMapScanSiroKuro(const QImage& picture, QWidget* parent)
    : QDialog(parent), original_(picture.convertToFormat(QImage::Format_RGB32)) {
    Set_Form(this, "frmMapScanSiroKuro", "白黒しきい値設定", 7200, 6300);
    auto* outer = Put<QScrollArea>(this, "picOuter", nullptr, 120, 120, 6960, 4800);
    picBMP = new QLabel;
    picBMP->setObjectName("picBMP");
    outer->setWidget(picBMP);
    Put<QLabel>(this, "Label3", "薄い", 120, 5100, 600, 300);
    HscrTwoValue = Put<QSlider>(this, "HscrTwoValue", nullptr, 780, 5100, 5640, 300);
    HscrTwoValue->setOrientation(Qt::Horizontal);
    HscrTwoValue->setRange(0, 255);
    Put<QLabel>(this, "Label2", "濃い", 6480, 5100, 600, 300);
    cmdOK = Put_Button(this, "cmdOK", "OK", 3960, 5640, 1500, 420);
    cmdCancel = Put_Button(this, "cmdCancel", "ｷｬﾝｾﾙ", 5580, 5640, 1500, 420);
    // The slider is set before its signal is connected, so the first picture comes from the
    // explicit Apply call. Without that call, OK on an untouched slider would return a null image.
    HscrTwoValue->setValue(255);
    Apply(255);
    connect(HscrTwoValue, &QSlider::valueChanged, this, [this](int v) { Apply(v); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { accept(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
}

void frmMapScanSiroKuro::Apply(int threshold) {
    Wait_Cursor busy;
    // Starts from original_ each time, not from the last result, so moving the slider back brings
    // back detail that a stricter threshold removed.
    result_ = Threshold_Image(original_, threshold);
    picBMP->setPixmap(QPixmap::fromImage(result_));
    picBMP->adjustSize();
    busy.End();
}

void frmMapScanSiroKuro::closeEvent(QCloseEvent* e) {
    // The event itself is refused and the Cancel button pressed instead, so closing the window
    // takes the same path as キャンセル.
    e->ignore();
    cmdCancel->click();
}

// ---- the digitiser ---------------------------------------------------------------------

frmMapScan::frmMapScan(Map_Import_Env env, std::function<QImage()> clipboard_image, QWidget* parent)
    : QDialog(parent), env_(env), clipboard_image_(std::move(clipboard_image)) {
    Set_Form(this, "frmMapScan", "白地図処理", 11400, 7800);
    setProperty("Tag", "MED");
    auto* add = Put<QGroupBox>(this, "framAdd", "画像追加", 120, 60, 2760, 1140);
    cmdAdd[0] = Put_Button(add, Indexed("cmdAdd", 0), "ファイルから", 120, 270, 2520, 360);
    cmdAdd[1] = Put_Button(add, Indexed("cmdAdd", 1), "クリップボードから", 120, 690, 2520, 360);
    lstImages = Put<QListWidget>(this, "lstImages", nullptr, 120, 1320, 2760, 3960);
    lstImages->setViewMode(QListView::IconMode);
    lstImages->setIconSize(QSize(120, 90));
    lstImages->setFlow(QListView::TopToBottom);
    lstImages->setWrapping(false);
    cmdDelete = Put_Button(this, "cmdDelete", "削除", 120, 5400, 840, 420);
    cmdTwoValue = Put_Button(this, "cmdTwoValue", "白黒しきい値設定", 1020, 5400, 1860, 420);
    picOuter = Put<QScrollArea>(this, "picOuter", nullptr, 3000, 120, 8280, 5700);
    picBMP = new QLabel;
    picBMP->setObjectName("picBMP");
    picOuter->setWidget(picBMP);
    auto* frame = Put<QGroupBox>(this, "Frame1", "読み込み設定", 120, 5940, 8400, 1260);
    Put<QLabel>(frame, "lblConnectSpace", "これより短いすき間はつなげる", 120, 270, 3000, 300);
    txtMapScanConnectSpace = Put<QLineEdit>(frame, "txtMapScanConnectSpace", nullptr, 3120, 240, 600, 330);
    Put<QLabel>(frame, "lblConnectSpaceUnit", "ピクセル", 3780, 270, 900, 300);
    // Index 1 is the two-pixel box and index 0 the one-pixel box, although they are placed in the
    // opposite order. The same indexes are used for Scan_Black in the settings and for the Fill
    // options in Convert.
    chkBlack[1] = Put<QCheckBox>(frame, Indexed("chkBlack", 1), "２ピクセルの空白は埋める", 120, 630, 2700, 300);
    chkBlack[0] = Put<QCheckBox>(frame, Indexed("chkBlack", 0), "１ピクセルの空白は埋める", 120, 930, 2700, 300);
    Put<QLabel>(frame, "lblCutLineLength", "これより短い枝分かれは消去する", 4680, 270, 3000, 300);
    Put<QLabel>(frame, "lblMaximumObjectLineLength", "これより短い独立した線は点オブジェクトとして認識", 2880,
                780, 4800, 300);
    txtMapScanCutLineLength = Put<QLineEdit>(frame, "txtMapScanCutLineLength", nullptr, 7680, 240, 600, 330);
    txtMapScanMaximumObjectLineLength =
        Put<QLineEdit>(frame, "txtMapScanMaximumObjectLineLength", nullptr, 7680, 750, 600, 330);
    cmdIdoKedo = Put_Button(this, "cmdIdoKedo", "緯度経度設定", 8640, 5940, 1320, 420);
    cmdConv = Put_Button(this, "cmdConv", "変換", 10080, 5940, 1200, 420);
    ProgressLabel_Caption = Put<QLabel>(this, "ProgressLabel", nullptr, 120, 7320, 2400, 300);
    auto* bar = Put<QProgressBar>(this, "ProgressLabel_Bar", nullptr, 2580, 7320, 3000, 300);
    progress_ =
        std::make_unique<Progress_Line>(ProgressLabel_Caption, bar, Progress_Line::Counting(Progress_Line::Pump::All));
    progress_->Set_Visible(false);
    cmdOK = Put_Button(this, "cmdOK", "OK", 5940, 7260, 1680, 420);
    cmdCancel = Put_Button(this, "cmdCancel", "ｷｬﾝｾﾙ", 7740, 7260, 1680, 420);
    cmdHelp = Put_Button(this, "cmdHelp", "ヘルプ", 9540, 7260, 1740, 420);
    // Opening: the parameters, the map's state, an empty list.
    if (env_.Settings) {
        const MapEditor_Option_Info& o = env_.Settings->MapEditor_Option;
        txtMapScanConnectSpace->setText(QString::number(o.Scan_Connect_Space));
        txtMapScanCutLineLength->setText(QString::number(o.Scan_Cut_Line_Length));
        txtMapScanMaximumObjectLineLength->setText(QString::number(o.Scan_Max_Object_Line_Length));
        for (int i = 0; i < 2; ++i) chkBlack[size_t(i)]->setChecked(o.Scan_Black[size_t(i)] == 1);
    }
    // Taken once at opening, because Convert later empties the map and the question could no
    // longer be answered. It decides whether a georeference is compulsory and whether a file name
    // is suggested for the result.
    had_data_ = env_.Map && Check_MapData_Exists(*env_.Map);
    picOuter->hide();
    cmdDelete->setEnabled(false);
    cmdTwoValue->setEnabled(false);
    cmdOK->setEnabled(false);
    // Enter in a box keeps its numeric characters, made half-width.
    for (QLineEdit* box : {txtMapScanConnectSpace, txtMapScanCutLineLength, txtMapScanMaximumObjectLineLength})
        connect(box, &QLineEdit::returnPressed, this,
                [box] { box->setText(Qs(To_Hankaku_Number(Ss(box->text())))); });
    connect(cmdAdd[0], &QPushButton::clicked, this, [this] { Add_From_File(); });
    connect(cmdAdd[1], &QPushButton::clicked, this, [this] { Add_From_Clipboard(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { Delete_Image(); });
    connect(cmdTwoValue, &QPushButton::clicked, this, [this] { Two_Value(); });
    connect(cmdIdoKedo, &QPushButton::clicked, this, [this] { IdoKedo(); });
    connect(cmdConv, &QPushButton::clicked, this, [this] { Convert(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { SendTo_MapEditor(); });
    connect(cmdCancel, &QPushButton::clicked, this, &frmMapScan::reject);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { Show_Help(this, 30); });
    // Only choices made by the user should arrive here; Select and Refresh_List block the list's
    // signals while they set the row themselves.
    connect(lstImages, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row != current_) Select(row);
    });
}

// Defined here because the header only forward-declares Progress_Line, and the unique_ptr needs
// the complete type to delete it.
frmMapScan::~frmMapScan() = default;

bool frmMapScan::Add_Image(const QImage& picture, const std::string& map_file_name, const std::string& caption) {
    if (picture.isNull()) return false;
    Scan_Image s;
    s.Picture = picture.convertToFormat(QImage::Format_RGB32);
    // A picture that is already two-coloured needs no threshold step and can be converted
    // directly.
    s.Black_White = Is_Black_White(s.Picture);
    s.Map_File_Name = map_file_name;
    s.Caption = caption;
    images_.push_back(std::move(s));
    cmdDelete->setEnabled(true);
    // The list must hold the new row before Select makes it current.
    Refresh_List();
    Select(int32_t(images_.size()) - 1);
    return true;
}

void frmMapScan::Add_From_File() {
    std::string folder;
    if (env_.Settings) folder = env_.Settings->Folder_Setting.Folder[Folder_MapGazoFile];
    std::string path, name;
    if (!Open_File_Dialog(this, folder, "画像データ読み込み", "画像ファイル\t*.bmp;*.dib;*.GIF;*.JPG;*.ico;*.png\t", path,
                          name))
        return;
    const QFileInfo info(Qs(path));
    // Remembered once a file is chosen, even if the picture then turns out to be unreadable; a
    // cancelled dialog changes nothing.
    if (env_.Settings) env_.Settings->Folder_Setting.Folder[Folder_MapGazoFile] = Ss(info.absolutePath());
    QImageReader reader(Qs(path));
    // The format is found from the file's content, so a picture with the wrong extension can still
    // be read.
    reader.setDecideFormatFromContent(true);
    const QImage img = reader.read();
    if (img.isNull()) {
        Show_MsgBox("画像ファイルを読み込めませんでした。\r\n" + path, 1);
        return;
    }
    // Only the last extension is dropped: "town.v2.png" gives the map name "town.v2.mpf" and the
    // caption "town.v2.png".
    Add_Image(img, Ss(info.completeBaseName()) + ".mpf", Ss(info.fileName()));
}

void frmMapScan::Add_From_Clipboard() {
    // Without a clipboard callback the image stays null and is reported like an empty clipboard.
    const QImage img = clipboard_image_ ? clipboard_image_() : QImage();
    if (img.isNull()) {
        Show_MsgBox("ビットマップデータがありません。", 1);
        return;
    }
    Add_Image(img, "", "Clipboard");
}

void frmMapScan::Refresh_List() {
    // Clearing and refilling the list moves its current row, and each move would otherwise call
    // Select in the middle of the rebuild.
    const QSignalBlocker block(lstImages);
    lstImages->clear();
    for (const Scan_Image& s : images_) {
        // Constructing the item with the list as its parent also inserts it, and the list then
        // owns it.
        auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(s.Picture.scaled(
                                             120, 90, Qt::KeepAspectRatio, Qt::SmoothTransformation))),
                                         Qs(s.Caption), lstImages);
        (void)item;
    }
    lstImages->setCurrentRow(current_);
}

void frmMapScan::Select(int32_t index) {
    // Any index outside the list means no selection and is stored as -1, which hides the picture
    // below.
    current_ = index >= 0 && index < int32_t(images_.size()) ? index : -1;
    {
        const QSignalBlocker block(lstImages);
        lstImages->setCurrentRow(current_);
    }
    cmdTwoValue->setEnabled(current_ >= 0 && !images_[size_t(current_)].Black_White);
    if (current_ < 0) {
        picOuter->hide();
        return;
    }
    // QImage copies on write, so when Draw_Result paints over working_ the picture kept in images_
    // stays as it was.
    working_ = images_[size_t(current_)].Picture;
    Show_Working();
}

void frmMapScan::Show_Working() {
    picBMP->setPixmap(QPixmap::fromImage(working_));
    picBMP->adjustSize();
    picOuter->show();
}

void frmMapScan::Delete_Image() {
    if (current_ < 0) return;
    images_.erase(images_.begin() + current_);
    // The image after the deleted one moves up and becomes selected, or the new last one if there
    // is none. With three images, deleting index 1 keeps 1, deleting index 2 gives min(2, 1) = 1,
    // and deleting a sole image gives -1.
    const int32_t next = std::min<int32_t>(current_, int32_t(images_.size()) - 1);
    // Set before Refresh_List, which makes row current_ the selected one.
    current_ = next;
    Refresh_List();
    if (images_.empty()) {
        cmdDelete->setEnabled(false);
        cmdTwoValue->setEnabled(false);
    }
    Select(next);
}

void frmMapScan::Two_Value() {
    if (current_ < 0) return;
    // The dialog works on its own copy, so キャンセル leaves the stored picture unchanged. After OK the
    // thresholded picture replaces it, and a later threshold starts from that one.
    frmMapScanSiroKuro d(images_[size_t(current_)].Picture, this);
    if (Run_Modal(d) != QDialog::Accepted) return;
    Scan_Image& s = images_[size_t(current_)];
    s.Picture = d.Result();
    s.Black_White = true;
    Refresh_List();
    Select(current_);
}

void frmMapScan::Set_Georeference(float top_left_lat, float top_left_lon, float bottom_right_lat,
                                  float bottom_right_lon, Geodetic_Datum datum) {
    tl_lat_ = top_left_lat;
    tl_lon_ = top_left_lon;
    br_lat_ = bottom_right_lat;
    br_lon_ = bottom_right_lon;
    datum_ = datum;
    georef_ = true;
}

void frmMapScan::IdoKedo() {
    // The dialog edits local copies, so backing out leaves the stored corners, the datum and
    // georef_ as they were.
    float a = tl_lat_, b = tl_lon_, c = br_lat_, d = br_lon_;
    Geodetic_Datum datum = datum_;
    if (!Input_IdoKedo_Points(a, b, c, d, datum, true, "最初の地図の左上", "右下")) return;
    Set_Georeference(a, b, c, d, datum);
    cmdConv->setFocus();
}

void frmMapScan::Convert() {
    // Events are handled while a conversion works, so a second call could arrive before the first
    // has returned.
    if (running_) return;
    // The parameters are saved ahead of the checks below, so they are kept even when the
    // conversion is refused.
    if (env_.Settings) {
        MapEditor_Option_Info& o = env_.Settings->MapEditor_Option;
        o.Scan_Connect_Space = Box_Value(txtMapScanConnectSpace);
        o.Scan_Cut_Line_Length = Box_Value(txtMapScanCutLineLength);
        o.Scan_Max_Object_Line_Length = Box_Value(txtMapScanMaximumObjectLineLength);
        for (int i = 0; i < 2; ++i) o.Scan_Black[size_t(i)] = chkBlack[size_t(i)]->isChecked() ? 1 : 0;
    }
    // Corner coordinates are compulsory only if the map held data at opening; for an empty map the
    // result may stay in pixel coordinates.
    if (had_data_ && !georef_) {
        MsgBox("地図の緯度経度を設定してください。", Box_Buttons::OK, Box_Icon::Exclamation);
        return;
    }
    if (images_.empty()) {
        MsgBox("画像がありません。", Box_Buttons::OK, Box_Icon::Exclamation);
        return;
    }
    // All images are converted, not just the selected one, so a single one that is not
    // two-coloured refuses the whole run.
    for (const Scan_Image& s : images_)
        if (!s.Black_White) {
            MsgBox("白黒二値画像になっていないものがあります。", Box_Buttons::OK, Box_Icon::Exclamation);
            return;
        }
    Digitiser_Options options;
    options.Connect_Space = Box_Value(txtMapScanConnectSpace);
    options.Cut_Line_Length = Box_Value(txtMapScanCutLineLength);
    options.Maximum_Object_Line_Length = Box_Value(txtMapScanMaximumObjectLineLength);
    options.Fill_1_Pixel = chkBlack[0]->isChecked();
    options.Fill_2_Pixels = chkBlack[1]->isChecked();
    // The edited map is set aside once; every run starts from an empty map.
    if (!session_)
        session_ = std::make_unique<Import_Session>(*env_.Map);
    else
        Clear_MapData(*env_.Map);
    Map_Data& map = *env_.Map;
    running_ = true;
    // Clears the request left by an earlier stopped run, which would otherwise end this one at its
    // first question.
    progress_->Ask_Stop(false);
    // The previous result has just been cleared, so OK stays off until this run finishes. The
    // other controls are locked because the loop walks images_ while events are being handled;
    // キャンセル stays usable to stop the run.
    cmdOK->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{cmdAdd[0], cmdAdd[1], cmdDelete, cmdTwoValue, cmdIdoKedo,
                                                      cmdConv, lstImages})
        w->setEnabled(false);
    Wait_Cursor busy;
    bool done = true;
    for (size_t i = 0; i < images_.size() && done; ++i) {
        working_ = images_[i].Picture;
        Show_Working();
        // Overwritten for each image, so after the loop it holds the first object of the last
        // image. If the first of two images gives 5 objects it ends as 5, and Draw_Result colours
        // objects 0 to 4 differently from those from 5 on.
        last_first_object_ = map.Current_Map_Info.Object_Num;
        Scan_Raster raster = Scan_Raster_from_Image(images_[i].Picture, progress_.get());
        raster.Cancelled = [this] { return progress_->Stop_Asked(); };
        done = Convert_Scan_Image(raster, map, *env_.Styles, options, progress_.get());
    }
    progress_->Set_Visible(false);
    busy.End();
    running_ = false;
    // Delete and threshold are handled separately below, since they depend on there being an image
    // and on the selected one's state.
    for (QWidget* w : std::initializer_list<QWidget*>{cmdAdd[0], cmdAdd[1], cmdIdoKedo, cmdConv, lstImages})
        w->setEnabled(true);
    cmdDelete->setEnabled(!images_.empty());
    cmdTwoValue->setEnabled(current_ >= 0 && !images_[size_t(current_)].Black_White);
    // session_ is kept and OK stays disabled, so the user can convert again or cancel to get the
    // edited map back.
    if (!done) {
        // A stopped run leaves nothing to hand over.
        Clear_MapData(map);
        return;
    }
    Draw_Result();
    MsgBox("処理を終了しました｡\r\n\r\n　点オブジェクト：" + std::to_string(map.Current_Map_Info.Object_Num) +
           "\r\n　ライン数：" + std::to_string(map.Current_Map_Info.Line_Num));
    cmdOK->setEnabled(true);
    cmdOK->setFocus();
}

void frmMapScan::Draw_Result() {
    const Map_Data& map = *env_.Map;
    // working_ still has the size of the last converted image, and the map is still in pixel
    // coordinates here, so points can be drawn without scaling.
    working_.fill(Qt::white);
    QPainter p(&working_);
    for (int32_t i = 0; i < map.Current_Map_Info.Line_Num; ++i) {
        const Map_Line& l = map.Line_Data[size_t(i)];
        // A line takes the colour of its first kind; one without kinds uses entry 0, black.
        p.setPen(QPen(Palette(l.Kind_Num > 0 ? l.Kind[0].Kind : 0), 1));
        // Four points give three segments; a line with one point or none draws nothing here.
        for (int32_t v = 0; v + 1 < l.Point_Num; ++v)
            p.drawLine(QPointF(l.Points[size_t(v)].X, l.Points[size_t(v)].Y),
                       QPointF(l.Points[size_t(v) + 1].X, l.Points[size_t(v) + 1].Y));
    }
    // A second pass, so that the dots marking each line's first point lie on top of all the lines.
    // Entry 11 is cyan.
    p.setPen(Palette(11));
    p.setBrush(Palette(11));
    for (int32_t i = 0; i < map.Current_Map_Info.Line_Num; ++i) {
        const Map_Line& l = map.Line_Data[size_t(i)];
        if (l.Point_Num > 0) p.drawEllipse(QPointF(l.Points[0].X, l.Points[0].Y), 1, 1);
    }
    for (int32_t i = 0; i < map.Current_Map_Info.Object_Num; ++i) {
        // Objects of the last image are red, those of earlier images magenta.
        const QColor c = Palette(i >= last_first_object_ ? 12 : 13);
        p.setPen(c);
        p.setBrush(c);
        const CenterPoint_Time& cp = map.Object_Data[size_t(i)].Center[0];
        p.drawEllipse(QPointF(cp.X, cp.Y), 1, 1);
    }
    // Painting has to end before Show_Working turns the image into a pixmap.
    p.end();
    Show_Working();
}

std::string frmMapScan::Result_Map_File_Name() const {
    // The first image in the list gives the name, which is empty if it came from the clipboard. A
    // map that held data at opening gets no suggestion.
    return had_data_ || images_.empty() ? std::string() : images_[0].Map_File_Name;
}

void frmMapScan::SendTo_MapEditor() {
    // Without a session nothing has been converted, so there is nothing to hand over.
    if (!session_) return;
    Map_Data& map = *env_.Map;
    Map_Info& info = map.Current_Map_Info;
    // A map without any line kind or object kind is given one of each, before the finishing step
    // and the loop over the kinds below.
    if (info.LineKind_Num == 0) Add_LineKind(map, "線種1", env_.Styles->Default_Line_Pattern, -1);
    if (info.ObjectKind_Num == 0) Add_ObjectKind(map, "オブジェクト1", Shape_Unspecified, -1);
    // Pixels are tied to coordinates through the first image alone: for a picture of 800 by 600,
    // pixel (0, 0) matches the top left corner and (799, 599) the bottom right. Without a
    // georeference this step is skipped.
    if (georef_ && !images_.empty()) {
        info.Coordinate.Datum = datum_;
        const Rect_Data L{tl_lon_, tl_lat_, br_lon_, br_lat_};
        const Rect_Data R{0, 0, float(images_[0].Picture.width() - 1), float(images_[0].Picture.height() - 1)};
        Set_IdoKedo_by_Rect(map, L, R);
    }
    // Used when the window was opened without settings; static, so it is built once.
    static const Program_Option_Info defaults;
    Finish_Imported_Map(map, Import_Finish_Options{}, env_.Settings ? env_.Settings->Program_Option : defaults,
                        *env_.Styles, progress_.get());
    progress_->Set_Visible(false);
    // Lets every object kind use every line kind. It runs after finishing, and info refers to the
    // map itself, so the current counts are read; three line kinds give three true entries.
    for (int32_t g = 0; g < info.ObjectKind_Num; ++g)
        map.ObjectKind_Data[size_t(g)].Use_LineKind.assign(size_t(std::max(info.LineKind_Num, 1)), true);
    std::string message;
    // If the commit fails, its message is shown, the session is dropped and the window closes as
    // cancelled, so the caller does not take it for an accepted result.
    if (!session_->Commit(message)) {
        MsgBox(message, Box_Buttons::OK, Box_Icon::Exclamation);
        session_.reset();
        reject();
        return;
    }
    session_.reset();
    accept();
}

void frmMapScan::reject() {
    // Convert is still on the call stack and using the map, so dropping the session now would
    // change the map under it. Only a stop is requested, and the window stays open; a further
    // キャンセル after the run closes it.
    if (running_) {
        progress_->Ask_Stop();  // the run ends at its next question
        return;
    }
    session_.reset();  // puts the map back as it was
    QDialog::reject();
}

void frmMapScan::closeEvent(QCloseEvent* e) {
    // Goes through キャンセル and so reject, which means the close box also stops a running conversion
    // instead of closing the window over it.
    e->ignore();
    cmdCancel->click();
}
