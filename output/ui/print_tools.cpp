/*
 * Connects the output window's menus, popup menus and canvas to its mouse tools. A menu command
 * checks its conditions, limits the menus where the tool needs it and makes one tool the canvas's
 * current one; that tool then calls back through the host methods here to read the data, draw,
 * change mode or end. A right click over an object fills a stored target and opens a popup, and
 * the command chosen later works from that stored target. Mode changes go through one method,
 * which keeps the current tool and the canvas in step. Saved menu states are held for one tool at
 * a time and given back when that tool ends.
 */
#include "output/ui/print_tools.h"

#include "output/ui/figure_panel.h"

#include <QApplication>
#include <QInputDialog>
#include <QMenu>
#include <QPainter>

#include "accessories/ui/background_view.h"
#include "attrdata/accessors.h"
#include "attrdata/layer_rows.h"
#include "attrdata/mode_styles.h"
#include "common/ui/form_builder.h"
#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/message_box.h"
#include "common/ui/message_window.h"
#include "common/ui/placement.h"
#include "datagrid/ui/layer_object_windows.h"
#include "editordialogs/ui/time_dialogs.h"
#include "draw/accessory_pass.h"
#include "draw/predraw_check.h"
#include "draw/view_fit.h"
#include "draw/view_transform.h"
#include "output/ui/compass_dialog.h"
#include "output/ui/figure_panel.h"
#include "output/ui/navigator_window.h"
#include "output/ui/print_window.h"
#include "output/ui/set3d_window.h"
#include "output/ui/view_style_dialog.h"
#include "output/view_tools.h"
#include "pickers/ui/font_picker.h"
#include "pickers/ui/line_kind_patterns.h"
#include "pickers/ui/picture_dialogs.h"

namespace {


// The menus whose enabled state Save_And_Set_Menus records and then sets by its list.
const char* const Top_Menus[] = {"mnuFile",   "mnuEdit",           "mnuAnalysis", "mnuView",
                                 "mnuOption", "mnuPointingFigure", "mnuPrinter"};
// The entries narrowed as well when a tool leaves the view menu open; of these the two zoom
// commands and the sphere navigator stay usable.
const char* const View_Items[] = {"mnuReprint",      "mnuViewSize", "mnuRange",          "mnuMoveSphere",
                                  "mnuPlus[0]",      "mnuPlus[1]",  "mnuScreen_Setting", "mnuChangeDummyObjectGroup",
                                  "mnuWMSBackImage", "mnuSet3D"};

}  // namespace

Print_Tools::Print_Tools(frmPrint& window) : QObject(&window), w_(window) {
    setObjectName("Print_Tools");
    // The condition handed to the canvas is false while a drawing runs or before a picture exists.
    // The tools draw over that picture and hit-test against the data, so they need both in place.
    w_.picMap->Before_Event = [this] {
        return w_.Ready() && !w_.Drawing() && w_.Has_Picture();
    };
    w_.picMap->Set_Tool(current_);
    Build_Popups();
    // A name the window has no action for is skipped. With this object as the connection's
    // context, the connections end when it is destroyed.
    auto on = [&](const char* name, auto f) {
        if (QAction* a = w_.Menu(name)) connect(a, &QAction::triggered, this, f);
    };
    on("mnuPlus[0]", [this] { mnuPlus_Click(0); });
    on("mnuPlus[1]", [this] { mnuPlus_Click(1); });
    on("mnuRange", [this] { mnuRange_Click(); });
    on("mnuMoveSphere", [this] { mnuMoveSphere_Click(); });
    on("mnuSet3D", [this] { mnuSet3D_Click(); });
    on("mnuSetAccesary", [this] { mnuSetAccesary_Click(); });
    on("mnuVectorLinePat", [this] { mnuVectorLinePat_Click(); });
    on("mnuPictureViwer", [this] { mnuPictureViwer_Click(); });
    on("mnuDistance[0]", [this] { mnuDistance_Click(0); });
    on("mnuDistance[1]", [this] { mnuDistance_Click(1); });
    on("mnuArea", [this] { mnuArea_Click(); });
    on("mnuSearchObject", [this] { mnuSearchObject_Click(); });
    on("mnuWMSBackImage", [this] { mnuWMSBackImage_Click(); });
    // The callback is fetched from the source at each click, so the one present at that moment
    // runs, and none is a quiet no-op.
    on("mnuChangeDummyObjectGroup", [this] {
        if (w_.Source().Change_Dummy_Objects) w_.Source().Change_Dummy_Objects();
    });
    if (QAction* a = w_.Menu("mnuChangeDummyObjectGroup")) a->setEnabled(bool(w_.Source().Change_Dummy_Objects));
    set3d_ = new frmSet3D(&w_);
    // Closing the 3D window by hand must leave the same state as switching 3D off from the menu.
    // The setting exists twice, in the drawing context and in the style, and both are cleared
    // before the redraw. On is -1 for the tilted view and 0 for the flat one.
    connect(set3d_, &frmSet3D::Closed_By_User, this, [this] {
        w_.Context().View_3D.On = 0;
        if (w_.Source().Style) w_.Source().Style->View_3D.On = 0;
        w_.Menu("mnuSet3D")->setText(Qs("3D表示ON"));
        w_.Menu("mnuPointingFigure")->setEnabled(true);
        w_.Menu("mnuAnalysis")
            ->setEnabled(w_.Source().Attr && w_.Source().Attr->Data_Info.Total_Mode != Total_Display::Series);
        set3d_->hide();
        w_.Re_Mapping();
    });
}

