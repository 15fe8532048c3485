/*
 * Runs the dialog that joins two maps through reference points picked on their pictures. Load_Map
 * puts a file into one of two buffer slots and resets that view; Draw_CombineMap then renders the
 * slot into a cached image, which Combine_Picture paints and whose mouse presses it sends back to
 * Map_Press. What a press does depends on one pick mode shared by both views. cmdCombine_Click
 * turns the picked points into a transform, merges the slots and closes the dialog with the result
 * kept for the caller.
 */
#include "editorwindow/ui/map_combine_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/file_dialog.h"
#include "common/ui/form_builder.h"
#include "common/ui/kept_window.h"
#include "common/ui/message_box.h"
#include "draw/canvas.h"
#include "draw/line_pattern.h"
#include "draw/primitives.h"
#include "draw/text_draw.h"
#include "draw/view_fit.h"
#include "editor/map_transform.h"
#include "mapdata/map_load.h"
#include "mapops/whole_map.h"
#include "styles/style_presets.h"

// The map picture of a view: shows the window's picture and hands presses
// to it.
class Combine_Picture : public QWidget {
public:
    Combine_Picture(frmMapCombine& w, int i, QWidget* parent) : QWidget(parent), w_(w), i_(i) {}

protected:
    // Copies the cached image only, so a change shows up after the image was redrawn and update()
    // called.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.drawImage(0, 0, w_.Picture(i_));
    }
    void mousePressEvent(QMouseEvent* e) override { w_.Map_Press(i_, e->position().toPoint(), e->button()); }
    // The image has the widget's size, so a resize needs a full redraw. Qt holds back the resize
    // event of a hidden widget until it is shown, so this also makes the first picture.
    void resizeEvent(QResizeEvent*) override { w_.Draw_CombineMap(i_); }

private:
    frmMapCombine& w_;
    int i_;
};

namespace {

// Packs a colour with red in the lowest byte, the reverse of Qt's QRgb order: (255, 15, 150) gives
// 255 + 3840 + 9830400 = 9834495.
constexpr int32_t Rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }

}  // namespace

