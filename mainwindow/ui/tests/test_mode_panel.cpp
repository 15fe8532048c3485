// The main road on the bundled sample: open, choose an item and a mode,
// divide into classes, draw; the output window's picture and legend are
// checked.  The class division is checked against numpy and Python's
// statistics module on the sample's values.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryFile>
#include <QTest>
#include <cmath>
#include <sstream>

#include "accessories/class_captions.h"
#include "accessories/legend_layout.h"
#include "accessories/standard_drawer.h"
#include "attrdata/accessors.h"
#include "attrdata/class_division.h"
#include "common/numbers.h"
#include "draw/view_transform.h"
#include "main_window_fixture.h"
#include "mainwindow/solo_mode.h"
#include "mainwindow/ui/mode_panel.h"
#include "mapdata/area.h"
#include "output/ui/print_window.h"

namespace {

// The program's accessory drawer, keeping the texts of every legend it lays out.
struct Legend_Recorder : Standard_Accessory_Drawer {
    std::vector<std::vector<std::string>> Legends;
    void Draw_Legend(Map_Draw_Pass& pass, int32_t entry) override {
        Legend_Env env(pass, Measure());
        std::vector<std::string> texts;
        if (const auto layout = Layout_Legend(env, entry))
            for (const Text_Shape* t : layout->Shapes.Texts()) texts.push_back(t->Text);
        Legends.push_back(texts);
        Standard_Accessory_Drawer::Draw_Legend(pass, entry);
    }
};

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

QColor Rgb(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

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
    ASSERT_EQ(it.Mapping_Mode, 0);
    ASSERT_EQ(it.Class_Method, Class_Quantile);
    ASSERT_EQ(it.Class_Num, 5);
    // The panel shows what it stored: four bounds, five colour boxes.
    EXPECT_EQ(P().txtDiv_val[0]->text().toStdString(), General_Number_Text(ad.Classes[static_cast<size_t>(it.First_Class)].Lower_Value));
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
        Get_Object_InnerPoint(w->Data().Map, ad.Layer_Objects[static_cast<size_t>(r)].Object_Number, x, y, ad.Layers[0].Date);
        EXPECT_EQ(Pixel_At(x, y), Rgb(ad.Classes[static_cast<size_t>(it.First_Class + k)].Color)) << countries[k];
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

TEST_F(Mode_Panel_Test, SymbolSizeModeDrawsTheSymbolsAndTheirLegend) {
    Open();
    Attribute_Data& ad = w->Data().Attr;
    const int32_t item = Item_Index(ad, "人口");
    Choose(w->cboData_menu, item);
    P().tabSoloMode->setCurrentIndex(1);
    P().optMark_Block[0]->click();
    const Data_Item& it = Get_Item_Ref(ad, item, 0);
    ASSERT_EQ(it.Mapping_Mode, 1);
    EXPECT_TRUE(P().framMark->isVisible());
    Draw();
    const int32_t fill = it.Settings.Size_Settings.Mark.Fill.Line.Main.Color;
    for (const char* name : {"インド", "アメリカ合衆国", "ブラジル", "ナイジェリア", "日本"}) {
        const int32_t r = Row_Of(ad, name);
        ASSERT_GE(r, 0) << name;
        const Point_Data p = ad.Layer_Objects[static_cast<size_t>(r)].Symbol_Point;
        EXPECT_EQ(Pixel_At(p.X, p.Y), Rgb(fill)) << name;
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
        GTEST_SKIP() << "python3-numpy is not installed";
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
    it.Mapping_Mode = 0;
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