Print_Tools::~Print_Tools() {
    // Set before the tool is taken off the canvas, so that anything the outgoing tool still asks
    // of the figure panel is answered with none.
    closing_ = true;
    // The condition captures this object, and the canvas also holds a pointer to the current tool,
    // so both are cleared here and the canvas keeps neither.
    w_.picMap->Before_Event = nullptr;
    w_.picMap->Set_Tool(nullptr);
}

Hit_Test_Env Print_Tools::Env() const {
    // Attr, Map and Style are dereferenced untested, so callers need a window with data loaded,
    // which is why the commands test Ready first. Legend positions and the series step may be
    // absent; the step then counts as 0.
    const Print_Window_Source& s = w_.Source();
    // Used when the source has no legend positions: a list of one default point. Being static, it
    // outlives the call, as a reference to it would require.
    static const std::vector<Point_Data> no_legends{Point_Data{}};
    return Hit_Test_Env{*s.Attr,
                        *s.Map,
                        w_.Context(),
                        *s.Style,
                        s.Legend_Positions ? *s.Legend_Positions : no_legends,
                        w_.Record(),
                        s.Indexes,
                        s.Series_Step ? *s.Series_Step : 0};
}

// ---- what the tools see of the window --------------------------------------------

const Print_Window_Source& Print_Tools::Source() const { return w_.Source(); }
Draw_Context& Print_Tools::Context() const { return w_.Context(); }
int32_t Print_Tools::Canvas_Width() const { return w_.Canvas_Width(); }
int32_t Print_Tools::Canvas_Height() const { return w_.Canvas_Height(); }

void Print_Tools::Set_Mode(Print_Mode mode) {
    // current_ changes before the canvas is told, so code run by the canvas during the switch
    // already finds the new tool.
    current_ = &Tool_of_Mode(mode);
    w_.picMap->Set_Tool(current_);
}

Print_Tool& Print_Tools::Tool_of_Mode(Print_Mode mode) {
    // There is no default label, so a compiler that checks enum switches can report a mode added
    // without a case. The return after the switch covers only a value outside the enum.
    switch (mode) {
    case Print_Mode::Pointer: return pointer_;
    case Print_Mode::Zoom_Click: return zoom_;
    case Print_Mode::Figure: return figure_;
    case Print_Mode::Symbol_Point: return symbol_point_;
    case Print_Mode::Label_Point: return label_point_;
    case Print_Mode::Range: return range_;
    case Print_Mode::Figure_Zoom: return figure_zoom_;
    case Print_Mode::Map_Drag: return drag_;
    case Print_Mode::Figure_Map_Drag: return figure_drag_;
    case Print_Mode::Measure: return measure_;
    case Print_Mode::OD_Bend: return od_bend_;
    case Print_Mode::Point_Distance: return point_distance_;
    }
    return pointer_;
}

void Print_Tools::Set_Cursor(Qt::CursorShape shape) {
    // The arrow is obtained by removing the canvas's own cursor, after which Qt shows the one
    // inherited from the parent widget.
    if (shape == Qt::ArrowCursor)
        w_.picMap->unsetCursor();
    else
        w_.picMap->setCursor(shape);
}

const QImage& Print_Tools::Picture() const { return w_.Map_Canvas(); }
void Print_Tools::Restore_Picture() { w_.Restore_Map_Bits(1); }
void Print_Tools::Paint_Over(const std::function<void(QPainter& p)>& paint) { w_.Paint_Over(paint); }
void Print_Tools::Draw_Over(const std::function<void(Map_Draw_Pass& pass)>& draw) { w_.Draw_Over(draw); }
Map_Accessory_Drawer& Print_Tools::Drawer() const { return w_.Drawer(); }
void Print_Tools::Update_Canvas() { w_.picMap->update(); }
void Print_Tools::Re_Mapping() { w_.Re_Mapping(); }
void Print_Tools::Redraw_Accessories() { w_.Redraw_Accessories(); }
void Print_Tools::Resize_Canvas(int32_t w, int32_t h) { w_.Resize_Canvas(w, h, 0); }
// The limit itself counts as slow: a last drawing that took exactly the limit gives true.
// Slow_Drawing_Rule makes the same comparison, so the two should change together.
bool Print_Tools::Last_Drawing_Slow() const { return w_.Last_Draw_Time >= w_.Source().Reprint_Time_Limit; }
void Print_Tools::Mark_Picture_Old() { w_.Reprint_Flag = -1; }
QString Print_Tools::Status(int panel) const { return w_.Status_Panels[size_t(panel)]->text(); }
void Print_Tools::Set_Status(int panel, const QString& text) { w_.Status_Panels[size_t(panel)]->setText(text); }