frmMapCombine::frmMapCombine(const std::string& folder, const Style_Presets& styles, QWidget* parent)
    : QDialog(parent), folder_(folder), styles_(styles), ctx_{Draw_Context(styles), Draw_Context(styles)} {
    Set_Form(this, "frmMapCombine", QString::fromUtf8("地図ファイル結合"), 12120, 7200);
    // The position in these lists is the step number k handed to the scroll functions, so the
    // captions must keep this order: three arrows one way down to one, then one up to three the
    // other way.
    static const char* const up[6] = {"∧∧∧", "∧∧", "∧", "∨", "∨∨", "∨∨∨"};
    static const char* const side[6] = {"＜＜＜", "＜＜", "＜", "＞", "＞＞", "＞＞＞"};
    for (int i = 0; i < 2; ++i) {
        // The frames start at 120 and 6120; with a width of 5880 this leaves a gap of 120 between
        // them.
        const double left = 120 + i * 6000;
        framMapCombine[i] = Put<QGroupBox>(this, Indexed("framMapCombine", i), i == 0 ? "地図１" : "地図２", left, 60,
                                           5880, 5460);
        FileSelect[i] = Put_Button(framMapCombine[i], Indexed("FileSelect", i), "地図ファイル", 120, 270, 1500, 390);
        lblFile[i] = Put<QLabel>(framMapCombine[i], Indexed("lblFile", i), "", 1680, 330, 4080, 270);
        picMap[i] = new Combine_Picture(*this, i, framMapCombine[i]);
        picMap[i]->setObjectName(Indexed("picMap", i));
        Place_Twips(picMap[i], 120, 720, 4980, 3960);
        for (int k = 0; k < 6; ++k) {
            // Both views share one array of 12: view 0 has buttons 0 to 5 and view 1 has 6 to 11,
            // so i = 1, k = 2 is button 8. Six buttons of 660 match the picture's height of 3960,
            // and six of 830 below match its width of 4980.
            cmdVScroll[6 * i + k] =
                Put_Button(framMapCombine[i], Indexed("cmdVScroll", 6 * i + k), up[k], 5160, 720 + k * 660, 600, 660);
            cmdHScroll[6 * i + k] =
                Put_Button(framMapCombine[i], Indexed("cmdHScroll", 6 * i + k), side[k], 120 + k * 830, 4740, 830, 390);
            connect(cmdVScroll[6 * i + k], &QPushButton::clicked, this, [this, i, k] {
                // Before a file is loaded the view has no map area to move, so the press is
                // ignored.
                if (!loaded_[size_t(i)]) return;
                Scroll_View_Vertical(ctx_[size_t(i)].Map_View, int16_t(k));
                Draw_CombineMap(i);
            });
            connect(cmdHScroll[6 * i + k], &QPushButton::clicked, this, [this, i, k] {
                if (!loaded_[size_t(i)]) return;
                Scroll_View_Horizontal(ctx_[size_t(i)].Map_View, int16_t(k));
                Draw_CombineMap(i);
            });
        }
        cmdPrintAll[i] = Put_Button(framMapCombine[i], Indexed("cmdPrintAll", i), "◎", 5160, 4740, 600, 390);
        cmdPrintAll[i]->setToolTip(QString::fromUtf8("全体を表示します"));
        connect(cmdPrintAll[i], &QPushButton::clicked, this, [this, i] {
            if (!loaded_[size_t(i)]) return;
            Screen_View& v = ctx_[size_t(i)].Map_View;
            // Map_Extent keeps the whole map's area from loading, so any scrolling and zooming can
            // be undone by copying it back.
            v.View_Rect = v.Map_Extent;
            Draw_CombineMap(i);
        });
        connect(FileSelect[i], &QPushButton::clicked, this, [this, i] {
            std::string path, name;
            if (!Open_File_Dialog(this, folder_, "地図ファイル", "地図ファイル\t*.mpf\t", path, name)) return;
            // The result can be dropped here: Load_Map shows the messages itself and leaves the
            // view alone on failure.
            Load_Map(i, path);
        });
        Screen_View& v = ctx_[size_t(i)].Map_View;
        // Set once, because Load_Map replaces the extent and the view area but not the margins.
        v.Margin_Left = 2;
        v.Margin_Top = 2;
        v.Margin_Right = 10;
        v.Margin_Bottom = 10;
    }
    auto button = [&](QPushButton*& b, const char* name, const char* caption, const char* tip, double left,
                      double width) {
        b = Put_Button(this, name, caption, left, 5640, width, 420);
        b->setToolTip(QString::fromUtf8(tip));
    };
    button(cmdApoint, "cmdApoint", "Ａ－Ａ’点指定", "地図１のＡ点、地図２のＡ’点を設定します", 120, 1800);
    button(cmdBpoint, "cmdBpoint", "Ｂ－Ｂ’点指定", "地図１のＢ点、地図２のＢ’点を設定します", 2040, 1800);
    button(cmdLarge, "cmdLarge", "拡大", "拡大したい部分をクリックします", 3960, 900);
    button(cmdSmall, "cmdSmall", "縮小", "縮小したい部分をクリックします", 4980, 900);
    Frame2 = Put<QGroupBox>(this, "Frame2", "指定方法", 6120, 5520, 2880, 720);
    Put_Array<QRadioButton>(optPointMode, Frame2, "optPointMode", {"１地点指定", "２地点指定"}, 120, 330, 1320, 300,
                            1380, 0);
    chkSupportLine = Put<QCheckBox>(this, "chkSupportLine", "補助線を引く", 9120, 5700, 2400, 330);
    chkSameName = Put<QCheckBox>(this, "chkSameName", "オブジェクトグループ名・線種名が同じ場合はまとめる", 120,
                                 6360, 6600, 330);
    cmdCombine = Put_Button(this, "cmdCombine", "結合", 8040, 6600, 1200, 420);
    cmdCombine->setToolTip(QString::fromUtf8("Ａ－Ａ’、Ｂ－Ｂ’が重なるように結合します"));
    cmdCancel = Put_Button(this, "cmdCancel", "終了", 9360, 6600, 1200, 420);
    cmdCancel->setToolTip(QString::fromUtf8("地図結合を終了します"));
    Command1 = Put_Button(this, "Command1", "ヘルプ", 10680, 6600, 1200, 420);

    // setChecked does not emit clicked, so optPointMode_Click does not run for this start state.
    // It agrees with cmdBpoint, which starts enabled as two-point mode needs.
    optPointMode[1]->setChecked(true);
    chkSupportLine->setChecked(true);
    chkSameName->setChecked(true);
    Clear_MapData_Buffer(buffer_);
    // The mode numbers are 1 for point A, 2 for point B, 3 for enlarging, 4 for reducing and 0 for
    // none. Map_Press tests them and Set_Pick_Mode uses them as an index into the cursor table, so
    // they must change together.
    connect(cmdApoint, &QPushButton::clicked, this, [this] { Set_Pick_Mode(1); });
    connect(cmdBpoint, &QPushButton::clicked, this, [this] { Set_Pick_Mode(2); });
    connect(cmdLarge, &QPushButton::clicked, this, [this] { Set_Pick_Mode(3); });
    connect(cmdSmall, &QPushButton::clicked, this, [this] { Set_Pick_Mode(4); });
    // clicked is emitted for a press on the button already chosen as well, so that press also
    // clears the B points.
    for (int i = 0; i < 2; ++i) connect(optPointMode[i], &QRadioButton::clicked, this, [this, i] { optPointMode_Click(i); });
    connect(cmdCombine, &QPushButton::clicked, this, [this] { cmdCombine_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Show_Help(this, 174); });
}

