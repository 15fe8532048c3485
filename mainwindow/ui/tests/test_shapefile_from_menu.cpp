// The main window's shapefile menu: a shapefile set of the user's read as the
// data from the menu and from the start dialogue, a choropleth of one of its
// dBase columns drawn at once, and a layer written out and read back by GDAL.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <set>

#include "attrdata/accessors.h"
#include "exchange/tests/exchange_fixture.h"
#include "exchange/ui/shape_file_dialog.h"
#include "main_window_fixture.h"
#include "mainwindow/ui/start_dialogue.h"
#include "output/ui/print_window.h"

namespace {

struct Shapefile_Menu_Test : Main_Window_Test {
    Temp_Folder shapes;
    std::string Shp;
    void SetUp() override {
        Main_Window_Test::SetUp();
        Make_Shapefile(shapes.Path, "pref",
                       "WKT,NAME,POP\n\"POLYGON ((139 35,139 36,140 36,140 35,139 35))\",甲,100\n"
                       "\"POLYGON ((140 35,140 36,141 36,141 35,140 35))\",乙,200\n"
                       "\"POLYGON ((141 35,141 36,142 36,142 35,141 35))\",丙,300\n",
                       "-nlt POLYGON -oo AUTODETECT_TYPE=YES -lco ENCODING=CP932 -a_srs EPSG:4612");
        Shp = shapes / "pref.shp";
    }
    // The import dialog: the file added through its file dialog, then OK.
    void Script_Import(Scripted_Runner& runner) {
        files.Dialogs->Answers.push_back({Shp});
        runner.Then([](QDialog& d) {
            auto& s = dynamic_cast<frmShapeFile&>(d);
            EXPECT_EQ(s.cmdOK->text(), QString::fromUtf8("読み込み"));
            EXPECT_FALSE(s.chkTopology->isChecked());
            Click(s.cmdKojiLandPriceFile);
            EXPECT_TRUE(Texts_Fit(&d));
            Click(s.cmdOK);
        });
    }
    void Expect_Loaded(frmSettei& w) {
        const Attribute_Data& ad = w.Data().Attr;
        ASSERT_EQ(ad.Data_Source_State, Source_Shapefile);
        ASSERT_EQ(ad.Data_Info.Layer_Num, 1);
        EXPECT_EQ(ad.Layers[0].Object_Num, 3);
        EXPECT_EQ(Get_Data_Title(ad, 1, 0), "POP");
        EXPECT_EQ(w.Data().Map.Current_Map_Info.Coordinate.Datum, Datum_JGD2000);
    }
};

}  // namespace

TEST_F(Shapefile_Menu_Test, ReadFromTheMenuAndDrawAColumn) {
    auto w = Window("");
    w->show();
    QAction* get = w->Menu_Item("mnuShapeFileGet");
    ASSERT_TRUE(get && get->isEnabled());
    EXPECT_FALSE(w->Menu_Item("mnuShapeFileOut")->isEnabled());  // no data yet
    Scripted_Runner runner;
    Script_Import(runner);
    get->trigger();
    Process_Events();
    Expect_Loaded(*w);
    // A choropleth of the POP column, drawn straight away.
    w->Data().Attr.Layers[0].Current_Item = 1;
    w->Start_Drawing(false);
    Process_Events();
    frmPrint* p = w->Print_Window;
    ASSERT_NE(p, nullptr);
    EXPECT_GE(p->Drawings_Made(), 1);
    const QImage& canvas = p->Map_Canvas();
    ASSERT_FALSE(canvas.isNull());
    std::set<QRgb> colours;
    for (int y = 0; y < canvas.height(); y += 3)
        for (int x = 0; x < canvas.width(); x += 3) colours.insert(canvas.pixel(x, y));
    EXPECT_GE(colours.size(), 4u);  // white, outlines and at least two class colours

    // The layer goes back out; GDAL reads its values.
    QAction* out = w->Menu_Item("mnuShapeFileOut");
    ASSERT_TRUE(out->isEnabled());
    const std::string path = shapes / "out.shp";
    runner.Then([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("シェープファイル出力"));
        EXPECT_FALSE(Find<QWidget>(&d, "FramLayer")->isVisible());  // one layer only
        Find<QLineEdit>(&d, "FileSelect.Text")->setText(QString::fromStdString(path));
        EXPECT_TRUE(Texts_Fit(&d));
        Click(Find<QPushButton>(&d, "cmdOK"));
        EXPECT_EQ(boxes.Box->Texts().back(), path + "に出力しました。");
    });
    out->trigger();
    Process_Events();
    const std::string dump = Ogr_Dump(path);
    EXPECT_NE(dump.find("A ObjName=pref.2\nA NAME=乙\nA POP=200\n"), std::string::npos) << dump;
}

