// The main window's share of the panels of several data: the graph, label
// and movement pages beside the single-item panel, the overlay and series
// pages of the display kinds, the buttons that put the shown display into
// a set, and the tools-menu commands of series bulk-add, positions and
// time-series summing.
#include <QComboBox>
#include <algorithm>
#include <QInputDialog>
#include <QPushButton>
#include <QTabBar>

#include "attrdata/accessors.h"
#include "attrdata/layer_rows.h"
#include "common/numbers.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "common/ui/placement.h"
#include "common/object_name.h"
#include "draw/marks.h"
#include "draw/predraw_check.h"
#include "attrdata/layer_indexes.h"
#include "mainwindow/data_session.h"
#include "mainwindow/program_state.h"
#include "output/ui/navigator_window.h"
#include "output/ui/print_window.h"
#include "pickers/ui/mark_dialogs.h"
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include "datagrid/ui/layer_object_windows.h"
#include "mainwindow/multi_mode.h"
#include "mainwindow/position_commands.h"
#include "mainwindow/screen_set.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/mode_panel.h"
#include "mainwindow/ui/multi_dialogs.h"
#include "mainwindow/ui/multi_panel.h"
#include "mainwindow/ui/set_panels.h"
#include "output/ui/symbol_location_dialog.h"
#include "pickers/ui/arrow_dialog.h"
#include "styles/style_presets.h"

// Both set buttons go through the Ready functions at click time, so a page is built by the first
// use of its button and not with the window. This must run before Multi_Ready, which uses
// cmdOverLay_Set as its mark in the keyboard order.
void frmSettei::Build_Multi_Panels() {
    cmdOverLay_Set = Put<QPushButton>(framTopCargo, "cmdOverLay_Set", "重ね合わせセット", 120, 6720, 2500, 390);
    cmdSeriesSet[0] =
        Put<QPushButton>(framTopCargo, Indexed("cmdSeriesSet", 0), "連続表示セット", 2840 + Solo_Mode_Panel::Extra_Width, 6720, 2500, 390);
    connect(cmdSeriesSet[0], &QPushButton::clicked, this, [this] { Series_Ready().cmdSeriesSet_Click(); });
    // The activated signal comes only from a choice by the user, so the refilling of list 0 inside
    // cboODObject_Click does not call the handler again. The index i is captured by value because
    // the loop variable is gone when the signal arrives.
    for (int i = 0; i < 2; ++i)
        connect(cboODObject[i], &QComboBox::activated, this, [this, i](int) { cboODObject_Click(i); });
    connect(cmdOverLay_Set, &QPushButton::clicked, this, [this] { OverLay_Ready().cmdOverLay_Set_Click(); });
    // Cancel gives nullopt, while OK on an empty line gives an empty string, so callers can tell
    // the two apart.
    Input_Box = [this](const std::string& prompt) -> std::optional<std::string> {
        bool ok = false;
        const QString t =
            QInputDialog::getText(this, "Zorvela", QString::fromStdString(prompt), QLineEdit::Normal, QString(), &ok);
        if (!ok) return std::nullopt;
        return t.toStdString();
    };
}

namespace {
// Moves the widgets of a panel built late that take the keyboard focus
// before a widget built after the panel would have been, in their order.
void Keep_Keyboard_Order(QWidget* panel, QWidget* before) {
    auto takes_focus = [](QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) != 0; };
    // Walks back to the nearest widget that Tab can reach. The focus chain is a ring, so coming
    // round to the starting widget means there is no other Tab stop, and the order is then left
    // alone.
    QWidget* prev = before->previousInFocusChain();
    while (prev != before && !takes_focus(prev)) prev = prev->previousInFocusChain();
    if (prev == before) return;
    std::vector<QWidget*> own;
    // The widgets are collected before any is moved, because setTabOrder relinks the very chain
    // this loop walks. The walk ends at the first widget outside the panel, so it relies on the
    // panel's children standing together right after it, as they do when freshly built.
    for (QWidget* w = panel->nextInFocusChain(); w != panel && panel->isAncestorOf(w); w = w->nextInFocusChain())
        if (takes_focus(w)) own.push_back(w);
    // Each widget goes behind the one placed before it. With A and B as neighbours, B being the
    // mark, and P1 and P2 in the panel, the order becomes A, P1, P2, B.
    for (QWidget* w : own) {
        QWidget::setTabOrder(prev, w);
        prev = w;
    }
}
}  // namespace

