#include "output/ui/print_tools.h"

#include "output/ui/figure_panel.h"

#include <QApplication>
#include <QInputDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "attrdata/accessors.h"
#include "attrdata/layer_rows.h"
#include "attrdata/mode_styles.h"
#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/message_box.h"
#include "common/ui/message_window.h"
#include "common/ui/placement.h"
#include "draw/accessory_defaults.h"
#include "draw/accessory_pass.h"
#include "draw/line_pattern.h"
#include "draw/mode_frame.h"
#include "draw/od_lines.h"
#include "draw/predraw_check.h"
#include "draw/spline.h"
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

QString U(const std::string& s) { return QString::fromStdString(s); }
QString U(const char* s) { return QString::fromUtf8(s); }

const char* const Top_Menus[] = {"mnuFile",   "mnuEdit",           "mnuAnalysis", "mnuView",
                                 "mnuOption", "mnuPointingFigure", "mnuPrinter"};
const char* const View_Items[] = {"mnuReprint",      "mnuViewSize", "mnuRange",          "mnuMoveSphere",
                                  "mnuPlus[0]",      "mnuPlus[1]",  "mnuScreen_Setting", "mnuChangeDummyObjectGroup",
                                  "mnuWMSBackImage", "mnuSet3D"};

}  // namespace

Print_Tools::Print_Tools(frmPrint& window) : QObject(&window), w_(window) {
    setObjectName("Print_Tools");
    w_.picMap->installEventFilter(this);
    w_.picMap->setMouseTracking(true);
    Build_Popups();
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
    // Windows of later work stay closed.
    for (const char* name : {"mnuChangeDummyObjectGroup", "mnuWMSBackImage", "mnuSaveWeb", "mnuSaveKML",
                             "mnuSaveGoogleMaps", "mnuTileMapOut"})
        if (QAction* a = w_.Menu(name)) a->setEnabled(false);
    set3d_ = new frmSet3D(&w_);
    connect(set3d_, &frmSet3D::Closed_By_User, this, [this] {
        w_.Context().View_3D.On = 0;
        if (w_.Source().Style) w_.Source().Style->View_3D.On = 0;
        w_.Menu("mnuSet3D")->setText(U("3D表示ON"));
        w_.Menu("mnuPointingFigure")->setEnabled(true);
        w_.Menu("mnuAnalysis")->setEnabled(w_.Source().Attr && w_.Source().Attr->Data_Info.Total_Mode != 2);
        set3d_->hide();
        w_.Re_Mapping();
    });
}

Print_Tools::~Print_Tools() = default;

