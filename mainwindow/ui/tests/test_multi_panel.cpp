// The panels of several data on the bundled sample: a bar graph of three
// items, an overlay set of two items and a series set stepped forward and
// back are drawn with their legends; the bulk-add and subjects dialogs; and
// a data file saved after every panel reads back with the same settings.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <functional>

#include "attrdata/accessors.h"
#include "attrdata/data_file_writer.h"
#include "attrdata/dataset_init.h"
#include "attrdata/layer_rows.h"
#include "attrdata/ui/pickers.h"
#include "common/numbers.h"
#include "common/open_target.h"
#include "common/ui/desktop_open.h"
#include "legend_recorder.h"
#include "main_window_fixture.h"
#include "mainwindow/multi_sets.h"
#include "mainwindow/ui/mode_panel.h"
#include "mainwindow/ui/multi_dialogs.h"
#include "mainwindow/ui/multi_panel.h"
#include "mainwindow/ui/set_panels.h"
#include "mapdata/dates.h"
#include "output/ui/print_window.h"
#include "output/ui/symbol_location_dialog.h"
#include "styles/style_presets.h"

namespace {

// Returns the index of the first item of layer 0 with exactly this title, or -1 when there is
// none. Choose_Item stops on -1; Slot adds one to the index it is given, so -1 would land on the
// picker's first entry, "なし".
int32_t Item_Of(const Attribute_Data& ad, const std::string& title) {
    for (int32_t i = 0; i < ad.Layers[0].Item_Num; ++i)
        if (Get_Data_Title(ad, i, 0) == title) return i;
    return -1;
}

// Compares whole strings, so a legend line or caption has to equal t; a longer text that merely
// contains t does not count.
bool Has(const std::vector<std::string>& texts, const std::string& t) {
    return std::find(texts.begin(), texts.end(), t) != texts.end();
}

// Open has to run before the other helpers, because they reach through w, which is empty until
// then. Draw empties the recorder first, so after it legends describes the latest drawing alone.
struct Multi_Panel_Test : Main_Window_Test {
    std::unique_ptr<frmSettei> w;
    Legend_Recorder legends;
    // The ASSERT leaves this function, not the test that called it: when the sample does not load,
    // the recorder is not installed and the test body still goes on.
    void Open() {
        w = Window(Sample_Csv());
        w->show();
        ASSERT_NE(w->Data().Attr.Data_Source_State, Source_None);
        // The window gets a plain pointer to the fixture's recorder. It is set after show(), so
        // what the tests count are the drawings they ask for themselves.
        w->Draw_State.Drawer = &legends;
    }
    Attribute_Data& Ad() { return w->Data().Attr; }
    // Goes through Multi_Ready() rather than the Multi_Panel pointer, which
    // ThePagesAreBuiltWhenFirstShown expects to be null until one of its pages is shown.
    Multi_Mode_Panel& M() { return w->Multi_Ready(); }
    // setCurrentIndex turns the page but does not send tabBarClicked, which Qt emits for a real
    // mouse press, so the signal is emitted by hand. The pages are 0 for the single item, 1 for
    // graphs, 2 for labels and 3 for movement.
    void Layer_Tab(int i) {
        w->tabLayerMode->setCurrentIndex(i);
        emit w->tabLayerMode->tabBarClicked(i);
    }
    // Works as Layer_Tab does, one level up: 0 is the view by layer, 1 the overlay page and 2 the
    // series page.
    void Total_Tab(int i) {
        w->TabTotalMode->setCurrentIndex(i);
        emit w->TabTotalMode->tabBarClicked(i);
    }
    // Qt sends activated for a user's choice and not for setCurrentIndex, hence the emit. The mode
    // is then written straight into the item, and Data_Item_Chosen is called afterwards so that
    // the panel takes up the new mode.
    void Choose_Item(const std::string& title, Solo_Mode mode) {
        const int32_t item = Item_Of(Ad(), title);
        ASSERT_GE(item, 0) << title;
        w->cboData_menu->setCurrentIndex(item);
        emit w->cboData_menu->activated(item);
        Get_Item_Ref(Ad(), item, 0).Mapping_Mode = mode;
        w->Mode_Panel->Data_Item_Chosen(item);
    }
    // A graph slot clicked and the item chosen in the picker ("なし" first).
    void Slot(int s, int32_t item) {
        // The script has to be queued before the click, because the picker runs inside the click
        // and mouseClick returns once it is closed.
        Scripted_Runner runner;
        runner.Then([item](QDialog& d) {
            auto& g = static_cast<frmGet_Layer_Data&>(d);
            // Box 1 of the picker lists the items. Its entry 0 is "なし", so item 0 is entry 1 and
            // item 4 is entry 5.
            QComboBox* box = g.cboData.at(1);
            box->setCurrentIndex(item + 1);
            emit box->activated(item + 1);
        });
        QTest::mouseClick(M().lblMultiDataName[size_t(s)], Qt::LeftButton);
        EXPECT_EQ(runner.Shown(), 1);
    }
    void Draw() {
        // Both lists are emptied before the button is pressed, so a size checked afterwards counts
        // one drawing and does not add up over several.
        legends.Legends.clear();
        legends.Boxes.clear();
        QTest::mouseClick(w->cmdPrintGo, Qt::LeftButton);
        QApplication::processEvents();
    }
    frmPrint& Out() { return *w->Print_Window; }
};

}  // namespace

// A graph slot's picker opens on the layer's items with their list dropped
// down, so that one click picks an item; the list goes with the window.
TEST_F(Multi_Panel_Test, SlotPickerOpensWithTheItemListDropped) {
    Open();
    Layer_Tab(1);
    bool dropped = false, focused = false;
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        auto& g = static_cast<frmGet_Layer_Data&>(d);
        QComboBox* box = g.cboData.at(1);
        // The state has to be read while the picker is open, so it is copied into locals here and
        // checked after the click has returned.
        dropped = box->view()->isVisible();
        focused = d.focusWidget() == box;
        box->setCurrentIndex(1);
        emit box->activated(1);
    });
    QTest::mouseClick(M().lblMultiDataName[0], Qt::LeftButton);
    Process_Events();
    EXPECT_EQ(runner.Shown(), 1);
    EXPECT_TRUE(dropped);
    EXPECT_TRUE(focused);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // Entry 1 was chosen, which is item index 0 because "なし" takes entry 0. The set stores it as
    // 1, the index plus one.
    EXPECT_EQ(Ad().Graph_DataSets[static_cast<size_t>(M().Shown_GraphSet)].Item[0], 1);
}

// Runs through the four graph kinds, then fills three slots of a bar graph and follows them into
// the stored set, the slot captions, the legend and the adding and deleting of sets.
TEST_F(Multi_Panel_Test, BarGraphOfThreeItems) {
    Open();
    Layer_Tab(1);
    EXPECT_TRUE(M().isVisible());
    EXPECT_FALSE(w->Mode_Panel->isVisible());
    EXPECT_EQ(Ad().Layers[0].Layer_Display_Type, 1);
    EXPECT_FALSE(w->tabLayerMode->isTabEnabled(3));  // an area layer: no movement page
    // Each kind shows different controls, so the captions are measured again after each click.
    for (QRadioButton* kind : M().optMultiMode) {
        kind->click();
        EXPECT_TRUE(Texts_Fit(w.get())) << kind->text().toStdString();
    }
    M().optMultiMode[3]->click();
    const std::vector<std::string> titles = {"人口", "面積", "平均寿命"};
    // Slots 0 to 2 are filled in the order of the titles; slot 3 is left alone and still has to
    // read "なし" below.
    for (size_t s = 0; s < titles.size(); ++s) Slot(int(s), Item_Of(Ad(), titles[s]));
    const GraphDataSet& g = Ad().Graph_DataSets[static_cast<size_t>(M().Shown_GraphSet)];
    // A bar graph is stored as the kind Value together with Bar_Flag 1, so both fields are needed
    // to tell what was chosen.
    EXPECT_EQ(g.Graph_Kind, Graph_Type::Value);
    EXPECT_EQ(g.Bar_Flag, 1);
    EXPECT_EQ(g.Item_Num, 3);
    // A slot's caption is a blank, the item's number counted from 1, a colon and the title: an
    // item at index 4 would read " 5:面積".
    EXPECT_EQ(M().lblMultiDataName[1]->text().toStdString(), " " + std::to_string(Item_Of(Ad(), "面積") + 1) + ":面積");
    EXPECT_EQ(M().lblMultiDataName[3]->text().toStdString(), "なし");
    EXPECT_TRUE(M().cmdBouGraphHatch->isVisible());
    EXPECT_GT(g.Axis_Max, g.Axis_Min);

    Draw();
    ASSERT_TRUE(Out().isVisible());
    ASSERT_EQ(legends.Legends.size(), 1u);
    // The axis from the largest value down to 0 and the item names; a name
    // that would overlap its neighbour is left out.  The names are written
    // downwards, one upright character a line.
    EXPECT_EQ(legends.Legends[0],
              (std::vector<std::string>{"1,600,000,000(人)", "0", "人\r\n口", "平\r\n均\r\n寿\r\n命"}));

    // A second dataset, then deleting it shows the first again.
    M().cmdAddDataSet[0]->click();
    // The added set becomes the shown one at once, and with no title of its own it is listed by
    // its number, here 2.
    EXPECT_EQ(M().cboMultiDataset[0]->count(), 2);
    EXPECT_EQ(M().cboMultiDataset[0]->currentText().toStdString(), "2データセット");
    M().cmdEraseDataSet[0]->click();
    EXPECT_EQ(M().cboMultiDataset[0]->count(), 1);
    // The set is looked up again through Shown_GraphSet instead of through g, since adding and
    // deleting change which set is shown and may move the stored sets. Its three items prove that
    // the first set was the one kept.
    EXPECT_EQ(Ad().Graph_DataSets[static_cast<size_t>(M().Shown_GraphSet)].Item_Num, 3);
    // One set has to remain: deleting the last one is answered with a message.
    M().cmdEraseDataSet[0]->click();
    EXPECT_EQ(boxes.Box->Texts().back(), "これ以上削除できません。");
}