TEST_F(Shapefile_Menu_Test, ReadFromTheStartDialogue) {
    Scripted_Runner runner;
    runner.Then([](QDialog& d) {
        auto& s = dynamic_cast<frmStartDialogue&>(d);
        ASSERT_TRUE(s.optAttribute[5]->isEnabled());
        Click(s.optAttribute[5]);
        Click(Find<QPushButton>(&d, "cmdOK"));
    });
    Script_Import(runner);
    auto w = Window("", true);
    Process_Events();
    Expect_Loaded(*w);
}

// The menu item from a window without data (the start dialogue cancelled)
// and from one with data (their discarding confirmed): whether the import is
// cancelled or reads a set, the main window is shown afterwards.
TEST_F(Shapefile_Menu_Test, TheMainWindowStaysShownAfterTheMenuItem) {
    struct Case {
        const char* name;
        bool with_data;
        bool load;
    };
    const Case cases[] = {
        {"no data, import cancelled", false, false},
        {"no data, a set read", false, true},
        {"data discarded, import cancelled", true, false},
        {"data discarded, a set read", true, true},
    };
    for (const Case& c : cases) {
        auto w = Window(c.with_data ? "\"" + Sample_Csv() + "\"" : "");
        w->show();
        ASSERT_EQ(w->Data().Attr.Data_Source_State != Source_None, c.with_data) << c.name;
        if (c.with_data) boxes.Box->Answers = {Box_Answer::Yes};
        Scripted_Runner runner;
        if (c.load)
            Script_Import(runner);
        else
            runner.Then([](QDialog& d) { Click(dynamic_cast<frmShapeFile&>(d).cmdCancel); });
        w->Menu_Item("mnuShapeFileGet")->trigger();
        Process_Events();
        EXPECT_EQ(runner.Shown(), 1) << c.name;
        EXPECT_TRUE(w->isVisible()) << c.name;
        if (c.load) {
            Expect_Loaded(*w);
            if (c.with_data) w->grab().save(Screenshot_Path("zv_main_window_after_shapefile_menu.png"));
        } else {
            EXPECT_EQ(w->Data().Attr.Data_Source_State, Source_None) << c.name;
        }
    }
}

// The main window keeps its shapefile window: キャンセル hides it with its
// list and choices; the close box unloads it, so that the next reading
// starts with no file and the first choices.
TEST_F(Shapefile_Menu_Test, TheCloseBoxUnloadsTheKeptShapefileWindow) {
    auto w = Window("");
    w->show();
    QAction* get = w->Menu_Item("mnuShapeFileGet");
    ASSERT_TRUE(get && get->isEnabled());
    using Kept = std::pair<int, bool>;  // files listed, name header ticked
    std::vector<Kept> seen;
    auto look = [&](frmShapeFile& s) { seen.push_back({s.lstFile->count(), s.chkObjectNameFileName->isChecked()}); };
    files.Dialogs->Answers.push_back({Shp});
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        auto& s = dynamic_cast<frmShapeFile&>(d);
        look(s);
        Click(s.cmdKojiLandPriceFile);
        s.chkObjectNameFileName->setChecked(false);
        Click(s.cmdCancel);
    });
    runner.Then([&](QDialog& d) {
        look(dynamic_cast<frmShapeFile&>(d));
        d.close();
    });
    runner.Then([&](QDialog& d) {
        auto& s = dynamic_cast<frmShapeFile&>(d);
        look(s);
        Click(s.cmdCancel);
    });
    for (int i = 0; i < 3; ++i) {
        get->trigger();
        Process_Events();
    }
    EXPECT_EQ(runner.Shown(), 3);
    EXPECT_EQ(seen, (std::vector<Kept>{{0, true}, {1, false}, {0, true}}));
    EXPECT_EQ(w->Data().Attr.Data_Source_State, Source_None);
    EXPECT_TRUE(w->isVisible());
}
