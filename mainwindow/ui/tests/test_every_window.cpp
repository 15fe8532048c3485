// Every window, dialog, panel and picker of the program, opened offscreen
// with the sample loaded, from the window that opens it where a click or a
// menu item opens it, and checked for texts cut by their controls (the
// shared text check; a modal dialog is checked by the scripted runner as it
// shows, a window that stays open by the case itself).
#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <fstream>
#include <functional>
#include <set>

#include "attrdata/ui/pickers.h"
#include "common/ui/launchers.h"
#include "common/ui/message_window.h"
#include "common/ui/placement.h"
#include "datagrid/ui/grid_window.h"
#include "datagrid/ui/restructure_windows.h"
#include "draw/view_transform.h"
#include "editordialogs/ui/object_dialogs.h"
#include "editorwindow/ui/map_editor_window.h"
#include "editpanel/ui/map_editor_panel.h"
#include "main_window_fixture.h"
#include "mainwindow/ui/mode_panel.h"
#include "mainwindow/ui/multi_dialogs.h"
#include "mapdata/map_build.h"
#include "mapdata/ui/idokedo_dialogs.h"
#include "mapdata/ui/time_dialogs.h"
#include "output/ui/figure_panel.h"
#include "output/ui/point_line_import_dialog.h"
#include "output/ui/print_tools.h"
#include "output/ui/print_window.h"
#include "output/ui/series_fileout_dialog.h"
#include "output/ui/set3d_window.h"
#include "pickers/ui/arrow_dialog.h"
#include "pickers/ui/color_picker.h"
#include "pickers/ui/font_picker.h"
#include "pickers/ui/hatch_picker.h"
#include "pickers/ui/line_kind_patterns.h"
#include "pickers/ui/line_pattern_dialogs.h"
#include "pickers/ui/mark_dialogs.h"
#include "pickers/ui/picture_dialogs.h"

namespace {

struct Every_Window_Test : Main_Window_Test {
    std::unique_ptr<frmSettei> w;
    frmPrint* p = nullptr;