// The pages of the graph, label and movement display types, built when one
// of them is first shown: most data are drawn by the single-item panel.
// They take their place in the keyboard order before 重ね合わせセット, where
// they stood when built with the window.
Multi_Mode_Panel& frmSettei::Multi_Ready() {
    // The pointer doubles as the built flag and is set before the page is filled, so a call that
    // comes back here during the filling gets the same panel and not a second one. Without loaded
    // data the panel stays unfilled until Refill_Multi_Panels.
    if (Multi_Panel) return *Multi_Panel;
    Multi_Panel = new Multi_Mode_Panel(data_, framTopCargo);
    Multi_Panel->Update_Setting_Buttons = [this] { Update_Setting_Buttons(); };
    Multi_Panel->hide();
    Keep_Keyboard_Order(Multi_Panel, cmdOverLay_Set);
    Place_Multi_Panel();
    if (data_.Attr.Data_Source_State != Source_None) Multi_Panel->MultiMode_Set();
    return *Multi_Panel;
}

// Does nothing while the panel is not built, since Multi_Ready calls it again after building. The
// height is what remains down to 6660, so the bottom edge stays there whatever multi_panel_top_
// is: a top of 1000 gives a height of 5660, which ends 60 above the set buttons at 6720.
void frmSettei::Place_Multi_Panel() {
    // The full width of the frame: its pages are as wide as the single-item
    // panel, with the room of their scroll bar beside them.
    if (Multi_Panel)
        Place_Twips(Multi_Panel, 0, multi_panel_top_, 5460 + Solo_Mode_Panel::Extra_Width, 6660 - multi_panel_top_);
}

// The pages lie over the single-item frame, the last children of the
// central widget; one that is built fills itself from the loaded data.
namespace {
// A page may be built only to be filled, without being the shown display, so it starts hidden.
// Show_Display_Panels decides which page is seen.
void Place_Set_Page(QWidget* p) {
    Place_Twips(p, 120, 480, 5460 + Solo_Mode_Panel::Extra_Width, 7200);
    p->hide();
}
}  // namespace

// The page hangs on the central widget and not on framTopCargo, because that frame is hidden in
// overlay display and would take the page with it. The page carries its own button for the series
// set, so cmdSeriesSet[1] exists only once this has run.
OverLay_Panel& frmSettei::OverLay_Ready() {
    if (OverLay_Page) return *OverLay_Page;
    OverLay_Page = new OverLay_Panel(data_, centralWidget());
    Place_Set_Page(OverLay_Page);
    OverLay_Page->Update_Setting_Status = [this] { Update_Setting_Buttons(); };
    cmdSeriesSet[1] =
        Put<QPushButton>(OverLay_Page, Indexed("cmdSeriesSet", 1), "連続表示セット", 120, 6720, 2500, 390);
    connect(cmdSeriesSet[1], &QPushButton::clicked, this, [this] { Series_Ready().cmdSeriesSet_Click(); });
    if (data_.Attr.Data_Source_State != Source_None) OverLay_Page->Set_OverLay_Data();
    return *OverLay_Page;
}

// Built on demand like the overlay page, from the set buttons, the series bulk-add command, the
// refill or the first series display. The callback is attached before the page is filled, so the
// filling can already report its state.
Series_Panel& frmSettei::Series_Ready() {
    if (Series_Page) return *Series_Page;
    Series_Page = new Series_Panel(data_, centralWidget());
    Place_Set_Page(Series_Page);
    Series_Page->Update_Setting_Status = [this] { Update_Setting_Buttons(); };
    if (data_.Attr.Data_Source_State != Source_None) Series_Page->Set_Series_Data();
    return *Series_Page;
}

