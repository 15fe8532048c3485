// The picture library window frmPictureSelecter "画像選択" (thumbnails of the
// library's pictures, adding from files and the clipboard, transparent and
// inner colours picked on the picture, deleting unused pictures, choosing
// one) and the image positioning dialog frmGazoPositioning "画像位置あわせ"
// (two points clicked on a picture).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pickers/ui/picker_widgets.h"
#include "pictures/picture_library.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;

// The folder the library's file dialog starts in: the map image folder of
// the settings, which the main window points this at; read at each press,
// so a folder another window chose since is the one offered.
extern const std::string* Picture_File_Folder;

// The picture viewer: the picture at full size in a viewport with two
// scroll bars.
class Picture_Viewer : public QWidget {
    Q_OBJECT
public:
    Picture_Viewer(QWidget* parent, double left, double top, double width, double height);
    void Show_Picture(const QImage& image);

    QWidget* picExFrame;
    Sample_Box* picBMP;
    QScrollBar* HScrollBMP;
    QScrollBar* VscrollBMP;
};

class frmPictureSelecter : public Picker_Dialog {
    Q_OBJECT
public:
    explicit frmPictureSelecter(Picture_Library& library, QWidget* parent = nullptr);

    QWidget* picFrame;
    QWidget* picPicBack;
    std::vector<Sample_Box*> picPicture;
    QFrame* selection_mark;
    QScrollBar* VScroll;
    QGroupBox* framAdd;
    std::array<QPushButton*, 2> cmdAdd{};
    QGroupBox* Frame1;
    Picture_Viewer* picOuter;
    std::array<QCheckBox*, 2> chkColor{};
    std::array<Sample_Box*, 2> picColor{};
    QPushButton* cmdStopColor;
    QPlainTextEdit* txtInfo;
    QPushButton* cmdDelete;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdHelp;

    int32_t SelectedPictureNum = -1;
    // The picture the window was opened on, followed through deletions (-1
    // once it is deleted).
    int32_t Initial_Picture = -1;
    int32_t Color_Pick_Mode() const { return pick_mode_; }

    void PictureSelect(int32_t new_number, int32_t old_number);
    void Draw_Picture_Thumbnails();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Show_Picture_Details();
    void Add_Picture_From(bool clipboard);
    void Delete_Selected();
    void Set_Color_Pick_Mode(int32_t mode);
    void Picked(const QPoint& pixel);
    Picture_Library& lib_;
    int32_t pick_mode_ = -1;
    bool mask_built_ = false;  // the pick just built the mask ("OFF" tag)
};

// Opens the library on a picture: the chosen picture, or -1 after Cancel.
int32_t Show_Picture_Selecter(int32_t picture, QWidget* owner = nullptr);
// The same for a field that holds a picture: after OK it holds the chosen
// one; after Cancel it keeps its picture (followed through deletions made
// meanwhile).  True after OK.
bool Choose_Picture(int32_t& picture, QWidget* owner = nullptr);

class frmGazoPositioning : public Picker_Dialog {
    Q_OBJECT
public:
    frmGazoPositioning(int32_t picture, QWidget* parent = nullptr);

    Picture_Viewer* picOuter;
    QPushButton* cmdRedo;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    int32_t Gazo_Num;
    float ax = 0, ay = 0, BX = 0, BY = 0;
    int Points_Given() const { return given_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Redo();
    void Clicked(const QPoint& p);
    QImage image_;
    int given_ = 0;
};

// Lets the user click the points A' and B' on a picture of the library
// (pixels from its top-left corner, y downward).  True after OK with both
// points; false after Cancel.
bool Show_Gazo_Positioning(int32_t picture, float& ax, float& ay, float& bx, float& by, QWidget* owner = nullptr);