// Every page of the several-data panels has its "ヘルプ", opening the
// page's own topic; the graph page's follows the shown dataset's graph kind.
TEST_F(Multi_Panel_Test, EveryPageHasItsHelpButton) {
    Open();
    std::vector<std::string> opened;
    // The opener keeps a reference to the local vector, so it has to be replaced before the test
    // ends. It records just the part of the address after "#", which is the topic's anchor.
    Install_Url_Opener([&](const QUrl& u) {
        opened.push_back(u.fragment().toStdString());
        return true;
    });
    Total_Tab(1);  // the overlay and series pages are made when first shown
    Total_Tab(2);
    // The table below reads buttons through both pointers, so a page that was not built has to
    // stop the test here instead of being dereferenced.
    ASSERT_TRUE(w->OverLay_Page && w->Series_Page);
    Total_Tab(0);
    Layer_Tab(1);
    M().optMultiMode[0]->click();  // a pie graph: shares
    // Each row pairs a help button with the page it must sit on and its topic. The pages are found
    // through the parent of a control known to be on them, so a button placed on a neighbouring
    // page is noticed.
    const struct {
        QPushButton* button;
        QWidget* page;
        int topic;
    } cases[] = {
        {M().cmdModeHelp[3], M().optMultiMode[0]->parentWidget(), 302},
        {M().cmdModeHelp[2], M().chkLabelMark->parentWidget(), 308},
        {M().cmdModeHelp[7], M().cmdLimitSubjects->parentWidget(), 388},
        {w->OverLay_Page->cmdModeHelp, w->OverLay_Page, 316},
        {w->Series_Page->cmdModeHelp, w->Series_Page, 320},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.button, nullptr) << c.topic;
        EXPECT_EQ(c.button->text(), "ヘルプ");
        EXPECT_EQ(c.button->parentWidget(), c.page) << c.topic;
        // Emptied before each click, so that comparing with a list of one also proves that the
        // click opened a single topic.
        opened.clear();
        c.button->click();
        EXPECT_EQ(opened, std::vector<std::string>{Help_Topic_Anchor(c.topic)});
    }
    // The same button 3 that gave topic 302 for the pie graph has to give 304 now: its topic is
    // decided by the shown set's graph kind at the time of the click.
    M().optMultiMode[3]->click();  // a bar graph: values
    opened.clear();
    M().cmdModeHelp[3]->click();
    EXPECT_EQ(opened, std::vector<std::string>{Help_Topic_Anchor(304)});
    Install_Url_Opener({});
    // The buttons fit on their pages beside the other controls.
    Layer_Tab(1);
    EXPECT_TRUE(Texts_Fit(w.get()));
    Layer_Tab(2);
    EXPECT_TRUE(Texts_Fit(w.get()));
}

