/*
 * Shows the display settings of the current layer's current data item on three tabs for classes,
 * symbols and isolines, and writes the user's changes back to the shared data. Data_Item_Chosen
 * takes an item and picks the tab of its mode, then SoloMode_Set copies the stored settings into
 * the widgets and ends with the sample pictures. Edits go the other way: a tab click sets the
 * mapping mode, and eventFilter checks and stores a box when the focus leaves it. Ready must hold
 * before Layer, Item or Current is relied on, and filling_ marks changes made by the panel itself.
 */
#include "mainwindow/ui/mode_panel.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDrag>
#include <QDropEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include "attrdata/accessors.h"
#include "attrdata/class_division.h"
#include "attrdata/layer_rows.h"
#include "common/message_list.h"
#include "common/numbers.h"
#include "common/twips.h"
#include "common/ui/desktop_open.h"
#include "common/ui/form_builder.h"
#include "common/ui/launchers.h"
#include "common/ui/message_box.h"
#include "common/ui/message_window.h"
#include "common/ui/placement.h"
#include "draw/draw_context.h"
#include "draw/line_pattern.h"
#include "draw/marks.h"
#include "draw/predraw_check.h"
#include "draw/tile_pattern.h"
#include "mainwindow/multi_mode.h"
#include "mainwindow/program_startup.h"
#include "mainwindow/solo_mode.h"
#include "mainwindow/ui/mode_panel_parts.h"
#include "styles/style_presets.h"