// Rounds to the nearest pixel. With X1 = 100, a scale of 2 and an offset of 2, map x 150 becomes
// (150 - 100) * 2 + 2 = 102, and MapRX(102) gives 100 + 100 / 2 = 150 back.
long frmMapCombine::MapX(float x, int i) const {
    const Screen_View& v = ctx_[size_t(i)].Map_View;
    return std::lrint((double(x) - v.View_Rect.X1) * v.View_Scale + v.Offset_X);
}
// The sign is the same as for X, so with a positive scale a larger map Y lies lower in the
// picture.
long frmMapCombine::MapY(float y, int i) const {
    const Screen_View& v = ctx_[size_t(i)].Map_View;
    return std::lrint((double(y) - v.View_Rect.Y1) * v.View_Scale + v.Offset_Y);
}
// Inverse of MapX without rounding. It divides by View_Scale, so the view has to be fitted to the
// picture before.
double frmMapCombine::MapRX(double px, int i) const {
    const Screen_View& v = ctx_[size_t(i)].Map_View;
    return v.View_Rect.X1 + (px - v.Offset_X) / v.View_Scale;
}
double frmMapCombine::MapRY(double py, int i) const {
    const Screen_View& v = ctx_[size_t(i)].Map_View;
    return v.View_Rect.Y1 + (py - v.Offset_Y) / v.View_Scale;
}

// The file is read into a local map, so a failed read leaves the slot, points and label of the
// view untouched.
bool frmMapCombine::Load_Map(int i, const std::string& path_in) {
    std::string path = path_in;
    MapFile_Folders folders;
    folders.MapFile_Folder = folder_;
    Map_Message_List messages;
    Map_Data read;
    const bool ok = Read_MapFile(path, 0, read, folders, messages, styles_);
    // Shown before the result is tested, because a successful read can bring messages too.
    for (const Map_Message& m : messages) MsgBox(m.Text, Box_Buttons::OK, Box_Icon::Exclamation);
    if (!ok) return false;
    loaded_[size_t(i)] = true;
    // The points are in the old map's coordinates and would mean nothing on the new one.
    a_[size_t(i)] = {};
    b_[size_t(i)] = {};
    MapData_to_Buffer(read, buffer_, i);
    Screen_View& v = ctx_[size_t(i)].Map_View;
    v.Map_Extent = read.Current_Map_Info.Extent;
    v.View_Rect = v.Map_Extent;
    lblFile[i]->setText(Qs(path));
    Draw_CombineMap(i);
    return true;
}