Figure_Editor* Print_Tools::Figure_Editor_Of_Panel() {
    // The answer is none both during destruction and while no panel exists, so a caller must test
    // it at each use.
    frmPrintFigPanel* p = closing_ ? nullptr : Figure_Panel_If_Any(w_);
    return p ? &p->Editor() : nullptr;
}

void Print_Tools::Sync_Figure_Panel() {
    if (frmPrintFigPanel* p = closing_ ? nullptr : Figure_Panel_If_Any(w_)) p->Sync();
}

// ---- menus ---------------------------------------------------------------------

void Print_Tools::Save_And_Set_Menus(const std::vector<QString>& enabled, bool limit_view) {
    // Only one level of states is kept. A tool's states must be given back by Reset_Menu_Enable
    // before the next call, or the limited states would be recorded as the ones to return to.
    saved_menus_.clear();
    for (const char* name : Top_Menus)
        if (QAction* a = w_.Menu(name)) {
            saved_menus_.emplace_back(name, a->isEnabled());
            // The list decides alone: {"mnuView"} leaves just the view menu on, an empty list
            // turns every top menu off, and a listed menu is turned on even if it was off before.
            a->setEnabled(std::find(enabled.begin(), enabled.end(), QString(name)) != enabled.end());
        }
    saved_view_items_.clear();
    // Without the limit the view list stays empty, so the later reset touches the top menus only.
    if (!limit_view) return;
    for (const char* name : View_Items)
        if (QAction* a = w_.Menu(name)) {
            saved_view_items_.emplace_back(name, a->isEnabled());
            const QString n(name);
            // Zooming and moving the sphere remain possible because they change the view without
            // leaving the tool; mnuPlus_Click then takes its immediate path.
            a->setEnabled(n == "mnuPlus[0]" || n == "mnuPlus[1]" || n == "mnuMoveSphere");
        }
}

void Print_Tools::Reset_Menu_Enable() {
    // Each action gets back the state it had, so one that was disabled before the tool stays
    // disabled. Emptying the lists afterwards makes a second call do nothing.
    for (auto& [name, on] : saved_menus_)
        if (QAction* a = w_.Menu(name)) a->setEnabled(on);
    for (auto& [name, on] : saved_view_items_)
        if (QAction* a = w_.Menu(name)) a->setEnabled(on);
    saved_menus_.clear();
    saved_view_items_.clear();
}

void Print_Tools::End_Tool(bool menus) {
    // Every tool that ends here falls back to the pointer, whatever mode came before. Only modes
    // entered through Save_And_Set_Menus have menu states to give back.
    Set_Mode(Print_Mode::Pointer);
    if (menus) Reset_Menu_Enable();
    Set_Cursor(Qt::ArrowCursor);
}

void Print_Tools::Back_To_Figure_Mode(bool map_drag) {
    Set_Mode(Print_Mode::Figure);
    Set_Cursor(Qt::ArrowCursor);
    // Undoes the disabling in mnuPlus_Click, which keeps the panel from being used while the zoom
    // click is current.
    Figure_Panel(w_).setEnabled(true);
    if (!map_drag) return;
    for (const char* name : {"mnuView", "mnuPointingFigure"})
        if (QAction* a = w_.Menu(name)) a->setEnabled(true);
    w_.Status_Panels[1]->clear();
}

// Takes a settings dialog's result: false changes nothing. After true, a fast picture is redrawn
// at once, while a slow one is only marked old so that the user does not wait after each setting.
void Print_Tools::Slow_Drawing_Rule(bool ok) {
    if (!ok) return;
    if (w_.Last_Draw_Time >= w_.Source().Reprint_Time_Limit)
        w_.Reprint_Flag = -1;
    else
        w_.Re_Mapping();
}

bool Print_Tools::Map_Scale_Ok() {
    // The warnings are shown one box at a time, and only when the check fails; on success their
    // contents are not looked at.
    std::vector<std::string> warnings;
    if (Check_Map_Scale(*w_.Source().Map, warnings)) return true;
    for (const std::string& t : warnings) Show_MsgBox(t, 1);
    return false;
}