    void Open() {
        w = Window("\"" + Sample_Csv() + "\"");
        w->show();
        p = w->Print_Window;
        Redraw();
    }
    // The output window draws the single item again.
    void Redraw() {
        Layer_Tab(0);
        p->Draw_Current_Data();
        Process_Events();
    }
    QWidget* Main() { return w.get(); }
    void Main_Menu(const char* name) { w->Menu_Item(name)->trigger(); }
    void Output_Menu(const char* name) { p->Menu(name)->trigger(); }
    void Button(const char* name) {
        auto* b = Find<QPushButton>(w.get(), name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_TRUE(b->isVisible() && b->isEnabled()) << name << " cannot be pressed";
        b->click();
    }
    // The single-item panel on a page with one of its mode options chosen.
    QWidget* Solo_Mode(int tab, const char* option) {
        Layer_Tab(0);
        w->Mode_Panel->tabSoloMode->setCurrentIndex(tab);
        Find<QRadioButton>(w.get(), option)->click();
        Process_Events();
        return w.get();
    }
    // A page of the layer display tabs (single item, graph, label) or of the
    // total mode tabs (per layer, overlay, series).
    QWidget* Layer_Tab(int i) {
        Total_Tab(0);
        w->tabLayerMode->setCurrentIndex(i);
        emit w->tabLayerMode->tabBarClicked(i);
        Process_Events();
        return w.get();
    }
    QWidget* Total_Tab(int i) {
        w->TabTotalMode->setCurrentIndex(i);
        emit w->TabTotalMode->tabBarClicked(i);
        Process_Events();
        return w.get();
    }
    // The output window's popup on the country's symbol point.
    void Object_Popup(const char* country, const char* item) {
        Redraw();
        const Attribute_Data& ad = w->Data().Attr;
        Point_Data at{};
        for (int32_t r = 0; r < ad.Layers[0].Object_Num; ++r)
            if (ad.Layer_Objects[size_t(r)].Name == country) at = ad.Layer_Objects[size_t(r)].Symbol_Point;
        const QPoint px(MapX_to_ScrX(Current_Draw_Context, at.X), MapY_to_ScrY(Current_Draw_Context, at.Y));
        QTest::mousePress(p->picMap, Qt::RightButton, {}, px);
        QTest::mouseRelease(p->picMap, Qt::RightButton, {}, px);
        QMenu* popup = p->Tools().Shown_Popup();
        ASSERT_NE(popup, nullptr);
        QAction* a = popup->findChild<QAction*>(item);
        ASSERT_NE(a, nullptr) << item;
        popup->close();
        a->trigger();
    }
};

std::string Joined(const std::vector<std::string>& texts) {
    std::string all;
    for (const std::string& t : texts) all += t + "\n";
    return all;
}

struct Window_Case {
    std::string name;
    // Opens the window; returns a window that stays open (checked here), or
    // null when it showed modal dialogs (checked by the runner).
    std::function<QWidget*(Every_Window_Test&)> open;
    int modal = 0;  // the modal dialogs it shows
    // Closes a window that holds the others back (the figure panel, whose
    // mode disables the main window).
    std::function<void(Every_Window_Test&)> close;
    Text_Check check = Text_Check::All;
};

std::vector<Window_Case> Cases() {
    using T = Every_Window_Test;
    std::vector<Window_Case> cases;
    auto modal = [&](std::string name, std::function<void(T&)> open, int count = 1) {
        cases.push_back({std::move(name), [open](T& t) -> QWidget* { return open(t), nullptr; }, count, {}});
    };
    auto window = [&](std::string name, std::function<QWidget*(T&)> open, std::function<void(T&)> close = {},
                      Text_Check check = Text_Check::All) {
        cases.push_back({std::move(name), std::move(open), 0, std::move(close), check});
    };

    // The main window: each page of the single-item panel in each mode,
    // the panels of several data items, overlay and series.
    const char* class_modes[] = {"optP_H_W[0]", "optP_H_W[1]", "optP_H_W[2]", "optP_H_W[3]"};
    const char* symbol_modes[] = {"optMark_Block[0]", "optMark_Block[1]", "optMark_Block[2]"};
    const char* isoline_modes[] = {"optContorInterval[0]", "optContorInterval[1]", "optContorInterval[2]",
                                   "optContorInterval[3]"};
    for (const char* o : class_modes)
        window(std::string("single-item panel, classes, ") + o, [o](T& t) { return t.Solo_Mode(0, o); });
    for (const char* o : symbol_modes)
        window(std::string("single-item panel, symbols, ") + o, [o](T& t) { return t.Solo_Mode(1, o); });
    for (const char* o : isoline_modes)
        window(std::string("single-item panel, isolines, ") + o, [o](T& t) { return t.Solo_Mode(2, o); });
    window("graph panel", [](T& t) { return t.Layer_Tab(1); });
    window("label panel", [](T& t) { return t.Layer_Tab(2); });
    window("overlay panel", [](T& t) { return t.Total_Tab(1); });
    window("series panel", [](T& t) { return t.Total_Tab(2); });

    // The main window's menus and buttons.
    struct Menu_Dialog {
        const char *dialog, *item;
    };
    const Menu_Dialog main_menus[] = {{"options dialog", "mnuOption"},
                                      {"version window", "mnuVersion"},
                                      {"symbol places from data items", "mnuSymbolLocationSet"},
                                      {"label places from data items", "mnuLabelLocationSet"},
                                      {"series bulk-add dialog", "mnuSetSeriesmode"},
                                      {"attribute data comment", "mnuComment"},
                                      {"legend settings copy", "mnuLegendSetCopy"},
                                      {"buffer analysis", "mnuBaffer"},
                                      {"distance measurement", "mnuMesure_Distance"},
                                      {"cross tabulation", "mnuCross"}};
    for (const Menu_Dialog& m : main_menus)
        modal(std::string(m.dialog) + " (" + m.item + ")", [m](T& t) { t.Main_Menu(m.item); });
    window("frequency table (cmdFrequency)", [](T& t) {
        t.Solo_Mode(0, "optP_H_W[0]");
        t.Button("cmdFrequency");
        return Message_Window();
    });
    window("data values (cmdShowData)", [](T& t) {
        t.Button("cmdShowData");
        return Message_Window();
    });
    window("statistics (cmdShowStatistics)", [](T& t) {
        t.Button("cmdShowStatistics");
        return Message_Window();
    });
    window("data information (mnuInfo)", [](T& t) { return t.Main_Menu("mnuInfo"), Message_Window(); });
    modal("inner data dialog (cmdInnerData[2])", [](T& t) {
        t.Solo_Mode(0, "optP_H_W[2]");
        t.Button("cmdInnerData[2]");
    });
    modal("time-series summing window", [](T& t) { Show_Time_Series_Window(t.w->Data(), t.w.get()); });
    modal("movement subjects dialog", [](T& t) { Show_Trip_Subjects_Dialog(t.w->Data().Attr, 0, 0, t.w.get()); });
    modal("layer and data item picker", [](T&) {
        int32_t layer = 0, item = 0;
        Select_Layer_Data(Program_Data().Attr, layer, item, 0, "", -1, -1, -1, -1);
    });
    // The attribute table viewing and editing the sample (its cells hold the
    // data: only its own texts and the headings must fit), closed unchanged.
    for (const char* item : {"mnuDataShow", "mnuDataEditor"})
        window(
            std::string("attribute table (") + item + ")",
            [item](T& t) -> QWidget* {
                t.Main_Menu(item);
                auto* g = static_cast<QWidget*>(t.w->Grid_Window());
                // The test screen (800 x 600) is narrower than the window's
                // design: give it the room a desktop screen gives.
                if (g) g->showNormal(), g->resize(1000, 700);
                return g;
            },
            [](T& t) {
                if (auto* g = static_cast<QWidget*>(t.w->Grid_Window())) g->close();
                Process_Events();
                t.p->show();
                t.Redraw();
            },
            Text_Check::Not_Grid_Cells);
    modal("search condition list (mnuConditionSet)", [](T& t) { t.Main_Menu("mnuConditionSet"); });
    modal("search condition editor (cmdAdd)", [](T& t) {
        frmLimitationDataSet list(t.w->Data().Attr, t.w.get());
        list.cmdAdd_Click();
    });
    modal("item mapping of edited data", [](T& t) {
        const Attribute_Data& ad = t.w->Data().Attr;
        Map_Old_Data_Items(t.w.get(), ad, ad, {0});
    });
    modal("list choice", [](T&) { Select_from_List(2, {"一", "二"}, "選択", 0); });
    modal("line thinning dialog", [](T&) {
        float distance = 1, area = 1;
        int16_t note = 0;
        Input_ThinningPoint_Distance(true, true, distance, area, note, "km");
    });

    // Pickers, opened by the panel's sample buttons in their class modes.
    struct Picker_Button {
        const char *picker, *mode, *button;
    };
    const Picker_Button pickers[] = {{"colour", "optP_H_W[0]", "picPaintColor[0]"},
                                     {"hatch", "optP_H_W[1]", "picHatch[0]"},
                                     {"mark", "optP_H_W[2]", "picClassMark[0]"},
                                     {"line pattern", "optP_H_W[3]", "picODLine[0]"},
                                     {"arrow", "optP_H_W[3]", "cmdODArrowSet"}};
    for (const Picker_Button& b : pickers)
        modal(std::string(b.picker) + " picker (" + b.button + ")", [b](T& t) {
            t.Solo_Mode(0, b.mode);
            t.Button(b.button);
        });
    modal("font picker (cmdLabelFont[0])", [](T& t) {
        t.Layer_Tab(2);
        t.Button("cmdLabelFont[0]");
    });
    modal("line end picker", [](T&) {
        Line_Pattern pattern;
        Show_Line_Edge_Dialog(pattern);
    });
    modal("mark shape picker", [](T&) { Show_Mark_Shape_Dialog(); });
    modal("hatch mark picker", [](T&) {
        Cross_Mark mark{};
        Show_Hatch_Mark_Dialog(mark);
    });
    modal("picture positioning", [](T&) {
        float ax = 0, ay = 0, bx = 1, by = 1;
        Show_Gazo_Positioning(-1, ax, ay, bx, by);
    });

    // Dates, periods and latitude/longitude.
    modal("date dialog", [](T&) {
        int32_t date = 20000001;
        Set_Date_by_Dialog(date);
    });
    modal("period dialog", [](T&) {
        int32_t start = -1, end = -1;
        Set_TimeSpan_by_Dialog(start, end);
    });
    modal("date-time period dialog", [](T&) {
        double start = 0, end = 0;
        Set_DateTimeSpan_by_Dialog(start, end);
    });
    modal("latitude/longitude, decimal", [](T&) {
        float la = 35, lo = 135;
        Input_IdoKedo(la, lo, -1, true);
    });
    modal("latitude/longitude, degrees, minutes and seconds", [](T&) {
        float la = 35, lo = 135;
        Input_IdoKedo(la, lo, 0, true);
    });
    modal("two reference points", [](T&) {
        float a = 35, b = 135, c = 36, d = 136;
        Geodetic_Datum datum = Datum_JGD2000;
        Input_IdoKedo_Points(a, b, c, d, datum, true, "基準点１", "基準点２");
    });

    // The output window, its menus, popups and the windows they open.
    window("output window", [](T& t) -> QWidget* { return t.p; });
    const Menu_Dialog output_menus[] = {{"output size", "mnuViewSize"},
                                        {"navigator", "mnuMoveSphere"},
                                        {"screen settings", "mnuScreen_Setting"},
                                        {"background image", "mnuWMSBackImage"},
                                        {"line kind patterns", "mnuVectorLinePat"},
                                        {"picture library", "mnuPictureViwer"},
                                        {"view options, every page", "mnuSetAccesary"},
                                        {"print dialog", "mnuPrinter"},
                                        {"object search", "mnuSearchObject"},
                                        {"dummy objects and groups", "mnuChangeDummyObjectGroup"}};
    for (const Menu_Dialog& m : output_menus)
        modal(std::string(m.dialog) + " (" + m.item + ")", [m](T& t) {
            t.Redraw();  // a picture older than the view is not printed
            t.Output_Menu(m.item);
        });
    // The accessories' popups.
    const Menu_Dialog accessory_menus[] = {{"scale bar settings", "mnuScaleSet"},
                                           {"compass settings", "mnuCompass_Cng"},
                                           {"title font", "mnuTitleFont_Cng"},
                                           {"legend settings", "mnuLegendFont_Cng"}};
    for (const Menu_Dialog& m : accessory_menus)
        modal(std::string(m.dialog) + " (" + m.item + ")",
              [m](T& t) { t.p->Tools().Accessory_Command(QString::fromLatin1(m.item)); });
    window("reference window (mnuInstance)", [](T& t) -> QWidget* {
        t.Output_Menu("mnuInstance");
        return t.p->Instances.back();
    });
    modal("object links (popup mnuAddLink)", [](T& t) { t.Object_Popup("ブラジル", "mnuAddLink"); });
    modal("synthetic objects (mnuSyntheticObject)", [](T& t) {
        // One synthetic object of two countries for the while.
        Attribute_Data& ad = t.w->Data().Attr;
        const Attribute_Data kept = ad;
        SyntheticObject s;
        s.Name = "南米二国";
        s.Start_Date = s.End_Date = -1;
        s.Members = {{0, "ブラジル", true}, {1, "アルゼンチン", true}};
        s.Member_Num = 2;
        ad.Synthetic_Objects.assign(1, s);
        ad.Layers[0].First_Synthetic = 0;
        ad.Layers[0].Synthetic_Num = 1;
        ad.Data_Count.Synthetic_Num = 1;
        t.Main_Menu("mnuSyntheticObject");
        ad = kept;
    });
    window("object attributes (popup mnuSCR_Property)", [](T& t) {
        t.Object_Popup("ブラジル", "mnuSCR_Property");
        return Message_Window();
    });
    window(
        "figure panel (mnuPointingFigure)",
        [](T& t) -> QWidget* {
            t.Output_Menu("mnuPointingFigure");
            return &Figure_Panel(*t.p);
        },
        [](T& t) { Figure_Panel(*t.p).End_Figure_Mode(); });
    modal("point and line import", [](T& t) {
        std::string text;
        int32_t sort = 0;
        Show_PointLine_Import(
            t.p, "点取り込み", t.w->Data().Map.Current_Map_Info, [](bool) { return std::string(); }, text, sort);
    });
    modal("series output", [](T& t) { Show_Series_Fileout(*t.p); });
    // The 3-D view it turns on refuses the object popup: after those.
    window("3-D settings (mnuSet3D)", [](T& t) -> QWidget* {
        t.Output_Menu("mnuSet3D");
        return t.p->Tools().Set3D_Window();
    });
    // The movement page, with movement data of two subjects loaded.
    window("movement panel", [](T& t) -> QWidget* {
        const std::string csv = t.dir.filePath("trips.csv").toStdString();
        std::ofstream(csv) << "MAP,world\r\nLAYER,人,TRIP_DEFINITION\r\nTITLE,年齢\r\nA,30\r\nB,40\r\n"
                              "LAYER,移動,TRIP\r\nTITLE,場所,到着,出発,人数\r\n"
                              "A,日本,200001010000,200001020000,1\r\nA,カナダ,200001030000,200001040000,2\r\n"
                              "B,ブラジル,200001010000,200001050000,3\r\n";
        if (!t.w->Open_Data_File(csv)) return nullptr;
        emit t.w->cboLayer_Menu->activated(1);
        Process_Events();
        EXPECT_TRUE(t.w->tabLayerMode->isTabEnabled(3));
        return t.Layer_Tab(3);
    });
    modal("movement subjects (cmdLimitSubjects)", [](T& t) { t.Button("cmdLimitSubjects"); });
    modal("movement display period (cmdTripPrintDuration[0])", [](T& t) { t.Button("cmdTripPrintDuration[0]"); });
    // Last: the start dialogue of a main window started without a file, and
    // the blank map's question, answered Yes, which lets the data go.
    modal("start dialogue", [](T& t) { t.Window("", true); });
    modal("blank map window (mnuMapViewer)", [](T& t) {
        t.boxes.Box->Answers = {Box_Answer::Yes};
        t.Main_Menu("mnuMapViewer");
    });
    // The map editor from the main window's menu, with the bundled world
    // map, and its dialogs; closing it shows the main window again.
    window("map editor (mnuMapEditor) with the world map", [](T& t) -> QWidget* {
        t.boxes.Box->Answers = {Box_Answer::Yes};
        t.Main_Menu("mnuMapEditor");
        frmMapEditor* e = t.w->Map_Editor();
        if (!e || !e->MapFile_Read(Source_Dir() + "/samples/world.mpf", "world.mpf")) return nullptr;
        Process_Events();
        return e;
    });
    // The editor's object dialogs: from its menus, and those of the editing
    // panel through the editor as their host.
    const Menu_Dialog editor_menus[] = {{"representative points from a table", "mnuCenterPSet"},
                                        {"default attribute data", "mnuDefAttDataEdit"},
                                        {"default attribute display", "mnuDefAtrShow"},
                                        {"object name copy", "mnuObjectNameCopy"},
                                        {"options", "mnuOption"}};
    for (const Menu_Dialog& m : editor_menus)
        modal(std::string(m.dialog) + " (" + m.item + ")",
              [m](T& t) { t.w->Map_Editor()->Menu_Item(m.item)->trigger(); });
    modal("aggregated objects from a table", [](T& t) { Show_AggrObj_Clip_Set(*t.w->Map_Editor()); });
    // Two default items of the first group while the windows of values are open.
    auto with_items = [](T& t, const std::function<void(frmMapEditor&)>& open) {
        Map_Data& m = t.w->Map_Editor()->Edited_Map();
        const Object_Kind kept = m.ObjectKind_Data[0];
        Add_DefAttr_Item(m, 0, "人口", "人");
        Add_DefAttr_Item(m, 0, "区分", "CAT");
        open(*t.w->Map_Editor());
        m.ObjectKind_Data[0] = kept;
    };
    modal("default values of the edited object", [with_items](T& t) {
        with_items(t, [](frmMapEditor& e) {
            Init_Object(e.Edited_Map().Edit_Object);
            e.Edited_Map().Edit_Object.Kind = 0;
            e.Menu_Item("mnuObjDefAttrSet")->trigger();
        });
    });
    modal("default values of several objects", [with_items](T& t) {
        with_items(t, [](frmMapEditor& e) { Show_Multi_Object_DefAttr(e, 0, {0, 1}); });
    });
    modal("member use periods", [](T& t) {
        Map_Data& m = t.w->Map_Editor()->Edited_Map();
        m.Edit_Object.Element = {{0, 0, {}}, {1, 0, {}}};
        m.Edit_Object.Element_Num = 2;
        Show_Member_Periods(*t.w->Map_Editor(), 0);
        Init_Object(m.Edit_Object);
    });
    modal("aggregated object choice", [](T& t) { Show_AggrObj_Set(*t.w->Map_Editor(), {0}); });
    modal("line kind change", [](T& t) {
        LineKind_Change_Answer answer;
        Show_LineKind_Change(*t.w->Map_Editor(), {0, 1}, answer);
    });
    // The editing panel with the first object taken into editing (its
    // stacked pages are all checked), then cancelled.
    window(
        "editing panel (an object picked in the map editor)",
        [](T& t) -> QWidget* {
            frmMapEditorPanel* p = t.w->Map_Editor()->Panel();
            p->Object_Select(0);
            Process_Events();
            return p;
        },
        [](T& t) { t.w->Map_Editor()->Panel()->cmdObjectCancel_Click(); });
    modal("map precision (mnuMapDetail)", [](T& t) {
        t.w->Map_Editor()->Menu_Item("mnuMapDetail")->trigger();
        t.boxes.Box->Answers = {Box_Answer::Yes};
        t.w->Map_Editor()->close();
        EXPECT_TRUE(t.w->isVisible());
    });
    return cases;
}

TEST_F(Every_Window_Test, NoTextIsCutInAnyWindow) {
    Open();
    Scripted_Runner runner;
    for (const Window_Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < c.modal; ++i) runner.Then([](QDialog&) {});
        const int before = runner.Shown();
        QWidget* shown = c.open(*this);
        Process_Events();
        EXPECT_EQ(runner.Shown() - before, c.modal) << c.name << "\n" << Joined(boxes.Box->Texts());
        boxes.Box->Requests.clear();
        if (c.modal == 0) {
            ASSERT_NE(shown, nullptr) << c.name;
            EXPECT_TRUE(shown->isVisible()) << c.name;
            EXPECT_TRUE(Texts_Fit(shown, c.check)) << c.name;
        }
        if (c.close) c.close(*this);
    }
}

// Every dialog opens next to the mouse cursor (just right of it, or centred
// on it where its window asks so), except those that their window places
// elsewhere on purpose; the standard message boxes and file dialogs are
// placed by the system.
TEST_F(Every_Window_Test, EveryDialogOpensAtTheMouseCursor) {
    Open();
    // Centred on the screen by their windows.
    const std::set<QString> elsewhere = {"frmBuffer", "frmGetDistance", "frmLayerObjectCombine", "frmMED_DefAttData",
                                         "frmGridDataRefference"};
    const QPoint cursor(300, 220);
    QCursor::setPos(cursor);
    std::vector<std::string> wrong;
    Scripted_Runner runner;
    for (const Window_Case& c : Cases()) {
        for (int i = 0; i < c.modal; ++i)
            runner.Then([&, name = c.name](QDialog& d) {
                if (qobject_cast<QMessageBox*>(&d) || qobject_cast<QFileDialog*>(&d)) return;
                if (elsewhere.count(d.objectName())) return;
                // The cursor as the dialog was placed (a case may have moved it).
                if (!At_The_Cursor(&d)) {
                    const QPoint now = QCursor::pos();
                    const QSize size = d.frameGeometry().size();
                    wrong.push_back(name + ": " + d.objectName().toStdString() + " \"" + d.windowTitle().toStdString() +
                                    "\" at " + std::to_string(d.x()) + "," + std::to_string(d.y()) + " cursor " +
                                    std::to_string(now.x()) + "," + std::to_string(now.y()) + " size " +
                                    std::to_string(size.width()) + "x" + std::to_string(size.height()));
                }
            });
        c.open(*this);
        Process_Events();
        QCursor::setPos(cursor);  // a window may have warped it
        if (c.close) c.close(*this);
    }
    EXPECT_TRUE(wrong.empty()) << Joined(wrong);
}

}  // namespace
