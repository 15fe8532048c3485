// The main road on the bundled sample: open, choose an item and a mode,
// divide into classes, draw; the output window's picture and legend are
// checked.  The class division is checked against numpy and Python's
// statistics module on the sample's values.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryFile>
#include <QTest>
#include <cmath>
#include <functional>
#include <sstream>

#include "accessories/class_captions.h"
#include "accessories/legend_layout.h"
#include "accessories/standard_drawer.h"
#include "attrdata/accessors.h"
#include "attrdata/class_division.h"
#include "attrdata/layer_rows.h"
#include "attrdata/search_condition.h"
#include "common/numbers.h"
#include "common/open_target.h"
#include "common/twips.h"
#include "common/ui/desktop_open.h"
#include "common/ui/message_window.h"
#include "draw/view_transform.h"
#include "legend_recorder.h"
#include "main_window_fixture.h"
#include "mainwindow/menu_states.h"
#include "mainwindow/solo_mode.h"
#include "mainwindow/ui/mode_panel.h"
#include "mapdata/area.h"
#include "output/ui/print_window.h"
#include "pickers/ui/color_picker.h"
#include "pickers/ui/hatch_picker.h"
#include "pickers/ui/mark_dialogs.h"
#include "styles/picker_rules.h"
#include "tests/support/outside_tool.h"

