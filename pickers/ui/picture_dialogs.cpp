/*
 * Lets the user manage and choose from the picture library, and mark two points on a picture. Both
 * windows show the picture in a scrolling viewer whose inner box is exactly as large as the image,
 * so a mouse position in that box is an image pixel; they catch its mouse releases with an event
 * filter. In the library window SelectedPictureNum drives everything: thumbnails are redrawn
 * first, then PictureSelect moves the mark and refills the details. Pictures are known by their
 * index, so a deletion shifts the later ones, and the number the caller came with is shifted
 * along.
 */
#include "pickers/ui/picture_dialogs.h"

#include <optional>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/file_dialog.h"
#include "common/ui/message_box.h"
#include "common/ui/message_window.h"
#include "common/ui/placement.h"
#include "draw/pictures.h"
#include "draw/primitives.h"
#include "draw/text_draw.h"
#include "pickers/ui/color_picker.h"
#include "styles/style_presets.h"

// May be null, in which case the file dialog is given an empty folder.
const std::string* Picture_File_Folder = nullptr;

namespace {

// Packs a pixel with red in the low byte, the order Sample_Box::Set_Color takes: red 255, green
// 128, blue 0 gives 255 + 256 * 128 = 33023. A point outside the image gives 0, the same value as
// black.
int32_t Pixel_Color(const QImage& image, const QPoint& p) {
    if (!image.valid(p)) return 0;
    const QRgb c = image.pixel(p);
    return qRed(c) + 256 * qGreen(c) + 65536 * qBlue(c);
}

}  // namespace

// ---- picture viewer -------------------------------------------------------------------

Picture_Viewer::Picture_Viewer(QWidget* parent, double left, double top, double width, double height)
    : QWidget(parent) {
    setObjectName("picOuter");
    Place_Twips(this, left, top, width, height);
    picExFrame = new QWidget(this);
    picExFrame->setObjectName("picExFrame");
    picBMP = new Sample_Box(picExFrame, "picBMP", 0, 0, 15, 15);
    // Without a frame and aligned to the top left, the image starts at the box's own 0,0, which
    // keeps mouse positions equal to pixel positions.
    picBMP->setFrameStyle(QFrame::NoFrame);
    picBMP->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    HScrollBMP = new QScrollBar(Qt::Horizontal, this);
    HScrollBMP->setObjectName("HScrollBMP");
    VscrollBMP = new QScrollBar(Qt::Vertical, this);
    VscrollBMP->setObjectName("VscrollBMP");
    // Scrolling moves the whole box to a negative offset inside picExFrame, which clips it; the
    // image itself is not redrawn.
    connect(HScrollBMP, &QScrollBar::valueChanged, this, [this](int v) {
        picBMP->move(-v, picBMP->y());
        picBMP->setFocus();
    });
    connect(VscrollBMP, &QScrollBar::valueChanged, this, [this](int v) {
        picBMP->move(picBMP->x(), -v);
        picBMP->setFocus();
    });
    Show_Picture(QImage());
}

// Also the reset: the box returns to the top left and both bars to 0. A null image shrinks the box
// to 1 by 1 pixel. The bars and the clipping frame are laid out from the image size, the viewer's
// size and the style's bar thickness.
void Picture_Viewer::Show_Picture(const QImage& image) {
    picBMP->setGeometry(0, 0, std::max(1, image.width()), std::max(1, image.height()));
    picBMP->Show_Image(image);
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const Gazo_Scroll_Layout l = Set_Gazo_ScrollBars(image.width(), image.height(), width(), height(), bar, bar);
    HScrollBMP->setGeometry(0, l.HScroll_Top, l.HScroll_Width, bar);
    VscrollBMP->setGeometry(l.VScroll_Left, 0, bar, l.VScroll_Height);
    picExFrame->setGeometry(0, 0, l.Viewport_Width, l.Viewport_Height);
    HScrollBMP->setRange(l.HScroll_Min, l.HScroll_Max);
    HScrollBMP->setPageStep(l.HScroll_LargeChange);
    HScrollBMP->setSingleStep(l.HScroll_SmallChange);
    VscrollBMP->setRange(l.VScroll_Min, l.VScroll_Max);
    VscrollBMP->setPageStep(l.VScroll_LargeChange);
    VscrollBMP->setSingleStep(l.VScroll_SmallChange);
    HScrollBMP->setValue(0);
    VscrollBMP->setValue(0);
}

