// The attribute table from the main window's menu on the bundled sample:
// a value and a title typed in, OK, and the drawn map shows the changed
// country in its new class colour; Cancel leaves the data byte for byte.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "attrdata/accessors.h"
#include "attrdata/data_file_writer.h"
#include "datagrid/ui/grid_window.h"
#include "draw/view_transform.h"
#include "datagrid/ui/tests/grid_typing.h"
#include "main_window_fixture.h"
#include "mainwindow/ui/mode_panel.h"
#include "mapdata/area.h"
#include "nwGrid/ui/nw_grid.h"
#include "output/ui/print_window.h"

namespace {

using namespace grid_typing;

// The colour is packed with red in the lowest byte, then green, then blue: 0xFF8040 gives red 64,
// green 128, blue 255. Bits above the third byte are ignored.
QColor Rgb(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Holds the main window for one test; w is null until Open() has run, so Open() comes first in
// each test.
struct Grid_Menu_Test : Main_Window_Test {
    std::unique_ptr<frmSettei> w;
    // A failed ASSERT here returns from Open() only, and the calling test goes on.
    void Open() {
        w = Window(Sample_Csv());
        w->show();
        ASSERT_EQ(w->Data().Attr.Data_Source_State, Source_Text_File);
    }
    // Serialises the data in memory without touching a file, so two calls can be compared to show
    // that nothing changed in between.
    std::string Bytes() {
        Main_Data& d = w->Data();
        Data_File_Set set{d.Attr, d.Map, d.Output};
        std::string bytes, error;
        EXPECT_TRUE(Build_DataFile_Bytes(set, bytes, error, Program_Style_Presets)) << error;
        return bytes;
    }
    // Returns whatever table window the main window holds once the events are processed, or null
    // when the item does not exist; callers check for null before using it.
    frmGrid* Table(const char* item) {
        QAction* a = w->Menu_Item(item);
        EXPECT_TRUE(a && a->isEnabled()) << item;
        if (!a) return nullptr;
        a->trigger();
        Process_Events();
        return w->Grid_Window();
    }
};

}  // namespace

TEST_F(Grid_Menu_Test, ValueAndTitleTypedInThenOkAndTheMapShowsTheNewClass) {
    Open();
    Attribute_Data& ad = w->Data().Attr;
    // A copy from before the edit; item 0 of layer 0 is classed again after OK and compared with
    // it.
    const std::vector<int32_t> before = Get_All_Object_Class(ad, 0, 0);
    const std::string country = "カナダ";  // in the first screen of the table
    int32_t row = -1;
    // There is no break, so the last of several equal names would win. Without a match row stays
    // -1 and the assertion below stops the test before row is used as an index.
    for (int32_t r = 0; r < ad.Layers[0].Object_Num; ++r)
        if (ad.Layer_Objects[static_cast<size_t>(r)].Name == country) row = r;
    ASSERT_GE(row, 0);
    frmGrid* g = Table("mnuDataEditor");
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->isVisible());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(g->windowTitle().toStdString(), "属性データ編集");
    nwGrid& grid = *g->Grid;
    // Shows that the grid's row number equals the object's index, which the typing below relies
    // on.
    EXPECT_EQ(grid.FixedXSData(0, 1, row).toStdString(), country);
    // The country goes to the other end of the classes.
    const bool top = before[static_cast<size_t>(row)] == 0;
    // Class 0 holds the highest values. A country already there gets 0 and must fall to the last
    // class, index 4 of 5; any other gets a huge value and must rise to class 0.
    ASSERT_TRUE(Type_Into_Cell(grid, 0, row, top ? "0" : "99999999999"));
    // Negative rows address the fixed rows above the data: the title typed at row -2 is read back
    // as fixed row 2.
    ASSERT_TRUE(Type_Into_Cell(grid, 0, -2, "総人口"));
    EXPECT_EQ(grid.FixedYSData(0, 0, 2).toStdString(), "総人口");
    EXPECT_TRUE(g->Data_Changed());
    {
        // Prepared before the click, because the click handles OK before it returns.
        Scripted_Runner runner;
        Accept_Item_Mapping(runner);
        QTest::mouseClick(g->cmdOK, Qt::LeftButton);
        Process_Events();
    }
    // From here on g and grid are not used; the results are read from the main window and its
    // data.
    EXPECT_EQ(w->Grid_Window(), nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(Get_Data_Title(ad, 0, 0), "総人口");
    EXPECT_EQ(ad.Data_Source_State, Source_Text_File);
    EXPECT_EQ(w->cboData_menu->itemText(0).toStdString(), "1:総人口");
    // Drawn in paint mode, the country has its new class's colour.
    w->Mode_Panel->tabSoloMode->setCurrentIndex(0);
    w->Mode_Panel->optP_H_W[0]->click();
    const std::vector<int32_t> after = Get_All_Object_Class(ad, 0, 0);
    EXPECT_NE(after[static_cast<size_t>(row)], before[static_cast<size_t>(row)]);
    EXPECT_EQ(after[static_cast<size_t>(row)], top ? Get_Data_ClassCount(ad, 0, 0) - 1 : 0);
    QTest::mouseClick(w->cmdPrintGo, Qt::LeftButton);
    Process_Events();
    frmPrint& out = *w->Print_Window;
    ASSERT_TRUE(out.isVisible());
    float x = 0, y = 0;
    // A point inside the country, in map coordinates, so that the pixel read below shows its fill.
    Get_Object_InnerPoint(w->Data().Map, ad.Layer_Objects[static_cast<size_t>(row)].Object_Number, x, y,
                          ad.Layers[0].Date);
    int32_t sx = 0, sy = 0;
    // Uses the output window's own context, so it has to follow the drawing.
    MapXY_to_ScrXY(out.Context(), x, y, sx, sy);
    const Data_Item& it = Get_Item_Ref(ad, 0, 0);
    // Classes is one list in which First_Class is the item's offset: offset 10 and class 4 read
    // entry 14. Comparing names leaves alpha out and makes a failure readable.
    EXPECT_EQ(out.Map_Canvas().pixelColor(sx, sy).name().toStdString(),
              Rgb(ad.Classes[static_cast<size_t>(it.First_Class + after[static_cast<size_t>(row)])].Color)
                  .name()
                  .toStdString())
        << country;
}

TEST_F(Grid_Menu_Test, CancelLeavesTheDataByteForByteAndViewingKeepsTheMainWindow) {
    Open();
    const std::string bytes = Bytes();
    frmGrid* g = Table("mnuDataEditor");
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(Type_Into_Cell(*g->Grid, 0, 1, "12345"));
    // Set before the click, since a box raised by Cancel is answered while the click is still
    // running.
    boxes.Box->Answers = {Box_Answer::Yes};
    QTest::mouseClick(g->cmdCancel, Qt::LeftButton);
    Process_Events();
    EXPECT_EQ(w->Grid_Window(), nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(Bytes(), bytes);

    g = Table("mnuDataShow");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->windowTitle().toStdString(), "属性データ表示");
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(g->cmdOK->isEnabled());
    g->close();
    Process_Events();
    EXPECT_EQ(w->Grid_Window(), nullptr);
    EXPECT_EQ(Bytes(), bytes);
    // Loading data while the table is shown closes it.
    g = Table("mnuDataShow");
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(w->Open_Data_File(Sample_Csv()));
    Process_Events();
    EXPECT_EQ(w->Grid_Window(), nullptr);
}

TEST_F(Grid_Menu_Test, NewDataFromTheMenuAskFirstAndBecomeGridData) {
    Open();
    boxes.Box->Answers = {Box_Answer::No};
    // Called directly to see the return value: refusing the question gives false and keeps the
    // loaded data.
    EXPECT_FALSE(w->Open_Grid_Window(0));
    EXPECT_EQ(boxes.Box->Requests.back().Text, "現在の属性データは破棄されます。よろしいですか？");
    EXPECT_EQ(w->Data().Attr.Data_Source_State, Source_Text_File);
    boxes.Box->Answers = {Box_Answer::Yes};
    frmGrid* g = Table("mnuNewDataEditor");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->windowTitle().toStdString(), "新規属性データ作成");
    // The old data go when the table opens, not when OK is pressed.
    EXPECT_EQ(w->Data().Attr.Data_Source_State, Source_None);
    nwGrid& grid = *g->Grid;
    // Column -1 takes the object names and column 0 the first item's values, so these two rows
    // become two objects.
    ASSERT_TRUE(Type_Into_Cell(grid, -1, 0, "日本"));
    ASSERT_TRUE(Type_Into_Cell(grid, -1, 1, "中華人民共和国"));
    ASSERT_TRUE(Type_Into_Cell(grid, 0, 0, "125"));
    ASSERT_TRUE(Type_Into_Cell(grid, 0, 1, "1400"));
    ASSERT_TRUE(Type_Into_Cell(grid, 0, -2, "人口"));
    QTest::mouseClick(g->cmdOK, Qt::LeftButton);
    Process_Events();
    // If the table is still open, the last box's text is printed as a clue.
    ASSERT_EQ(w->Grid_Window(), nullptr) << (boxes.Box->Requests.empty() ? "" : boxes.Box->Requests.back().Text);
    const Attribute_Data& ad = w->Data().Attr;
    EXPECT_EQ(ad.Data_Source_State, Source_Grid);
    EXPECT_EQ(ad.Layers[0].Object_Num, 2);
    EXPECT_EQ(Get_Data_Title(ad, 0, 0), "人口");
    EXPECT_TRUE(w->cmdPrintGo->isVisible());
}