// The help section each graph kind's help button opens is headed with that
// kind and explains the ratio box its page shows, not the other family's.
TEST_F(Multi_Panel_Test, TheGraphHelpSectionIsThatOfTheShownGraph) {
    Open();
    // The help page is read from the source tree through ZV_SOURCE_DIR, so that folder has to be
    // present when the test runs.
    QFile page(QString::fromUtf8(ZV_SOURCE_DIR "/data/help/index.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    std::vector<std::string> opened;
    Install_Url_Opener([&](const QUrl& u) {
        opened.push_back(u.fragment().toStdString());
        return true;
    });
    Layer_Tab(1);
    // Pie and band graphs share one ratio box and line and bar graphs the other, so each row names
    // the wording that must be in the section and the one that must not.
    const struct {
        int option;
        const char *graph, *ratio, *other_ratio;
    } cases[] = {{0, "円", "長辺：短辺", "縦：横"},
                 {1, "帯", "長辺：短辺", "縦：横"},
                 {2, "折れ線", "縦：横", "長辺：短辺"},
                 {3, "棒", "縦：横", "長辺：短辺"}};
    for (const auto& c : cases) {
        M().optMultiMode[std::size_t(c.option)]->click();
        opened.clear();
        M().cmdModeHelp[3]->click();
        ASSERT_EQ(opened.size(), 1u) << c.graph;
        // The anchor has to match the id in the page exactly, and the tag has to be written with
        // the id as its sole attribute, since it is searched for as plain text.
        const QString id = QString::fromStdString("<section id=\"" + opened[0] + "\">");
        const qsizetype from = html.indexOf(id);
        ASSERT_GE(from, 0) << opened[0];
        // Cuts from the opening tag up to the first closing tag after it, so words from the next
        // graph's section cannot satisfy or spoil the checks. A section nested inside would end
        // the cut early.
        const QString section = html.mid(from, html.indexOf("</section>", from) - from);
        // The first call keeps what follows the first "<h2>", the second what comes before
        // "</h2>": "<h2>円グラフ</h2>..." leaves "円グラフ".
        const QString heading = section.section("<h2>", 1).section("</h2>", 0, 0);
        EXPECT_TRUE(heading.contains(QString::fromUtf8(c.graph))) << heading.toStdString();
        EXPECT_TRUE(section.contains(QString::fromUtf8(c.ratio))) << c.graph;
        EXPECT_FALSE(section.contains(QString::fromUtf8(c.other_ratio))) << c.graph;
    }
    Install_Url_Opener({});
}

// Builds a set of three entries with the set button, removes one, draws the remaining two and then
// hides one legend, checking the list and the drawing after each step.
TEST_F(Multi_Panel_Test, OverLaySetOfTwoItems) {
    Open();
    Choose_Item("人口密度", Solo_Mode::Paint);
    QTest::mouseClick(w->cmdOverLay_Set, Qt::LeftButton);
    EXPECT_EQ(boxes.Box->Texts().back(), "「1重ね合わせデータセット」にセットしました。");
    Choose_Item("人口", Solo_Mode::Symbol_Size);
    QTest::mouseClick(w->cmdOverLay_Set, Qt::LeftButton);
    QTest::mouseClick(w->cmdOverLay_Set, Qt::LeftButton);  // a second symbol entry of the same item is allowed
    OverLay_Panel& o = *w->OverLay_Page;
    EXPECT_TRUE(Texts_Fit(w.get()));
    // ASSERT, because the rows below are reached by index and a missing row would be a null
    // pointer. In this list column 1 is the item's title, column 2 its mode and column 3 the
    // legend flag.
    ASSERT_EQ(o.ListViewOverLay->topLevelItemCount(), 3);
    // Drawing order: the paint entry first.
    EXPECT_EQ(o.ListViewOverLay->topLevelItem(0)->text(2).toStdString(), "ペイント");
    EXPECT_EQ(o.ListViewOverLay->topLevelItem(1)->text(1).toStdString(), "人口");
    EXPECT_EQ(o.ListViewOverLay->topLevelItem(1)->text(3).toStdString(), "表示");
    // Removing the third entry.
    o.ListViewOverLay->setCurrentItem(o.ListViewOverLay->topLevelItem(2));
    // The button removes the list's current entry, so the entry has to be made current first.
    o.cmdErase->click();
    ASSERT_EQ(o.ListViewOverLay->topLevelItemCount(), 2);

    Total_Tab(1);
    EXPECT_TRUE(o.isVisible());
    // The frame belongs to the view by layer and gives way to the overlay page.
    EXPECT_FALSE(w->framTopCargo->isVisible());
    Draw();
    // The legends of both entries: the paint classes and the symbol sizes.
    ASSERT_EQ(legends.Legends.size(), 2u);
    EXPECT_TRUE(Has(legends.Legends[0], "(人/km2)"));
    EXPECT_TRUE(Has(legends.Legends[1], "欠損値"));
    EXPECT_NE(legends.Legends[0], legends.Legends[1]);
    // The legend flag of the second entry off: one legend.
    o.ListViewOverLay->setCurrentItem(o.ListViewOverLay->topLevelItem(1));
    // Setting the current item is not a click, so the list's click handler is called directly
    // before the legend box is read.
    o.ListViewOverLay_ItemClick(1);
    EXPECT_TRUE(o.chkOverLayLegend->isChecked());
    o.chkOverLayLegend->click();
    EXPECT_EQ(o.ListViewOverLay->topLevelItem(1)->text(3).toStdString(), "非表示");
    Draw();
    // The entry itself is still in the set; its flag alone takes its legend out, so the count
    // falls from 2 to 1.
    EXPECT_EQ(legends.Legends.size(), 1u);
}

// The legend box shows the flag of the entry chosen, however it was chosen,
// and its click changes that entry.
TEST_F(Multi_Panel_Test, OverLayLegendBoxFollowsTheEntryChosenAnyWay) {
    Open();
    Choose_Item("人口密度", Solo_Mode::Paint);
    QTest::mouseClick(w->cmdOverLay_Set, Qt::LeftButton);
    Choose_Item("人口", Solo_Mode::Symbol_Size);
    QTest::mouseClick(w->cmdOverLay_Set, Qt::LeftButton);
    Total_Tab(1);
    OverLay_Panel& o = *w->OverLay_Page;
    ASSERT_EQ(o.ListViewOverLay->topLevelItemCount(), 2);
    // The entries of the overlay sets lie in one shared stack, and a set knows its part by First
    // and Num. Row 1 of the list is therefore stack entry First + 1.
    const OverLay_Set& set = Ad().OverLay_Sets[0];
    for (const List_Gesture how : All_List_Gestures) {
        SCOPED_TRACE(Gesture_Name(how));
        // Put back at the start of each turn, because the click at the end of the previous one
        // left the flag on. The data is changed directly, so the box can learn of it just by
        // following the choice.
        Ad().OverLay_Stack[size_t(set.First + 1)].Legend = false;
        // Going back to entry 0, whose flag is on, makes the box start ticked. The gesture then
        // has to change it, and a box that did not follow would still be ticked.
        o.ListViewOverLay->clearSelection();
        o.ListViewOverLay->setCurrentItem(o.ListViewOverLay->topLevelItem(0));
        ASSERT_TRUE(o.chkOverLayLegend->isChecked());
        Choose_Entries(o.ListViewOverLay, 1, 1, how);
        EXPECT_FALSE(o.chkOverLayLegend->isChecked());
        o.chkOverLayLegend->click();
        // The first entry's flag has to stay on while the second goes from off to on; a click
        // applied to the wrong entry would show here.
        EXPECT_TRUE(Ad().OverLay_Stack[size_t(set.First)].Legend);
        EXPECT_TRUE(Ad().OverLay_Stack[size_t(set.First + 1)].Legend);
    }
}

// An overlay of three items of the sample: the legends the program placed
// stand one beside or below the other, each whole on the canvas.
TEST_F(Multi_Panel_Test, OverLayLegendsStandApartOnTheCanvas) {
    Open();
    Choose_Item("人口密度", Solo_Mode::Paint);
    QTest::mouseClick(w->cmdOverLay_Set, Qt::LeftButton);
    Choose_Item("人口", Solo_Mode::Symbol_Size);
    QTest::mouseClick(w->cmdOverLay_Set, Qt::LeftButton);
    Choose_Item("平均寿命", Solo_Mode::Class_Symbol);
    QTest::mouseClick(w->cmdOverLay_Set, Qt::LeftButton);
    Total_Tab(1);
    Draw();
    ASSERT_TRUE(Out().isVisible());
    const QImage& canvas = Out().Map_Canvas();
    // One box for each of the three entries; the loops below and the comparison after the second
    // drawing rely on this count.
    ASSERT_EQ(legends.Boxes.size(), 3u);
    for (size_t i = 0; i < legends.Boxes.size(); ++i) {
        const Legend_Box& a = legends.Boxes[i];
        EXPECT_GE(a.X1, 0) << i;
        EXPECT_GE(a.Y1, 0) << i;
        EXPECT_LE(a.X2, canvas.width()) << i;
        EXPECT_LE(a.Y2, canvas.height()) << i;
        for (size_t j = i + 1; j < legends.Boxes.size(); ++j) {
            const Legend_Box& b = legends.Boxes[j];
            // Two boxes are apart when one ends before the other starts, across or down. Touching
            // is allowed: one spanning 0 to 100 and another spanning 100 to 180 pass, because 100
            // <= 100.
            EXPECT_TRUE(a.X2 <= b.X1 || b.X2 <= a.X1 || a.Y2 <= b.Y1 || b.Y2 <= a.Y1) << i << " and " << j;
        }
    }
    // Drawn again, they stay.
    const std::vector<Legend_Box> first = legends.Boxes;
    Draw();
    ASSERT_EQ(legends.Boxes.size(), 3u);
    for (size_t i = 0; i < first.size(); ++i) {
        // A shift of one unit is tolerated, so rounding does not fail the test, while legends
        // placed afresh somewhere else would.
        EXPECT_NEAR(legends.Boxes[i].X1, first[i].X1, 1) << i;
        EXPECT_NEAR(legends.Boxes[i].Y1, first[i].Y1, 1) << i;
    }
    Out().grab().save(Screenshot_Path("zorvela_overlay_legends.png"));
}

// Two paint items are put into the first series set, the first is drawn by the print button, and
// the steps then redraw in the print window without that button.
TEST_F(Multi_Panel_Test, SeriesSetSteppedForwardAndBack) {
    Open();
    Choose_Item("人口密度", Solo_Mode::Paint);
    QTest::mouseClick(w->cmdSeriesSet[0], Qt::LeftButton);
    Choose_Item("平均寿命", Solo_Mode::Paint);
    QTest::mouseClick(w->cmdSeriesSet[0], Qt::LeftButton);
    EXPECT_EQ(boxes.Box->Texts().back(), "「1連続表示データセット」にセットしました。");
    Series_Panel& s = *w->Series_Page;
    EXPECT_TRUE(Texts_Fit(w.get()));
    ASSERT_EQ(s.ListViewSeries->topLevelItemCount(), 2);
    // The item's title is in column 3 here, while the overlay list has it in column 1.
    EXPECT_EQ(s.ListViewSeries->topLevelItem(1)->text(3).toStdString(), "平均寿命");
    Total_Tab(2);
    EXPECT_TRUE(s.isVisible());
    Draw();
    // Though the set has two entries, drawing shows one at a time, so there is one legend.
    ASSERT_EQ(legends.Legends.size(), 1u);
    const std::vector<std::string> first = legends.Legends[0];
    EXPECT_TRUE(Has(first, "(人/km2)"));
    // Stepping does not go through Draw(), which would empty the recorder, so the list is cleared
    // by hand before each step.
    legends.Legends.clear();
    Out().cmdSeries_Click(1);  // forward
    ASSERT_EQ(legends.Legends.size(), 1u);
    EXPECT_FALSE(Has(legends.Legends[0], "(人/km2)"));
    const std::vector<std::string> second = legends.Legends[0];
    legends.Legends.clear();
    Out().cmdSeries_Click(0);  // back
    ASSERT_EQ(legends.Legends.size(), 1u);
    // The unit proves the first step, but a full match with the kept lines is what proves that
    // stepping back returns to the same map.
    EXPECT_EQ(legends.Legends[0], first);
    EXPECT_NE(second, first);
}

// Symbol positions got as data items, then set back from them through the
// position dialog of the menu, return to where they were.
TEST_F(Multi_Panel_Test, SymbolPositionsFromDataItemsThroughTheDialog) {
    Open();
    // The item count before the command is kept because the two new items are appended after the
    // old ones, at indices n and n + 1.
    const int32_t n = Ad().Layers[0].Item_Num;
    w->Menu_Item("mnuSymbolLocationGet")->trigger();
    ASSERT_EQ(Ad().Layers[0].Item_Num, n + 2);
    const Layer_Data& ly = Ad().Layers[0];
    std::vector<Point_Data> kept;
    for (int32_t r = 0; r < ly.Object_Num; ++r) {
        Layer_Object& o = Ad().Layer_Objects[size_t(ly.First_Object + r)];
        kept.push_back(o.Symbol_Point);
        // The positions are wiped after being copied, so the final comparison can succeed only if
        // the dialog really brings them back from the data items.
        o.Symbol_Point = {0, 0};
    }
    ASSERT_TRUE(w->Menu_Item("mnuSymbolLocationSet")->isEnabled());
    Scripted_Runner runner;
    runner.Then([n](QDialog& d) {
        auto& f = static_cast<frmSynbolLocSet&>(d);
        EXPECT_EQ(f.cboSymbolX->itemText(0).toStdString(), "変更なし");
        for (QComboBox* box : {f.cboSymbolX, f.cboSymbolY}) {
            // For n = 10 the X item has index 10 and is entry 11, and the Y item has index 11 and
            // is entry 12.
            const int i = box == f.cboSymbolX ? n + 1 : n + 2;  // "変更なし" first
            box->setCurrentIndex(i);
            emit box->activated(i);
        }
        f.Command1->click();
    });
    w->Menu_Item("mnuSymbolLocationSet")->trigger();
    EXPECT_EQ(runner.Shown(), 1);
    EXPECT_EQ(boxes.Box->Texts().back(), "記号表示位置を変更しました。");
    for (int32_t r = 0; r < ly.Object_Num; ++r) {
        const Point_Data& p = Ad().Layer_Objects[size_t(ly.First_Object + r)].Symbol_Point;
        // Single-precision map units, through degrees and back.
        EXPECT_NEAR(p.X, kept[size_t(r)].X, 1e-3 + 1e-6 * std::abs(kept[size_t(r)].X)) << r;
        // The margin grows with the coordinate: at 5000 it is 0.001 + 0.005 = 0.006, while near 0
        // it is just 0.001.
        EXPECT_NEAR(p.Y, kept[size_t(r)].Y, 1e-3 + 1e-6 * std::abs(kept[size_t(r)].Y)) << r;
    }
}

// Adds two items at once to a newly named set through the dialog, then checks that the data and
// the series page both moved to that set.
TEST_F(Multi_Panel_Test, SeriesBulkAddDialog) {
    Open();
    Scripted_Runner runner;
    runner.Then([](QDialog& d) {
        auto& f = static_cast<frmSeriesModeSet&>(d);
        EXPECT_TRUE(f.optDest[0]->isChecked());  // the current set is empty
        EXPECT_FALSE(f.tabData->isTabEnabled(3));
        for (int k = 0; k < 2; ++k) f.lstData[0]->item(k)->setSelected(true);
        // Destination 0 is an existing set and destination 1 a new one, which takes its title from
        // the text box.
        f.optDest[1]->click();
        f.txtDest->setText(QString::fromUtf8("まとめ"));
        f.cmdOk->click();
    });
    w->Menu_Item("mnuSetSeriesmode")->trigger();
    EXPECT_EQ(runner.Shown(), 1);
    EXPECT_EQ(runner.Titles.at(0).toStdString(), "連続表示データセットに追加");
    EXPECT_EQ(boxes.Box->Texts().back(), "連続表示モードに追加しました。");
    // The empty set that was there stays as set 0, so the new one is the second and is current
    // with index 1.
    ASSERT_EQ(Ad().Data_Info.Series_Set_Num, 2);
    EXPECT_EQ(Ad().Data_Info.Current_Series_Set, 1);
    EXPECT_EQ(Ad().Series_Sets[1].Title, "まとめ");
    EXPECT_EQ(Ad().Series_Sets[1].Num, 2);
    EXPECT_EQ(w->Series_Page->cboSeriesDataSet->currentText().toStdString(), "まとめ");
}

// Makes settings through the panels and a few directly in the data, keeps a copy, saves, opens the
// saved file in the same window and compares the two field by field.
TEST_F(Multi_Panel_Test, SavedSettingsReadBack) {
    Open();
    // Graph, label, overlay and series settings, an OD origin and inner data.
    Layer_Tab(1);
    M().optMultiMode[2]->click();
    Slot(0, Item_Of(Ad(), "人口"));
    // Slots 1 to 3 are left empty between the two items, so the later comparison of Item also
    // checks that gaps are kept in place.
    Slot(4, Item_Of(Ad(), "平均寿命"));
    M().cmdAddDataSet[0]->click();
    M().txtMultiTitle[0]->setText(QString::fromUtf8("第二"));
    // setText does not send textEdited, which Qt keeps for typing, so without this the title would
    // stay in the box and not reach the set.
    emit M().txtMultiTitle[0]->textEdited(QString::fromUtf8("第二"));
    Layer_Tab(2);
    M().chkLabelPrint[1]->click();
    Scripted_Runner runner;
    runner.Then([this](QDialog& d) {
        auto& g = static_cast<frmGet_Layer_Data&>(d);
        // Here the item box is box 0 and is chosen by the plain item index, without the shift by
        // one that Slot needs for "なし".
        QComboBox* box = g.cboData.at(0);
        const int i = Item_Of(Ad(), "面積");
        box->setCurrentIndex(i);
        emit box->activated(i);
    });
    M().cmdLabelDataAdd->click();
    EXPECT_EQ(M().lstLabelPrintData->count(), 1);
    QTest::mouseClick(w->cmdOverLay_Set, Qt::LeftButton);
    Layer_Tab(1);
    // Adding a set above made the new, empty one current, so the first has to be chosen again
    // before it is put into the overlay and the series.
    M().cboMultiDataset[0]->setCurrentIndex(0);  // the first graph dataset, which has items
    emit M().cboMultiDataset[0]->activated(0);
    QTest::mouseClick(w->cmdOverLay_Set, Qt::LeftButton);
    QTest::mouseClick(w->cmdSeriesSet[0], Qt::LeftButton);
    w->OverLay_Page->cmdAddOverLayDataSet->click();
    w->OverLay_Page->txtOverLayTitle->setText(QString::fromUtf8("重ね二"));
    emit w->OverLay_Page->txtOverLayTitle->textEdited(QString::fromUtf8("重ね二"));
    // Set while the newly added overlay set is the current one, which is why the flag is expected
    // on set 1 after reading.
    w->OverLay_Page->chkAlwaysOver->click();
    Total_Tab(1);
    w->OverLay_Page->cboOverLayDataSet->setCurrentIndex(0);  // the set with entries
    emit w->OverLay_Page->cboOverLayDataSet->activated(0);
    // Button 1 adds the shown overlay set as a whole, where button 0 added what the layer page
    // showed. Together they give the two series entries expected below.
    QTest::mouseClick(w->cmdSeriesSet[1], Qt::LeftButton);
    Data_Item& it = Get_Item_Ref(Ad(), 0, 0);
    it.Settings.Line_Settings.Origin_Layer = 0;
    it.Settings.Line_Settings.Origin_Object = 3;
    // In order these are the flag, the index of the inner item and the inner mode, as the checks
    // at the end read them. Values other than zero make a field lost in the file visible.
    it.Settings.Size_Settings.Inner_Data = {true, 2, 1};

    // This has to be a copy and not a reference: opening the file refills the same data, and a
    // reference would end up compared with itself.
    const Attribute_Data before = Ad();
    const std::string zvl = dir.filePath("設定.ZVL").toStdString();
    // The answer for the file dialog has to be waiting before the menu command is triggered,
    // because the command asks for the path at once.
    files.Dialogs->Answers = {{zvl}};
    w->Menu_Item("mnuSaveDataFile[0]")->trigger();
    ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(zvl)));
    ASSERT_TRUE(w->Open_Data_File(zvl));
    const Attribute_Data& after = Ad();
    EXPECT_EQ(after.Data_Info.Total_Mode, Total_Display::Overlay);
    ASSERT_EQ(after.Data_Info.OverLay_Set_Num, 2);
    EXPECT_EQ(after.OverLay_Sets[1].Title, "重ね二");
    EXPECT_TRUE(after.OverLay_Sets[1].Always);
    // The counts are compared first with ASSERT because the loop indexes both stacks up to this
    // number.
    ASSERT_EQ(after.Data_Count.OverLay_Entry_Num, before.Data_Count.OverLay_Entry_Num);
    for (int32_t e = 0; e < before.Data_Count.OverLay_Entry_Num; ++e) {
        // Entries are compared position by position, so a changed order fails as well as a changed
        // value.
        const OverLayDataSet &a = before.OverLay_Stack[size_t(e)], &b = after.OverLay_Stack[size_t(e)];
        EXPECT_EQ(std::tie(a.Layer, a.Item_or_Set, a.Kind, a.Mode, a.Legend),
                  std::tie(b.Layer, b.Item_or_Set, b.Kind, b.Mode, b.Legend));
    }
    for (int32_t s = 0; s < 2; ++s)
        EXPECT_EQ(std::tie(before.OverLay_Sets[size_t(s)].First, before.OverLay_Sets[size_t(s)].Num),
                  std::tie(after.OverLay_Sets[size_t(s)].First, after.OverLay_Sets[size_t(s)].Num));
    ASSERT_EQ(before.Data_Count.Series_Entry_Num, 2);
    ASSERT_EQ(after.Data_Count.Series_Entry_Num, 2);
    for (int32_t e = 0; e < 2; ++e) {
        const SeriesDataSet &a = before.Series_Stack[size_t(e)], &b = after.Series_Stack[size_t(e)];
        EXPECT_EQ(std::tie(a.Layer, a.Item, a.Kind, a.Display_Type, a.Mode),
                  std::tie(b.Layer, b.Item, b.Kind, b.Display_Type, b.Mode));
    }
    ASSERT_EQ(after.Data_Count.Graph_DataSet_Num, 2);
    // The layer's shown graph set has to be kept too, not just the contents of the sets.
    EXPECT_EQ(after.Layers[0].Graph.Current, before.Layers[0].Graph.Current);
    for (size_t k = 0; k < 2; ++k) {
        const GraphDataSet &a = before.Graph_DataSets[k], &b = after.Graph_DataSets[k];
        EXPECT_EQ(a.Title, b.Title);
        EXPECT_EQ(a.Item, b.Item);
        EXPECT_EQ(std::tie(a.Graph_Kind, a.Bar_Flag, a.Item_Num, a.Axis_Max, a.Axis_Min, a.Axis_Interval),
                  std::tie(b.Graph_Kind, b.Bar_Flag, b.Item_Num, b.Axis_Max, b.Axis_Min, b.Axis_Interval));
    }
    EXPECT_EQ(after.Graph_DataSets[1].Title, "第二");
    const LabelDataSet &la = before.Label_DataSets[0], &lb = after.Label_DataSets[0];
    EXPECT_EQ(lb.Data_Items, la.Data_Items);
    EXPECT_EQ(lb.Name_Flag, la.Name_Flag);
    const Data_Item& it2 = Get_Item_Ref(after, 0, 0);
    EXPECT_EQ(it2.Settings.Line_Settings.Origin_Object, 3);
    EXPECT_TRUE(it2.Settings.Size_Settings.Inner_Data.Flag);
    EXPECT_EQ(it2.Settings.Size_Settings.Inner_Data.Data_Item, 2);
    EXPECT_EQ(it2.Settings.Size_Settings.Inner_Data.Inner_Mode, 1);
    // The panels show what was read, on the display kind that was saved.
    EXPECT_TRUE(w->OverLay_Page->isVisible());
    EXPECT_FALSE(w->framTopCargo->isVisible());
    EXPECT_EQ(w->OverLay_Page->cboOverLayDataSet->count(), 2);
    EXPECT_EQ(w->Series_Page->ListViewSeries->topLevelItemCount(), 2);
}