void Print_Tools::mnuPlus_Click(int index) {
    if (!w_.Ready()) return;
    // Index 0 zooms in, any other index out. From these three modes the command starts a click
    // tool, and choosing the other direction during Zoom_Click just turns the tool round. In every
    // other mode, Figure_Zoom included, the view is scaled at once and the current tool stays.
    if (Mode() == Print_Mode::Pointer || Mode() == Print_Mode::Zoom_Click || Mode() == Print_Mode::Figure) {
        // In figure mode the zoom click has a mode of its own, and the
        // figure panel waits until the tool ends with a right click.
        const bool figure = Mode() == Print_Mode::Figure;
        Set_Cursor(index == 0 ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
        (figure ? figure_zoom_ : zoom_).Set_Zoom_In(index == 0);
        Set_Mode(figure ? Print_Mode::Figure_Zoom : Print_Mode::Zoom_Click);
        if (figure) Figure_Panel(w_).setEnabled(false);
        return;
    }
    Zoom_View_in_Tool(w_.Context().Map_View, index == 0);
    w_.Re_Mapping();
}

void Print_Tools::mnuRange_Click() {
    if (!w_.Ready()) return;
    const Screen_View& v = w_.Context().Map_View;
    // The notice collects what choosing a range will change, and the question is asked only if
    // there is something to tell. With the margins at 0 and Acc_Base not 0 the tool starts
    // straight away. Answering yes changes no setting here; it only starts the tool.
    std::string notice;
    if (w_.Source().Style->Acc_Base == 0)
        notice += "タイトル等の位置・記号のサイズは「ウインドウ上に固定」になります。\r\n";
    if (v.Margin_Left != 0 || v.Margin_Top != 0 || v.Margin_Right != 0 || v.Margin_Bottom != 0)
        notice += "ウインドウ内の余白は0にします。\r\n";
    if (!notice.empty()) {
        MsgBox_Position_Set();
        if (MsgBox(notice + "よろしいですか？", Box_Buttons::Yes_No, Box_Icon::Question) != Box_Answer::Yes) return;
    }
    // With the empty list every top menu is off during the drag, so the view entries need no
    // limiting of their own.
    Save_And_Set_Menus({}, false);
    Set_Mode(Print_Mode::Range);
    Set_Cursor(Qt::CrossCursor);
}

void Print_Tools::mnuMoveSphere_Click() {
    if (!w_.Ready()) return;
    frmSphere& nav = Navigator_Window();
    // The navigator is fitted to this map only when it is not fitted yet, so a later opening keeps
    // the fit it has.
    if (!nav.Fitted()) nav.SetSphereScreen(*w_.Source().Attr, *w_.Source().Map, w_.Context().Map_View);
    if (Show_Navigator(&w_, nav, w_.Context().Map_View)) w_.Re_Mapping();
}

void Print_Tools::mnuSet3D_Click() {
    if (!w_.Ready()) return;
    // A reference into the drawing context, so the assignments to On below take effect there at
    // once.
    View_3D_Setting& v = w_.Context().View_3D;
    const bool total_series = w_.Source().Attr->Data_Info.Total_Mode == Total_Display::Series;
    if (v.On == -1) {
        w_.Menu("mnuSet3D")->setText(Qs("3D表示ON(&3)"));
        v.On = 0;
        // Switching 3D off gives the analysis menu back except in the series total mode, where it
        // stays disabled, as in the handler for closing the 3D window.
        w_.Menu("mnuAnalysis")->setEnabled(!total_series);
        set3d_->hide();
    } else {
        w_.Menu("mnuSet3D")->setText(Qs("3D表示OFF(&3)"));
        v.On = -1;
        w_.Menu("mnuAnalysis")->setEnabled(false);
    }
    w_.Menu("mnuPointingFigure")->setEnabled(v.On != -1);  // no figure mode in the tilted view
    // The style's copy must follow the context before the redraw, so that both describe the same
    // view.
    w_.Source().Style->View_3D = v;
    w_.Re_Mapping();
    set3d_->Set3D_Form_Values(w_.Context(), w_.Canvas_Width(), w_.Canvas_Height());
}

void Print_Tools::mnuSetAccesary_Click() {
    if (!w_.Ready()) return;
    Slow_Drawing_Rule(Show_View_Style_Dialog(&w_, w_.Style_Data(), -1));
}

void Print_Tools::mnuVectorLinePat_Click() {
    if (!w_.Ready()) return;
    Slow_Drawing_Rule(Show_LineKind_Patterns_Dialog(*w_.Source().Map, &w_));
}

void Print_Tools::mnuPictureViwer_Click() { Show_Picture_Selecter(-1, &w_); }

void Print_Tools::mnuDistance_Click(int index) {
    if (!w_.Ready() || !Map_Scale_Ok()) return;
    if (index == 1) {
        const Attribute_Data& ad = *w_.Source().Attr;
        const int32_t L = ad.Data_Info.Current_Layer;
        // The tests run in order: L is known not to be negative before it indexes the layers.
        if (ad.Data_Info.Total_Mode != Total_Display::Per_Layer || L < 0 ||
            ad.Layers[size_t(L)].Layer_Display_Type != Display_Single_Item) {
            Show_MsgBox("この機能は単独表示モードで使用します。", 1);
            return;
        }
        Save_And_Set_Menus({"mnuView"}, true);
        Set_Mode(Print_Mode::Point_Distance);
        Set_Cursor(Qt::CrossCursor);
        return;
    }
    Save_And_Set_Menus({"mnuView"}, true);
    Set_Cursor(Qt::ArrowCursor);
    Set_Mode(Print_Mode::Measure);
    // A new measurement begins as a distance; mnuArea_Click relies on this and changes the kind
    // afterwards.
    measure_.Begin_Measuring(Measure_Kind::Distance);
    w_.Status_Panels[1]->setText(Qs("ダブルクリックで確定、右クリックで終了"));
    w_.Status_Panels[0]->setText(Qs("距離測定："));
}

void Print_Tools::mnuArea_Click() {
    // Area measuring shares the checks, the menu limits and the start of distance measuring. An
    // early return there leaves the mode as it was, so the mode is what shows whether measuring
    // began.
    mnuDistance_Click(0);
    if (Mode() != Print_Mode::Measure) return;
    measure_.Set_Kind(Measure_Kind::Area);
    w_.Status_Panels[0]->setText(Qs("面積測定："));
}

void Print_Tools::mnuSearchObject_Click() {
    if (!w_.Ready()) return;
    // Declared outside the loop, so after a miss the box opens again with the name just typed. The
    // loop ends on a hit, on cancel or on an empty entry.
    QString text;
    while (true) {
        QInputDialog box(&w_);
        box.setObjectName("InputBox");
        box.setWindowTitle(Qs(Product_Name));
        box.setLabelText(Qs("オブジェクト名を入力してください"));
        box.setTextValue(text);
        Form_Position_at_Cursor(&box, 0);
        if (Run_Modal(box) != QDialog::Accepted || box.textValue().isEmpty()) return;
        text = box.textValue();
        const Object_Search_Hit h = Search_Object(Env(), text.toStdString());
        if (h.Layer < 0) {
            Show_MsgBox(text.toStdString() + "は見つかりませんでした。", 1);
            continue;
        }
        Set_View_Center(w_.Context().Map_View, h.Point.X, h.Point.Y, h.Half_Width, h.Half_Height);
        w_.Re_Mapping();
        // Taken after the redraw, because the view was just centred on the object and an earlier
        // pixel would belong to the old view.
        const QPoint c = w_.picMap->To_Pixel(h.Point);
        w_.Paint_Over([&](QPainter& p) {
            p.setBrush(Qt::NoBrush);
            const QColor colours[3] = {Qt::black, QColor(255, 0, 0), Qt::black};
            // The radii are 10, 12 and 14 with a pen 2 wide, so the rings cover about 9 to 11, 11
            // to 13 and 13 to 15 pixels and touch: red between two black ones, visible on light
            // and dark maps alike.
            for (int i = 0; i < 3; ++i) {
                p.setPen(QPen(colours[i], 2));
                p.drawEllipse(c, 10 + 2 * i, 10 + 2 * i);
            }
        });
        return;
    }
}

void Print_Tools::mnuWMSBackImage_Click() {
    if (!w_.Ready()) return;
    if (w_.Source().Map->Current_Map_Info.Coordinate.System != System_LatLong) {
        Show_MsgBox("緯度経度座標系の地図ファイルの場合でないと使用できません。", 1);
        return;
    }
    if (Background_Dialog()) w_.Re_Mapping();
}

bool Print_Tools::Background_Dialog() {
    if (!w_.Ready()) return false;
    const Print_Window_Source& s = w_.Source();
    bool editor_visible = false;
    // The map editor is recognised by its object name, which avoids depending on its class;
    // renaming that window would make this false. A hidden editor does not count.
    for (QWidget* top : QApplication::topLevelWidgets())
        editor_visible |= top->objectName() == "frmMapEditor" && top->isVisible();
    return w_.Background().Show_Dialog(&w_, s.Map->Current_Map_Info, w_.Context().Map_View.Map_Extent, s.Folders,
                                       editor_visible);
}

// ---- popups --------------------------------------------------------------------

void Print_Tools::Build_Popups() {
    auto popup = [&](const char* name, std::initializer_list<std::pair<const char*, const char*>> items) {
        // The window is the menu's Qt parent and deletes it. The object names set here are the
        // keys by which Popup and Show_Object_Popup find menus and entries again, so both sides
        // must match.
        auto* m = new QMenu(&w_);
        m->setObjectName(name);
        for (auto [item, caption] : items) {
            QAction* a = m->addAction(Qs(caption));
            a->setObjectName(item);
            const QString n(item);
            connect(a, &QAction::triggered, this, [this, n] {
                // The prefix picks the handler: "mnuScaleSet" goes to Accessory_Command,
                // "mnuODLine1" to Popup_Command. A new object command must not begin with one of
                // these four prefixes.
                if (n.startsWith("mnuScale") || n.startsWith("mnuCompass") || n.startsWith("mnuTitle") ||
                    n.startsWith("mnuLegend"))
                    Accessory_Command(n);
                else
                    Popup_Command(n);
            });
        }
        popups_.push_back(m);
        return m;
    };
    popup("mnuScale_Menu", {{"mnuScale_Unvisible", "スケール非表示"}, {"mnuScaleSet", "スケール設定"}});
    popup("mnuCompass_Menu", {{"mnuCompass_Unvisible", "方位非表示"}, {"mnuCompass_Cng", "方位設定"}});
    popup("mnuTitle_Menu", {{"mnuTitle_Unvisible", "タイトル非表示"}, {"mnuTitleFont_Cng", "タイトルフォント変更"}});
    popup("mnuLegend_Menu", {{"mnuLegend_Unvisible", "凡例非表示"}, {"mnuLegendFont_Cng", "凡例設定"}});
    popup("mnuODLine", {{"mnuODLine1", "線を直線に戻す"}});
    QMenu* m = popup("mnuSCR_Menu", {{"mnuSCR_Property", "属性"},
                                     {"mnuSCR_ObjName", "オブジェクト名の表示"},
                                     {"mnuSCR_ObjName_Suchi", "オブジェクト名＋数値の表示"},
                                     {"mnuSCR_Suchi", "数値の表示"},
                                     {"mnuContour_Value", "等値線の数値表示"},
                                     {"mnuSCR_TimeSeries", "時空間変化"},
                                     {"mnuSymbolPoint[0]", "記号表示位置の設定"},
                                     {"mnuSymbolPoint[1]", "記号表示位置を代表点に戻す"},
                                     {"mnuLabelPoint[0]", "ラベル表示位置の設定"},
                                     {"mnuLabelPoint[1]", "ラベル表示位置を代表点に戻す"}});
    QMenu* links = m->addMenu(Qs("リンク"));
    links->setObjectName("mnuHyperLink");
    links->menuAction()->setObjectName("mnuHyperLink");
    QAction* add = links->addAction(Qs("リンクの追加・削除・変更"));
    add->setObjectName("mnuAddLink");
    connect(add, &QAction::triggered, this, [this] { Popup_Command("mnuAddLink"); });
    links->addSeparator();
    QAction* first = links->addAction(Qs("リンク１"));  // replaced by the row's links when the popup opens
    first->setObjectName("mnuLink[0]");
    first->setEnabled(false);
    // Figures, the object time window and the synthetic-object window come
    // with their own windows.
    for (const char* name :
         {"mnuSCR_ObjName", "mnuSCR_ObjName_Suchi", "mnuSCR_Suchi", "mnuContour_Value", "mnuSCR_TimeSeries"})
        m->findChild<QAction*>(name)->setVisible(true);
}

QMenu* Print_Tools::Popup(const QString& name) const {
    for (QMenu* m : popups_)
        if (m->objectName() == name) return m;
    // Show_Popup uses the result untested, so the names passed to it must be ones Build_Popups
    // created.
    return nullptr;
}

void Print_Tools::Show_Popup(QMenu* menu, QPoint at) {
    shown_ = menu;
    // QMenu::popup returns at once and the chosen command arrives later as a signal. What the
    // command needs must therefore already be stored in members, not in locals of the caller.
    menu->popup(w_.picMap->mapToGlobal(at));
}

void Print_Tools::Show_Popup(const QString& name, QPoint at) { Show_Popup(Popup(name), at); }

void Print_Tools::Show_Object_Popup(Point_Data p, QPoint at) {
    // Kept for the commands that place a text figure at the clicked point.
    Popup_Point = p;
    if (w_.Context().View_3D.On == -1 || w_.Source().Blank_Map) return;
    Target = Build_Object_Popup(Env(), Popup_Point.X, Popup_Point.Y);
    // The status text is set even when no popup follows. The isoline command later reads its value
    // back from this panel.
    if (!Target.Panel3.empty()) w_.Status_Panels[2]->setText(Qs(Target.Panel3));
    if (!Target.Show) return;
    QMenu* m = Popup("mnuSCR_Menu");
    auto set = [&](const char* name, bool on) { m->findChild<QAction*>(name)->setEnabled(on); };
    QAction* property = m->findChild<QAction*>("mnuSCR_Property");
    property->setText(Qs(Target.Property_Caption));
    set("mnuSCR_Property", Target.Property);
    set("mnuSCR_ObjName", Target.ObjName);
    set("mnuSCR_ObjName_Suchi", Target.ObjName_Suchi);
    set("mnuSCR_Suchi", Target.Suchi);
    set("mnuContour_Value", Target.Contour_Value);
    set("mnuSCR_TimeSeries", Target.TimeSeries);
    // An empty caption leaves the entry with the text of the previous opening.
    if (!Target.TimeSeries_Caption.empty())
        m->findChild<QAction*>("mnuSCR_TimeSeries")->setText(Qs(Target.TimeSeries_Caption));
    set("mnuSymbolPoint[0]", Target.Symbol_Point[0]);
    set("mnuSymbolPoint[1]", Target.Symbol_Point[1]);
    set("mnuLabelPoint[0]", Target.Label_Point[0]);
    set("mnuLabelPoint[1]", Target.Label_Point[1]);
    QMenu* links = m->findChild<QMenu*>("mnuHyperLink");
    links->menuAction()->setEnabled(Target.HyperLink);
    // Only the numbered entries match; "mnuAddLink" and the separator stay. actions() returns a
    // list of its own, so removing entries does not disturb the loop, and deleteLater defers the
    // deletion to the event loop.
    for (QAction* a : links->actions())
        if (a->objectName().startsWith("mnuLink")) links->removeAction(a), a->deleteLater();
    // The submenu gets at least one entry: no links give a single disabled placeholder, three
    // links give mnuLink[0] to mnuLink[2], enabled.
    const size_t n = std::max<size_t>(1, Target.Links.size());
    for (size_t i = 0; i < n; ++i) {
        QAction* a = links->addAction(Target.Links.empty() ? Qs("ホームページリンク") : Qs(Target.Links[i]));
        a->setObjectName(QString("mnuLink[%1]").arg(i));
        a->setEnabled(!Target.Links.empty());
        connect(a, &QAction::triggered, this, [this, i] { Popup_Command(QString("mnuLink[%1]").arg(i)); });
    }
    Show_Popup(m, at);
}

void Print_Tools::Popup_Command(const QString& name) {
    Attribute_Data& ad = *w_.Source().Attr;
    // The hit stored by the last Show_Object_Popup. A command on an object or row is valid only
    // after that call has filled it.
    const Object_Hit& t = Target.Target;
    if (name == "mnuSCR_Property") {
        // One heading line, then a line per attribute, with a tab between title and value and CRLF
        // at each end.
        std::string table = "データ項目\t値\r\n";
        for (const auto& [title, value] : Object_Attribute_Rows(Env(), t.Row, t.Layer))
            table += title + "\t" + value + "\r\n";
        Show_Message_Grid(Target.Target_Name, table + "\r\n", false);
    } else if (name == "mnuSCR_ObjName" || name == "mnuSCR_ObjName_Suchi" || name == "mnuSCR_Suchi") {
        // The object's name or value becomes a text figure at the clicked point.
        std::string text = Target.Target_Value_Text;
        // The figure panel is given numbers from 1, so data item 4 is passed as 5, and 0 goes with
        // the name alone. The layer is raised by 1 in the same way.
        int32_t item = t.Item + 1;
        if (name == "mnuSCR_ObjName") text = Target.Target_Name, item = 0;
        if (name == "mnuSCR_ObjName_Suchi") text = Target.Target_Name + "\r\n" + Target.Target_Value_Text;
        Start_Figure_Mode(w_);
        w_.Status_Panels[1]->clear();
        Figure_Panel(w_).new_wordinput(text, Popup_Point.X, Popup_Point.Y, t.Layer + 1, item);
    } else if (name == "mnuContour_Value") {
        // The level and unit of the isoline, without the leading "等値線".
        const std::string text = w_.Status_Panels[2]->text().mid(3).toStdString();
        w_.Status_Panels[2]->clear();
        const int32_t L = ad.Data_Info.Current_Layer;
        Start_Figure_Mode(w_);
        Figure_Panel(w_).new_wordinput(text, Popup_Point.X, Popup_Point.Y, L + 1,
                                       ad.Layers[size_t(L)].Current_Item + 1);
    } else if (name == "mnuSymbolPoint[0]" || name == "mnuLabelPoint[0]") {
        const bool symbol = name == "mnuSymbolPoint[0]";
        // The hint appears once for symbols and labels together, since the flag is reset before
        // the box is shown.
        if (w_.Position_Hint_F == -1) {
            w_.Position_Hint_F = 0;
            Show_MsgBox(
                std::string(symbol ? "記号の表示位置を設定してください。" : "ラベルの表示位置を設定してください。") +
                    "\r\n左クリックで設定、右クリックでキャンセル",
                symbol ? 1 : 0);
        }
        (symbol ? symbol_point_ : label_point_).Target = t;
        // The tool already has its target at this point, set on the line before, so its first
        // click knows which object to change.
        Set_Mode(symbol ? Print_Mode::Symbol_Point : Print_Mode::Label_Point);
        Set_Cursor(Qt::CrossCursor);
    } else if (name == "mnuSymbolPoint[1]" || name == "mnuLabelPoint[1]") {
        float x = 0, y = 0;
        Get_LayerObject_Point(ad, *w_.Source().Map, x, y, t.Row, t.Layer);
        // Layer objects lie in one array for all layers: with a first object of 20, row 3 is entry
        // 23. The stored point is overwritten with the one Get_LayerObject_Point just gave.
        Layer_Object& o = ad.Layer_Objects[size_t(ad.Layers[size_t(t.Layer)].First_Object + t.Row)];
        (name == "mnuSymbolPoint[1]" ? o.Symbol_Point : o.Label_Point) = {x, y};
        w_.Re_Mapping();
    } else if (name.startsWith("mnuLink[")) {
        // "mnuLink[" is 8 characters long, so "mnuLink[12]" leaves "12]", and without its last
        // character 12.
        const size_t i = size_t(name.mid(8).chopped(1).toInt());
        const std::vector<std::string> addresses = Row_Link_Addresses(ad, t.Row, t.Layer);
        // The addresses are fetched anew here, while the index dates from when the popup was
        // filled, so it is checked against the present list.
        if (i >= addresses.size())
            Show_MsgBox("リンク先の設定が正しくありません", 1);
        else
            Open_by_Association(addresses[i]);
    } else if (name == "mnuAddLink") {
        Show_AddLink_Dialog(ad, t.Layer, t.Row, Target.Target_Name,
                            w_.Source().Folders ? w_.Source().Folders->Folder[Folder_DataFile] : std::string(), &w_);
    } else if (name == "mnuSCR_TimeSeries") {
        const Layer_Object o = Get_LayerObject(ad, t.Row, t.Layer);
        if (o.Kind == Layer_Object_Kind::Map_Object) {
            // A map object: its record becomes the working copy the time
            // window shows.
            Map_Data& map = *w_.Source().Map;
            if (o.Object_Number < 0 || o.Object_Number >= map.Current_Map_Info.Object_Num) return;
            map.Edit_Object = map.Object_Data[size_t(o.Object_Number)];
            Show_Object_Time_Series(map, o.Object_Number, &w_);
            return;
        }
        // The synthetic object's number counts across layers; subtracting the layer's first gives
        // its place within the layer, so 57 with a first of 50 is 7.
        const int32_t first = ad.Layers[size_t(t.Layer)].First_Synthetic;
        Show_SyntheticObject_Window(ad, Get_SyntheticObject_LayerIndex(ad, t.Layer), o.Object_Number - first, &w_);
        w_.Re_Mapping();
    } else if (name == "mnuODLine1") {
        od_bend_.Straighten();
    }
}

void Print_Tools::Accessory_Command(const QString& name) {
    // The style is changed in place, so hiding an accessory needs no more than its flag and the
    // redraw at the end.
    Accessory_Setting& a = *w_.Source().Style;
    // The compass and font dialogs replace this with their own result, so refusing them skips the
    // redraw. The scale and legend dialogs are followed by a redraw whatever they return.
    bool refresh = true;
    if (name == "mnuScale_Unvisible")
        a.Scale_Bar.Visible = 0;
    else if (name == "mnuCompass_Unvisible")
        a.Compass.Visible = false;
    else if (name == "mnuTitle_Unvisible")
        a.Title.Visible = 0;
    else if (name == "mnuLegend_Unvisible")
        a.Legend_Style.Visible = 0;
    else if (name == "mnuScaleSet")
        Show_View_Style_Dialog(&w_, w_.Style_Data(), 4);
    else if (name == "mnuLegendFont_Cng")
        Show_View_Style_Dialog(&w_, w_.Style_Data(), 2);
    else if (name == "mnuCompass_Cng")
        refresh = Show_Compass_Dialog(&w_, a.Compass, false, *w_.Source().Map);
    else if (name == "mnuTitleFont_Cng")
        refresh = Show_Font_Dialog(a.Title.Font, &w_);
    if (refresh) w_.Redraw_Accessories();  // over the kept map, the data are not drawn again
}