// Brings the visible panels in line with the stored display mode and the current layer. It only
// reads the data, so it can be called again after any change. Without data or a valid layer,
// everything stays as it was.
void frmSettei::Show_Display_Panels() {
    const Attribute_Data& ad = data_.Attr;
    const int32_t L = ad.Data_Info.Current_Layer;
    if (ad.Data_Source_State == Source_None || !Valid_Layer(ad, L)) return;
    const Total_Display total = ad.Data_Info.Total_Mode;
    const Layer_Data& ly = ad.Layers[static_cast<size_t>(L)];
    const int32_t type = ly.Layer_Display_Type;
    framTopCargo->setVisible(total == Total_Display::Per_Layer);
    // Only the display being shown may cause its page to be built. For the other displays an
    // existing page is hidden, and one that does not exist is left unbuilt.
    if (total == Total_Display::Overlay)
        OverLay_Ready().show();
    else if (OverLay_Page)
        OverLay_Page->hide();
    if (total == Total_Display::Series)
        Series_Ready().show();
    else if (Series_Page)
        Series_Page->hide();
    // The usable tabs depend on the layer's shape: a trip definition layer has only tab 0, a trip
    // data layer has tabs 0 and 3, and any other shape has tabs 0 to 2.
    for (int i = 0; i < 4; ++i) {
        const bool on = ly.Shape == Layer_Trip_Definition ? i == 0
                        : ly.Shape == Layer_Trip_Data     ? i == 0 || i == 3
                                                          : i != 3;
        tabLayerMode->setTabEnabled(i, on);
    }
    // Type 0 is the single-item display, drawn by Mode_Panel. Any other type hides that panel and
    // shows its page in the multi panel, so one of the two is visible at a time.
    Mode_Panel->setVisible(type == 0);
    if (type != 0) {
        Multi_Ready().show();
        Multi_Panel->Show_Page(type);
    } else if (Multi_Panel) {
        Multi_Panel->hide();
    }
}

void frmSettei::Refill_Multi_Panels() {
    if (Multi_Panel) Multi_Panel->MultiMode_Set();
    // A page not yet built is built for data whose sets hold entries;
    // otherwise it fills itself when first shown or used.
    const Attribute_Data& ad = data_.Attr;
    // Noted before anything is built, because the Ready functions fill a new page themselves.
    // Testing the pointers afterwards would fill that page twice.
    const bool overlay_built = OverLay_Page != nullptr, series_built = Series_Page != nullptr;
    bool overlay = overlay_built, series = series_built;
    // Looks for the first set with an entry. The bound is the smaller of the stored count and the
    // real vector size, and a negative count is taken as 0, so a count of 3 with two sets in the
    // vector reads only those two.
    for (size_t i = 0; i < std::min(ad.OverLay_Sets.size(), size_t(std::max(0, ad.Data_Info.OverLay_Set_Num))) && !overlay; ++i)
        overlay = ad.OverLay_Sets[i].Num > 0;
    for (size_t i = 0; i < std::min(ad.Series_Sets.size(), size_t(std::max(0, ad.Data_Info.Series_Set_Num))) && !series; ++i)
        series = ad.Series_Sets[i].Num > 0;
    if (overlay_built)
        OverLay_Page->Set_OverLay_Data();
    else if (overlay)
        OverLay_Ready();
    if (series_built)
        Series_Page->Set_Series_Data();
    else if (series)
        Series_Ready();
    // When at least one page stays unbuilt, no filling has run for its sets, so the buttons are
    // brought up to date directly. The visibility comes last because it may itself build a page
    // for the current display.
    if (!overlay || !series) Update_Setting_Buttons();
    Show_Display_Panels();
}