// The dialog stores whichever list is shorter, the chosen subjects or those left out, and
// Subject_Limit tells which. Both cases are tried by choosing 3 and then n - 3.
TEST_F(Multi_Panel_Test, SubjectsDialogStoresTheSmallerHalf) {
    Open();
    Attribute_Data& ad = Ad();
    const int n = ad.Layers[0].Object_Num;
    // With more than ten objects 3 is clearly the smaller part and n - 3 the larger: with n = 11
    // the second pass chooses 8 and leaves out 3.
    ASSERT_GT(n, 10);
    for (int chosen : {3, n - 3}) {
        Scripted_Runner runner;
        runner.Then([chosen](QDialog& d) {
            auto& f = static_cast<frmTripSbjectsSelect&>(d);
            // Clicked before the rows are selected, because the exact count checked on reopening
            // comes out right only if no other row is still selected.
            f.cmdSelect[1]->click();
            for (int k = 0; k < chosen; ++k) f.lstSubjects->item(k)->setSelected(true);
            f.cmdOk->click();
        });
        ASSERT_TRUE(Show_Trip_Subjects_Dialog(ad, 0, 0, w.get()));
        const TripDataSet& t = ad.Trip_DataSets[0];
        EXPECT_EQ(t.Subject_Limit, chosen == 3);
        // Three names either way: the chosen ones, or the ones left out.
        EXPECT_EQ(std::count(t.Subjects.begin(), t.Subjects.end(), '\t'), 2);
        // Opening again shows the stored choice.
        Scripted_Runner again;
        // Starts at -1, a number the dialog cannot give, so a script that did not run is not
        // mistaken for an empty selection.
        int selected = -1;
        again.Then([&selected](QDialog& d) {
            selected = int(static_cast<frmTripSbjectsSelect&>(d).lstSubjects->selectedItems().size());
            static_cast<frmTripSbjectsSelect&>(d).cmdCancel->click();
        });
        EXPECT_FALSE(Show_Trip_Subjects_Dialog(ad, 0, 0, w.get()));
        EXPECT_EQ(selected, chosen);
    }
}