namespace solo_panel {

QString U(const std::string& s) { return QString::fromStdString(s); }
QString U8(const char* s) { return QString::fromUtf8(s); }

// The colour number holds red in its lowest byte, then green, then blue, so 255 is pure red and
// 0xFF0000 is pure blue. This is the reverse of the order QRgb uses.
QColor Rgb(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

QRadioButton* Radio(QWidget* parent, QButtonGroup* g, const QString& name, const char* caption, int id, double x,
                    double y, double w) {
    auto* r = Put<QRadioButton>(parent, name, caption, x, y, w, 270);
    g->addButton(r, id);
    return r;
}

// An exclusive group refuses to leave all its buttons unchecked, so exclusiveness is lifted while
// each button is cleared and restored afterwards. A button without a group is just cleared.
void Clear_Group(const std::vector<QRadioButton*>& buttons) {
    for (QRadioButton* b : buttons) {
        QButtonGroup* g = b->group();
        if (g) g->setExclusive(false);
        b->setChecked(false);
        if (g) g->setExclusive(true);
    }
}

void Show_Sample(QPushButton* b, const std::function<void(QImage&)>& draw) {
    // Leaves 3 pixels on each side for the button's frame, but keeps at least 4 by 4 so that
    // painting has a valid image: a width of 40 gives 34, a width of 5 gives 4.
    QImage img(std::max(b->width() - 6, 4), std::max(b->height() - 6, 4), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    draw(img);
    // Without this the icon would be scaled down to the style's default icon size.
    b->setIconSize(img.size());
    b->setIcon(QPixmap::fromImage(img));
}

void Set_Back_Color(QWidget* w, int32_t c) {
    w->setStyleSheet(QString("background-color: %1; border: 1px solid gray").arg(Rgb(c).name()));
}

void Mark_Paint_Box(QPushButton* b, int32_t colour) {
    QImage img(b->size(), QImage::Format_RGB32);
    img.fill(Rgb(colour));
    QPainter p(&img);
    // The ring is combined with the colour by exclusive or, which flips the two top bits of each
    // channel, so it stands out on light and dark alike: 255 becomes 63, 0 becomes 192 and 128
    // becomes 64. A plain grey pen would vanish on a grey box.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(QPen(QColor(192, 192, 192), 2));
    const double r = img.height() / 3.0;
    p.drawEllipse(QPointF(img.width() / 2.0, img.height() / 2.0), r, r);
    p.end();
    b->setIconSize(img.size());
    b->setIcon(QPixmap::fromImage(img));
}

}  // namespace solo_panel

using namespace solo_panel;

// The qualifier is needed, since an unqualified Extra_Width here would name the member being
// defined.
const double Solo_Mode_Panel::Extra_Width = solo_panel::Extra_Width;
const double Solo_Mode_Panel::Width = 5220 + solo_panel::Extra_Width;

// The pages are built before the tab signals are connected, so adding the tabs, which changes the
// current index, does not reach the handler.
Solo_Mode_Panel::Solo_Mode_Panel(Main_Data& main_data, QWidget* parent) : QWidget(parent), d_(main_data) {
    setObjectName("SoloModePanel");
    tabSoloMode = Put<QTabWidget>(this, "tabSoloMode", nullptr, 0, 0, Width, 5100);
    const char* pages[3] = {"階級区分", "記号", "等値線"};
    for (int i = 0; i < 3; ++i) {
        auto* page = new QWidget;
        page->setObjectName(Indexed("tabSoloModePage", i));
        tabSoloMode->addTab(page, U8(pages[i]));
    }
    Build_Class_Page(tabSoloMode->widget(0));
    Build_Symbol_Page(tabSoloMode->widget(1));
    Build_Isoline_Page(tabSoloMode->widget(2));
    connect(tabSoloMode->tabBar(), &QTabBar::tabBarClicked, this, [this](int tab) {
        // A click beside the tabs arrives as -1 and is ignored.
        if (tab >= 0 && tab != tabSoloMode->currentIndex()) tabSoloMode_Click(tab);
    });
    connect(tabSoloMode, &QTabWidget::currentChanged, this, [this](int tab) {
        // This also catches changes made by keyboard or wheel. The filling_ test keeps the panel's
        // own tab switch from being taken as a new choice of mode.
        if (!filling_ && Ready()) tabSoloMode_Click(tab);
    });
}

// ---- building ----------------------------------------------------------------------------

QLineEdit* Solo_Mode_Panel::Number(QWidget* parent, Value_Box kind, int32_t index, double x, double y, double w) {
    auto* e = Put<QLineEdit>(parent, {}, nullptr, x, y, w, 330);
    e->installEventFilter(this);
    // Ties the box to the value it edits. eventFilter looks it up here when the focus leaves; a
    // box that is not listed is treated as a class bound or a category name, numbered by its "row"
    // property.
    numbers_.push_back({e, kind, index});
    return e;
}

// ---- state --------------------------------------------------------------------------------

bool Solo_Mode_Panel::Ready() const {
    // The accessors below index the layers and items without a test of their own, so handlers ask
    // this first.
    const Attribute_Data& ad = d_.Attr;
    const int32_t L = ad.Data_Info.Current_Layer;
    return ad.Data_Source_State != Source_None && Valid_Current_Item(ad, L);
}
int32_t Solo_Mode_Panel::Layer() const { return d_.Attr.Data_Info.Current_Layer; }
int32_t Solo_Mode_Panel::Item() const { return d_.Attr.Layers[static_cast<size_t>(Layer())].Current_Item; }
// Gives the stored item itself and not a copy, so an assignment through it changes the data at
// once.
Data_Item& Solo_Mode_Panel::Current() { return Get_Item_Ref(d_.Attr, Item(), Layer()); }

// One area per row in row order, or an empty list when the layer is not made of areas.
std::vector<float> Solo_Mode_Panel::Row_Areas() const {
    const Layer_Data& ly = d_.Attr.Layers[static_cast<size_t>(Layer())];
    std::vector<float> a;
    if (ly.Shape != Layer_Area) return a;
    a.reserve(static_cast<size_t>(ly.Object_Num));
    for (int32_t r = 0; r < ly.Object_Num; ++r) a.push_back(Get_LayerObject_Area(d_.Attr, d_.Map, r, Layer()));
    return a;
}

void Solo_Mode_Panel::Changed() {
    if (Update_Setting_Buttons) Update_Setting_Buttons();
}

// ---- filling --------------------------------------------------------------------------------

void Solo_Mode_Panel::Data_Item_Chosen(int32_t index) {
    if (!Ready()) return;
    Layer_Data& ly = d_.Attr.Layers[static_cast<size_t>(Layer())];
    // An invalid index keeps the former item, and the panel is then filled for that one.
    if (Valid_Item(d_.Attr, index, Layer())) ly.Current_Item = index;
    const Data_Item& it = Current();
    const std::array<bool, 3> pages = Solo_Pages_Available(it.Mode_Enable);
    for (int i = 0; i < 3; ++i) tabSoloMode->setTabEnabled(i, pages[static_cast<size_t>(i)]);
    if (pages[1])
        for (int i = 0; i < 3; ++i) optMark_Block[i]->setEnabled(Mode_Allowed(it.Mode_Enable, Symbol_Option_Mode(i)));
    // Without the flag, currentChanged would run tabSoloMode_Click and replace the item's stored
    // mode while it is only being shown.
    filling_ = true;
    tabSoloMode->setCurrentIndex(Solo_Page_Of_Mode(it.Mapping_Mode));
    filling_ = false;
    Changed();
    SoloMode_Set();
}

void Solo_Mode_Panel::SoloMode_Set() {
    // Fills every page from the stored item, not just the visible one, so a later tab change needs
    // no filling. The option groups are cleared first because the stored mode may have no button
    // in them.
    if (!Ready()) return;
    // Taken as a copy, so the values shown stay of one state even if a widget's signal writes to
    // the item during the filling.
    const Data_Item it = Current();
    if (it.Data_Type == Data_String) {
        tabSoloMode->hide();
        return;
    }
    tabSoloMode->show();
    // With no valid value there is nothing to divide or scale, so the tabs are shown but their
    // contents are left as they were.
    if (it.Valid_Num == 0) return;
    const int32_t L = Layer(), I = Item();
    const int32_t n = it.Class_Num;
    const bool category = it.Data_Type == Data_Category;
    // Must come before the loops and Show_Class_Rows, which work on the rows it prepares. The loop
    // below indexes the category boxes by the size of the bound list, so both lists need the same
    // length.
    Prepare_Class_Rows(n);
    framDivNum->setVisible(!category);
    framCategoryName->setVisible(category);
    cmdCategorySort->setVisible(category);
    cmdCategorize->setVisible(!category);
    framClassNum->setVisible(!category);
    for (QWidget* c : picInnerContainer) c->move(0, 0);
    for (QWidget* c : picValuCate) c->move(0, 0);
    for (size_t i = 0; i < txtDiv_val.size(); ++i) {
        // Classes are separated by one bound fewer than there are classes: 5 classes use boxes 0
        // to 3. Categories have no bounds but a name for each of the n classes.
        const bool used = !category && static_cast<int32_t>(i) <= n - 2;
        txtDiv_val[i]->setVisible(used);
        if (used) {
            txtDiv_val[i]->setText(U(Value_Box_Text(d_.Attr, L, I, Value_Box::Class_Bound, static_cast<int32_t>(i))));
            // The bounds can be typed only under the free method; otherwise they are just shown.
            txtDiv_val[i]->setEnabled(it.Class_Method == Class_Free);
        }
        const bool named = category && static_cast<int32_t>(i) < n;
        txtCategoryName[i]->setVisible(named);
        if (named)
            txtCategoryName[i]->setText(
                U(d_.Attr.Classes[static_cast<size_t>(it.First_Class + static_cast<int32_t>(i))].Name));
    }
    cboDivisionNumber->setEnabled(it.Class_Method != Class_Std_Dev);
    filling_ = true;
    cboDivisionNumber->clear();
    // The list starts at 2, so a count n stands at position n - 2: 5 classes select position 3.
    // Numbers offer 2 to 20, which makes 19 entries, while categories end at their own count. With
    // a single class no entry fits and -1 leaves the list without a choice.
    const int32_t top = category ? n : 20;
    for (int32_t k = 2; k <= top; ++k) cboDivisionNumber->addItem(QString::number(k));
    if (!category) Set_Combo_ListCount(cboDivisionNumber, 19);
    cboDivisionNumber->setCurrentIndex(n >= 2 ? n - 2 : -1);
    cboClassifyMethod->setCurrentIndex(it.Class_Method);
    Show_Class_Rows(n);
    filling_ = false;

    Clear_Group(optP_H_W);
    // Starts at 1, so option 0 is never disabled here.
    for (int i = 1; i < 4; ++i) optP_H_W[i]->setEnabled(Mode_Allowed(it.Mode_Enable, Class_Option_Mode(i)));
    if (const int32_t o = Class_Option_Of_Mode(it.Mapping_Mode); o >= 0) optP_H_W[o]->setChecked(true);

    Clear_Group(optColorSet);
    const int16_t cs = it.Settings.Paint_Settings.Color_Set;
    // A stored number outside 0 to 3 leaves all the buttons unchecked instead of indexing past
    // them. The guard marks the check as a restored setting and not a choice by the user.
    if (cs >= 0 && cs < 4) {
        color_guard_ = true;
        optColorSet[cs]->setChecked(true);
        color_guard_ = false;
    }
    // A gradation started on the former item must not continue on this one.
    Gradation_Anchor = -1;
    Set_PaintBox_Pointers();

    const int16_t shape = d_.Attr.Layers[static_cast<size_t>(L)].Shape;
    for (QGroupBox* f : framPointShapeMark) f->setVisible(shape == Layer_Point);
    FramePaintModeMaxSize->setVisible(shape == Layer_Line);
    cmdStayMark->setVisible(shape == Layer_Point);
    if (shape == Layer_Point) Show_Point_Marks();
    if (shape == Layer_Line)
        txtLineObjectSize->setText(U(Value_Box_Text(d_.Attr, L, I, Value_Box::Line_Object_Size, 0)));

    if (Mode_Allowed(it.Mode_Enable, Solo_Mode::Class_Symbol)) Show_Inner_Data_Caption(2);
    Clear_Group(optMark_Block);
    // Each block below fills its widgets only when the item allows that mode; the others keep
    // their former contents.
    if (Mode_Allowed(it.Mode_Enable, Solo_Mode::Symbol_Size)) {
        for (int i = 0; i < 5; ++i)
            txtCircleModeHanVal[i]->setText(U(Value_Box_Text(d_.Attr, L, I, Value_Box::Size_Legend, i)));
        Clear_Group(optCircleModeMaxValue);
        // Any stored value but 1 is shown as option 0.
        optCircleModeMaxValue[it.Settings.Size_Settings.Max_Value_Mode == 1 ? 1 : 0]->setChecked(true);
    }
    if (Mode_Allowed(it.Mode_Enable, Solo_Mode::Symbol_Count)) {
        const MarkBlock_Setting& b = it.Settings.Count_Settings;
        txtBlock_Value->setText(U(General_Number_Text(b.Value)));
        if (b.Arrangement >= 0 && b.Arrangement < 3) optBlockArrange[b.Arrangement]->setChecked(true);
        optBlockHasu[b.Remainder != 0 ? 1 : 0]->setChecked(true);
        cboBlockOverlap->setCurrentIndex(b.Overlap);
    }
    if (Mode_Allowed(it.Mode_Enable, Solo_Mode::Symbol_Rotation)) {
        optTurnDirection[it.Settings.Turn_Settings.Direction == 1 ? 1 : 0]->setChecked(true);
        txtOneTurnValue->setText(U(General_Number_Text(it.Settings.Turn_Settings.Turn_Value)));
    }
    // A negative option means the mode belongs to another page, so the symbol buttons stay
    // cleared.
    if (const int32_t o = Symbol_Option_Of_Mode(it.Mapping_Mode); o >= 0) optMark_Block[o]->setChecked(true);

    if (Mode_Allowed(it.Mode_Enable, Solo_Mode::Isoline)) {
        const Contour_Setting& c = it.Settings.Contour_Settings;
        Clear_Group(optContorInterval);
        // The kind is used as an index, so it is tested first.
        if (Is_Isoline_Kind(c.Kind)) optContorInterval[static_cast<size_t>(Stored_Number(c.Kind))]->setChecked(true);
        chkDraw_in_Polygon_F->setChecked(c.Inside_Only);
        chkContourSpline->setChecked(c.Spline);
        // The density is stored from -1 upwards and the list from 0: a stored -1 selects entry 0
        // and a stored 0 selects entry 1.
        cboContourDetail->setCurrentIndex(c.Density + 1);
        for (int i = 0; i < 6; ++i)
            txtContourVal[i]->setText(U(Value_Box_Text(d_.Attr, L, I, Value_Box::Contour_Value, i)));
        txtEXContourval->setText(U(Value_Box_Text(d_.Attr, L, I, Value_Box::Strong_Contour, 0)));
        for (int i = 0; i < 10; ++i)
            txtIrContourval[i]->setText(U(Value_Box_Text(d_.Attr, L, I, Value_Box::Single_Contour, i)));
    }
    Show_Mode_Samples();
}

// ---- class rows -----------------------------------------------------------------------------

void Solo_Mode_Panel::Show_Mode_Samples() {
    // Redraws the pictures from the item as stored now. The references and pointers captured below
    // point into that item, which holds because Show_Sample calls its function at once and does
    // not keep it.
    if (!Ready()) return;
    const Mode_Settings& m = Current().Settings;
    const Solo_Mode mode = Current().Mapping_Mode;
    const Mark_Info& mark = Symbol_Mark(Current(), mode);
    Show_Sample(picMark, [&mark](QImage& img) { Draw_Mark_Sample(img, mark, Current_Draw_Context); });
    // A null pointer means the mode has no separate fill for negative values, and the picture is
    // left alone.
    if (const Tile_Pattern* fill = Negative_Fill(Current(), mode))
        Show_Sample(picMinusColor, [fill](QImage& img) { Draw_Tile_Sample(img, *fill, Current_Draw_Context); });
    const Contour_Setting& c = m.Contour_Settings;
    // The first and the last picture show the same line pattern.
    const Line_Pattern* con[4] = {&c.Lines.Line, &c.Lines.Emphasis_Line, &c.Lines.Strong_Line, &c.Lines.Line};
    for (int i = 0; i < 4; ++i)
        Show_Sample(picConLinePat[i],
                    [p = con[i]](QImage& img) { Draw_LinePattern_Sample(img, *p, Current_Draw_Context); });
    for (int i = 0; i < 10; ++i)
        Show_Sample(picIrLine_Pat[i], [p = &c.Single_Line[static_cast<size_t>(i)]](QImage& img) {
            Draw_LinePattern_Sample(img, *p, Current_Draw_Context);
        });
}

// ---- handlers -------------------------------------------------------------------------------

void Solo_Mode_Panel::tabSoloMode_Click(int tab) {
    if (!Ready()) return;
    // Both groups are cleared first, since only the group of the chosen tab gets a button checked
    // below and the other would otherwise keep showing the former mode.
    Clear_Group(optP_H_W);
    Clear_Group(optMark_Block);
    // The new mode depends on the tab and on the mode held until now, so this is worked out before
    // the mode is overwritten. A negative option checks no button.
    const Solo_Tab_Choice c = Solo_Tab_Mode(tab, Current().Mapping_Mode);
    Current().Mapping_Mode = c.Mode;
    if (c.Option >= 0) (tab == 1 ? optMark_Block[c.Option] : optP_H_W[c.Option])->setChecked(true);
    Changed();
}

// ---- number boxes ----------------------------------------------------------------------------

bool Solo_Mode_Panel::eventFilter(QObject* o, QEvent* e) {
    // The box has a list as well as free text, so its text is stored when the focus leaves and not
    // on each key. Losing the focus because another window became active does not count as
    // finishing the edit.
    if (o == cboLineShapeSize) {
        if (e->type() == QEvent::FocusOut && Ready() &&
            static_cast<QFocusEvent*>(e)->reason() != Qt::ActiveWindowFocusReason)
            Set_Line_Shape_Size(Current(), cboLineShapeSize->currentText().toStdString());
        return QWidget::eventFilter(o, e);
    }
    auto* box = qobject_cast<QLineEdit*>(o);
    if (!box) return QWidget::eventFilter(o, e);
    // Category names are reordered by dragging one onto another.
    const auto name_at = std::find(txtCategoryName.begin(), txtCategoryName.end(), box);
    if (name_at != txtCategoryName.end()) {
        const int row = static_cast<int>(name_at - txtCategoryName.begin());
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            // Only remembered, not consumed, so the box still sets its cursor and selects text as
            // usual.
            pressed_name_ = box;
            press_at_ = static_cast<QMouseEvent*>(e)->position().toPoint();
            break;
        case QEvent::MouseMove: {
            auto* m = static_cast<QMouseEvent*>(e);
            // A drag needs the same box, a button still held and enough movement, measured as the
            // sum of both directions: 3 across and 4 down count as 7.
            if (pressed_name_ != box || m->buttons() == Qt::NoButton ||
                (m->position().toPoint() - press_at_).manhattanLength() < QApplication::startDragDistance())
                break;
            // Cleared before exec, which runs its own event loop until the drop; the release may
            // never reach this box.
            pressed_name_ = nullptr;
            auto* drag = new QDrag(box);
            auto* mime = new QMimeData;
            // The row travels as decimal text under a format of this panel, so other dragged data
            // is left to the box's own handling.
            mime->setData(Category_Row_Format, QByteArray::number(row));
            drag->setMimeData(mime);
            drag->exec(Qt::MoveAction);
            return true;
        }
        case QEvent::MouseButtonRelease: pressed_name_ = nullptr; break;
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* d = static_cast<QDropEvent*>(e);
            if (!d->mimeData()->hasFormat(Category_Row_Format)) break;
            d->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* d = static_cast<QDropEvent*>(e);
            if (!d->mimeData()->hasFormat(Category_Row_Format)) break;
            d->acceptProposedAction();
            bool ok = false;
            const int source = d->mimeData()->data(Category_Row_Format).toInt(&ok);
            // Here row is the box dropped on and source the box the drag began at. A payload that
            // is not a number is accepted as a drop but moves nothing.
            if (ok) txtCategoryName_DragDrop(row, source);
            return true;
        }
        default: break;
        }
    }
    // Another window taking the focus (or the window closing) and popups
    // leave the box's edit as it is: it goes on when the focus comes back.
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
        const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
        if (why == Qt::ActiveWindowFocusReason || why == Qt::PopupFocusReason) return QWidget::eventFilter(o, e);
    }
    if (e->type() == QEvent::FocusIn) {
        edit_box_ = box;
        // The text before the edit, which Check_Value_Edit needs beside the new one.
        edit_old_text_ = box->text().toStdString();
        // Delayed until the event loop runs again, because the mouse press that gave the focus
        // would clear a selection made now. With box as the context, the call is dropped if the
        // box is deleted first.
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    } else if (e->type() == QEvent::FocusOut && box == edit_box_ && Ready() && isVisible()) {
        // Cleared before the messages below, so further focus changes they cause do not check and
        // store the same edit again.
        edit_box_ = nullptr;
        Value_Box kind = Value_Box::Class_Bound;
        int32_t index = box->property("row").toInt();
        const bool category_name =
            txtCategoryName.end() != std::find(txtCategoryName.begin(), txtCategoryName.end(), box);
        for (const Number_Box& n : numbers_)
            if (n.Box == box) {
                kind = n.Kind;
                index = n.Index;
            }
        Value_Edit_Rule rule;
        if (category_name) {
            // A category name is free text and may be empty, unlike the numbers, whose rule
            // depends on the kind of value.
            rule.Allow_Empty = true;
            rule.As_Text = true;
        } else {
            rule = Value_Box_Rule(Current(), kind, index);
        }
        const Value_Edit_Result r = Check_Value_Edit(box->text().toStdString(), edit_old_text_, rule);
        // The checked text is put back before the messages, so the box already shows the settled
        // value while one is open.
        box->setText(U(r.Text));
        for (const std::string& m : r.Messages) MsgBox(m, Box_Buttons::OK, Box_Icon::Exclamation);
        if (category_name) {
            // The row counts from the item's first class in the shared class list; a row past the
            // last class would rename a class of another item.
            if (index < Current().Class_Num)
                d_.Attr.Classes[static_cast<size_t>(Current().First_Class + index)].Name = r.Text;
        } else if (!r.Refused) {
            Store_Value_Box(d_.Attr, Layer(), Item(), kind, index, r.Value);
        }
        // The focus is still moving to another widget at this point, so it is taken back only
        // after that has finished.
        if (r.Refused) QTimer::singleShot(0, box, [box] { box->setFocus(); });
        // For a category name the kind still has its initial Class_Bound, so a renamed class
        // reports a change here too.
        if (kind == Value_Box::Class_Bound || kind == Value_Box::Contour_Value || kind == Value_Box::Single_Contour)
            Changed();
        // The settings check puts the free isoline values in order: show it.
        if (kind == Value_Box::Single_Contour && !category_name && !r.Refused) SoloMode_Set();
    } else if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key != Qt::Key_Up && key != Qt::Key_Down) return false;
        // Finds the neighbour in one list and wraps at both ends. With 5 classes the last bound is
        // 3: Down from 3 goes to 0 and Up from 0 goes to 3. A box outside the list, or a list
        // without used boxes, gives a null pointer and lets the next list be tried.
        auto step = [key](const auto& list, QLineEdit* b, int32_t last) -> QLineEdit* {
            const auto at = std::find(list.begin(), list.end(), b);
            if (at == list.end() || last < 0) return nullptr;
            const int32_t i = static_cast<int32_t>(at - list.begin());
            const int32_t j = key == Qt::Key_Up ? (i == 0 ? last : i - 1) : (i >= last ? 0 : i + 1);
            return list[static_cast<size_t>(j)];
        };
        // When nothing is ready the count is 0, so the class lists end at -2 and -1 and are passed
        // over.
        const int32_t n = Ready() ? Current().Class_Num : 0;
        QLineEdit* target = step(txtDiv_val, box, n - 2);
        if (!target) target = step(txtCategoryName, box, n - 1);
        if (!target) target = step(txtCircleModeHanVal, box, 4);
        if (!target) return false;
        // Boxes without a row property, which do not scroll with the class rows, give -1 and skip
        // the scrolling.
        const int32_t row = target->property("row").isValid() ? target->property("row").toInt() : -1;
        const int32_t from = box->property("row").isValid() ? box->property("row").toInt() : -1;
        // Scrolls so that the target row is in view before it gets the focus. A step in the
        // unexpected direction means it wrapped round, and the bar goes straight to that end.
        if (row >= 0 && from >= 0 && n > Visible_Rows) {
            const int v = scrClass_UpDown->value();
            if (key == Qt::Key_Up && row > from) {
                scrClass_UpDown->setValue(scrClass_UpDown->maximum());  // wrapped to the last row
            } else if (key == Qt::Key_Down && row < from) {
                scrClass_UpDown->setValue(0);  // wrapped to the first row
            } else if (row < v) {
                scrClass_UpDown->setValue(row);
            } else if (row >= v + Visible_Rows) {
                // Moves just far enough to make the target the last visible row: with the bar at 0
                // and a target row equal to Visible_Rows, the bar goes to 1.
                scrClass_UpDown->setValue(row - Visible_Rows + 1);
            }
        }
        // The focus change sends a FocusOut to the box being left, so its edit is checked and
        // stored by the branch above. The key is consumed so that the box does not act on it as
        // well.
        target->setFocus();
        return true;
    }
    return QWidget::eventFilter(o, e);
}