void frmSettei::Connect_Multi_Menus() {
    // A command whose name is not in the menu is skipped silently, so a mistyped name shows up
    // only as a menu entry that does nothing.
    auto on = [this](const std::string& name, auto f) {
        if (QAction* a = Menu_Item(name)) connect(a, &QAction::triggered, this, f);
    };
    on("mnuSetSeriesmode", [this] {
        if (Show_Series_Add_Dialog(data_.Attr, this)) Series_Ready().Set_Series_Data();
    });
    // Read when a command runs and not when it is connected, so the commands follow a later change
    // of layer.
    auto layer = [this] { return data_.Attr.Data_Info.Current_Layer; };
    auto get = [this, layer](Row_Point which) {
        Attribute_Env env{&data_.Map, data_.Styles, 1};
        const std::string done = Get_Positions_As_Data(data_.Attr, env, data_.Map, layer(), which);
        Init_Settei_Menu();
        MsgBox(done);
    };
    on("mnuRepresentativePointGet", [get] { get(Row_Point::Representative); });
    on("mnuSymbolLocationGet", [get] { get(Row_Point::Symbol); });
    on("mnuLabelLocationGet", [get] { get(Row_Point::Label); });
    // The layer test lies in Inner_Points_To_Positions: false means the layer was refused, and the
    // success message must not follow.
    auto inner = [this, layer](Row_Point which) {
        if (!Inner_Points_To_Positions(data_.Attr, data_.Map, layer(), which)) {
            MsgBox("この機能は面オブジェクトのみで使用できます。", Box_Buttons::OK, Box_Icon::Exclamation);
            return;
        }
        MsgBox(which == Row_Point::Symbol ? "記号表示位置を重心に設定しました。"
                                          : "ラベル表示位置を重心に設定しました。");
    };
    on("mnuSetGPointToSumbolPosition", [inner] { inner(Row_Point::Symbol); });
    on("mnuSetGPointToLabelPos", [inner] { inner(Row_Point::Label); });
    auto back = [this, layer](Row_Point which) {
        Representative_Points_To_Positions(data_.Attr, data_.Map, layer(), which);
        MsgBox(which == Row_Point::Symbol ? "記号表示位置をオブジェクトの代表点に戻しました。"
                                          : "ラベル表示位置をオブジェクトの代表点に戻しました。");
    };
    on("mnuSetRepPoint", [back] { back(Row_Point::Symbol); });
    on("mnuSetRepPointToLabel", [back] { back(Row_Point::Label); });
    // The dialog draws on the output window and the shared draw context. The screen view is stored
    // in the data only when the dialog reports a change, so a cancelled one leaves the stored view
    // alone.
    auto from_items = [this](const char* caption, const char* tag) {
        const Symbol_Location_Target target{&data_.Attr, &data_.Map, &Current_Draw_Context, data_.Dummy_Extent_Flag,
                                            &Output_Window()};
        if (Show_Symbol_Location_Dialog(this, target, caption, tag)) Store_Screen_View(data_, Current_Draw_Context);
    };
    on("mnuSymbolLocationSet", [from_items] { from_items("記号表示位置の設定", "記号表示位置"); });
    on("mnuLabelLocationSet", [from_items] { from_items("ラベル表示位置の設定", "ラベル表示位置"); });
    on("mnuSetSymbolPosToLabelPos", [this, layer] {
        // Cancel and a text without a number both move by 0.
        const std::optional<std::string> answer =
            Input_Box("記号表示位置からの下方向への移動量（％）を指定してください。");
        const auto p = static_cast<float>(answer ? Lenient_Number_Value(*answer) : 0.0);
        Symbol_To_Label_Positions(data_.Attr, data_.Map, layer(), p);
        MsgBox("ラベル表示位置を設定しました。");
    });
    on("mnuSyntheticObject", [this] {
        if (data_.Attr.Data_Count.Synthetic_Num <= 0) {
            MsgBox("合成オブジェクトは作成されていません。", Box_Buttons::OK, Box_Icon::Exclamation);
            return;
        }
        // Renamed objects show their new names on the map at once.
        if (Show_SyntheticObject_Window(data_.Attr, -1, -1, this) && Print_Window && Print_Window->Has_Picture())
            Print_Window->Re_Mapping();
    });
    on("mnuLegendSetCopy", [this] {
        Attribute_Data& ad = data_.Attr;
        // Handed to the dialog as a function, so areas are worked out only for the layers it asks
        // about. A layer that is not made of areas gives an empty list; otherwise entry r belongs
        // to row r.
        auto areas = [this](int32_t L) {
            std::vector<float> a;
            const Layer_Data& ly = data_.Attr.Layers[size_t(L)];
            if (ly.Shape != Layer_Area) return a;
            for (int32_t r = 0; r < ly.Object_Num; ++r) a.push_back(Get_LayerObject_Area(data_.Attr, data_.Map, r, L));
            return a;
        };
        if (!Show_CopyLegendSet_Dialog(ad, ad.Data_Info.Current_Layer, this, areas)) return;
        const Layer_Data& ly = ad.Layers[size_t(ad.Data_Info.Current_Layer)];
        // Only the single-item panel is refilled, and only when it is the display in view.
        if (ad.Data_Info.Total_Mode == Total_Display::Per_Layer && ly.Layer_Display_Type == Display_Single_Item &&
            Mode_Panel)
            Mode_Panel->SoloMode_Set();
    });
    on("mnuTimeSeries_Go", [this] {
        // An empty text means the summing may go on; any other text is the reason shown to the
        // user.
        const std::string refusal = Time_Series_Refusal(data_.Attr, data_.Map);
        if (!refusal.empty()) {
            MsgBox(refusal, Box_Buttons::OK, Box_Icon::Exclamation);
            return;
        }
        // A negative result means nothing was produced, so the menus are rebuilt only from 0
        // upwards.
        if (Show_Time_Series_Window(data_, this) >= 0) {
            Init_Settei_Menu();
            Set_Menu_Enabled();
        }
    });
}