// The movement page's choice of what draws the subjects: each option stores
// its way of drawing, and a stored number of no way shows the nearest option.
TEST_F(Multi_Panel_Test, MovementDrawingOptionsStoreAndShowTheirWay) {
    const std::string csv = dir.filePath("trips.csv").toStdString();
    // The stream is a temporary that closes at the end of this statement, so the text is fully
    // written before the window opens the file. The trips name the subjects A and B of the first
    // layer.
    std::ofstream(csv) << "MAP,world\r\nLAYER,人,TRIP_DEFINITION\r\nTITLE,年齢\r\nA,30\r\nB,40\r\n"
                          "LAYER,移動,TRIP\r\nTITLE,場所,到着,出発,人数\r\n"
                          "A,日本,200001010000,200001020000,1\r\nB,ブラジル,200001010000,200001050000,3\r\n";
    // Starts without the sample and does not use Open(), since the movement page needs a trip
    // layer and the sample's area layer has none.
    w = Window("");
    w->show();
    ASSERT_TRUE(w->Open_Data_File(csv));
    emit w->cboLayer_Menu->activated(1);
    QApplication::processEvents();
    ASSERT_TRUE(w->tabLayerMode->isTabEnabled(3));
    Layer_Tab(3);
    Multi_Mode_Panel& m = M();
    TripDataSet& t = Ad().Trip_DataSets[size_t(m.Shown_TripSet)];
    for (size_t k : {2u, 1u, 0u}) {
        m.optTripGraphMode[k]->click();
        EXPECT_EQ(t.Graph_Mode, Trip_Graphs[k]) << k;
    }
    // Numbers outside 0 to 2 are shown as the nearest option, 7 as option 2 and -1 as option 0,
    // while the stored number has to survive unchanged.
    const struct {
        int32_t stored;
        size_t shown;
    } shown[] = {{0, 0}, {1, 1}, {2, 2}, {7, 2}, {-1, 0}};
    for (const auto& c : shown) {
        t.Graph_Mode = Stored_Trip_Graph(c.stored);
        // Fills the page again from the data, as the number was written behind its back.
        m.MultiMode_Set();
        EXPECT_TRUE(m.optTripGraphMode[c.shown]->isChecked()) << c.stored;
        EXPECT_EQ(Stored_Number(t.Graph_Mode), c.stored) << "showing changes nothing";
    }
}

// Takes the inner-data dialog through accept, cancel, close and switching off, then turns to line
// mode and the origin object, all on the same item.
TEST_F(Multi_Panel_Test, InnerDataAndOrigin) {
    Open();
    Choose_Item("人口", Solo_Mode::Symbol_Size);
    const int32_t item = Item_Of(Ad(), "人口");
    Data_Item& it = Get_Item_Ref(Ad(), item, 0);
    it.Settings.Size_Settings.Mark.Kind = 1;  // a word mark: paint only
    Scripted_Runner runner;
    runner.Then([this](QDialog& d) {
        auto& f = static_cast<frmInnerData&>(d);
        EXPECT_FALSE(f.optInnerMode[1]->isEnabled());
        // No inner data yet: the first item, the box as stored.
        EXPECT_EQ(f.cboData->currentIndex(), 0);
        EXPECT_FALSE(f.chkInnerData->isChecked());
        const int k = Item_Of(Ad(), "人口密度");
        f.cboData->setCurrentIndex(k);
        emit f.cboData->activated(k);
        EXPECT_TRUE(f.chkInnerData->isChecked());
        f.cmdOK->click();
    });
    // The call returns the new caption for the button when the dialog is accepted and an empty
    // string when it is not, so the caller can tell the two apart.
    EXPECT_EQ(w->cmdInnerData_Click(0), "内部データ（設定あり）");
    EXPECT_TRUE(it.Settings.Size_Settings.Inner_Data.Flag);
    EXPECT_EQ(it.Settings.Size_Settings.Inner_Data.Data_Item, Item_Of(Ad(), "人口密度"));
    Scripted_Runner cancel;
    cancel.Then([](QDialog& d) { static_cast<frmInnerData&>(d).cmdCancel->click(); });
    EXPECT_EQ(w->cmdInnerData_Click(0), "");
    EXPECT_TRUE(it.Settings.Size_Settings.Inner_Data.Flag);
    // The close box cancels.
    cancel.Then([](QDialog& d) {
        // The box is unticked before closing, so a close wrongly taken as acceptance would clear
        // the flag and fail the check below.
        static_cast<frmInnerData&>(d).chkInnerData->setChecked(false);
        d.close();
    });
    EXPECT_EQ(w->cmdInnerData_Click(0), "");
    EXPECT_TRUE(it.Settings.Size_Settings.Inner_Data.Flag);
    EXPECT_FALSE(cancel.Last_Accepted());
    // The panel shows the setting when the item is chosen again, and its
    // button opens the same dialog.
    Choose_Item("人口", Solo_Mode::Symbol_Size);
    Solo_Mode_Panel& p = *w->Mode_Panel;
    p.tabSoloMode->setCurrentIndex(1);
    EXPECT_EQ(p.cmdInnerData[0]->text().toStdString(), "内部データ（設定あり）");
    for (const int i : {0, 2})
        EXPECT_EQ(p.cmdInnerData[size_t(i)]->toolTip().toStdString(), "記号内に他のデータ項目を示します") << i;
    Scripted_Runner off;
    off.Then([](QDialog& d) {
        auto& f = static_cast<frmInnerData&>(d);
        // Switching off is done by accepting with the box unticked: the flag is cleared and the
        // caption changes to the one for no setting.
        f.chkInnerData->setChecked(false);
        f.cmdOK->click();
    });
    QTest::mouseClick(p.cmdInnerData[0], Qt::LeftButton);
    EXPECT_EQ(off.Shown(), 1);
    EXPECT_FALSE(it.Settings.Size_Settings.Inner_Data.Flag);
    EXPECT_EQ(p.cmdInnerData[0]->text().toStdString(), "内部データ（設定なし）");
    // Lines on the area layer: the origin-object frame and the arrow button.
    p.tabSoloMode->setCurrentIndex(0);
    // Option 3 of the mapping modes stands for lines; with it come the origin-object frame of the
    // main window and the panel's arrow button, and option 0 takes the frame away again.
    p.optP_H_W[3]->click();
    EXPECT_EQ(it.Mapping_Mode, Solo_Mode::Line);
    EXPECT_TRUE(w->FrameODObject->isVisible());
    EXPECT_TRUE(p.cmdODArrowSet->isVisible());
    Scripted_Runner arrow;
    arrow.Then([](QDialog& d) { d.reject(); });
    QTest::mouseClick(p.cmdODArrowSet, Qt::LeftButton);
    EXPECT_EQ(arrow.Shown(), 1);
    p.optP_H_W[0]->click();
    EXPECT_FALSE(w->FrameODObject->isVisible());

    // Another origin object drops the item's bent lines; the same keeps them.
    Ad().Curve_Stack.assign(2, Curve_Entry{0, 1, item, 1, 1});
    // One bent line belongs to the item under test and one to the next item, so the test can see
    // that the change removes the right one.
    Ad().Curve_Stack[1].Data_Item = item + 1;
    // The number of curves is held apart from the stack, so it has to be set to match the two
    // entries by hand.
    Ad().Data_Count.Curve_Num = 2;
    it.Settings.Line_Settings.Origin_Object = 0;
    // Chooses the origin that is already stored, 0, so nothing may be dropped; the later choice of
    // 5 is a real change.
    w->cboODObject[0]->setCurrentIndex(0);
    w->cboODObject_Click(0);
    EXPECT_EQ(Ad().Data_Count.Curve_Num, 2);
    w->cboODObject[0]->setCurrentIndex(5);
    w->cboODObject_Click(0);
    EXPECT_EQ(it.Settings.Line_Settings.Origin_Object, 5);
    // The item's own line is gone and the other has moved down from place 1 to place 0.
    ASSERT_EQ(Ad().Data_Count.Curve_Num, 1);
    EXPECT_EQ(Ad().Curve_Stack[0].Data_Item, item + 1);
}

namespace {

// A time-space map: A and B of 2000 merge into C in 2005; D lasts.  The
// layers of 2000 and 2010, or with `one_layer` the first only.
void Make_Time_Data(Main_Data& d, bool one_layer = false) {
    Map_Data& map = d.Map;
    map = Map_Data{};
    map.ObjectKind_Data.push_back(Object_Kind{});
    const int32_t merge = Make_Date(2005, 1, 1);
    // Adds an object with one name and one centre that share a time span, where -1 leaves that end
    // open, and returns its index. Its rectangle reaches one unit to either side of x.
    auto obj = [&](const std::string& name, int32_t start, int32_t end, float x) {
        Map_Object o;
        o.Name_Num = 1;
        o.Names.push_back({name, "", start, end});
        o.Center_Num = 1;
        o.Center.push_back({x, 1, start, end});
        o.Rect = {x - 1, 0, x + 1, 2};
        map.Object_Data.push_back(o);
        return static_cast<int32_t>(map.Object_Data.size()) - 1;
    };
    // A and B end one before the merge date on which C begins, so their spans do not overlap it.
    // All objects are made before the successions are entered, because those refer to C by its
    // index.
    const int32_t A = obj("A", -1, merge - 1, 1), B = obj("B", -1, merge - 1, 3), C = obj("C", merge, -1, 5);
    const int32_t D = obj("D", -1, -1, 9);
    for (int32_t o : {A, B}) {
        map.Object_Data[size_t(o)].Succession.push_back({C, merge});
        map.Object_Data[size_t(o)].Succession_Num = 1;
    }
    // The map keeps its counts apart from its lists, so they are filled in by hand once the
    // objects are complete.
    map.Current_Map_Info.ObjectKind_Num = 1;
    map.Current_Map_Info.Object_Num = static_cast<int32_t>(map.Object_Data.size());
    map.Current_Map_Info.Time_Mode = true;
    map.Current_Map_Info.Extent = {0, 0, 10, 2};
    Attribute_Data& ad = d.Attr;
    ad = Attribute_Data{};
    // The environment holds a pointer to the map inside d and not a copy, so the objects made
    // above are what the layers are built against.
    Attribute_Env env{&map, &Program_Style_Presets, 1};
    auto layer = [&](const char* name, int32_t date, const std::vector<int32_t>& objects,
                     const std::vector<std::string>& values) {
        Add_Layer(ad, env, name, Layer_Area, date, static_cast<int32_t>(objects.size()), 0);
        // The layer just added is the last one, so its index is the new count less one.
        const int32_t L = ad.Data_Info.Layer_Num - 1;
        for (size_t r = 0; r < objects.size(); ++r) {
            // The objects of the layers share one list; First_Object gives where this layer's part
            // starts and r counts within it.
            Layer_Object& o = ad.Layer_Objects[size_t(ad.Layers[size_t(L)].First_Object) + r];
            o.Object_Number = objects[r];
            o.Name = map.Object_Data[size_t(objects[r])].Names[0].Name1;
        }
        Add_DataItem(ad, env, L, "人口", "人", values, true);
    };
    layer("2000年", Make_Date(2000, 1, 1), {A, B, D}, {"10", "20", "5"});
    if (!one_layer) layer("2010年", Make_Date(2010, 1, 1), {C, D}, {"33", "6"});
    // Called once the layers and their items are complete, and followed by the source state, which
    // otherwise would still be that of an empty data set.
    Init_New_Data_Set(ad, env);
    ad.Data_Source_State = Source_Text_File;
}

}  // namespace