// Rebuilds the whole picture of one view. The order matters: the device size goes in first, the
// fit uses it, and the visible area is computed from the fitted view. Without a map, or when the
// fit fails, the picture stays white.
void frmMapCombine::Draw_CombineMap(int i) {
    const QSize size = picMap[i]->size();
    QImage& img = picture_[size_t(i)];
    if (img.size() != size) img = QImage(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    if (!loaded_[size_t(i)]) return picMap[i]->update();
    Draw_Context& c = ctx_[size_t(i)];
    Screen_View& v = c.Map_View;
    v.Device_Rect = {0, 0, size.width(), size.height()};
    if (!Fit_Map_to_Screen(float(size.width()), float(size.height()), v)) return picMap[i]->update();
    // Taken from the picture's corners rather than from View_Rect, so parts of the map that fall
    // in the margins are drawn as well.
    v.Visible_Rect = {float(MapRX(0, i)), float(MapRY(0, i)), float(MapRX(size.width(), i)),
                      float(MapRY(size.height(), i))};
    const Map_Data& m = buffer_.Slot[size_t(i)];
    {
        // The block ends this painter before Draw_Mark opens its own; Qt allows one active painter
        // per image.
        QPainter p(&img);
        Draw_Canvas dc(p, c);
        std::vector<Device_Point> pts;
        for (int32_t l = 0; l < m.Current_Map_Info.Line_Num; ++l) {
            const Map_Line& line = m.Line_Data[size_t(l)];
            // Lines outside the visible area, or without a line kind, are skipped. Of the kinds
            // and patterns a line may have, the first one is used.
            if (Check_Rect_Relation(line.Rect, v.Visible_Rect) == -1 || line.Kind.empty()) continue;
            const int32_t kind = line.Kind[0].Kind;
            if (kind < 0 || kind >= m.Current_Map_Info.LineKind_Num || m.LineKind_Data[size_t(kind)].Pattern.empty())
                continue;
            const Line_Pattern& own = m.LineKind_Data[size_t(kind)].Pattern[0];
            // Takes just colour and width from the line's own style. The width is cut to a whole
            // number plus 1, so a thin line stays visible: 0.2 gives int(0.8) + 1 = 1, and 0.5
            // gives 3.
            const Line_Pattern pattern = Set_LinePattern_Color_Width(styles_.Default_Line_Pattern, own.Main.Color,
                                                                     float(int(4 * own.Main.Width) + 1));
            pts.clear();
            // The smaller of the stored count and the real vector size keeps the index in range if
            // the two disagree.
            for (int32_t k = 0; k < std::min(line.Point_Num, int32_t(line.Points.size())); ++k)
                pts.push_back({int32_t(MapX(line.Points[size_t(k)].X, i)), int32_t(MapY(line.Points[size_t(k)].Y, i))});
            if (pts.size() >= 2) Draw_Pattern_Line(pts.data(), int(pts.size()), pattern, dc, 2);
        }
        for (int32_t o = 0; o < m.Current_Map_Info.Object_Num; ++o) {
            const Map_Object& ob = m.Object_Data[size_t(o)];
            if (ob.Center.empty() || !Check_Point_in_Rect(ob.Center[0].X, ob.Center[0].Y, 0, v.Visible_Rect)) continue;
            // An object whose kind is out of range gets colour 0, which is black.
            const int32_t colour = ob.Kind >= 0 && ob.Kind < m.Current_Map_Info.ObjectKind_Num
                                       ? m.ObjectKind_Data[size_t(ob.Kind)].Color
                                       : 0;
            Draw_Circle(int32_t(MapX(ob.Center[0].X, i)), int32_t(MapY(ob.Center[0].Y, i)), 1, colour, colour, 1, 0,
                        dc);
        }
    }
    // The marks come last so that they lie on top of the map.
    if (a_[size_t(i)].Set) Draw_Mark(i, a_[size_t(i)], false, false);
    if (b_[size_t(i)].Set) Draw_Mark(i, b_[size_t(i)], true, false);
    picMap[i]->update();
}

// Draws one mark straight into the cached image, without a full redraw and without update(), which
// is left to the caller. Erasing paints the same shapes in white, so it needs the old position;
// the map below them comes back with the next Draw_CombineMap.
void frmMapCombine::Draw_Mark(int i, const Combine_Point& pt, bool b_point, bool erase) {
    QImage& img = picture_[size_t(i)];
    QPainter p(&img);
    Draw_Canvas dc(p, ctx_[size_t(i)]);
    const int32_t x = int32_t(MapX(pt.X, i)), y = int32_t(MapY(pt.Y, i));
    const int32_t white = Rgb(255, 255, 255);
    if (chkSupportLine->isChecked()) {
        const Line_Pattern line = Set_LinePattern_Color(styles_.Default_Line_Pattern, erase     ? white
                                                                                      : b_point ? Rgb(255, 150, 150)
                                                                                                : Rgb(255, 15, 150));
        // The guide lines run across the whole picture and are drawn before the range test, so a
        // point scrolled out in one direction still shows its line in the other.
        Draw_Line_2Point(x, 0, x, img.height(), line, dc, 2);
        Draw_Line_2Point(0, y, img.width(), y, line, dc, 2);
    }
    if (x >= 0 && x <= img.width() && y >= 0 && y <= img.height()) {
        const int32_t colour = erase ? white : Rgb(255, 0, 0);
        Draw_Circle(x, y, 3, colour, colour, 1, 0, dc);
        Font_Info f = styles_.Default_Font_Info;
        f.Size = 15;
        f.Bold = 1;
        f.Color = colour;
        // View 1 adds the prime: its B point is labelled B', that of view 0 is B.
        const std::string label = std::string(b_point ? "B" : "A") + (i == 1 ? "'" : "");
        Draw_Text(x + 3, y + 3, label, 0, 0, f, dc, 2, 0, 0);
    }
}

void frmMapCombine::Map_Press(int i, QPoint pixel, Qt::MouseButton button) {
    // Comes before the other tests, so a right press on either view ends picking, even when no map
    // is loaded there.
    if (button == Qt::RightButton) {
        Set_Pick_Mode(0);
        return;
    }
    if (pick_mode_ == 0 || !loaded_[size_t(i)]) return;
    const float mx = float(MapRX(pixel.x(), i)), my = float(MapRY(pixel.y(), i));
    if (pick_mode_ == 1 || pick_mode_ == 2) {
        Combine_Point& pt = pick_mode_ == 1 ? a_[size_t(i)] : b_[size_t(i)];
        // The old mark must be erased before pt is overwritten, because Draw_Mark takes its
        // position from pt.
        if (pt.Set) Draw_Mark(i, pt, pick_mode_ == 2, true);
        pt = {mx, my, true};
        Draw_Mark(i, pt, pick_mode_ == 2, false);
        picMap[i]->update();
    } else {
        // The zoom mode stays on after the press, so one can go on clicking until another mode is
        // chosen or the right button pressed.
        Zoom_View_at_Point(ctx_[size_t(i)].Map_View, mx, my, pick_mode_ == 3 ? 1 : 2);
        Draw_CombineMap(i);
    }
}

void frmMapCombine::Set_Pick_Mode(int mode) {
    pick_mode_ = mode;
    static const Qt::CursorShape shapes[5] = {Qt::ArrowCursor, Qt::CrossCursor, Qt::CrossCursor, Qt::PointingHandCursor,
                                              Qt::PointingHandCursor};
    // Both pictures get the cursor, as the mode applies to both. The clamp protects the table
    // index; pick_mode_ keeps the value as given.
    for (QWidget* p : {static_cast<QWidget*>(picMap[0]), static_cast<QWidget*>(picMap[1])})
        p->setCursor(shapes[std::clamp(mode, 0, 4)]);
}

void frmMapCombine::optPointMode_Click(int index) {
    cmdBpoint->setEnabled(index == 1);
    for (int i = 0; i < 2; ++i) {
        // The point is cleared before the redraw, so its mark is left out of the new picture; a
        // view that had no B point needs no redraw.
        const bool was = b_[size_t(i)].Set;
        b_[size_t(i)] = {};
        if (was) Draw_CombineMap(i);
    }
    // Otherwise mode 2 could stay active after cmdBpoint was disabled, and a press would set a B
    // point in one-point mode.
    Set_Pick_Mode(0);
}

// Any failed check returns with the window open and the points kept, so the user can correct the
// input and try again.
void frmMapCombine::cmdCombine_Click() {
    Set_Pick_Mode(0);
    Zahyo_Transform t;
    if (optPointMode[1]->isChecked()) {
        if (!a_[0].Set || !a_[1].Set || !b_[0].Set || !b_[1].Set)
            return Show_MsgBox("Ａ－Ａ’、Ｂ－Ｂ’の地点を指定してください", 0);
        // Two pairs of points are the whole input here, with map 1's pair first; the scale values
        // of the maps are not used. A false result means that the two points of one map coincide.
        if (!Map_Join_Transform({a_[0].X, a_[0].Y}, {b_[0].X, b_[0].Y}, {a_[1].X, a_[1].Y}, {b_[1].X, b_[1].Y}, t))
            return Show_MsgBox("Ａ点とＢ点、Ａ’点とＢ’点には別の地点を指定してください", 1);
    } else {
        if (!a_[0].Set || !a_[1].Set) return Show_MsgBox("Ａ－Ａ’の地点を指定してください", 0);
        const Map_Info& h1 = buffer_.Slot[0].Current_Map_Info;
        const Map_Info& h2 = buffer_.Slot[1].Current_Map_Info;
        // A single pair gives no distance or direction to compare, so scale and turn come from the
        // scale values and north angles of the maps. That is why differing units matter in this
        // mode; any answer but Yes stops the join.
        if (h1.Scale_Unit != h2.Scale_Unit) {
            MsgBox_Position_Set();
            if (MsgBox("地図１のスケール単位は" + h1.Scale_Unit + "\r\n地図２のスケール単位は" + h2.Scale_Unit +
                           "\r\nと異なっていますが、よろしいですか？",
                       Box_Buttons::Yes_No_Cancel) != Box_Answer::Yes)
                return;
        }
        if (!Map_Join_Transform_One({a_[0].X, a_[0].Y}, {a_[1].X, a_[1].Y}, h1.Scale_Value, h2.Scale_Value,
                                    h1.North_Angle, h2.North_Angle, t))
            return Show_MsgBox("地図２のスケール値が設定されていないため結合できません。", 1);
    }
    std::string message;
    // The coordinate settings of the two maps are compared before any merging; on refusal
    // `message` holds the text to show.
    if (!Check_Map_Insertable(buffer_.Slot[0].Current_Map_Info.Coordinate, buffer_.Slot[1].Current_Map_Info.Coordinate,
                              message))
        return Show_MsgBox(message, 1);
    // Merged into a local map, so joined_ keeps its former content if the merge fails.
    Map_Data joined;
    if (!Combine_MapData_Buffer(joined, buffer_, chkSameName->isChecked(), t, false, message))
        return Show_MsgBox(message, 1);
    // Stored before done(), because the caller may read Joined_Map as soon as the dialog has
    // closed.
    joined_ = std::move(joined);
    done(QDialog::Accepted);
}

// Also reached by the Esc key, through QDialog. The window may be shown again after being hidden,
// so the mode and cursor are reset first.
void frmMapCombine::reject() {
    Set_Pick_Mode(0);
    done(QDialog::Rejected);
}

void frmMapCombine::closeEvent(QCloseEvent* e) {
    // Must come before the base call, which in Qt calls reject() on a visible dialog and so
    // already ends it.
    Ask_Unload(this);
    QDialog::closeEvent(e);
}