Hit_Test_Env Print_Tools::Env() const {
    const Print_Window_Source& s = w_.Source();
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

Point_Data Print_Tools::To_Map(QPoint p) const {
    return {ScrX_to_MapX(w_.Context(), float(p.x())), ScrY_to_MapY(w_.Context(), float(p.y()))};
}

QPoint Print_Tools::To_Canvas(Point_Data p) const {
    return {MapX_to_ScrX(w_.Context(), p.X), MapY_to_ScrY(w_.Context(), p.Y)};
}

void Print_Tools::Set_Canvas_Cursor(Qt::CursorShape shape) {
    if (shape == Qt::ArrowCursor)
        w_.picMap->unsetCursor();
    else
        w_.picMap->setCursor(shape);
}

void Print_Tools::Restore_Picture() {
    Restore_Map_Bits(w_.record_, w_.canvas_, 1);
    w_.picMap->update();
}

// ---- menus ---------------------------------------------------------------------

void Print_Tools::Save_And_Set_Menus(const std::vector<QString>& enabled, bool limit_view) {
    saved_menus_.clear();
    for (const char* name : Top_Menus)
        if (QAction* a = w_.Menu(name)) {
            saved_menus_.emplace_back(name, a->isEnabled());
            a->setEnabled(std::find(enabled.begin(), enabled.end(), QString(name)) != enabled.end());
        }
    saved_view_items_.clear();
    if (!limit_view) return;
    for (const char* name : View_Items)
        if (QAction* a = w_.Menu(name)) {
            saved_view_items_.emplace_back(name, a->isEnabled());
            const QString n(name);
            a->setEnabled(n == "mnuPlus[0]" || n == "mnuPlus[1]" || n == "mnuMoveSphere");
        }
}

void Print_Tools::Reset_Menu_Enable() {
    for (auto& [name, on] : saved_menus_)
        if (QAction* a = w_.Menu(name)) a->setEnabled(on);
    for (auto& [name, on] : saved_view_items_)
        if (QAction* a = w_.Menu(name)) a->setEnabled(on);
    saved_menus_.clear();
    saved_view_items_.clear();
}

void Print_Tools::End_Tool(bool menus) {
    w_.Mouse_Mode = 0;
    w_.Mouse_Mode2 = 0;
    if (menus) Reset_Menu_Enable();
    Set_Canvas_Cursor(Qt::ArrowCursor);
}

void Print_Tools::Slow_Drawing_Rule(bool ok) {
    if (!ok) return;
    if (w_.Last_Draw_Time >= w_.Source().Reprint_Time_Limit)
        w_.Reprint_Flag = -1;
    else
        w_.Re_Mapping();
}

bool Print_Tools::Map_Scale_Ok() {
    std::vector<std::string> warnings;
    if (Check_Map_Scale(*w_.Source().Map, warnings)) return true;
    for (const std::string& t : warnings) Show_MsgBox(t, 1);
    return false;
}

void Print_Tools::mnuPlus_Click(int index) {
    if (!w_.Ready()) return;
    if (w_.Mouse_Mode == 0 || w_.Mouse_Mode == 1) {
        Set_Canvas_Cursor(index == 0 ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
        w_.Mouse_Mode2 = int16_t(index);
        w_.Mouse_Mode = 1;
        return;
    }
    Zoom_View_in_Tool(w_.Context().Map_View, index == 0);
    w_.Re_Mapping();
}

void Print_Tools::mnuRange_Click() {
    if (!w_.Ready()) return;
    const Screen_View& v = w_.Context().Map_View;
    std::string notice;
    if (w_.Source().Style->Acc_Base == 0)
        notice += "タイトル等の位置・記号のサイズは「ウインドウ上に固定」になります。\r\n";
    if (v.Margin_Left != 0 || v.Margin_Top != 0 || v.Margin_Right != 0 || v.Margin_Bottom != 0)
        notice += "ウインドウ内の余白は0にします。\r\n";
    if (!notice.empty()) {
        MsgBox_Position_Set();
        if (MsgBox(notice + "よろしいですか？", Box_Buttons::Yes_No, Box_Icon::Question) != Box_Answer::Yes) return;
    }
    Save_And_Set_Menus({}, false);
    w_.Mouse_Mode = 5;
    Set_Canvas_Cursor(Qt::CrossCursor);
}

void Print_Tools::mnuMoveSphere_Click() {
    if (!w_.Ready()) return;
    frmSphere& nav = Navigator_Window();
    if (!nav.Fitted()) nav.SetSphereScreen(*w_.Source().Attr, *w_.Source().Map, w_.Context().Map_View);
    if (Show_Navigator(&w_, nav, w_.Context().Map_View)) w_.Re_Mapping();
}

void Print_Tools::mnuSet3D_Click() {
    if (!w_.Ready()) return;
    View_3D_Setting& v = w_.Context().View_3D;
    const bool total_series = w_.Source().Attr->Data_Info.Total_Mode == 2;
    if (v.On == -1) {
        w_.Menu("mnuSet3D")->setText(U("3D表示ON(&3)"));
        v.On = 0;
        w_.Menu("mnuAnalysis")->setEnabled(!total_series);
        set3d_->hide();
    } else {
        w_.Menu("mnuSet3D")->setText(U("3D表示OFF(&3)"));
        v.On = -1;
        w_.Menu("mnuAnalysis")->setEnabled(false);
    }
    w_.Menu("mnuPointingFigure")->setEnabled(v.On != -1);  // no figure mode in the tilted view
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
        if (ad.Data_Info.Total_Mode != 0 || L < 0 || ad.Layers[size_t(L)].Layer_Display_Type != 0) {
            Show_MsgBox("この機能は単独表示モードで使用します。", 1);
            return;
        }
        Save_And_Set_Menus({"mnuView"}, true);
        w_.Mouse_Mode = 11;
        Set_Canvas_Cursor(Qt::CrossCursor);
        return;
    }
    Save_And_Set_Menus({"mnuView"}, true);
    Set_Canvas_Cursor(Qt::ArrowCursor);
    w_.Mouse_Mode = 9;
    w_.Mouse_Mode2 = 0;
    Measure_Points.assign(11, Point_Data{});
    Measure_Point_Num = 0;
    w_.Status_Panels[1]->setText(U("ダブルクリックで確定、右クリックで終了"));
    w_.Status_Panels[0]->setText(U("距離測定："));
}

void Print_Tools::mnuArea_Click() {
    mnuDistance_Click(0);
    if (w_.Mouse_Mode != 9) return;
    w_.Mouse_Mode2 = 1;
    w_.Status_Panels[0]->setText(U("面積測定："));
}

void Print_Tools::mnuSearchObject_Click() {
    if (!w_.Ready()) return;
    QString text;
    while (true) {
        QInputDialog box(&w_);
        box.setObjectName("InputBox");
        box.setWindowTitle(U(Product_Name));
        box.setLabelText(U("オブジェクト名を入力してください"));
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
        QPainter p(&w_.canvas_);
        p.setBrush(Qt::NoBrush);
        const QPoint c = To_Canvas(h.Point);
        const QColor colours[3] = {Qt::black, QColor(255, 0, 0), Qt::black};
        for (int i = 0; i < 3; ++i) {
            p.setPen(QPen(colours[i], 2));
            p.drawEllipse(c, 10 + 2 * i, 10 + 2 * i);
        }
        w_.picMap->update();
        return;
    }
}

// ---- popups --------------------------------------------------------------------

void Print_Tools::Build_Popups() {
    auto popup = [&](const char* name, std::initializer_list<std::pair<const char*, const char*>> items) {
        auto* m = new QMenu(&w_);
        m->setObjectName(name);
        for (auto [item, caption] : items) {
            QAction* a = m->addAction(U(caption));
            a->setObjectName(item);
            const QString n(item);
            connect(a, &QAction::triggered, this, [this, n] {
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
    QMenu* links = m->addMenu(U("ホームページリンク"));
    links->setObjectName("mnuHyperLink");
    links->menuAction()->setObjectName("mnuHyperLink");
    QAction* add = links->addAction(U("リンクの追加・削除・変更"));
    add->setObjectName("mnuAddLink");
    add->setEnabled(false);  // the link editor belongs to the data tools
    links->addSeparator();
    // Figures, the object time window and the synthetic-object window come
    // with their own windows.
    for (const char* name :
         {"mnuSCR_ObjName", "mnuSCR_ObjName_Suchi", "mnuSCR_Suchi", "mnuContour_Value", "mnuSCR_TimeSeries"})
        m->findChild<QAction*>(name)->setVisible(true);
}

QMenu* Print_Tools::Popup(const QString& name) const {
    for (QMenu* m : popups_)
        if (m->objectName() == name) return m;
    return nullptr;
}

void Print_Tools::Show_Popup(QMenu* menu, QPoint at) {
    shown_ = menu;
    menu->popup(w_.picMap->mapToGlobal(at));
}

void Print_Tools::Show_Object_Popup(QPoint at) {
    Target = Build_Object_Popup(Env(), Popup_Point.X, Popup_Point.Y);
    if (!Target.Panel3.empty()) w_.Status_Panels[2]->setText(U(Target.Panel3));
    if (!Target.Show) return;
    QMenu* m = Popup("mnuSCR_Menu");
    auto set = [&](const char* name, bool on) { m->findChild<QAction*>(name)->setEnabled(on); };
    QAction* property = m->findChild<QAction*>("mnuSCR_Property");
    property->setText(U(Target.Property_Caption));
    set("mnuSCR_Property", Target.Property);
    set("mnuSCR_ObjName", Target.ObjName);
    set("mnuSCR_ObjName_Suchi", Target.ObjName_Suchi);
    set("mnuSCR_Suchi", Target.Suchi);
    set("mnuContour_Value", Target.Contour_Value);
    set("mnuSCR_TimeSeries", false);
    if (!Target.TimeSeries_Caption.empty())
        m->findChild<QAction*>("mnuSCR_TimeSeries")->setText(U(Target.TimeSeries_Caption));
    set("mnuSymbolPoint[0]", Target.Symbol_Point[0]);
    set("mnuSymbolPoint[1]", Target.Symbol_Point[1]);
    set("mnuLabelPoint[0]", Target.Label_Point[0]);
    set("mnuLabelPoint[1]", Target.Label_Point[1]);
    QMenu* links = m->findChild<QMenu*>("mnuHyperLink");
    links->menuAction()->setEnabled(Target.HyperLink);
    for (QAction* a : links->actions())
        if (a->objectName().startsWith("mnuLink")) links->removeAction(a), a->deleteLater();
    const size_t n = std::max<size_t>(1, Target.Links.size());
    for (size_t i = 0; i < n; ++i) {
        QAction* a = links->addAction(Target.Links.empty() ? U("ホームページリンク") : U(Target.Links[i]));
        a->setObjectName(QString("mnuLink[%1]").arg(i));
        a->setEnabled(!Target.Links.empty());
        connect(a, &QAction::triggered, this, [this, i] { Popup_Command(QString("mnuLink[%1]").arg(i)); });
    }
    Show_Popup(m, at);
}

void Print_Tools::Popup_Command(const QString& name) {
    Attribute_Data& ad = *w_.Source().Attr;
    const Object_Hit& t = Target.Target;
    if (name == "mnuSCR_Property") {
        std::string table = "データ項目\t値\r\n";
        for (const auto& [title, value] : Object_Attribute_Rows(Env(), t.Row, t.Layer))
            table += title + "\t" + value + "\r\n";
        Show_Message_Grid(Target.Target_Name, table + "\r\n", false);
    } else if (name == "mnuSCR_ObjName" || name == "mnuSCR_ObjName_Suchi" || name == "mnuSCR_Suchi") {
        // The object's name or value becomes a text figure at the clicked point.
        std::string text = Target.Target_Value_Text;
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
        if (w_.Position_Hint_F == -1) {
            w_.Position_Hint_F = 0;
            Show_MsgBox(
                std::string(symbol ? "記号の表示位置を設定してください。" : "ラベルの表示位置を設定してください。") +
                    "\r\n左クリックで設定、右クリックでキャンセル",
                symbol ? 1 : 0);
        }
        w_.Mouse_Mode = symbol ? 3 : 4;
        Set_Canvas_Cursor(Qt::CrossCursor);
    } else if (name == "mnuSymbolPoint[1]" || name == "mnuLabelPoint[1]") {
        float x = 0, y = 0;
        Get_LayerObject_Point(ad, *w_.Source().Map, x, y, t.Row, t.Layer);
        Layer_Object& o = ad.Layer_Objects[size_t(ad.Layers[size_t(t.Layer)].First_Object + t.Row)];
        (name == "mnuSymbolPoint[1]" ? o.Symbol_Point : o.Label_Point) = {x, y};
        w_.Re_Mapping();
    } else if (name.startsWith("mnuLink[")) {
        const size_t i = size_t(name.mid(8).chopped(1).toInt());
        const std::vector<std::string> addresses = Row_Link_Addresses(ad, t.Row, t.Layer);
        if (i >= addresses.size())
            Show_MsgBox("リンク先の設定が正しくありません", 1);
        else
            Open_by_Association(addresses[i]);
    } else if (name == "mnuODLine1") {
        if (OD.Curve_Index >= 0 && OD.Curve_Index < ad.Data_Count.Curve_Num) {
            ad.Curve_Stack.erase(ad.Curve_Stack.begin() + OD.Curve_Index);
            --ad.Data_Count.Curve_Num;
            OD.Curve_Index = -1;
        }
        Point_Data o, d;
        if (w_.Last_Draw_Time >= w_.Source().Reprint_Time_Limit && OD_Line_Ends(o, d)) {
            // Only the straight line over the picture, which still shows the
            // bent one until the next redraw: marked as old.
            const Device_Point ends[2] = {MapPoint_to_ScrPoint(w_.Context(), o.X, o.Y),
                                          MapPoint_to_ScrPoint(w_.Context(), d.X, d.Y)};
            Draw_OD_Line(ends, 2, false);
            w_.Reprint_Flag = -1;
        } else {
            w_.Re_Mapping();
        }
    }
}

void Print_Tools::Accessory_Command(const QString& name) {
    Accessory_Setting& a = *w_.Source().Style;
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

void Print_Tools::Draw_Dragged_Accessory() {
    const int32_t which = w_.Mouse_Mode2, legend = Drag_Save.Drag_Legend_Index;
    Map_Accessory_Drawer& drawer = w_.Drawer();
    w_.Draw_Over([&](Map_Draw_Pass& pass) {
        switch (which) {
        case Hit_Title: drawer.Draw_Title(pass); break;
        case Hit_Compass: drawer.Draw_Compass(pass); break;
        case Hit_Scale_Bar: drawer.Draw_Scale_Bar(pass); break;
        case Hit_Legend:
            if (legend >= 0 && size_t(legend) < pass.Record.Legend_Settings.size()) drawer.Draw_Legend(pass, legend);
            break;
        default: break;
        }
    });
}

// ---- the canvas ------------------------------------------------------------------

bool Print_Tools::eventFilter(QObject* watched, QEvent* event) {
    if (watched != w_.picMap || !w_.Ready() || w_.Drawing()) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: Mouse_Down(static_cast<QMouseEvent*>(event)); return true;
    case QEvent::MouseMove: Mouse_Move(static_cast<QMouseEvent*>(event)); return true;
    case QEvent::MouseButtonRelease: Mouse_Up(static_cast<QMouseEvent*>(event)); return true;
    case QEvent::MouseButtonDblClick: Double_Click(); return true;
    default: return QObject::eventFilter(watched, event);
    }
}

void Print_Tools::Mouse_Down(QMouseEvent* e) {
    if (Mouse_Active) return;
    const QPoint px = e->position().toPoint();
    Press_Pixel = px;
    const Point_Data P = To_Map(px);
    const bool right = e->button() == Qt::RightButton;
    bool start = false;
    switch (w_.Mouse_Mode) {
    case 0:
        if (right) break;
        w_.Mouse_Mode2 = int16_t(Find_Accessory_At(Env(), P.X, P.Y, &Drag_Save));
        if (w_.Mouse_Mode2 == 0) {
            w_.Mouse_Mode = 7;
            drag_copy_ = w_.canvas_.copy();
            Set_Canvas_Cursor(Qt::ClosedHandCursor);
        }
        Press_Point = P;
        start = true;
        break;
    case 1:
    case 3:
    case 4:
    case 6: start = true; break;
    case 5:
        if (right)
            End_Tool(true);
        else
            Press_Point = P, start = true;
        break;
    case 9:
        if (right) {
            Restore_Picture();
            w_.Status_Panels[0]->clear();
            w_.Status_Panels[1]->clear();
            End_Tool(true);
            break;
        }
        if (Measure_Point_Num == -1) {
            Measure_Point_Num = 0;
            Restore_Picture();
        }
        start = true;
        break;
    case 10:
        if (!right) OD_Dragged = false, start = true;
        break;
    case 11:
        if (right)
            End_Tool(true);
        else
            start = true;
        break;
    default: break;
    }
    if (start) Mouse_Active = true;
}

void Print_Tools::Move_Accessory(Point_Data off) {
    Accessory_Setting& a = *w_.Source().Style;
    switch (w_.Mouse_Mode2) {
    case Hit_Title: a.Title.X = Drag_Save.Saved_Title.X + off.X, a.Title.Y = Drag_Save.Saved_Title.Y + off.Y; break;
    case Hit_Compass:
        a.Compass.X = Drag_Save.Saved_Compass.X + off.X, a.Compass.Y = Drag_Save.Saved_Compass.Y + off.Y;
        break;
    case Hit_Scale_Bar:
        a.Scale_Bar.X = Drag_Save.Saved_Scale_Bar.X + off.X, a.Scale_Bar.Y = Drag_Save.Saved_Scale_Bar.Y + off.Y;
        break;
    case Hit_Legend:
        if (std::vector<Point_Data>* l = w_.Source().Legend_Positions;
            l && Drag_Save.Drag_Legend_Index >= 0 && size_t(Drag_Save.Drag_Legend_Index) < l->size())
            (*l)[size_t(Drag_Save.Drag_Legend_Index)] = {Drag_Save.Saved_Legend_Position.X + off.X,
                                                         Drag_Save.Saved_Legend_Position.Y + off.Y};
        break;
    default: break;
    }
}

void Print_Tools::Put_Back_Accessory() {
    Accessory_Setting& a = *w_.Source().Style;
    switch (w_.Mouse_Mode2) {
    case Hit_Title: a.Title = Drag_Save.Saved_Title; break;
    case Hit_Compass: a.Compass = Drag_Save.Saved_Compass; break;
    case Hit_Scale_Bar: a.Scale_Bar = Drag_Save.Saved_Scale_Bar; break;
    case Hit_Legend: Move_Accessory({0, 0}); break;
    default: break;
    }
}

void Print_Tools::Draw_Measure_Lines(const QPoint* pointer) {
    Restore_Picture();
    QPainter p(&w_.canvas_);
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(QPen(Qt::white, 2));
    QPoint last;
    for (int32_t i = 0; i < Measure_Point_Num; ++i) {
        const QPoint c = To_Canvas(Measure_Points[size_t(i)]);
        if (i > 0) p.drawLine(last, c);
        last = c;
    }
    if (pointer && Measure_Point_Num > 0) p.drawLine(last, *pointer);
    w_.picMap->update();
}

void Print_Tools::Hover(Point_Data P) {
    if (w_.Source().Blank_Map) return;
    const int32_t acc = Find_Accessory_At(Env(), P.X, P.Y);
    const Location_Texts t = Location_Information(Env(), P.X, P.Y, Show_Position_Flag, w_.Source().Decimal_Degrees);
    if (w_.Context().View_3D.On != -1) {
        w_.Mouse_Mode = t.On_OD ? 10 : 0;
        if (t.On_OD) OD = t.OD;
        for (int i = 0; i < 3; ++i) {
            const std::string& s = i == 0 ? t.Panel1 : i == 1 ? t.Panel2 : t.Panel3;
            if (w_.Status_Panels[size_t(i)]->text() != U(s)) w_.Status_Panels[size_t(i)]->setText(U(s));
        }
    }
    Set_Canvas_Cursor(acc != 0 || t.On_OD ? Qt::SizeAllCursor : Qt::ArrowCursor);
}

void Print_Tools::Mouse_Move(QMouseEvent* e) {
    const QPoint px = e->position().toPoint();
    const Point_Data P = To_Map(px);
    if (!Mouse_Active) {
        if (w_.Mouse_Mode == 0 || w_.Mouse_Mode == 10)
            Hover(P);
        else if (w_.Mouse_Mode == 9 && Measure_Point_Num >= 0)
            Draw_Measure_Lines(&px);
        return;
    }
    switch (w_.Mouse_Mode) {
    case 0:
        if (w_.Mouse_Mode2 >= 1 && w_.Mouse_Mode2 <= 4) {
            const QPoint from = To_Canvas(Press_Point);
            const Screen_View& v = w_.Context().Map_View;
            Move_Accessory(Accessory_Drag_Offset(w_.Source().Style->Acc_Base, float(from.x()), float(from.y()),
                                                 float(px.x()), float(px.y()), Press_Point, P,
                                                 float(v.Device_Rect.Right - v.Device_Rect.Left),
                                                 float(v.Device_Rect.Bottom - v.Device_Rect.Top)));
            // The finished picture (the accessory still at its old place)
            // with the moving accessory drawn over it.
            Restore_Picture();
            Draw_Dragged_Accessory();
        }
        break;
    case 5: {
        Restore_Picture();
        QPainter p(&w_.canvas_);
        p.setPen(QColor(255, 0, 0));
        p.drawRect(QRect(To_Canvas(Press_Point), px).normalized());
        w_.picMap->update();
        break;
    }
    case 7: {
        const QPoint from = To_Canvas(Press_Point);
        w_.canvas_.fill(Qt::white);
        QPainter(&w_.canvas_).drawImage(px - from, drag_copy_);
        w_.picMap->update();
        break;
    }
    case 10: Draw_OD_Bend_Drag(P); break;
    default: break;
    }
}

bool Print_Tools::OD_Line_Ends(Point_Data& origin, Point_Data& destination) const {
    const Attribute_Data& ad = *w_.Source().Attr;
    const Map_Data& map = *w_.Source().Map;
    const Curve_Entry& c = OD.Curve;
    return Get_OD_Origin(ad, map, c.Data_Item, c.Layer, origin.X, origin.Y) &&
           Get_LayerObject_Point(ad, map, destination.X, destination.Y, c.Object, c.Layer);
}

void Print_Tools::Draw_OD_Line(const Device_Point* points, int count, bool red) {
    const Attribute_Data& ad = *w_.Source().Attr;
    const Curve_Entry& c = OD.Curve;
    const int32_t cls = Get_Object_Class(ad, c.Data_Item, c.Object, c.Layer);
    w_.Draw_Over([&](Map_Draw_Pass& pass) {
        const Class_Data* cd = Get_Class(pass, c.Data_Item, c.Layer, cls);
        const Line_Pattern& line = cd ? cd->Line : Default_Line_Pattern;
        if (count > 1)
            Draw_Pattern_Line(points, count, red ? Set_LinePattern_Color(line, RGB_Color(255, 0, 0)) : line, pass.DC,
                              0);
    });
}

void Print_Tools::Draw_OD_Bend_Drag(Point_Data P) {
    // The previous preview goes with the finished picture put back.
    if (OD_Dragged) Restore_Picture();
    Point_Data o, t;
    if (!OD_Line_Ends(o, t)) return;
    const std::array<Point_Data, 5> C = Get_OD_Curve_Points(P.X, P.Y, o.X, o.Y, t.X, t.Y);
    OD.Curve.X = P.X;
    OD.Curve.Y = P.Y;
    int32_t count = 4;
    Spline_Points(w_.Context(), 0, count, std::vector<Point_Data>(C.begin(), C.begin() + 4), 0.1f, OD_Points);
    OD_Points.resize(size_t(std::max(0, count)));
    Draw_OD_Line(OD_Points.data(), count, true);
    OD_Dragged = true;
}

void Print_Tools::Mouse_Up(QMouseEvent* e) {
    const QPoint px = e->position().toPoint();
    const Point_Data P = To_Map(px);
    const bool right = e->button() == Qt::RightButton;
    if (e->button() != Qt::LeftButton && !right) {
        if (Mouse_Active && w_.Mouse_Mode == 7) {  // a middle-button drag ends without effect
            w_.canvas_ = drag_copy_;
            w_.picMap->update();
            End_Tool(false);
        }
        Mouse_Active = false;
        return;
    }
    if (!Mouse_Active) {
        if (right) Right_Release_Without_Gesture(P, px);
        return;
    }
    Mouse_Active = false;
    Attribute_Data& ad = *w_.Source().Attr;
    Screen_View& view = w_.Context().Map_View;
    if (right) {
        switch (w_.Mouse_Mode) {
        case 0:
            Put_Back_Accessory();
            w_.Mouse_Mode2 = 0;
            Restore_Picture();
            break;
        case 5:
            Restore_Picture();
            End_Tool(true);
            break;
        case 7:
            w_.canvas_ = drag_copy_;
            w_.picMap->update();
            End_Tool(false);
            break;
        case 10:
            if (OD_Dragged) Restore_Picture();  // the preview goes, nothing is stored
            OD_Dragged = false;
            break;
        case 1:
        case 3:
        case 4:
        case 11: End_Tool(false); break;
        default: break;
        }
        return;
    }
    switch (w_.Mouse_Mode) {
    case 0:
        if (w_.Mouse_Mode2 >= 1 && w_.Mouse_Mode2 <= 4) {
            w_.Mouse_Mode2 = 0;
            w_.Redraw_Accessories();
        }
        break;
    case 1:
        Click_Zoom_View(view, P.X, P.Y, w_.Mouse_Mode2 == 0);
        w_.Re_Mapping();
        break;
    case 3:
    case 4: {
        const Object_Hit& t = Target.Target;
        Layer_Object& o = ad.Layer_Objects[size_t(ad.Layers[size_t(t.Layer)].First_Object + t.Row)];
        (w_.Mouse_Mode == 3 ? o.Symbol_Point : o.Label_Point) = P;
        End_Tool(false);
        w_.Re_Mapping();
        break;
    }
    case 5: {
        End_Tool(true);
        const Range_Result r = Range_View(view, Press_Point, P, w_.Canvas_Width(), w_.Canvas_Height());
        if (!r.Changed) break;
        view.View_Rect = r.View_Rect;
        Accessory_Setting& a = *w_.Source().Style;
        if (a.Acc_Base == 0) {
            std::vector<Point_Data> none;
            Accessory_Position_to_Ratio(view, a, w_.Source().Legend_Positions ? *w_.Source().Legend_Positions : none);
            a.Acc_Base = -1;
        }
        view.Margin_Left = view.Margin_Top = view.Margin_Right = view.Margin_Bottom = 0;
        w_.Resize_Canvas(r.Width, r.Height, 0);
        w_.Re_Mapping();
        break;
    }
    case 7: {
        End_Tool(false);
        if (Drag_View(view, P.X - Press_Point.X, P.Y - Press_Point.Y))
            w_.Re_Mapping();
        else {
            w_.canvas_ = drag_copy_;
            w_.picMap->update();
        }
        break;
    }
    case 9:
        if (size_t(Measure_Point_Num) >= Measure_Points.size()) Measure_Points.resize(size_t(Measure_Point_Num) + 5);
        Measure_Points[size_t(Measure_Point_Num)] = P;
        ++Measure_Point_Num;
        if (w_.Mouse_Mode2 == 0) {
            const std::vector<Point_Data> pts(Measure_Points.begin(), Measure_Points.begin() + Measure_Point_Num);
            w_.Status_Panels[0]->setText(U(Measure_Length_Text(w_.Source().Map->Current_Map_Info, pts)));
        }
        Draw_Measure_Lines(&px);
        break;
    case 10:
        if (OD_Dragged) {
            if (OD.Curve_Index >= 0 && OD.Curve_Index < ad.Data_Count.Curve_Num) {
                ad.Curve_Stack[size_t(OD.Curve_Index)] = OD.Curve;
            } else {
                if (size_t(ad.Data_Count.Curve_Num) >= ad.Curve_Stack.size())
                    ad.Curve_Stack.resize(size_t(ad.Data_Count.Curve_Num) + 10);
                OD.Curve_Index = ad.Data_Count.Curve_Num++;
                ad.Curve_Stack[size_t(OD.Curve_Index)] = OD.Curve;
            }
            OD_Dragged = false;
            if (w_.Last_Draw_Time >= w_.Source().Reprint_Time_Limit) {
                // Only the bent line over the picture; the rest waits for a redraw.
                Restore_Picture();
                Draw_OD_Line(OD_Points.data(), int(OD_Points.size()), false);
                w_.Reprint_Flag = -1;
            } else {
                w_.Re_Mapping();
            }
        }
        break;
    case 11:
        Measure_Point_Object_Distance(P);
        End_Tool(true);
        break;
    default: break;
    }
}

void Print_Tools::Right_Release_Without_Gesture(Point_Data P, QPoint at) {
    if (w_.Mouse_Mode == 10) {
        if (OD.Curve_Index != -1) Show_Popup(Popup("mnuODLine"), at);
        return;
    }
    if (w_.Mouse_Mode != 0) return;
    static const char* const menus[] = {"", "mnuTitle_Menu", "mnuCompass_Menu", "mnuScale_Menu", "mnuLegend_Menu"};
    const int32_t acc = Find_Accessory_At(Env(), P.X, P.Y, &Drag_Save);
    if (acc != 0) {
        Show_Popup(Popup(menus[acc]), at);
        return;
    }
    Popup_Point = P;
    if (w_.Context().View_3D.On != -1 && !w_.Source().Blank_Map) Show_Object_Popup(at);
}

void Print_Tools::Double_Click() {
    const Point_Data P = To_Map(Press_Pixel);
    if (w_.Mouse_Mode == 9) {
        if (w_.Mouse_Mode2 == 1) {
            const std::vector<Point_Data> pts(Measure_Points.begin(), Measure_Points.begin() + Measure_Point_Num);
            Draw_Measure_Lines(nullptr);
            if (Measure_Point_Num > 1) {
                QPainter p(&w_.canvas_);
                p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
                p.setPen(QPen(Qt::white, 2));
                p.drawLine(To_Canvas(pts.back()), To_Canvas(pts.front()));
            }
            w_.Status_Panels[0]->setText(U(Measure_Area_Text(*w_.Source().Map, pts)));
        }
        Measure_Point_Num = -1;
        return;
    }
    if (w_.Mouse_Mode != 0) return;
    switch (Find_Accessory_At(Env(), P.X, P.Y)) {
    case Hit_Title: Accessory_Command("mnuTitleFont_Cng"); break;
    case Hit_Compass: Accessory_Command("mnuCompass_Cng"); break;
    case Hit_Scale_Bar: Accessory_Command("mnuScaleSet"); break;
    case Hit_Legend: Accessory_Command("mnuLegendFont_Cng"); break;
    default: break;
    }
}

void Print_Tools::Measure_Point_Object_Distance(Point_Data P) {
    {
        QPainter p(&w_.canvas_);
        p.setPen(Qt::black);
        p.setBrush(QColor(255, 0, 0));
        p.drawEllipse(To_Canvas(P), 4, 4);
    }
    w_.picMap->update();
    MsgBox_Position_Set();
    if (MsgBox("この地点とオブジェクトの間の距離を測定してデータ項目に追加します。", Box_Buttons::Yes_No,
               Box_Icon::Question) != Box_Answer::Yes)
        return;
    Attribute_Data& ad = *w_.Source().Attr;
    const Map_Data& map = *w_.Source().Map;
    const int32_t L = ad.Data_Info.Current_Layer;
    const Point_Distance_Item item = Point_Object_Distances(ad, map, L, P.X, P.Y, w_.Source().Decimal_Degrees);
    Attribute_Env env{&map, &Program_Style_Presets, 1};
    Add_DataItem(ad, env, L, item.Title,
                 map.Current_Map_Info.Coordinate.System == 0 ? "km" : map.Current_Map_Info.Scale_Unit, item.Values,
                 true);
    if (w_.Source().Item_Added) w_.Source().Item_Added(L);
    MsgBox("距離を測定してデータ項目に追加しました。", Box_Buttons::OK);
}