// Drives the summing window from a refused attempt to a finished one, then the naming window that
// follows, and checks the layer they leave behind.
TEST_F(Multi_Panel_Test, TimeSeriesWindowMakesTheNewLayer) {
    Open();
    Make_Time_Data(w->Data());
    // The data was replaced underneath the window, so its menus and panels have to be filled again
    // before they are used.
    w->Init_Data_Panels();
    EXPECT_TRUE(w->Menu_Item("mnuTimeSeries_Go")->isEnabled());
    Scripted_Runner runner;
    runner.Then([](QDialog& d) {
        auto& f = static_cast<frmTimeSeriesSummingUp&>(d);
        EXPECT_EQ(f.lstLayer->item(0)->text().toStdString(), "2000年【2000/1/1】");
        EXPECT_EQ(f.txtNewLayerName->text().toStdString(), "新しいレイヤ1");
        f.lstLayer->item(0)->setSelected(true);
        f.lstLayer_Click(0);
        f.cmdOK->click();  // one layer: refused, the window stays
        for (int L = 0; L < 2; ++L) {
            // The item list belongs to the layer clicked last, so each layer is clicked and its
            // item chosen before going on to the next.
            f.lstLayer->item(L)->setSelected(true);
            f.lstLayer_Click(L);
            f.lstData->item(0)->setSelected(true);
            f.lstData_Click(0);
        }
        f.cmdOK->click();
    });
    // At its end the synthetic objects window opens on the new layer, where
    // the new objects are named.
    runner.Then([](QDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "合成オブジェクト");
        EXPECT_EQ(Find<QComboBox>(&d, "cboLayer")->currentText().toStdString(), "新しいレイヤ1");
        EXPECT_EQ(Find<QLineEdit>(&d, "txtSynObjName")->text().toStdString(), "合成/A/B/C");
        // The proposed name is made from the members A, B and C; the new name typed here is the
        // one expected in the layer afterwards.
        Find<QLineEdit>(&d, "txtSynObjName")->setText(QString::fromUtf8("三町合併"));
        Click(Find<QPushButton>(&d, "cmdOK"));
    });
    w->Menu_Item("mnuTimeSeries_Go")->trigger();
    EXPECT_EQ(runner.Shown(), 2);
    const std::vector<std::string> texts = boxes.Box->Texts();
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[0], "レイヤは二つ以上選択してください。");
    EXPECT_EQ(texts[1], "集計が終了しました。\r\n結果は新しいレイヤ1に入っています。");
    EXPECT_EQ(texts[2], "必要に応じて合成オブジェクトに名前を付けてください。");
    const Attribute_Data& ad = Ad();
    ASSERT_EQ(ad.Data_Info.Layer_Num, 3);
    const Layer_Data& ly = ad.Layers[2];
    // Five entries in two layers become two objects: A, B and C are joined because A and B turned
    // into C, and D stands alone.
    ASSERT_EQ(ly.Object_Num, 2);
    EXPECT_EQ(ad.Layer_Objects[size_t(ly.First_Object)].Name, "三町合併");
    // The arguments are item, object and layer. For 2000 the joined object has A 10 + B 20 = 30;
    // for 2010 it has the 33 of C, and D has 6.
    EXPECT_EQ(Get_Data_Value(ad, 1, 0, 2), 30);
    EXPECT_EQ(Get_Data_Value(ad, 2, 0, 2), 33);
    EXPECT_EQ(Get_Data_Value(ad, 2, 1, 2), 6);
    EXPECT_EQ(w->cboLayer_Menu->count(), 3);
}

// With several layers the origin of lines from an origin object is chosen
// among every layer: the item's stored layer and object are shown, and
// another layer lists its own objects.
TEST_F(Multi_Panel_Test, OriginChoiceShowsTheStoredLayerAndObject) {
    Open();
    Make_Time_Data(w->Data());
    LineShape_Setting& s = Get_Item_Ref(Ad(), 0, 0).Settings.Line_Settings;
    // Layer 1 is the one of 2010, holding C and D, so object 1 is D. Both numbers are stored
    // before the panels are filled, to see whether they are shown.
    s.Origin_Layer = 1;
    s.Origin_Object = 1;
    w->Init_Data_Panels();
    Solo_Mode_Panel& p = *w->Mode_Panel;
    p.tabSoloMode->setCurrentIndex(0);
    p.optP_H_W[3]->click();
    ASSERT_TRUE(w->FrameODObject->isVisible());
    QComboBox* layers = w->cboODObject[1];
    QComboBox* objects = w->cboODObject[0];
    ASSERT_EQ(layers->count(), 2);
    for (int L = 0; L < 2; ++L) EXPECT_EQ(layers->itemText(L), w->cboLayer_Menu->itemText(L)) << L;
    EXPECT_EQ(layers->currentIndex(), 1);
    ASSERT_EQ(objects->count(), 2);
    EXPECT_EQ(objects->itemText(0).toStdString(), "C");
    EXPECT_EQ(objects->currentIndex(), 1);
    layers->setCurrentIndex(0);
    // The activated signal makes the window store the new layer and list its objects again: A, B
    // and D, so D moves from place 1 to place 2.
    emit layers->activated(0);
    EXPECT_EQ(s.Origin_Layer, 0);
    ASSERT_EQ(objects->count(), 3);
    EXPECT_EQ(objects->itemText(2).toStdString(), "D");
}

// Layers and items chosen with the keys or by dragging count as clicked ones.
TEST_F(Multi_Panel_Test, TimeSeriesWindowTakesEveryWayOfChoosing) {
    Open();
    for (const List_Gesture how : All_List_Gestures) {
        SCOPED_TRACE(Gesture_Name(how));
        // Built anew for each gesture, because a finished run adds a third layer and the count
        // checked below would otherwise grow.
        Make_Time_Data(w->Data());
        w->Init_Data_Panels();
        Scripted_Runner runner;
        runner.Then([how](QDialog& d) {
            auto& f = static_cast<frmTimeSeriesSummingUp&>(d);
            Choose_Entries(f.lstLayer, 0, 1, how);  // the 2010 layer's items shown
            Choose_Entries(f.lstData, 0, 0, how);
            // NoUpdate moves the current row without touching the selection. A plain setCurrentRow
            // would unselect the other layer, and both have to stay chosen for the summing.
            f.lstLayer->setCurrentRow(0, QItemSelectionModel::NoUpdate);
            f.lstLayer_Click(0);  // the 2000 layer's items
            Choose_Entries(f.lstData, 0, 0, how);
            Click(f.cmdOK);
        });
        runner.Then([](QDialog& d) { Click(Find<QPushButton>(&d, "cmdOK")); });
        w->Menu_Item("mnuTimeSeries_Go")->trigger();
        Process_Events();
        const Attribute_Data& ad = Ad();
        ASSERT_EQ(ad.Data_Info.Layer_Num, 3);
        EXPECT_EQ(Get_Data_Value(ad, 1, 0, 2), 30);
        EXPECT_EQ(Get_Data_Value(ad, 2, 0, 2), 33);
    }
}

// Each case starts from data that would run, or from one layer fewer, and breaks a single
// condition, so the message can be traced to that condition.
TEST_F(Multi_Panel_Test, TimeSeriesSummingSaysWhyItCannotRun) {
    Open();
    const struct {
        const char* What;
        std::function<void(Main_Data&)> Make;
        const char* Refusal;
    } cases[] = {
        {"no time-space map",
         [](Main_Data& d) {
             Make_Time_Data(d);
             d.Map.Current_Map_Info.Time_Mode = false;
         },
         "時空間地図データを使用していません。"},
        {"one layer", [](Main_Data& d) { Make_Time_Data(d, true); }, "レイヤが一つしかありません。"},
        {"layers of one date",
         [](Main_Data& d) {
             Make_Time_Data(d);
             d.Attr.Layers[1].Date = d.Attr.Layers[0].Date;
         },
         "レイヤの時期設定が同一です。"},
    };
    for (const auto& c : cases) {
        c.Make(w->Data());
        w->Init_Data_Panels();
        // The item stays enabled with data: it refuses with its reason.
        ASSERT_TRUE(w->Menu_Item("mnuTimeSeries_Go")->isEnabled()) << c.What;
        // Emptied for each case, so that exactly one request afterwards is the refusal of this
        // case.
        boxes.Box->Requests.clear();
        // A runner with no steps is there to count: zero dialogs shown means the command stopped
        // before opening its window.
        Scripted_Runner runner;
        const int32_t layers = Ad().Data_Info.Layer_Num;
        w->Menu_Item("mnuTimeSeries_Go")->trigger();
        EXPECT_EQ(runner.Shown(), 0) << c.What;
        ASSERT_EQ(boxes.Box->Requests.size(), 1u) << c.What;
        EXPECT_EQ(boxes.Box->Requests[0].Text, c.Refusal) << c.What;
        EXPECT_EQ(boxes.Box->Requests[0].Icon, Box_Icon::Exclamation) << c.What;
        EXPECT_EQ(Ad().Data_Info.Layer_Num, layers) << c.What;
    }
}