// ---- picture library -------------------------------------------------------------------

frmPictureSelecter::frmPictureSelecter(Picture_Library& library, QWidget* parent)
    : Picker_Dialog(parent, "frmPictureSelecter", "画像選択", 9840, 6465), lib_(library) {
    picFrame = Put<QWidget>(this, "picFrame", nullptr, 120, 120, 5175, 4695);
    picPicBack = new QWidget(picFrame);
    picPicBack->setObjectName("picPicBack");
    picPicBack->setAutoFillBackground(true);
    selection_mark = new QFrame(picPicBack);
    selection_mark->setObjectName("selection_mark");
    selection_mark->setFrameStyle(QFrame::Box | QFrame::Plain);
    selection_mark->setStyleSheet("color: rgb(255, 0, 0);");
    selection_mark->hide();
    VScroll = Put<QScrollBar>(this, "VScroll", nullptr, 5295, 120, 255, 4695);
    // The bar counts rows, not pixels. One row is a thumbnail's height plus 8, so with boxes 105
    // pixels high row 2 puts the sheet at -226. The 105 stands in while no thumbnail exists yet.
    connect(VScroll, &QScrollBar::valueChanged, this, [this](int v) {
        const int pitch = (picPicture.empty() ? 105 : picPicture[0]->height()) + 8;
        picPicBack->move(0, -pitch * v);
        picPicBack->setFocus();
    });
    framAdd = Put<QGroupBox>(this, "framAdd", "画像追加", 120, 4935, 5430, 780);
    cmdAdd[0] = Put_Button(framAdd, "cmdAdd[0]", "ファイルから", 240, 300, 2400, 375);
    cmdAdd[1] = Put_Button(framAdd, "cmdAdd[1]", "クリップボードから", 2760, 300, 2400, 375);
    Frame1 = Put<QGroupBox>(this, "Frame1", "情報", 5640, 120, 4080, 5595);
    picOuter = new Picture_Viewer(Frame1, 120, 270, 3840, 2760);
    picOuter->picBMP->installEventFilter(this);
    const char* captions[2] = {"透過色の指定", "内部色の指定"};
    for (int i = 0; i < 2; ++i) {
        chkColor[i] = Put<QCheckBox>(Frame1, Indexed("chkColor", i), captions[i], 120, 3150 + i * 390, 1920, 300);
        picColor[i] = new Sample_Box(Frame1, Indexed("picColor", i), 2100, 3150 + i * 390, 600, 300);
        connect(picColor[i], &Sample_Box::clicked, this, [this, i] { Set_Color_Pick_Mode(i); });
    }
    // Runs for changes made by code as well as by the user. When Show_Picture_Details sets the
    // box, SelectedPictureNum is already the picture being shown, so the entry gets back the value
    // it had. The mask is rebuilt here unless Picked has just done it.
    connect(chkColor[0], &QCheckBox::toggled, this, [this](bool on) {
        if (SelectedPictureNum < 0) return;
        Picture_Info info = Picture_Entry(lib_, SelectedPictureNum);
        info.Transparent = on;
        Update_Picture_Entry(lib_, SelectedPictureNum, info, !mask_built_);
        mask_built_ = false;
    });
    connect(chkColor[1], &QCheckBox::toggled, this, [this](bool on) {
        if (SelectedPictureNum < 0) return;
        Picture_Info info = Picture_Entry(lib_, SelectedPictureNum);
        info.Inner_Color_On = on;
        Update_Picture_Entry(lib_, SelectedPictureNum, info, false);
    });
    cmdStopColor = Put_Button(Frame1, "cmdStopColor", "色指定中止", 2820, 3150, 1140, 375);
    cmdStopColor->hide();
    connect(cmdStopColor, &QPushButton::clicked, this, [this] { Set_Color_Pick_Mode(-1); });
    txtInfo = Put<QPlainTextEdit>(Frame1, "txtInfo", nullptr, 120, 3930, 3840, 1170);
    txtInfo->setReadOnly(true);
    cmdDelete = Put_Button(Frame1, "cmdDelete", "削除", 2880, 5160, 1080, 375);
    cmdOK = Put_Button(this, "cmdOK", "OK", 6240, 5910, 1080, 375);
    cmdOK->setDefault(true);
    cmdCancel = Put_Button(this, "cmdCancel", "ｷｬﾝｾﾙ", 7440, 5910, 1080, 375);
    cmdHelp = Put_Button(this, "cmdHelp", "ヘルプ", 8640, 5910, 1080, 375);
    Cancel_Button = cmdCancel;
    connect(cmdAdd[0], &QPushButton::clicked, this, [this] { Add_Picture_From(false); });
    connect(cmdAdd[1], &QPushButton::clicked, this, [this] { Add_Picture_From(true); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { Delete_Selected(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { Finish(true); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Finish(false); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { Show_Help(this, 400); });
    Draw_Picture_Thumbnails();
    Show_Picture_Details();
}

// Brings the thumbnails in line with the library. Boxes are added and removed only at the end,
// since each one's click handler holds its index and box i must stay picture i. Box 0 is kept,
// hidden, even for an empty library because its size is used for the layout and scrolling.
void frmPictureSelecter::Draw_Picture_Thumbnails() {
    const int32_t n = Picture_Count(lib_);
    const double design = 1575;  // twips, the thumbnail box
    while (int32_t(picPicture.size()) > std::max<int32_t>(n, 1)) {
        delete picPicture.back();
        picPicture.pop_back();
    }
    while (int32_t(picPicture.size()) < std::max<int32_t>(n, 1)) {
        const int i = int(picPicture.size());
        auto* box = new Sample_Box(picPicBack, Indexed("picPicture", i), 120, 120, design, design);
        connect(box, &Sample_Box::clicked, this, [this, i] { PictureSelect(i, SelectedPictureNum); });
        picPicture.push_back(box);
    }
    const int W = picPicture[0]->width();
    // Three thumbnails to a row with one row to spare, and never less than the height for six: 10
    // pictures give (10 / 3 + 1) * 121 = 484 pixels, 6 or fewer give 363.
    picPicBack->setGeometry(0, 0, picFrame->width(), (std::max(n, 6) / 3 + 1) * 121);
    picPicture[0]->setVisible(n > 0);
    for (int32_t i = 0; i < n; ++i) {
        Sample_Box* box = picPicture[i];
        box->move(Thumbnail_Position(i, W));
        box->setVisible(true);
        QImage img = box->Blank();
        const QImage& fig = i < int32_t(lib_.Store->Fig.size()) ? lib_.Store->Fig[i] : QImage();
        // A picture with no image still gets its box, left white.
        if (!fig.isNull()) {
            QPainter p(&img);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(Thumbnail_Rect(fig.width(), fig.height(), img.width()), fig);
        }
        box->Show_Image(img);
    }
    const int32_t max = Thumbnail_Scroll_Max(n);
    VScroll->setVisible(max >= 0);
    if (max >= 0) VScroll->setRange(0, max);
    // The sheet was put back at 0 above, and the bar sends no signal if its value did not change,
    // so the scroll offset is applied again by hand.
    picPicBack->move(0, -(picPicture[0]->height() + 8) * VScroll->value());
}

// Selects a picture, or none for -1 or a number with no thumbnail. After an addition or deletion
// call Draw_Picture_Thumbnails first, as the mark takes its place from the box.
void frmPictureSelecter::PictureSelect(int32_t new_number, int32_t old_number) {
    (void)old_number;  // the mark is moved, not painted over
    // Must come before the details are filled: they and the tick box handlers read this number.
    SelectedPictureNum = new_number;
    if (new_number >= 0 && new_number < int32_t(picPicture.size())) {
        const QRect g = picPicture[new_number]->geometry();
        // Two pixels larger on each side and lowered behind the thumbnail, so only its red edge
        // shows around it.
        selection_mark->setGeometry(g.adjusted(-2, -2, 2, 2));
        selection_mark->show();
        selection_mark->lower();
    } else {
        selection_mark->hide();
    }
    VScroll->setValue(Thumbnail_Scroll_After_Select(new_number, VScroll->value(), Picture_Count(lib_)));
    Show_Picture_Details();
}

// Fills the information side from the library entry, or hides its controls when the selection is
// not a valid index.
void frmPictureSelecter::Show_Picture_Details() {
    const int32_t n = SelectedPictureNum;
    const bool shown = n >= 0 && n < Picture_Count(lib_);
    for (QWidget* w : std::initializer_list<QWidget*>{picOuter, cmdDelete, chkColor[0], chkColor[1], picColor[0],
                                                      picColor[1], txtInfo})
        w->setVisible(shown);
    if (!shown) {
        txtInfo->clear();
        return;
    }
    const Picture_Info info = Picture_Entry(lib_, n);
    chkColor[0]->setChecked(info.Transparent);
    chkColor[1]->setChecked(info.Inner_Color_On);
    picColor[0]->Set_Color(info.Transparent_Color);
    picColor[1]->Set_Color(info.Inner_Color);
    picOuter->Show_Picture(n < int32_t(lib_.Store->Fig.size()) ? lib_.Store->Fig[n] : QImage());
    const std::string text = Picture_Details_Text(info.Width, info.Height, Get_Picture_Uses(lib_.Places, n));
    txtInfo->setPlainText(Qs(text).replace("\r\n", "\n"));
}

// Takes an image from the clipboard or a file and adds it to the library, then selects it. A
// cancelled file dialog, an empty clipboard or a failed load returns before anything is added.
void frmPictureSelecter::Add_Picture_From(bool clipboard) {
    QImage image;
    if (clipboard) {
        image = QApplication::clipboard()->image();
        if (image.isNull()) {
            MsgBox("ビットマップデータがありません。", Box_Buttons::OK, Box_Icon::Exclamation);
            return;
        }
    } else {
        std::string path, name;
        const std::string folder = Picture_File_Folder ? *Picture_File_Folder : std::string();
        if (!Open_File_Dialog(this, folder, "画像データ読み込み", Picture_File_Filter, path, name)) return;
        const Image_Result r = Load_Picture_File(path, image);
        if (!r) {
            MsgBox(r.Error, Box_Buttons::OK, Box_Icon::Exclamation);
            return;
        }
    }
    const int32_t n = Add_Picture(lib_, image);
    // The new picture needs its box before it can be selected.
    Draw_Picture_Thumbnails();
    PictureSelect(n, SelectedPictureNum);
}

// Deletes the selected picture. If the library refuses because it is in use, the places are listed
// and nothing else changes.
void frmPictureSelecter::Delete_Selected() {
    const int32_t s = SelectedPictureNum, n = Picture_Count(lib_);
    if (s < 0 || s >= n) return;
    std::string uses;
    if (!Delete_Picture(lib_, s, uses)) {
        MsgBox("この画像は使用されているので削除できません。", Box_Buttons::OK, Box_Icon::Exclamation);
        Show_Message(uses, "使用箇所", true);
        return;
    }
    // Keeps the caller's picture right when indexes close up. With 5 as the initial picture,
    // deleting 2 makes it 4, deleting 5 makes it -1, and deleting 7 leaves it.
    if (Initial_Picture == s)
        Initial_Picture = -1;
    else if (Initial_Picture > s)
        --Initial_Picture;
    Draw_Picture_Thumbnails();
    // n is the count before the deletion. The picture that moved into the gap is selected, or the
    // new last one: with 4 pictures, deleting 1 selects 1 and deleting 3 selects 2. Deleting the
    // only picture gives -1, no selection.
    PictureSelect(s < n - 1 ? s : n - 2, -1);
}

// Mode 0 picks the transparent colour, 1 the inner colour, and -1 ends picking. The thumbnails and
// the delete button are disabled meanwhile, so the selection cannot change under the pick. Esc and
// the close box do nothing either, since clicking a disabled Cancel button has no effect.
void frmPictureSelecter::Set_Color_Pick_Mode(int32_t mode) {
    const bool picking = mode >= 0;
    picOuter->picBMP->setCursor(picking ? Qt::CrossCursor : Qt::ArrowCursor);
    for (int i = 0; i < 2; ++i) picColor[i]->setEnabled(!picking || i == mode);
    for (QWidget* w : std::initializer_list<QWidget*>{picFrame, framAdd, cmdOK, cmdCancel, cmdDelete, VScroll})
        w->setEnabled(!picking);
    cmdStopColor->setVisible(picking);
    pick_mode_ = mode;
}

// Called for each mouse release on the picture, and does nothing to the entry unless a pick mode
// is on. Picking ends after one click.
void frmPictureSelecter::Picked(const QPoint& pixel) {
    const int32_t n = SelectedPictureNum;
    if (n >= 0 && n < Picture_Count(lib_) && pick_mode_ >= 0) {
        const int32_t c = Pixel_Color(lib_.Store->Fig[n], pixel);
        Picture_Info info = Picture_Entry(lib_, n);
        if (pick_mode_ == 0) {
            picColor[0]->Set_Color(c);
            info.Transparent_Color = c;
            // Transparency goes on with the mask built here, once: the box's
            // handler does not build it again.
            info.Transparent = true;
            Update_Picture_Entry(lib_, n, info, true);
            mask_built_ = true;
            chkColor[0]->setChecked(true);
            // Needed when the box was already ticked: no toggled signal comes then to clear the
            // flag, and the user's next change would skip building the mask.
            mask_built_ = false;
        } else {
            picColor[1]->Set_Color(c);
            info.Inner_Color = c;
            Update_Picture_Entry(lib_, n, info, false);
        }
    }
    Set_Color_Pick_Mode(-1);
}

bool frmPictureSelecter::eventFilter(QObject* watched, QEvent* event) {
    // The position already allows for scrolling, because the box itself is what moves. The event
    // is only watched and still goes on to the box.
    if (watched == picOuter->picBMP && event->type() == QEvent::MouseButtonRelease)
        Picked(static_cast<QMouseEvent*>(event)->position().toPoint());
    return Picker_Dialog::eventFilter(watched, event);
}

namespace {

// Runs the library window. No value means it was cancelled, while OK with nothing selected gives
// -1. The caller's picture number, corrected for deletions, is handed back in both cases.
std::optional<int32_t> Run_Library(int32_t picture, QWidget* owner, int32_t& initial_after) {
    frmPictureSelecter d(Current_Picture_Library, owner);
    d.Initial_Picture = picture;
    d.PictureSelect(picture, -1);
    // Puts the picture's row second from the top where the range allows: picture 10 is in row 3,
    // so the bar goes to 2. Done after PictureSelect, which sets the bar too.
    if (Picture_Count(Current_Picture_Library) > 6 && picture != -1) d.VScroll->setValue(std::max(picture / 3 - 1, 0));
    const bool chosen = Run_Picker(d);
    initial_after = d.Initial_Picture;
    if (!chosen) return std::nullopt;
    return d.SelectedPictureNum;
}

}  // namespace

// Gives -1 both for Cancel and for OK with nothing selected; use Choose_Picture to tell them
// apart.
int32_t Show_Picture_Selecter(int32_t picture, QWidget* owner) {
    int32_t initial = 0;
    return Run_Library(picture, owner, initial).value_or(-1);
}

// The number can change even when this returns false: if the caller had 5 and picture 2 was
// deleted before Cancel, it becomes 4. After OK it may be -1.
bool Choose_Picture(int32_t& picture, QWidget* owner) {
    int32_t initial = picture;
    const std::optional<int32_t> chosen = Run_Library(picture, owner, initial);
    picture = chosen ? *chosen : initial;
    return chosen.has_value();
}

// ---- image positioning -------------------------------------------------------------------

frmGazoPositioning::frmGazoPositioning(int32_t picture, QWidget* parent)
    : Picker_Dialog(parent, "frmGazoPositioning", "画像位置あわせ", 5700, 5835), Gazo_Num(picture) {
    picOuter = new Picture_Viewer(this, 120, 120, 5415, 5055);
    picOuter->picBMP->installEventFilter(this);
    cmdRedo = Put_Button(this, "cmdRedo", "やり直し", 120, 5310, 1080, 375);
    cmdOK = Put_Button(this, "cmdOK", "OK", 3240, 5310, 1080, 375);
    cmdOK->setDefault(true);
    cmdCancel = Put_Button(this, "cmdCancel", "キャンセル", 4440, 5310, 1080, 375);
    Cancel_Button = cmdCancel;
    const Picture_Store& store = *Current_Picture_Library.Store;
    // A number outside the library leaves the image null; clicks are then ignored and OK keeps
    // asking for the points.
    if (picture >= 0 && picture < int32_t(store.Fig.size())) image_ = store.Fig[picture];
    Redo();
    connect(cmdRedo, &QPushButton::clicked, this, [this] { Redo(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        // given_ counts the points set so far, so the window is accepted only with both.
        if (given_ < 2) {
            Show_MsgBox("A'・B'地点を指定してください。", 1);
            return;
        }
        unsetCursor();
        Finish(true);
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        unsetCursor();
        Finish(false);
    });
}

// Starts over from image_, which is never drawn on, so the marks of earlier clicks disappear.
void frmGazoPositioning::Redo() {
    picOuter->Show_Picture(image_);
    given_ = 0;
    picOuter->picBMP->setCursor(Qt::CrossCursor);
}

// Draws the click onto a copy of the image now shown, so that the first mark is still there when
// the second is added. The first click sets A', the second B'; once given_ is 2 neither point
// changes.
void frmGazoPositioning::Clicked(const QPoint& p) {
    QImage shown = picOuter->picBMP->Image().convertToFormat(QImage::Format_RGB32);
    if (shown.isNull()) return;
    {
        QPainter painter(&shown);
        Draw_Canvas dc(painter, Current_Draw_Context);
        const int32_t red = 255;
        Draw_Circle(p.x(), p.y(), 2, red, red, 1, 0, dc);
        if (given_ < 2) {
            Font_Info f = Context_Styles(dc.Context()).Default_Font_Info;
            f.Color = red;
            f.Bold = -1;
            Draw_Text(p.x(), p.y() + 5, given_ == 0 ? "A'" : "B'", 1, 0, f, dc, 1, 0, 0);
        }
    }
    if (given_ == 0) {
        ax = float(p.x());
        ay = float(p.y());
        given_ = 1;
    } else if (given_ == 1) {
        BX = float(p.x());
        BY = float(p.y());
        given_ = 2;
        picOuter->picBMP->unsetCursor();
    }
    // Replaces only the image; Show_Picture would scroll back to the top left after each click.
    picOuter->picBMP->Show_Image(shown);
}

bool frmGazoPositioning::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picOuter->picBMP && event->type() == QEvent::MouseButtonRelease)
        Clicked(static_cast<QMouseEvent*>(event)->position().toPoint());
    return Picker_Dialog::eventFilter(watched, event);
}

// Gives the two points in image pixels from the top left. On Cancel the four values stay as they
// were.
bool Show_Gazo_Positioning(int32_t picture, float& ax, float& ay, float& bx, float& by, QWidget* owner) {
    frmGazoPositioning d(picture, owner);
    if (!Run_Picker(d)) return false;
    ax = d.ax;
    ay = d.ay;
    bx = d.BX;
    by = d.BY;
    return true;
}