namespace {

void Choose(QComboBox* combo, int index) {
    ASSERT_LT(index, combo->count());
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

int32_t Item_Index(const Attribute_Data& ad, const std::string& title) {
    const Layer_Data& ly = ad.Layers[0];
    for (int32_t i = 0; i < ly.Item_Num; ++i)
        if (Get_Item_Ref(ad, i, 0).Title == title) return i;
    return -1;
}

int32_t Row_Of(const Attribute_Data& ad, const std::string& name) {
    for (int32_t r = 0; r < ad.Layers[0].Object_Num; ++r)
        if (ad.Layer_Objects[static_cast<size_t>(r)].Name == name) return r;
    return -1;
}

QColor Panel_Rgb(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

struct Mode_Panel_Test : Main_Window_Test {
    std::unique_ptr<frmSettei> w;
    Legend_Recorder legends;
    void Open() {
        w = Window(Sample_Csv());
        w->show();
        ASSERT_NE(w->Data().Attr.Data_Source_State, Source_None);
        w->Draw_State.Drawer = &legends;
    }
    Solo_Mode_Panel& P() { return *w->Mode_Panel; }
    // The sample open with the item chosen, in paint mode when asked.
    int32_t Open_Item(const std::string& title, bool paint) {
        Open();
        const int32_t item = Item_Index(w->Data().Attr, title);
        EXPECT_GE(item, 0) << title;
        Choose(w->cboData_menu, item);
        if (paint) {
            P().tabSoloMode->setCurrentIndex(0);
            P().optP_H_W[0]->click();
        }
        return item;
    }
    frmPrint& Out() {
        frmPrint* p = w->Print_Window;
        EXPECT_NE(p, nullptr);
        return *p;
    }
    void Draw() {
        legends.Legends.clear();
        QTest::mouseClick(w->cmdPrintGo, Qt::LeftButton);
        QApplication::processEvents();
    }
    // The canvas pixel over a map point.
    QColor Pixel_At(float x, float y) {
        int32_t sx = 0, sy = 0;
        MapXY_to_ScrXY(Out().Context(), x, y, sx, sy);
        return Out().Map_Canvas().pixelColor(sx, sy);
    }
};

}  // namespace

TEST_F(Mode_Panel_Test, PaintModeByQuantilesDrawsTheClassColoursAndTheLegend) {
    Open();
    Attribute_Data& ad = w->Data().Attr;
    const int32_t item = Item_Index(ad, "人口密度");
    ASSERT_GE(item, 0);
    Choose(w->cboData_menu, item);
    ASSERT_EQ(ad.Layers[0].Current_Item, item);
    P().tabSoloMode->setCurrentIndex(0);
    P().optP_H_W[0]->click();
    Choose(P().cboClassifyMethod, 1);
    Choose(P().cboDivisionNumber, 3);
    const Data_Item& it = Get_Item_Ref(ad, item, 0);
    ASSERT_EQ(it.Mapping_Mode, Solo_Mode::Paint);
    ASSERT_EQ(it.Class_Method, Class_Quantile);
    ASSERT_EQ(it.Class_Num, 5);
    // The panel shows what it stored: four bounds, five colour boxes.
    EXPECT_EQ(P().txtDiv_val[0]->text().toStdString(),
              General_Number_Text(ad.Classes[static_cast<size_t>(it.First_Class)].Lower_Value));
    EXPECT_FALSE(P().txtDiv_val[0]->isEnabled());
    EXPECT_TRUE(P().txtDiv_val[3]->isVisible());
    EXPECT_FALSE(P().txtDiv_val[4]->isVisible());
    EXPECT_TRUE(P().picPaintColor[4]->isVisible());

    Draw();
    ASSERT_TRUE(Out().isVisible());
    EXPECT_EQ(Out().Drawings_Made(), 1);
    const std::vector<int32_t> cls = Get_All_Object_Class(ad, item, 0);
    // One country of every class, each painted in its class colour at its inner point.
    const char* countries[5] = {"インド", "中華人民共和国", "メキシコ", "ブラジル", "カナダ"};
    for (int k = 0; k < 5; ++k) {
        const int32_t r = Row_Of(ad, countries[k]);
        ASSERT_GE(r, 0) << countries[k];
        EXPECT_EQ(cls[static_cast<size_t>(r)], k) << countries[k];
        float x = 0, y = 0;
        Get_Object_InnerPoint(w->Data().Map, ad.Layer_Objects[static_cast<size_t>(r)].Object_Number, x, y,
                              ad.Layers[0].Date);
        EXPECT_EQ(Pixel_At(x, y), Panel_Rgb(ad.Classes[static_cast<size_t>(it.First_Class + k)].Color)) << countries[k];
    }
    // The legend: five class boxes; between them the four bounds in the
    // legend's common number form (eight decimals here), the unit on top and
    // the missing values' box last.
    ASSERT_EQ(legends.Legends.size(), 1u);
    EXPECT_EQ(Legend_Class_Count(ad, 0, item), 5);
    EXPECT_EQ(legends.Legends[0], (std::vector<std::string>{"(人/km2)", "192.44076160", " 92.05641287", " 50.52221227",
                                                            " 18.55417569", "欠損値"}));
    // The range captions of the same classes, as the separated rows show them.
    int32_t digits = 0, decimals = 0;
    Common_Number_Format(ad, 0, item, 5, digits, decimals);
    EXPECT_EQ(Make_Range_Caption(ad, it.First_Class, 0, 5, digits, decimals, 0, 0), "192.44076160以上");
    EXPECT_EQ(Make_Range_Caption(ad, it.First_Class, 1, 5, digits, decimals, 0, 0), " 92.05641287～192.44076160未満");
    EXPECT_EQ(Make_Range_Caption(ad, it.First_Class, 4, 5, digits, decimals, 0, 0), " 18.55417569未満");
}

// Every page of the panel with each of its mode frames: no text is cut.
TEST_F(Mode_Panel_Test, NoTextIsCutOnAnyPageOrModeFrame) {
    Open_Item("人口", false);
    struct Page {
        int tab;
        QRadioButton* const* options;
        size_t count;
    };
    const Page pages[] = {{0, P().optP_H_W.data(), P().optP_H_W.size()},
                          {1, P().optMark_Block.data(), P().optMark_Block.size()},
                          {2, P().optContorInterval.data(), P().optContorInterval.size()}};
    for (const Page& page : pages) {
        P().tabSoloMode->setCurrentIndex(page.tab);
        for (size_t i = 0; i < page.count; ++i) {
            page.options[i]->click();
            Process_Events();
            EXPECT_EQ(Clipped_Texts(w.get()), std::vector<std::string>{})
                << "page " << page.tab << ", " << page.options[i]->text().toStdString();
        }
    }
}

TEST_F(Mode_Panel_Test, SymbolSizeModeDrawsTheSymbolsAndTheirLegend) {
    Open();
    Attribute_Data& ad = w->Data().Attr;
    const int32_t item = Item_Index(ad, "人口");
    Choose(w->cboData_menu, item);
    P().tabSoloMode->setCurrentIndex(1);
    P().optMark_Block[0]->click();
    const Data_Item& it = Get_Item_Ref(ad, item, 0);
    ASSERT_EQ(it.Mapping_Mode, Solo_Mode::Symbol_Size);
    EXPECT_TRUE(P().framMark->isVisible());
    Draw();
    const int32_t fill = it.Settings.Size_Settings.Mark.Fill.Line.Main.Color;
    for (const char* name : {"インド", "アメリカ合衆国", "ブラジル", "ナイジェリア", "日本"}) {
        const int32_t r = Row_Of(ad, name);
        ASSERT_GE(r, 0) << name;
        const Point_Data p = ad.Layer_Objects[static_cast<size_t>(r)].Symbol_Point;
        EXPECT_EQ(Pixel_At(p.X, p.Y), Panel_Rgb(fill)) << name;
    }
    // The legend shows the panel's legend values that are not 0, grouped.
    ASSERT_EQ(legends.Legends.size(), 1u);
    EXPECT_EQ(it.Settings.Size_Settings.Legend_Value, (std::array<double, 5>{1.2e9, 6e8, 2e8, 0, 0}));
    EXPECT_EQ(legends.Legends[0],
              (std::vector<std::string>{"1,200,000,000(人)", "600,000,000", "200,000,000", "欠損値"}));
}

TEST_F(Mode_Panel_Test, ClassDivisionAgreesWithNumpyAndStatistics) {
    if (!QFile::exists("/usr/bin/python3") ||
        QProcess::execute("/usr/bin/python3", {"-c", "import numpy, statistics"}) != 0)
        ZV_SKIP_WITHOUT_TOOL("python3-numpy is not installed");
    Open();
    Attribute_Data& ad = w->Data().Attr;
    for (const char* title : {"人口密度", "人口"}) {
        const int32_t item = Item_Index(ad, title);
        const std::vector<double> v = Get_Data_Values(ad, item, 0);
        const std::vector<bool> miss = Get_Missing_Flags(ad, item, 0);
        QTemporaryFile values;
        ASSERT_TRUE(values.open());
        for (size_t r = 0; r < v.size(); ++r)
            if (!miss[r]) values.write((General_Number_Text(v[r]) + "\n").c_str());
        values.flush();
        // Quantiles: the value at the rank of (k + 1) / n from the top, which
        // is numpy's inverted_cdf on the negated values (170 values here, so
        // every rank (k + 1) N / n is whole); equal intervals from the
        // maximum down; standard deviation classes from the mean and the
        // population deviation.  Integer items round their bounds half to even.
        const bool integer = Get_Item_Ref(ad, item, 0).Storage_Type <= Storage_Long;
        const QString script = QString(R"(
import numpy as np, statistics, sys
x = np.loadtxt(sys.argv[1]); r = np.rint if sys.argv[2] == '1' else (lambda a: a)
def out(name, b): print(name, ' '.join(repr(float(r(v))) for v in b))
for n in (5, 10):
    out('q%d' % n, [-np.quantile(-x, (k + 1) / n, method='inverted_cdf') for k in range(n - 1)])
    out('e%d' % n, np.linspace(x.max(), x.min(), n + 1)[1:])
m, s = statistics.mean(x), statistics.pstdev(x)
out('s', [m + s, m + s / 2, m, m - s / 2, m - s])
)");
        QProcess py;
        py.start("/usr/bin/python3", {"-c", script, values.fileName(), integer ? "1" : "0"});
        ASSERT_TRUE(py.waitForFinished(30000));
        std::istringstream lines(py.readAllStandardOutput().toStdString());
        std::string line;
        int checked = 0;
        while (std::getline(lines, line)) {
            std::istringstream in(line);
            std::string name;
            in >> name;
            std::vector<double> want;
            for (double b; in >> b;) want.push_back(b);
            const int32_t method = name[0] == 'q' ? Class_Quantile : name[0] == 'e' ? Class_Equal : Class_Std_Dev;
            if (method != Class_Std_Dev) {
                ASSERT_TRUE(Change_Class_Number(ad, Program_Style_Presets, 0, item, std::stoi(name.substr(1))));
            }
            ASSERT_TRUE(Change_Class_Method(ad, 0, item, method));
            const Data_Item& it = Get_Item_Ref(ad, item, 0);
            ASSERT_EQ(it.Class_Num, static_cast<int32_t>(want.size()) + (method == Class_Equal ? 0 : 1)) << name;
            for (size_t k = 0; k < want.size(); ++k) {
                const double got = ad.Classes[static_cast<size_t>(it.First_Class) + k].Lower_Value;
                EXPECT_NEAR(got, want[k], std::fabs(want[k]) * 1e-12 + 1e-9) << title << " " << name << " " << k;
            }
            ++checked;
        }
        EXPECT_EQ(checked, 5) << py.readAllStandardError().toStdString();
    }
}

TEST_F(Mode_Panel_Test, FillingThePanelStoresNothing) {
    Open();
    Attribute_Data& ad = w->Data().Attr;
    const int32_t item = Item_Index(ad, "人口密度");
    Choose(w->cboData_menu, item);
    Get_Item_Ref(ad, item, 0).Settings.Paint_Settings.Color_Set = 2;
    Set_Class_Number(ad, item, 0, 20);
    Data_Item& it = Get_Item_Ref(ad, item, 0);
    it.Class_Method = Class_Free;
    it.Mapping_Mode = Solo_Mode::Paint;
    for (int32_t k = 0; k < 20; ++k) ad.Classes[static_cast<size_t>(it.First_Class + k)].Color = k;
    P().SoloMode_Set();
    // Selecting the stored colour-set method while filling recolours nothing.
    for (int32_t k = 0; k < 20; ++k) EXPECT_EQ(ad.Classes[static_cast<size_t>(it.First_Class + k)].Color, k);
    EXPECT_TRUE(P().optColorSet[2]->isChecked());
    ASSERT_EQ(P().cboDivisionNumber->count(), 19);
    EXPECT_EQ(P().cboDivisionNumber->currentText(), "20");
    int visible = 0;
    for (QLineEdit* b : P().txtDiv_val) visible += b->isVisible();
    EXPECT_EQ(visible, 19);
    EXPECT_TRUE(P().txtDiv_val[0]->isEnabled());
    EXPECT_TRUE(P().scrClass_UpDown->isVisible());
    EXPECT_EQ(P().scrClass_UpDown->maximum(), 10);
    // A user click on another method does recolour.
    P().optColorSet[0]->click();
    EXPECT_EQ(it.Settings.Paint_Settings.Color_Set, 0);
    EXPECT_NE(ad.Classes[static_cast<size_t>(it.First_Class + 1)].Color, 1);
    // Standard deviation: six classes, the count combo disabled on "6".
    Choose(P().cboClassifyMethod, 3);
    EXPECT_EQ(Get_Item_Ref(ad, item, 0).Class_Num, 6);
    EXPECT_EQ(P().cboDivisionNumber->currentText(), "6");
    EXPECT_FALSE(P().cboDivisionNumber->isEnabled());
    EXPECT_FALSE(P().scrClass_UpDown->isVisible());
}

namespace {

// The paint box's picture as the colour dialog sees it.
QImage Box_Face(QPushButton* b) { return b->icon().pixmap(b->iconSize()).toImage(); }

bool Same_Rgb(QColor a, QColor b) { return a.red() == b.red() && a.green() == b.green() && a.blue() == b.blue(); }

// A drop of category name box `from` onto box `to`, as the drag delivers it.
bool Drop_Category(QLineEdit* to, int from) {
    QMimeData mime;
    mime.setData("application/x-zorvela-category-row", QByteArray::number(from));
    const QPointF at(to->width() / 2.0, to->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(to, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(to, &drop);
    return drop.isAccepted();
}

}  // namespace

TEST_F(Mode_Panel_Test, CategoryDataFromTheClassesThenDraggedIntoOrder) {
    const int32_t item = Open_Item("人口密度", true);
    Attribute_Data& ad = w->Data().Attr;
    Choose(P().cboClassifyMethod, 1);
    Choose(P().cboDivisionNumber, 2);  // four classes
    ASSERT_TRUE(P().cmdCategorize->isEnabled());
    const int32_t items = ad.Layers[0].Item_Num;
    const std::vector<std::string> captions = Get_Class_Captions(ad, item, 0, 0);

    // Refused: typed bounds that are not in order.
    Choose(P().cboClassifyMethod, 0);
    const Data_Item& src = Get_Item_Ref(ad, item, 0);
    const double keep = ad.Classes[static_cast<size_t>(src.First_Class + 1)].Lower_Value;
    ad.Classes[static_cast<size_t>(src.First_Class + 1)].Lower_Value =
        ad.Classes[static_cast<size_t>(src.First_Class)].Lower_Value;
    P().cmdCategorize->click();
    EXPECT_EQ(boxes.Box->Texts(), (std::vector<std::string>{"階級区分が不正です。"}));
    EXPECT_EQ(ad.Layers[0].Item_Num, items);
    ad.Classes[static_cast<size_t>(src.First_Class + 1)].Lower_Value = keep;

    // Asked, then added and listed.
    boxes.Box->Requests.clear();
    boxes.Box->Answers = {Box_Answer::No};
    P().cmdCategorize->click();
    EXPECT_EQ(ad.Layers[0].Item_Num, items);
    boxes.Box->Answers = {Box_Answer::Yes};
    P().cmdCategorize->click();
    ASSERT_EQ(ad.Layers[0].Item_Num, items + 1);
    const std::string title = "人口密度（カテゴリー）";
    EXPECT_EQ(boxes.Box->Texts(),
              (std::vector<std::string>{"現在の階級区分により区分したカテゴリーデータをデータ項目に追加します。",
                                        "現在の階級区分により区分したカテゴリーデータをデータ項目に追加します。",
                                        "データ項目に追加しました。" + std::to_string(items + 1) + ":" + title}));
    ASSERT_EQ(w->cboData_menu->count(), items + 1);
    EXPECT_TRUE(w->cboData_menu->itemText(items).endsWith(QString::fromStdString(title)));

    // The new item on the panel: its categories are the four range captions.
    Choose(w->cboData_menu, items);
    const int32_t cat = items;
    ASSERT_EQ(Get_Item_Ref(ad, cat, 0).Data_Type, Data_Category);
    EXPECT_TRUE(P().framCategoryName->isVisible());
    EXPECT_FALSE(P().cmdCategorize->isVisible());
    std::vector<std::string> names;
    for (int k = 0; k < 4; ++k) names.push_back(P().txtCategoryName[static_cast<size_t>(k)]->text().toStdString());
    EXPECT_EQ(names, (std::vector<std::string>(captions.begin(), captions.begin() + 4)));

    // Dragging the first name onto the third row: B, C, A, D, and every
    // object keeps its category.
    const std::vector<int32_t> before = Get_All_Object_Class(ad, cat, 0);
    ASSERT_TRUE(Drop_Category(P().txtCategoryName[2], 0));
    const std::vector<std::string> moved = {names[1], names[2], names[0], names[3]};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(P().txtCategoryName[static_cast<size_t>(k)]->text().toStdString(), moved[static_cast<size_t>(k)]);
    }
    const int32_t order[4] = {2, 0, 1, 3};
    const std::vector<int32_t> after = Get_All_Object_Class(ad, cat, 0);
    for (size_t r = 0; r < before.size(); ++r) {
        EXPECT_EQ(after[r], before[r] < 0 ? before[r] : order[before[r]]);
    }
    // Text dragged from elsewhere is no reordering.
    QMimeData text;
    text.setText("x");
    QDropEvent foreign(QPointF(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(P().txtCategoryName[1], &foreign);
    EXPECT_EQ(Get_All_Object_Class(ad, cat, 0), after);
}

TEST_F(Mode_Panel_Test, ClickedPaintBoxIsMarkedWhileItsColourIsChosenThenDrawn) {
    const int32_t item = Open_Item("人口密度", true);
    Attribute_Data& ad = w->Data().Attr;
    Choose(P().cboDivisionNumber, 3);
    const Data_Item& it = Get_Item_Ref(ad, item, 0);
    // Two-colour gradation: a middle box opens nothing and shows no mark.
    P().optColorSet[0]->click();
    {
        Scripted_Runner runner;
        P().picPaintColor_Click(2);
        EXPECT_EQ(runner.Shown(), 0);
    }
    EXPECT_TRUE(P().picPaintColor[2]->icon().isNull());

    P().optColorSet[2]->click();
    const int32_t colour = ad.Classes[static_cast<size_t>(it.First_Class + 2)].Color;
    QPushButton* box = P().picPaintColor[2];
    {
        Scripted_Runner runner;
        runner.Then([&](QDialog& d) {
            // The circle: a light grey ring drawn by exclusive or, the
            // middle left in the class colour.
            const QImage face = Box_Face(box);
            ASSERT_FALSE(face.isNull());
            const int cx = face.width() / 2, cy = face.height() / 2, r = face.height() / 3;
            EXPECT_TRUE(Same_Rgb(face.pixelColor(cx, cy), Panel_Rgb(colour)));
            const QColor ring = Panel_Rgb(colour ^ 0xC0C0C0);
            bool found = false;
            for (int dx = -1; dx <= 1; ++dx) found = found || Same_Rgb(face.pixelColor(cx + r + dx, cy), ring);
            EXPECT_TRUE(found);
            d.reject();
        });
        P().picPaintColor_Click(2);
        EXPECT_EQ(runner.Shown(), 1);
    }
    // Cancelled: the mark is gone, the colour kept.
    EXPECT_TRUE(box->icon().isNull());
    EXPECT_EQ(ad.Classes[static_cast<size_t>(it.First_Class + 2)].Color, colour);
    {
        Scripted_Runner runner;
        runner.Then([](QDialog& d) { Click(Find<QWidget>(&d, "picCol[3]")); });
        P().picPaintColor_Click(2);
    }
    EXPECT_EQ(ad.Classes[static_cast<size_t>(it.First_Class + 2)].Color, Color_Palette()[3]);
    EXPECT_TRUE(box->icon().isNull());
    // The drawing shows the chosen colour: the countries of that class are
    // painted in it at their inner points (a small country's point can fall
    // on its border line), and none keeps the old colour.
    Draw();
    const std::vector<int32_t> cls = Get_All_Object_Class(ad, item, 0);
    int32_t in_class = 0, painted = 0;
    for (size_t r = 0; r < cls.size(); ++r) {
        if (cls[r] != 2) continue;
        float x = 0, y = 0;
        Get_Object_InnerPoint(w->Data().Map, ad.Layer_Objects[r].Object_Number, x, y, ad.Layers[0].Date);
        ++in_class;
        if (Pixel_At(x, y) == Panel_Rgb(Color_Palette()[3])) ++painted;
        EXPECT_NE(Pixel_At(x, y), Panel_Rgb(colour)) << ad.Layer_Objects[r].Name;
    }
    EXPECT_GE(painted, 5);
    EXPECT_GE(painted * 3, in_class * 2);
}

TEST_F(Mode_Panel_Test, HelpSearchConditionsAndSettingProblems) {
    Open();
    Attribute_Data& ad = w->Data().Attr;
    std::vector<QUrl> opened;
    Install_Url_Opener([&](const QUrl& u) {
        opened.push_back(u);
        return true;
    });
    for (int i : {0, 1, 6}) P().cmdModeHelp[static_cast<size_t>(i)]->click();
    Install_Url_Opener({});
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0].fragment().toStdString(), Help_Topic_Anchor(278));
    EXPECT_EQ(opened[1].fragment().toStdString(), Help_Topic_Anchor(290));
    EXPECT_EQ(opened[2].fragment().toStdString(), Help_Topic_Anchor(298));
    EXPECT_EQ(P().cmdModeHelp[0]->text(), "ヘルプ");

    // An active condition on the layer: the button shows, its text lists
    // the objects that pass.
    const int32_t item = Item_Index(ad, "人口密度");
    Choose(w->cboData_menu, item);
    ad.Search_Condition_Sets[0] = Search_Condition_Set{true, 0, "密"};
    ad.Search_Condition_Stages[0][0] = {1, 0};
    ad.Search_Conditions[0][0][0] = {static_cast<int16_t>(item), 0, Comparison_Code::Greater, "1000"};
    ad.Data_Count.Search_Condition_Set_Num = 1;
    w->Update_Setting_Buttons();
    ASSERT_TRUE(w->cmdConditionInfo->isVisible());
    QTest::mouseClick(w->cmdConditionInfo, Qt::LeftButton);
    ASSERT_NE(Message_Window(), nullptr);
    EXPECT_EQ(Message_Window()->windowTitle(), "属性検索条件");
    EXPECT_EQ(Message_Window()->Text(), "属性検索条件\r\n\r\n" + Condition_Info_Text(ad));
    EXPECT_NE(Message_Window()->Text().find("適合オブジェクト一覧"), std::string::npos);
    int passed = 0;
    for (int32_t r = 0; r < ad.Layers[0].Object_Num; ++r) {
        if (!Check_Object_Condition(ad, r, 0)) continue;
        ++passed;
        EXPECT_NE(Message_Window()->Text().find("\r\n" + Get_LayerObject_StoredName(ad, r, 0) + "\r\n"),
                  std::string::npos);
    }
    EXPECT_GT(passed, 0);
    EXPECT_LT(passed, ad.Layers[0].Object_Num);

    // Setting problems are shown under the button's tooltip.
    P().tabSoloMode->setCurrentIndex(0);
    P().optP_H_W[0]->click();
    Choose(P().cboClassifyMethod, 0);
    const Data_Item& it = Get_Item_Ref(ad, item, 0);
    ad.Classes[static_cast<size_t>(it.First_Class + 1)].Lower_Value =
        ad.Classes[static_cast<size_t>(it.First_Class)].Lower_Value;
    w->Update_Setting_Buttons();
    ASSERT_TRUE(w->cmdMessage->isVisible());
    QTest::mouseClick(w->cmdMessage, Qt::LeftButton);
    ASSERT_NE(Message_Window(), nullptr);
    EXPECT_EQ(Message_Window()->windowTitle(), "設定エラーあり");
}

// Area quantiles on a point layer are refused in the one-button box at the
// cursor, and the method box goes back to the stored method.
TEST_F(Mode_Panel_Test, AreaQuantilesOnAPointLayerAreRefusedAtTheCursor) {
    const int32_t item = Open_Item("人口密度", false);
    Attribute_Data& ad = w->Data().Attr;
    ad.Layers[0].Shape = Layer_Point;
    P().SoloMode_Set();
    const int32_t stored = Get_Item_Ref(ad, item, 0).Class_Method;
    boxes.Box->Requests.clear();
    Choose(P().cboClassifyMethod, 2);
    ASSERT_EQ(boxes.Box->Texts(), (std::vector<std::string>{"点・線形状レイヤでは面積分位数は使えません。"}));
    EXPECT_TRUE(boxes.Box->Requests[0].At_Cursor);
    EXPECT_EQ(boxes.Box->Requests[0].Icon, Box_Icon::Exclamation);
    EXPECT_EQ(P().cboClassifyMethod->currentIndex(), stored);
    EXPECT_EQ(Get_Item_Ref(ad, item, 0).Class_Method, stored);
}

TEST_F(Mode_Panel_Test, PointMarksLineObjectsAndNegativeFills) {
    const int32_t item = Open_Item("人口密度", false);
    Attribute_Data& ad = w->Data().Attr;
    Data_Item& it = Get_Item_Ref(ad, item, 0);
    Layer_Data& ly = ad.Layers[0];

    // As a point layer: the layer's mark in the paint and hatch frames and
    // the stay-mark button; no line-object size.
    ly.Shape = Layer_Point;
    P().SoloMode_Set();
    EXPECT_FALSE(P().framPointShapeMark[0]->isHidden());
    EXPECT_FALSE(P().framPointShapeMark[1]->isHidden());
    EXPECT_FALSE(P().cmdStayMark->isHidden());
    EXPECT_TRUE(P().FramePaintModeMaxSize->isHidden());
    EXPECT_FALSE(P().picPoinsShape[0]->icon().isNull());
    {
        Scripted_Runner runner;
        runner.Then([](QDialog& d) { d.reject(); });
        runner.Then([](QDialog& d) { d.reject(); });
        P().picPoinsShape[1]->click();
        P().cmdStayMark->click();
        EXPECT_EQ(runner.Shown(), 2);
    }

    // As a line layer: the width of the line objects, typed in its box.
    ly.Shape = Layer_Line;
    ly.Object_Mark.Font.Size = 1.5f;
    P().SoloMode_Set();
    EXPECT_TRUE(P().framPointShapeMark[0]->isHidden());
    EXPECT_FALSE(P().FramePaintModeMaxSize->isHidden());
    EXPECT_EQ(P().txtLineObjectSize->text(), "1.5");
    P().tabSoloMode->setCurrentIndex(0);
    P().optP_H_W[0]->click();
    Focus(P().txtLineObjectSize);
    P().txtLineObjectSize->setText("-2");
    Focus(P().cmdLineShapeEdgePattern[0]);
    EXPECT_EQ(boxes.Box->Texts(), (std::vector<std::string>{"0以上に設定してください。"}));
    EXPECT_EQ(ly.Object_Mark.Font.Size, 1.5f);
    P().txtLineObjectSize->setText("３");
    Focus(P().cmdLineShapeEdgePattern[0]);
    EXPECT_EQ(ly.Object_Mark.Font.Size, 3.0f);
    // The line ends of the line objects, changed only on OK.
    ly.Object_Mark.Frame.Edge.Cap = 0;
    {
        Scripted_Runner runner;
        runner.Then([](QDialog& d) {
            Find<QRadioButton>(&d, "optEdge[2]")->setChecked(true);
            d.reject();
        });
        runner.Then([](QDialog& d) {
            Find<QRadioButton>(&d, "optEdge[2]")->setChecked(true);
            Click(Find<QPushButton>(&d, "cmdOK"));
        });
        P().cmdLineShapeEdgePattern[0]->click();
        EXPECT_EQ(ly.Object_Mark.Frame.Edge.Cap, 0);
        P().cmdLineShapeEdgePattern[0]->click();
        EXPECT_EQ(ly.Object_Mark.Frame.Edge.Cap, 2);
    }

    // Symbol sizes on the line layer are line widths; negative values get
    // their own line colour.
    it.Min_Value = -5;
    it.Settings.Size_Settings.Mark.Font.Size = 4;
    P().tabSoloMode->setCurrentIndex(1);
    P().optMark_Block[0]->click();
    EXPECT_TRUE(P().framMarkSet->isHidden());
    EXPECT_FALSE(P().framLineShape->isHidden());
    EXPECT_FALSE(P().framMinusColorLine->isHidden());
    EXPECT_EQ(P().cboLineShapeSize->currentText(), "4");
    EXPECT_EQ(P().cboLineShapeSize->count(), 25);
    Focus(P().cboLineShapeSize);
    P().cboLineShapeSize->setCurrentText("7.5");
    Focus(P().picLineShapeColor);
    EXPECT_EQ(it.Settings.Size_Settings.Mark.Font.Size, 7.5f);
    {
        Scripted_Runner runner;
        runner.Then([](QDialog& d) { Click(Find<QWidget>(&d, "picCol[5]")); });
        runner.Then([](QDialog& d) { Click(Find<QWidget>(&d, "picCol[6]")); });
        P().picLineShapeColor->click();
        P().picMinusColorLine->click();
    }
    EXPECT_EQ(it.Settings.Size_Settings.Mark.Fill.Line.Main.Color, Color_Palette()[5]);
    EXPECT_EQ(it.Settings.Size_Settings.Negative_Tile.Line.Main.Color, Color_Palette()[6]);

    // Back to an area layer: the mark with its negative fill beside it.  A
    // word mark makes the fill solid and is then coloured, not hatched.
    ly.Shape = Layer_Area;
    P().SoloMode_Set();
    P().optMark_Block[1]->click();
    P().optMark_Block[0]->click();
    EXPECT_FALSE(P().framMarkSet->isHidden());
    EXPECT_TRUE(P().framLineShape->isHidden());
    EXPECT_FALSE(P().framMinusColor->isHidden());
    EXPECT_EQ(P().picMark->x(), static_cast<int>(TwipsX(240)));
    it.Settings.Size_Settings.Negative_Tile.Kind = 3;
    {
        Scripted_Runner runner;
        runner.Then([](QDialog& d) {
            EXPECT_EQ(qobject_cast<frmColor*>(&d), nullptr);  // the hatch picker
            d.reject();
        });
        P().picMinusColor->click();
        EXPECT_EQ(runner.Shown(), 1);
    }
    EXPECT_EQ(it.Settings.Size_Settings.Negative_Tile.Kind, 3);
    it.Settings.Size_Settings.Mark.Kind = 1;
    Symbol_Mark_Chosen(it, Solo_Mode::Symbol_Size, !P().framMinusColor->isHidden());
    EXPECT_EQ(it.Settings.Size_Settings.Negative_Tile.Kind, 8);
    {
        Scripted_Runner runner;
        runner.Then([](QDialog& d) { Click(Find<QWidget>(&d, "picCol[7]")); });
        P().picMinusColor->click();
    }
    EXPECT_EQ(it.Settings.Size_Settings.Negative_Tile.Line.Main.Color, Color_Palette()[7]);
    // Rotation has no negative fill.
    P().optMark_Block[2]->click();
    EXPECT_TRUE(P().framMinusColor->isHidden());
    EXPECT_EQ(P().picMark->x(), static_cast<int>(TwipsX(840)));
}

TEST_F(Mode_Panel_Test, KeysWrapBetweenClassRowsAndScrollWithThem) {
    const int32_t item = Open_Item("人口密度", true);
    Attribute_Data& ad = w->Data().Attr;
    Choose(P().cboClassifyMethod, 0);
    Choose(P().cboDivisionNumber, 10);  // twelve classes: bound boxes 0 .. 10
    ASSERT_EQ(Get_Item_Ref(ad, item, 0).Class_Num, 12);
    ASSERT_EQ(P().scrClass_UpDown->maximum(), 2);
    Focus(P().txtDiv_val[0]);
    Key(P().txtDiv_val[0], Qt::Key_Up);
    EXPECT_TRUE(P().txtDiv_val[10]->hasFocus());
    EXPECT_EQ(P().scrClass_UpDown->value(), 2);
    Key(P().txtDiv_val[10], Qt::Key_Down);
    EXPECT_TRUE(P().txtDiv_val[0]->hasFocus());
    EXPECT_EQ(P().scrClass_UpDown->value(), 0);
    for (int k = 0; k < 10; ++k) Key(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_TRUE(P().txtDiv_val[10]->hasFocus());
    EXPECT_EQ(P().scrClass_UpDown->value(), 1);
    // A scroll by the user hands the focus to the drawing button.
    P().scrClass_UpDown->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_TRUE(w->cmdPrintGo->hasFocus());

    // The line of a class: its box is yellow while the dialog is open and
    // shows the sample again after Cancel.
    P().optP_H_W[3]->click();
    QPushButton* line = P().picODLine[1];
    {
        Scripted_Runner runner;
        runner.Then([line](QDialog& d) {
            EXPECT_TRUE(line->styleSheet().contains("255,255,0"));
            d.reject();
        });
        line->click();
        EXPECT_EQ(runner.Shown(), 1);
    }
    EXPECT_TRUE(line->styleSheet().isEmpty());
    EXPECT_FALSE(line->icon().isNull());
}

TEST_F(Mode_Panel_Test, IsolinePageCaptions) {
    Open_Item("人口密度", false);
    P().tabSoloMode->setCurrentIndex(2);
    std::vector<std::string> details;
    for (int i = 0; i < P().cboContourDetail->count(); ++i)
        details.push_back(P().cboContourDetail->itemText(i).toStdString());
    EXPECT_EQ(details, (std::vector<std::string>{"非常に細かい", "細かい", "少し細かい", "普通", "粗い"}));
    EXPECT_EQ(P().chkContourSpline->text().toStdString(), "等値線を曲線で近似");
    // The longest entry and the captions are not cut.
    EXPECT_GE(P().cboContourDetail->width(), P().cboContourDetail->sizeHint().width());
    EXPECT_GE(P().chkContourSpline->width(), P().chkContourSpline->sizeHint().width());
    EXPECT_GE(P().chkDraw_in_Polygon_F->width(), P().chkDraw_in_Polygon_F->sizeHint().width());
    P().cboContourDetail->setCurrentIndex(0);
    P().grab().save(Screenshot_Path("isoline_page.png"));
}

TEST_F(Mode_Panel_Test, FreeIsolineValuesShowInTheOrderTheCheckPutsThem) {
    const int32_t item = Open_Item("人口密度", false);
    Attribute_Data& ad = w->Data().Attr;
    // The sample's countries are an area layer, whose numeric items take isolines.
    ASSERT_TRUE(Mode_Allowed(Get_Item_Ref(ad, item, 0).Mode_Enable, Solo_Mode::Isoline));
    P().tabSoloMode->setCurrentIndex(2);
    P().optContorInterval[1]->click();
    ASSERT_EQ(Get_Item_Ref(ad, item, 0).Mapping_Mode, Solo_Mode::Isoline);
    for (int i = 0; i < 10; ++i) P().txtIrContourval[static_cast<size_t>(i)]->clear();
    Focus(P().txtIrContourval[0]);
    P().txtIrContourval[0]->setText("30");
    Focus(P().txtIrContourval[1]);
    P().txtIrContourval[1]->setText("10");
    Focus(P().txtIrContourval[2]);
    EXPECT_EQ(P().txtIrContourval[0]->text(), "10");
    EXPECT_EQ(P().txtIrContourval[1]->text(), "30");
}

// Every style picker of the panel's pages: opened from its box, a value
// changed and confirmed, the drawing then differs from the one before.
TEST_F(Mode_Panel_Test, PickersOfThePanelChangeTheDrawing) {
    struct Case {
        const char* name;
        const char* item;
        int tab;         // the page of tabSoloMode
        int option;      // the option button of that page
        const char* box; // the panel's box that opens the picker
        std::function<void(QDialog&)> change;
        int64_t min_changed = 100;  // pixels that must differ
    } cases[] = {
        {"hatch", "人口密度", 0, 1, "picHatch[2]",
         [](QDialog& d) {
             auto& f = static_cast<frmHatchSelecter&>(d);
             f.optTile[5]->click();
             Click(f.cmdOK);
         }},
        {"class mark", "人口密度", 0, 2, "picClassMark[2]",
         [](QDialog& d) {
             auto& f = static_cast<frmMark_Set&>(d);
             f.optMark[1]->click();
             f.txtWordMark->setText(QString::fromUtf8("■"));
             Click(f.cmdOK);
         }},
        {"symbol mark", "人口", 1, 0, "picMark",
         [](QDialog& d) {
             auto& f = static_cast<frmMark_Set&>(d);
             f.optMark[1]->click();
             f.txtWordMark->setText(QString::fromUtf8("■"));
             Click(f.cmdOK);
         }},
        {"isoline line", "人口密度", 2, 0, "picConLinePat[0]",
         [](QDialog& d) { Click(Find(&d, "picLine[10]")); }, 20},
    };
    for (const Case& c : cases) {
        Open_Item(c.item, false);
        P().tabSoloMode->setCurrentIndex(c.tab);
        QRadioButton* option = c.tab == 0   ? P().optP_H_W[size_t(c.option)]
                               : c.tab == 1 ? P().optMark_Block[size_t(c.option)]
                                            : P().optContorInterval[size_t(c.option)];
        option->click();
        Draw();
        const QImage before = Out().Map_Canvas().copy();
        Scripted_Runner runner;
        runner.Then(c.change);
        QPushButton* box = P().findChild<QPushButton*>(c.box);
        ASSERT_NE(box, nullptr) << c.name;
        Click(box);
        EXPECT_EQ(runner.Shown(), 1) << c.name;
        Draw();
        const QImage after = Out().Map_Canvas();
        ASSERT_EQ(before.size(), after.size()) << c.name;
        int64_t changed = 0;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x) changed += before.pixel(x, y) != after.pixel(x, y);
        EXPECT_GT(changed, c.min_changed) << c.name;
        w.reset();
    }
}

// 描画開始 leaves a shown output window where the user moved it and keeps
// that place for its next opening; a closed one opens again where it was.
TEST_F(Mode_Panel_Test, DrawingAgainKeepsTheOutputWindowWhereItWasMoved) {
    Open_Item("人口密度", true);
    Draw();
    frmPrint& out = Out();
    ASSERT_TRUE(out.isVisible());
    // Somewhere else on the screen, the whole window on it.
    const QRect screen = out.screen()->availableGeometry();
    const QPoint moved(screen.left() + (screen.width() - out.frameGeometry().width()) / 3,
                       screen.top() + (screen.height() - out.frameGeometry().height()) / 3);
    ASSERT_NE(out.pos(), moved);
    out.move(moved);
    QApplication::processEvents();
    Draw();
    EXPECT_EQ(out.pos(), moved);
    const Print_Window_Position& kept = out.Context().Map_View.Print_Window_Pos;
    EXPECT_EQ(TwipsX(kept.Left), moved.x());
    EXPECT_EQ(TwipsY(kept.Top), moved.y());
    ASSERT_TRUE(out.close());
    QApplication::processEvents();
    Draw();
    EXPECT_EQ(out.pos(), moved);
}