namespace {

// A picture of the page in the temporary folder, to look at.
void Save_Shot(QWidget* w, const char* name) { w->grab().save(Screenshot_Path(name)); }

// findChildren goes down through nested widgets and includes hidden ones, so a caption counts even
// when its page is not the current one.
std::vector<std::string> Label_Texts(const QWidget* w) {
    std::vector<std::string> texts;
    for (const QLabel* l : w->findChildren<QLabel*>()) texts.push_back(l->text().toStdString());
    return texts;
}

// A frame's title, the controls inside it and the captions written in it.
struct Frame_Case {
    // May be null when a frame was looked up by name and not found; Expect_Frames stops at such a
    // case.
    QGroupBox* Frame;
    std::string Title;
    std::vector<QWidget*> Holds;
    std::vector<std::string> Captions;
};

void Expect_Frames(const std::vector<Frame_Case>& cases) {
    for (const Frame_Case& c : cases) {
        // A missing frame ends the whole function, so the cases after it are not checked, while
        // the calling test goes on.
        ASSERT_NE(c.Frame, nullptr) << c.Title;
        EXPECT_EQ(c.Frame->title().toStdString(), c.Title) << c.Frame->objectName().toStdString();
        for (QWidget* h : c.Holds)
            EXPECT_TRUE(c.Frame->isAncestorOf(h))
                << h->objectName().toStdString() << " outside " << c.Frame->objectName().toStdString();
        // The captions written in the frame are not cut.
        for (const QLabel* l : c.Frame->findChildren<QLabel*>())
            EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
        for (const QAbstractButton* b : c.Frame->findChildren<QAbstractButton*>()) {
            // A button without a caption, such as a colour button, has no text that could be cut.
            if (b->text().isEmpty()) continue;
            EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
        }
        const std::vector<std::string> texts = Label_Texts(c.Frame);
        for (const std::string& t : c.Captions)
            EXPECT_TRUE(Has(texts, t)) << t << " missing in " << c.Frame->objectName().toStdString();
    }
}

// Two frames shown together never cover each other, and each lies inside
// its page.
void Expect_Apart(const std::vector<QGroupBox*>& frames) {
    for (size_t i = 0; i < frames.size(); ++i) {
        // isHidden is true just for a widget hidden itself, not for one whose page is turned away,
        // so frames can be compared on a page that is not in front.
        if (frames[i]->isHidden()) continue;
        EXPECT_TRUE(frames[i]->parentWidget()->rect().contains(frames[i]->geometry()))
            << frames[i]->objectName().toStdString();
        for (size_t j = i + 1; j < frames.size(); ++j) {
            // Geometry is measured from the parent, so rectangles of frames with different parents
            // cannot be compared.
            if (frames[j]->isHidden() || frames[i]->parentWidget() != frames[j]->parentWidget()) continue;
            EXPECT_FALSE(frames[i]->geometry().intersects(frames[j]->geometry()))
                << frames[i]->objectName().toStdString() << " over " << frames[j]->objectName().toStdString();
        }
    }
}

}  // namespace

// Checks the frames and captions of the three pages, the column of data rows and the frames shown
// for each graph kind, then saves pictures of the pages.
TEST_F(Multi_Panel_Test, FramesAndCaptionsOfThePages) {
    Open();
    Layer_Tab(1);
    Multi_Mode_Panel& m = M();
    const auto& f = m.framMultiSet;
    std::vector<Frame_Case> cases = {
        {f[0], "線種", {m.picMultiBoaderColor[1]}, {}},
        {f[1], "帯グラフ表示", {m.optTateYoko[0], m.optTateYoko[1], m.txtTanpen[0]}, {"長辺：短辺", "１："}},
        {f[2], "最大サイズ", {m.txtCircleBlockMaxSize[2], m.optMultiSize[0], m.optMultiSize[1]}, {}},
        {f[3], "サイズ", {m.txtCircleBlockMaxSize[3]}, {}},
        {f[4], "最大サイズの値", {m.optMultiMaxValue[0], m.optMultiMaxValue[1], m.txtMultiMaxValue}, {}},
        {f[5], "", {m.txtTanpen[1]}, {"縦：横＝　１："}},
        {f[6], "枠", {m.picWakuInColor, m.picWakuLineColor}, {"内部色：", "枠線："}},
        {f[7], "", {m.txtMultiHanVal[0], m.txtMultiHanVal[1], m.txtMultiHanVal[2]}, {"凡例値１：", "凡例値２：", "凡例値３："}},
        {f[8], "線種", {m.picMultiBoaderColor[0]}, {}},
        {m.findChild<QGroupBox*>("framLabelWidth"), "最大幅", {m.txtLabelWidth}, {"％"}},
        {m.findChild<QGroupBox*>("framFontFringe"), "文字の縁取り", {m.cboFontFringeLine, m.picFontFringeColor}, {}},
        {m.findChild<QGroupBox*>("framTripData[0]"), "滞在データ",
         {m.cboTripData[0], m.optTripStayDataMode[0], m.optTripStayDataMode[1]}, {}},
        {m.findChild<QGroupBox*>("framTripData[1]"), "移動データ",
         {m.cboTripData[1], m.optTripMoveDataMode[0], m.optTripMoveDataMode[1]}, {}},
    };
    const char* sets[3] = {"グラフデータセット", "移動データセット", "ラベルデータセット"};
    for (size_t i = 0; i < 3; ++i)
        cases.push_back({m.framGraphData[i], sets[i], {m.cboMultiDataset[i], m.txtMultiTitle[i]}, {"タイトル"}});
    Expect_Frames(cases);
    const std::vector<std::string> label_page = Label_Texts(m.Pages->widget(1));
    for (const char* t : {"線種", "オブジェクト名背景", "データ項目背景"}) EXPECT_TRUE(Has(label_page, t)) << t;

    // The twelve data rows stand in one column, each under its number, and
    // above the hatch button and the frames.
    const QString numbers = QString::fromUtf8("①②③④⑤⑥⑦⑧⑨⑩⑪⑫");
    // In each row the number, the colour and the item name stand from left to right. Rows follow
    // without gaps: with the first at 10 and a height of 20, row 3 starts at 10 + 3 * 20 = 70.
    for (int r = 0; r < 12; ++r) {
        QLabel* number = m.lblMultiDataNumber[size_t(r)];
        ASSERT_NE(number, nullptr) << r;
        EXPECT_EQ(number->objectName(), QString("lblMultiDataNumber[%1]").arg(r));
        EXPECT_EQ(number->text(), numbers.mid(r, 1)) << r;
        const QRect n = number->geometry(), c = m.picMultiDataColor[size_t(r)]->geometry(),
                    t = m.lblMultiDataName[size_t(r)]->geometry();
        EXPECT_EQ(n.left(), m.lblMultiDataNumber[0]->x()) << r;
        EXPECT_EQ(t.left(), m.lblMultiDataName[0]->x()) << r;
        EXPECT_LT(n.right(), c.left()) << r;
        EXPECT_LT(c.right(), t.left()) << r;
        EXPECT_EQ(n.top(), m.lblMultiDataNumber[0]->y() + r * m.lblMultiDataNumber[0]->height()) << r;
        EXPECT_EQ(c.top(), n.top()) << r;
        EXPECT_EQ(t.top(), n.top()) << r;
        if (r == 11) {
            EXPECT_LT(t.bottom(), m.cmdBouGraphHatch->y());
        }
    }
    for (QGroupBox* g : f) EXPECT_GT(g->y(), m.cmdBouGraphHatch->geometry().bottom()) << g->objectName().toStdString();

    // Each graph kind shows its own frames, side by side.
    const std::vector<QGroupBox*> all(f.begin(), f.end());
    // Digit i stands for frame i. "001010011" shows frames 2, 4, 7 and 8 for a pie of variable
    // size; at a fixed size 4 and 7 go, leaving "001000001". The band graph adds frame 1.
    const struct {
        int Kind;
        bool Variable;
        std::string Shown;  // one digit per frame
    } kinds[] = {
        {0, true, "001010011"}, {0, false, "001000001"}, {1, true, "011010011"},
        {2, true, "100101100"}, {3, true, "100101100"},
    };
    for (const auto& k : kinds) {
        m.optMultiMode[size_t(k.Kind)]->click();
        // Size option 1 is the variable size and 0 the fixed one. For line and bar graphs the
        // choice does not enter into the expected frames.
        m.optMultiSize[k.Variable ? 1 : 0]->click();
        std::string shown;
        for (QGroupBox* g : all) shown += g->isHidden() ? '0' : '1';
        EXPECT_EQ(shown, k.Shown) << "kind " << k.Kind;
        Expect_Apart(all);
        EXPECT_EQ(m.picMultiDataColor[0]->isHidden(), k.Kind == 2);
    }
    m.optMultiMode[0]->click();
    m.optMultiSize[1]->click();
    w->resize(w->width(), 1000);
    Process_Events();
    Save_Shot(m.Pages->widget(0), "multi_graph.png");
    m.optMultiMode[3]->click();
    Save_Shot(m.Pages->widget(0), "multi_bar.png");
    Layer_Tab(2);
    Save_Shot(m.Pages->widget(1), "multi_label.png");
    m.Pages->setCurrentIndex(2);  // an area layer has no movement page: shown for the picture only
    Save_Shot(m.Pages->widget(2), "multi_trip.png");
    m.Pages->setCurrentIndex(1);
}