// List 1 chooses the origin layer and list 0 the origin object in it. A choice in list 1 refills
// list 0, so the objects offered belong to the stored origin layer.
void frmSettei::cboODObject_Click(int index) {
    Attribute_Data& ad = data_.Attr;
    const int32_t L = ad.Data_Info.Current_Layer;
    const int32_t item = ad.Layers[static_cast<size_t>(L)].Current_Item;
    LineShape_Setting& s = Get_Item_Ref(ad, item, L).Settings.Line_Settings;
    if (index == 0) {
        Set_OD_Origin_Object(ad, L, item, cboODObject[0]->currentIndex());
        return;
    }
    const int32_t M = cboODObject[1]->currentIndex();
    // An index that is no layer, such as the -1 of an empty choice, leaves the stored origin and
    // the object list untouched.
    if (!Valid_Layer(ad, M)) return;
    s.Origin_Layer = M;
    // The origin layer's rows, then its dummy objects.
    const Layer_Data& ly = ad.Layers[static_cast<size_t>(M)];
    // The list position is the object's number: rows come first and dummies follow. In a layer of
    // 5 rows and 2 dummies, position 4 is the last row and position 5 the first dummy. The order
    // must therefore match what Set_OD_Origin_Object is given for list 0.
    cboODObject[0]->clear();
    for (int32_t r = 0; r < ly.Object_Num; ++r)
        cboODObject[0]->addItem(QString::fromStdString(Get_LayerObject(ad, r, M).Name));
    for (int32_t k = 0; k < ly.Dummy_Num && k < static_cast<int32_t>(ly.Dummy_Objects.size()); ++k)
        cboODObject[0]->addItem(QString::fromStdString(ly.Dummy_Objects[static_cast<size_t>(k)].Name));
    if (s.Origin_Object < cboODObject[0]->count()) cboODObject[0]->setCurrentIndex(s.Origin_Object);
}

void frmSettei::cmdODArrowSet_Click() {
    Attribute_Data& ad = data_.Attr;
    const int32_t L = ad.Data_Info.Current_Layer;
    Data_Item& it = Get_Item_Ref(ad, ad.Layers[static_cast<size_t>(L)].Current_Item, L);
    Show_Arrow_Dialog(it.Settings.Line_Settings.Arrow, "", "矢印をつける", this);
}

// The caption starts empty and is filled by the dialog, so the caller gets an empty string when
// the dialog leaves it untouched.
std::string frmSettei::cmdInnerData_Click(int index) {
    Attribute_Data& ad = data_.Attr;
    const int32_t L = ad.Data_Info.Current_Layer;
    std::string caption;
    Show_Inner_Data_Dialog(ad, L, ad.Layers[static_cast<size_t>(L)].Current_Item, index, caption, this);
    return caption;
}

// The layers are edited in a copy and written back only when the dialog is accepted. The derived
// indexes, the extent and the picture are then renewed in that order, each from the data the step
// before has settled.
void frmSettei::Change_Dummy_Objects() {
    Attribute_Data& ad = data_.Attr;
    const Map_Data& map = data_.Map;
    std::vector<Layer_Data> work(ad.Layers.begin(),
                                 ad.Layers.begin() + std::min<int64_t>(ad.Data_Info.Layer_Num, ad.Layers.size()));
    const Name_Match_Rules rules = Rules_Of(Current_Program_Settings);
    Dummy_Window_Data d{work, ad.Layers, map, data_.Name_Index, rules, {}, {}, ad.ObjectKind_Mark,
                        data_.Dummy_Extent_Flag, 0, {}, {}};
    // Bounded by both the stored count and the vector, so a group number is a valid index below.
    // Each name is kept at its group's number, while Point_Groups holds only the numbers of the
    // point groups.
    const int32_t groups = std::min<int64_t>(map.Current_Map_Info.ObjectKind_Num, map.ObjectKind_Data.size());
    for (int32_t g = 0; g < groups; ++g) {
        d.Group_Names.push_back(map.ObjectKind_Data[size_t(g)].Name);
        if (map.ObjectKind_Data[size_t(g)].Shape == Shape_Point) d.Point_Groups.push_back(g);
    }
    d.Current_Layer = ad.Data_Info.Current_Layer;
    d.Edit_Mark = [](Mark_Info& m, QWidget* owner) { return Show_Mark_Dialog(m, owner); };
    d.Draw_Mark = [](QLabel* box, const Mark_Info& m) {
        QImage img(box->size(), QImage::Format_ARGB32);
        img.fill(Qt::white);
        Draw_Mark_Sample(img, m, Current_Draw_Context);
        box->setPixmap(QPixmap::fromImage(img));
    };
    bool extent_changed = false;
    frmPrint& out = Output_Window();
    if (!Show_ChangeDummyObjectGroup_Dialog(d, &out, &extent_changed)) return;
    // Copies over the leading layers in place, which needs the dialog to keep the number of layers
    // it was given.
    std::copy(work.begin(), work.end(), ad.Layers.begin());
    // Both indexes are derived from the objects of the layers, so they are rebuilt after the copy
    // and before anything is drawn from them.
    Make_LineKind_ObjGroup_Table(data_.Indexes, ad, data_.Map);
    Make_Layer_SpatialIndex(data_.Indexes, ad, data_.Map, data_.Map.Current_Map_Info.Extent);
    if (extent_changed) {
        // The shown extent with or without the dummy objects: the whole
        // new extent is shown from the start, the navigator refitted.
        out.Press_Init();
        Set_All_Layer_Extent(ad, data_.Map, data_.Dummy_Extent_Flag, Current_Draw_Context.Map_View,
                             Current_Draw_Context.Base_Size);
        Store_Screen_View(data_, Current_Draw_Context);
        Navigator_Window().SetSphereScreen(ad, data_.Map, Current_Draw_Context.Map_View);
    }
    // Drawn last, and also when the extent did not change, since the dummy objects or their marks
    // may have.
    out.Re_Mapping();
}