// Types into the number boxes and leaves them, covering refusals with a message, silent refusals,
// the limits themselves and the arrow keys.
TEST_F(Multi_Panel_Test, NumberBoxesRefuseValuesOutOfBounds) {
    Open();
    Layer_Tab(2);
    Multi_Mode_Panel& m = M();
    LabelDataSet& b = Ad().Label_DataSets[static_cast<size_t>(m.Shown_LabelSet)];
    GraphDataSet& g = Ad().Graph_DataSets[static_cast<size_t>(m.Shown_GraphSet)];
    const float width = b.Max_Width;
    // Typed, then the focus leaves the box: the message, the old text, the
    // field unchanged and the focus back in the box for a refusal.
    auto enter = [&](QLineEdit* box, const char* text, QWidget* next) {
        boxes.Box->Requests.clear();
        // The box needs the focus first, since the value is judged when the focus leaves it;
        // setText alone triggers nothing.
        Focus(box);
        box->setText(QString::fromUtf8(text));
        Focus(next);
        Process_Events();
    };
    // The refused rows come first because they expect the width from before the test; once 50 is
    // stored that is no longer the old value. 50 itself is allowed, and full-width digits are read
    // as 30.
    const struct {
        const char* Text;
        std::vector<std::string> Messages;
        float Stored;
    } widths[] = {
        {"60", {"数値が大きすぎます"}, width},
        {"-1", {"数値が小さすぎます"}, width},
        {"50", {}, 50.0f},
        {"３０", {}, 30.0f},
    };
    for (const auto& c : widths) {
        enter(m.txtLabelWidth, c.Text, m.cmdLabelMark);
        EXPECT_EQ(boxes.Box->Texts(), c.Messages) << c.Text;
        EXPECT_EQ(b.Max_Width, c.Stored) << c.Text;
        EXPECT_EQ(m.txtLabelWidth->text().toStdString(), General_Number_Text(c.Stored)) << c.Text;
        // The focus is back in the box exactly when there was a message, and stays on the next
        // control when the value was taken.
        EXPECT_EQ(m.txtLabelWidth->hasFocus(), !c.Messages.empty()) << c.Text;
    }

    Layer_Tab(1);
    m.optMultiMode[0]->click();
    m.optMultiSize[1]->click();
    m.optMultiMaxValue[1]->click();
    enter(m.txtMultiHanVal[1], "-5", m.cmdAddDataSet[0]);
    EXPECT_EQ(boxes.Box->Texts(), std::vector<std::string>{"負の値は使えません"});
    enter(m.txtMultiHanVal[1], "250", m.cmdAddDataSet[0]);
    EXPECT_EQ(g.Legend_Value[1], 250);
    g.Share_Settings[0] = 1000;  // the largest row total
    // Against a largest total of 1000, 999 is refused with the message and 1000 itself is
    // accepted.
    enter(m.txtMultiMaxValue, "999", m.cmdAddDataSet[0]);
    EXPECT_EQ(boxes.Box->Texts(),
              std::vector<std::string>{"最大サイズの値は選択データ合計の最大値よりも大きくなければなりません"});
    enter(m.txtMultiMaxValue, "1000", m.cmdAddDataSet[0]);
    EXPECT_EQ(g.Max_Value, 1000);
    // The ratios go back to their old value without a word.
    g.Band_Ratio = 0.5f;
    m.optMultiMode[1]->click();
    m.txtTanpen[0]->setText("0.5");
    // The band ratio refuses 1.5 and 0 and accepts 1, whereas the ratio of line and bar graphs,
    // tested after it, may be above 1.
    for (const char* t : {"1.5", "0"}) {
        enter(m.txtTanpen[0], t, m.cmdAddDataSet[0]);
        EXPECT_TRUE(boxes.Box->Texts().empty());
        EXPECT_EQ(g.Band_Ratio, 0.5f) << t;
        EXPECT_EQ(m.txtTanpen[0]->text().toStdString(), "0.5");
    }
    enter(m.txtTanpen[0], "1", m.cmdAddDataSet[0]);
    EXPECT_EQ(g.Band_Ratio, 1.0f);
    m.optMultiMode[2]->click();
    enter(m.txtTanpen[1], "3", m.cmdAddDataSet[0]);
    EXPECT_EQ(g.Value_Ratio, 3.0f);

    // Up and Down step round the three legend boxes.
    m.optMultiMode[0]->click();
    Focus(m.txtMultiHanVal[0]);
    const struct {
        int Key;
        size_t Then;
    } steps[] = {{Qt::Key_Up, 2}, {Qt::Key_Up, 1}, {Qt::Key_Down, 2}, {Qt::Key_Down, 0}, {Qt::Key_Down, 1}};
    // Starting in box 0, Up wraps round to 2 and goes on to 1; Down then goes to 2, wraps to 0 and
    // reaches 1.
    for (const auto& s : steps) {
        Key(QApplication::focusWidget(), s.Key);
        EXPECT_EQ(QApplication::focusWidget(), m.txtMultiHanVal[s.Then]);
    }
}

TEST_F(Multi_Panel_Test, SeriesBulkAddFrames) {
    Open();
    // The dialog hides its layer frames when there is one layer, so the checks below hold for such
    // data alone.
    ASSERT_EQ(Ad().Data_Info.Layer_Num, 1);
    Scripted_Runner runner;
    runner.Then([](QDialog& d) {
        auto& f = static_cast<frmSeriesModeSet&>(d);
        std::vector<Frame_Case> cases = {
            {f.Frame4, "設定するデータ", {f.tabData}, {}},
            {f.Frame3, "表示モード", {f.optP_H_W[0], f.optP_H_W[7]}, {}},
            {f.Frame1, "設定先連続表示データセット", {f.optDest[0], f.cboDest, f.optDest[1], f.txtDest}, {"タイトル："}},
        };
        for (size_t t = 0; t < 4; ++t) cases.push_back({f.framLayer[t], "レイヤ", {f.cboLayer[t]}, {}});
        Expect_Frames(cases);
        // One layer: no layer frames, the lists start at the top.
        for (size_t t = 0; t < 4; ++t) EXPECT_TRUE(f.framLayer[t]->isHidden());
        // The list begins above where the hidden layer frame would end, which shows that it has
        // moved up into the free space.
        EXPECT_LT(f.lstData[0]->y(), f.framLayer[0]->y() + f.framLayer[0]->height());
        Expect_Apart({f.Frame4, f.Frame1});
        EXPECT_FALSE(f.Frame3->geometry().intersects(f.lstData[0]->geometry()));
        Save_Shot(&d, "series_bulk_add.png");
        // Rejected, so taking the picture adds nothing to the series sets.
        d.reject();
    });
    w->Menu_Item("mnuSetSeriesmode")->trigger();
    EXPECT_EQ(runner.Shown(), 1);
}

// Puts an item with a very long title into both lists and measures the columns against the widest
// text in them.
TEST_F(Multi_Panel_Test, ListColumnsFitTheirTexts) {
    Open();
    // A long title, wider than a column's first width.
    Get_Item_Ref(Ad(), Item_Of(Ad(), "平均寿命"), 0).Title = "平均寿命（男女別・都道府県別・二千二十年国勢調査）";
    Choose_Item("人口密度", Solo_Mode::Paint);
    QTest::mouseClick(w->cmdSeriesSet[0], Qt::LeftButton);
    QTest::mouseClick(w->cmdOverLay_Set, Qt::LeftButton);
    const std::string long_title = "平均寿命（男女別・都道府県別・二千二十年国勢調査）";
    Choose_Item(long_title, Solo_Mode::Paint);
    QTest::mouseClick(w->cmdSeriesSet[0], Qt::LeftButton);
    Choose_Item(long_title, Solo_Mode::Symbol_Size);
    QTest::mouseClick(w->cmdOverLay_Set, Qt::LeftButton);
    for (QTreeWidget* t : {w->Series_Page->ListViewSeries, w->OverLay_Page->ListViewOverLay}) {
        ASSERT_EQ(t->topLevelItemCount(), 2);
        const QFontMetrics fm(t->font());
        for (int c = 0; c < t->columnCount(); ++c) {
            // The header may have another font than the rows, so it is measured with its own
            // metrics and the rows with those of the tree.
            int widest = t->header()->fontMetrics().horizontalAdvance(t->headerItem()->text(c));
            for (int r = 0; r < t->topLevelItemCount(); ++r)
                widest = std::max(widest, fm.horizontalAdvance(t->topLevelItem(r)->text(c)));
            EXPECT_GE(t->columnWidth(c), widest) << t->objectName().toStdString() << " column " << c;
        }
    }
    Total_Tab(2);
    Save_Shot(w->Series_Page, "series_list.png");
    Total_Tab(1);
    Save_Shot(w->OverLay_Page, "overlay_list.png");
}
// The pages are built when a display type of theirs is first shown, filled
// from the loaded data, and take their keyboard place between the
// single-item panel and 重ね合わせセット as when built with the window.
TEST_F(Multi_Panel_Test, ThePagesAreBuiltWhenFirstShown) {
    Open();
    EXPECT_EQ(w->Multi_Panel, nullptr);
    Layer_Tab(1);  // graph
    ASSERT_NE(w->Multi_Panel, nullptr);
    EXPECT_TRUE(w->Multi_Panel->isVisible());
    EXPECT_FALSE(w->Mode_Panel->isVisible());
    w->grab().save(Screenshot_Path("zv_main_window_graph_page.png"));
    EXPECT_EQ(M().cboMultiDataset[0]->count(), Layer_Block(Ad().Layers[0], 1).Num);
    std::vector<QWidget*> order;
    QWidget* x = w.get();
    // Qt links the widgets in a ring, so the walk starts at the window and ends on reaching it
    // again. The limit of 5000 stops the walk if the ring does not lead back.
    do {
        if (x->focusPolicy() & Qt::TabFocus) order.push_back(x);
        x = x->nextInFocusChain();
    } while (x != w.get() && order.size() < 5000);
    // Gives a widget's place among those that Tab reaches, or the length of the list when it is
    // not among them.
    auto at = [&](QWidget* widget) { return std::find(order.begin(), order.end(), widget) - order.begin(); };
    auto* last_solo = Find<QPushButton>(w->Mode_Panel, "picConLinePat[3]");
    EXPECT_LT(at(last_solo), at(M().cboMultiDataset[0]));
    EXPECT_LT(at(M().cboMultiDataset[2]), at(w->cmdOverLay_Set));
    // The two set buttons have to be direct neighbours, so nothing from the newly built pages may
    // have slipped in between.
    EXPECT_EQ(at(w->cmdOverLay_Set) + 1, at(w->cmdSeriesSet[0]));
    Layer_Tab(0);
    EXPECT_FALSE(w->Multi_Panel->isVisible());
    EXPECT_TRUE(w->Mode_Panel->isVisible());
}
