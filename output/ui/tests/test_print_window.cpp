// The output window driven offscreen: its controls and menus, the drawing
// with its guard and progress, the redraw-time rule, the wheel, and the
// output commands checked with ImageMagick and poppler.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QThread>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/monotonic_clock.h"
#include "accessories/background_image.h"
#include "accessories/background_tiles.h"
#include "accessories/tests/background_fixture.h"
#include "common/file_util.h"
#include "common/text_encoding.h"
#include "common/twips.h"
#include "draw/view_transform.h"
#include "mapdata/projection.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/testing/ui_testing.h"
#include "output/ui/print_dialog.h"
#include "output/ui/size_dialog.h"
#include "window_fixture.h"

using namespace output_test;

namespace {

namespace fs = std::filesystem;
const std::string Shots = std::string(ZV_TEST_DIR) + "/screenshots/";

// A window over the output fixture, drawn once.
struct Window_Test : ::testing::Test {
    // The widgets' application first: the map fixture would otherwise make
    // a plain GUI application of its own.
    struct App_First {
        App_First() { Test_App(); }
    } app_first;
    Output_Data data;
    Print_Session session;
    std::string folder;
    frmPrint* w = nullptr;
    fs::path dir;

    void SetUp() override {
        Test_App();
        dir = fs::path(Temp_Dir()) / ("zv_print_window_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        folder = dir.string();
        w = new frmPrint;
        w->Set_Source(Source());
        w->resize(360, 640);
    }
    void TearDown() override {
        delete w;
        if (Keep_Dir().empty()) fs::remove_all(dir);
    }
    Print_Window_Source Source() {
        Print_Window_Source s = Window_Source(data);
        s.Output_Folder = &folder;
        s.Printing = &session;
        return s;
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    void Draw() {
        w->Draw_Current_Data();
        Process_Events();
    }
    std::string Saved_Canvas() {
        const std::string p = Path("canvas.png");
        w->Map_Canvas().save(QString::fromStdString(p));
        return p;
    }
};

TEST_F(Window_Test, MenuTreeAndControls) {
    const std::pair<const char*, const char*> items[] = {
        {"mnuFile", "ファイル(&F)"},
        {"mnuSaveMetaFile", "画像の保存(&S)"},
        {"mnuSaveAsWorldFile", "ワールドファイル付きで画像保存(&D)"},
        {"mnuSaveWeb", "Webページとして保存(&W)"},
        {"mnuSaveKML", "KML形式で保存(&K)"},
        {"mnuSaveGoogleMaps", "Googleマップに出力(&G)"},
        {"mnuTileMapOut", "タイルマップ作成(&T)"},
        {"mnuSeries_Fileout", "連続表示モードのファイル出力(&C)"},
        {"mnuEdit", "編集(&E)"},
        {"mnuClip", "コピー(&C)"},
        {"mnuInstance", "参照ウインドウにコピー(&R)"},
        {"mnuSearchObject", "オブジェクト検索(&O)"},
        {"mnuAnalysis", "分析(&A)"},
        {"mnuDistanceMenu", "距離測定(&L)"},
        {"mnuDistance[0]", "複数地点を指定して距離測定(&L)"},
        {"mnuDistance[1]", "１地点とオブジェクト間の距離測定(&O)"},
        {"mnuArea", "面積測定(&S)"},
        {"mnuDaen", "標準偏差楕円(&D)"},
        {"mnuView", "表示(&V)"},
        {"mnuReprint", "再描画(&P)"},
        {"mnuViewSize", "地図画面サイズ変更(&R)"},
        {"mnuRange", "表示範囲指定(&A)"},
        {"mnuMoveSphere", "表示位置移動(&M)"},
        {"mnuPlus[0]", "拡大(&E)"},
        {"mnuPlus[1]", "縮小(&S)"},
        {"mnuScreen_Setting", "画面設定保存・切り替え(&C)"},
        {"mnuChangeDummyObjectGroup", "ダミーオブジェクト・グループ変更(&D)"},
        {"mnuWMSBackImage", "背景画像設定(&B)"},
        {"mnuSet3D", "3D表示ON(&3)"},
        {"mnuOption", "オプション(&O)"},
        {"mnuVectorLinePat", "線種ラインパターン設定(&L)"},
        {"mnuPictureViwer", "画像設定(&P)"},
        {"mnuSetAccesary", "オプション(&O)"},
        {"mnuPointingFigure", "図形モード(&F)"},
        {"mnuPrinter", "印刷(&P)"},
        {"mnuHelp", "ヘルプ(&H)"},
    };
    for (const auto& [name, caption] : items) {
        QAction* a = w->Menu(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_EQ(a->text().toStdString(), caption) << name;
    }
    EXPECT_EQ(w->Menu("mnuClip")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    // The menu bar in the order of the form.
    QStringList bar;
    for (QAction* a : w->menuBar()->actions()) bar << a->objectName();
    EXPECT_EQ(bar, (QStringList{"mnuFile", "mnuEdit", "mnuAnalysis", "mnuView", "mnuOption", "mnuPointingFigure",
                                "mnuPrinter", "mnuHelp"}));
    const struct {
        const char* name;
        const char* caption;
        const char* tip;
    } buttons[] = {{"cmdSeries[1]", "→", "次のデータへ"},
                   {"cmdSeries[0]", "←", "前のデータへ"},
                   {"cmdPrintAll", "◎", "全体を表示します"},
                   {"cmdBack", "B", "背景画像を表示します"},
                   {"cmdInit", "初期化", ""}};
    for (const auto& b : buttons) {
        auto* button = Find<QPushButton>(w, b.name);
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(button->text().toStdString(), b.caption);
        EXPECT_EQ(button->toolTip().toStdString(), b.tip);
    }
    for (const char* name : {"picMap", "picCover", "picSeries", "StatusBar", "ProgressLabel"})
        EXPECT_NE(Find_Widget(w, name), nullptr) << name;
    EXPECT_TRUE(Texts_Fit(w));
}

TEST_F(Window_Test, DrawsTheMapAndLaysItOut) {
    Draw();
    EXPECT_EQ(w->Drawings_Made(), 1);
    EXPECT_EQ(w->Reprint_Flag, 0);
    EXPECT_EQ(w->Map_Canvas().size(), w->picMap->size());
    EXPECT_FALSE(w->picCover->isVisible());
    // The canvas fills the client area above the status bar; the buttons sit on the status bar.
    EXPECT_EQ(w->picMap->width(), w->centralWidget()->width());
    EXPECT_EQ(w->picMap->height() + w->StatusBar->height(), w->centralWidget()->height());
    EXPECT_EQ(w->cmdPrintAll->geometry().right() + 1, w->centralWidget()->width() - w->cmdPrintAll->width());
    EXPECT_EQ(w->cmdBack->geometry().right() + 1, w->cmdPrintAll->x());
    EXPECT_FALSE(w->cmdBack->isVisible());  // a map without coordinates
    EXPECT_FALSE(w->Menu("mnuSaveAsWorldFile")->isEnabled());
    EXPECT_EQ(w->windowTitle().toStdString(), "区分");
    // The map itself: the mesh's classes.
    const QImage& c = w->Map_Canvas();
    EXPECT_GT(Count_Colour(c, Rgb_Of(Class_Colours[0])), 1000);
    EXPECT_GT(Count_Colour(c, Rgb_Of(Class_Colours[2])), 1000);
    std::string why;
    EXPECT_TRUE(Compare_Screenshot(w, Shots + "print_window.png", why)) << why;
}

TEST_F(Window_Test, StalePictureRefusesEveryOutput) {
    Draw();
    Scripted_Boxes boxes;
    Scripted_Files files;
    w->Reprint_Flag = -1;
    w->mnuClip_Click();
    w->mnuSaveMetaFile_Click();
    w->mnuSaveAsWorldFile_Click();
    w->mnuPrinter_Click();
    EXPECT_EQ(
        boxes.Box->Texts(),
        (std::vector<std::string>{"もう一度描画してからコピーしてください。", "もう一度描画してから保存してください。",
                                  "もう一度描画してから保存してください。", "もう一度描画してから印刷してください。"}));
    for (const Box_Request& r : boxes.Box->Requests) EXPECT_EQ(r.Icon, Box_Icon::Exclamation);
    EXPECT_TRUE(files.Dialogs->Requests.empty());
    // The redraw clears it; then saving works.
    w->mnuReprint_Click();
    EXPECT_EQ(w->Reprint_Flag, 0);
    files.Dialogs->Answers.push_back({Path("after.png")});
    w->mnuSaveMetaFile_Click();
    EXPECT_TRUE(fs::exists(Path("after.png")));
}

TEST_F(Window_Test, RedrawCommandComputesTheIsolineGridAnew) {
    // The redraw command has an isoline display's grid built again from
    // the data; a resize redraws from the grid as it is.
    Isoline_Grid grid;
    Print_Window_Source s = Source();
    s.Isoline = &grid;
    s.Reprint_Time_Limit = 0.5f;
    w->Set_Source(s);
    Draw();
    grid.Isoline_Grid_Stale = false;
    const int before = w->Drawings_Made();
    w->Last_Draw_Time = 0;
    w->resize(w->width() + 40, w->height());
    Process_Events();
    ASSERT_EQ(w->Drawings_Made(), before + 1);
    EXPECT_FALSE(grid.Isoline_Grid_Stale);
    w->Menu("mnuReprint")->trigger();
    EXPECT_EQ(w->Drawings_Made(), before + 2);
    EXPECT_TRUE(grid.Isoline_Grid_Stale);
}

TEST_F(Window_Test, ResizeRuleAtItsBoundary) {
    data.style.Acc_Base = 0;
    Draw();
    Print_Window_Source s = Source();
    s.Reprint_Time_Limit = 0.5f;
    w->Set_Source(s);
    // A drawing exactly as long as the limit: only laid out, picture stale.
    w->Last_Draw_Time = 0.5;
    const int before = w->Drawings_Made();
    w->resize(w->width() + 40, w->height());
    Process_Events();
    EXPECT_EQ(w->Drawings_Made(), before);
    EXPECT_EQ(w->Reprint_Flag, -1);
    EXPECT_NE(w->Map_Canvas().width(), w->picMap->width());  // the old picture stays
    // A little quicker: redrawn at once.
    w->Re_Mapping();
    w->Last_Draw_Time = 0.499;
    const int again = w->Drawings_Made();
    w->resize(w->width() - 40, w->height());
    Process_Events();
    EXPECT_EQ(w->Drawings_Made(), again + 1);
    EXPECT_EQ(w->Map_Canvas().size(), w->picMap->size());
    // During a mouse tool always redrawn.
    w->Last_Draw_Time = 9;
    w->Set_Mouse_Mode(Print_Mode::Measure);
    w->resize(w->width() + 30, w->height());
    Process_Events();
    EXPECT_EQ(w->Drawings_Made(), again + 2);
    EXPECT_EQ(w->Reprint_Flag, 0);
    // The client area never goes below 50 pixels.
    w->Set_Mouse_Mode(Print_Mode::Pointer);
    w->resize(w->width(), w->height() - w->centralWidget()->height() + 20);
    Process_Events();
    EXPECT_EQ(w->centralWidget()->height(), 50);
}

TEST_F(Window_Test, WheelZoomsAboutTheCanvasCentre) {
    Draw();
    const Screen_View v = data.ctx.Map_View;
    Draw_Context screen = data.ctx;
    const float cx = ScrX_to_MapX(screen, w->Canvas_Width() / 2.0f),
                cy = ScrY_to_MapY(screen, w->Canvas_Height() / 2.0f);
    const int before = w->Drawings_Made();
    QWheelEvent away(QPointF(20, 20), w->picMap->mapToGlobal(QPointF(20, 20)), {}, QPoint(0, 120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &away);  // the window watches its wheel
    EXPECT_EQ(w->Drawings_Made(), before + 1);
    const Rect_Data& r = data.ctx.Map_View.View_Rect;
    EXPECT_NEAR(r.X1, cx - (cx - v.View_Rect.X1) / 1.3, 1e-3);
    EXPECT_NEAR(r.Y2, cy + (v.View_Rect.Y2 - cy) / 1.3, 1e-3);
    const Rect_Data narrowed = r;
    QWheelEvent towards(QPointF(20, 20), w->picMap->mapToGlobal(QPointF(20, 20)), {}, QPoint(0, -120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &towards);
    EXPECT_NEAR(r.X2 - r.X1, (narrowed.X2 - narrowed.X1) / 0.7, 1e-2);
    // The whole map again.
    w->cmdPrintAll_Click();
    EXPECT_EQ(data.ctx.Map_View.View_Rect.X2, data.ctx.Map_View.Map_Extent.X2);
}

TEST_F(Window_Test, ImagesAreTheCanvasPixels) {
    Draw();
    Scripted_Boxes boxes;
    Scripted_Files files;
    const std::string canvas = Saved_Canvas();
    for (const char* name : {"map.png", "map.bmp", "map.jpg", "map.emf", "map.svg"}) {
        files.Dialogs->Answers.push_back({Path(name)});
        w->mnuSaveMetaFile_Click();
    }
    ASSERT_EQ(files.Dialogs->Requests.size(), 5u);
    const File_Dialog_Request& r = files.Dialogs->Requests[0];
    EXPECT_EQ(r.Title, "画像保存");
    EXPECT_EQ(r.Folder, dir.string());
    ASSERT_EQ(r.Filters.size(), 5u);
    EXPECT_EQ(r.Filters[0].Description, "拡張メタファイル");
    EXPECT_EQ(r.Filters[0].Pattern, "*.emf");
    EXPECT_EQ(r.Filters[1].Description, "ビットマップ");
    EXPECT_EQ(r.Filters[2].Description, "pngファイル");
    EXPECT_EQ(r.Filters[3].Description, "jpgファイル");
    EXPECT_EQ(boxes.Box->Texts()[0], Path("map.png") + "を保存しました。");
    EXPECT_EQ(boxes.Box->Texts().size(), 5u);
    EXPECT_EQ(Run_Command("compare -metric AE " + canvas + " " + Path("map.png") + " null: 2>&1"), "0");
    EXPECT_EQ(Run_Command("compare -metric AE " + canvas + " " + Path("map.bmp") + " null: 2>&1"), "0");
    EXPECT_EQ(Run_Command("identify -format '%m %w %h %Q' " + Path("map.jpg")),
              "JPEG " + std::to_string(w->Canvas_Width()) + " " + std::to_string(w->Canvas_Height()) + " 80");
    EXPECT_EQ(Run_Command("identify -format '%m' " + Path("map.bmp")), "BMP3");  // a Windows bitmap
    std::ifstream emf(Path("map.emf"), std::ios::binary);
    char head[44] = {};
    emf.read(head, sizeof head);
    EXPECT_EQ(std::string(head + 40, 4), " EMF");
    EXPECT_TRUE(fs::file_size(Path("map.svg")) > 1000);
    // A folder that cannot be written: the failure, no success message.
    // The message says so and gives the writer's reason: the file named and
    // the system's words for what went wrong.
    for (const char* name : {"no/such/map.png", "no/such/map.jpg", "no/such/map.emf", "no/such/map.svg"}) {
        files.Dialogs->Answers.push_back({Path(name)});
        w->mnuSaveMetaFile_Click();
        const std::string text = boxes.Box->Texts().back();
        EXPECT_EQ(text.rfind("保存できませんでした。\r\n", 0), 0u) << text;
        EXPECT_NE(text.find(Path(name)), std::string::npos) << text;
        EXPECT_NE(text.find("（"), std::string::npos) << text;
        EXPECT_EQ(boxes.Box->Requests.back().Icon, Box_Icon::Critical) << name;
    }
    // A kind the window does not write.
    files.Dialogs->Answers.push_back({Path("map.gif")});
    w->mnuSaveMetaFile_Click();
    EXPECT_EQ(boxes.Box->Texts().back(), "保存できませんでした。\r\n拡張子「GIF」の画像形式には保存できません。");
    EXPECT_FALSE(fs::exists(Path("map.gif")));
}

// The web page, KML, web map and tile map items follow the display
// settings, as the other items do.
TEST_F(Window_Test, ExportsFollowTheDisplay) {
    const struct {
        Coord_System system;
        bool world_file, kml;
    } cases[] = {{System_None, false, false}, {System_LatLong, true, true}, {System_Plane, true, true}};
    for (const auto& c : cases) {
        data.em.map.Current_Map_Info.Coordinate.System = c.system;
        Draw();
        w->Set_Print_Menu_Enabled();
        EXPECT_EQ(w->Menu("mnuTileMapOut")->isEnabled(), c.kml) << Stored_Number(c.system);
        EXPECT_EQ(w->Menu("mnuSaveGoogleMaps")->isEnabled(), c.kml) << Stored_Number(c.system);
        EXPECT_TRUE(w->Menu("mnuSaveWeb")->isEnabled()) << Stored_Number(c.system);
        EXPECT_EQ(w->Menu("mnuSaveKML")->isEnabled(), c.kml) << Stored_Number(c.system);
        EXPECT_EQ(w->Menu("mnuSaveAsWorldFile")->isEnabled(), c.world_file) << Stored_Number(c.system);
        EXPECT_TRUE(w->Menu("mnuSaveMetaFile")->isEnabled());
    }
}

// A world-file PNG that cannot be written names the file and the reason.
TEST_F(Window_Test, WorldFileSaveFailureGivesTheReason) {
    data.em.map.Current_Map_Info.Coordinate = {
        System_LatLong, Datum_JGD2000, 0, Map_Projection::Equirectangular, {135, 0}};
    Draw();
    Scripted_Boxes boxes;
    Scripted_Files files;
    files.Dialogs->Answers.push_back({Path("no/such/geo.png")});
    w->mnuSaveAsWorldFile_Click();
    ASSERT_EQ(boxes.Box->Texts().size(), 1u);
    const std::string text = boxes.Box->Texts()[0];
    EXPECT_EQ(text.rfind("保存できませんでした。\r\n", 0), 0u) << text;
    EXPECT_NE(text.find(Path("no/such/geo.png")), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(Path("no/such/geo.pngw")));
}

// New data: the old picture goes, the hover reads nothing off it and the
// outputs ask for a drawing, until the window draws again.
TEST_F(Window_Test, NewDataClearTheOldPicture) {
    data.em.map.Current_Map_Info.Coordinate = {
        System_LatLong, Datum_JGD2000, 0, Map_Projection::Equirectangular, {135, 0}};  // the hover shows the place
    Draw();
    ASSERT_TRUE(w->Has_Picture());
    const QPoint at(w->picMap->width() / 2, w->picMap->height() / 2);
    QTest::mouseMove(w->picMap, at);
    ASSERT_FALSE(w->Status_Panels[0]->text().isEmpty());  // the old map's place
    // Another data set arrives with its own view.
    data.ctx.Map_View.View_Rect.X1 += 1000;
    data.ctx.Map_View.View_Rect.X2 += 1000;
    w->Clear_Picture();
    EXPECT_FALSE(w->Has_Picture());
    const QImage& c = w->Map_Canvas();
    EXPECT_EQ(Count_Colour(c, qRgb(255, 255, 255)), int64_t(c.width()) * c.height());
    for (QLabel* l : w->Status_Panels) EXPECT_TRUE(l->text().isEmpty());
    QTest::mouseMove(w->picMap, at + QPoint(5, 5));
    for (QLabel* l : w->Status_Panels) EXPECT_TRUE(l->text().isEmpty());
    Scripted_Boxes boxes;
    Scripted_Files files;
    w->mnuSaveMetaFile_Click();
    EXPECT_EQ(boxes.Box->Texts(), std::vector<std::string>{"もう一度描画してから保存してください。"});
    EXPECT_TRUE(files.Dialogs->Requests.empty());
    // Drawn again: the hover works once more.
    w->Re_Mapping();
    EXPECT_TRUE(w->Has_Picture());
    QTest::mouseMove(w->picMap, at);
    EXPECT_FALSE(w->Status_Panels[0]->text().isEmpty());
    // Data taken away: nothing left to show either.
    w->Set_Source(Print_Window_Source{});
    EXPECT_FALSE(w->Has_Picture());
    EXPECT_EQ(Count_Colour(c, qRgb(255, 255, 255)), int64_t(c.width()) * c.height());
}

// A click on the status bar hides the pointer's position, the next one shows
// it again; new data show it; a map without coordinates ignores the click.
TEST_F(Window_Test, StatusBarClickShowsOrHidesThePosition) {
    data.em.map.Current_Map_Info.Coordinate = {System_LatLong, Datum_JGD2000, 0, Map_Projection::Equirectangular, {135, 0}};
    Draw();
    const QPoint at(w->picMap->width() / 2, w->picMap->height() / 2);
    auto place_shown = [&](int step) {
        QTest::mouseMove(w->picMap, at + QPoint(step + 1, step + 1));  // a move, wherever the mouse was
        return w->Status_Panels[0]->text().startsWith('(');
    };
    ASSERT_TRUE(place_shown(0));
    for (int panel = 0; panel < 3; ++panel) {
        QTest::mouseClick(w->Status_Panels[size_t(panel)], Qt::LeftButton);
        EXPECT_FALSE(w->Status_Panels[0]->text().startsWith('(')) << panel;  // emptied at once
        EXPECT_FALSE(place_shown(1)) << panel;
        QTest::mouseClick(w->Status_Panels[size_t(panel)], Qt::LeftButton);
        EXPECT_TRUE(place_shown(2)) << panel;
    }
    QTest::mouseClick(w->Status_Panels[1], Qt::LeftButton);
    ASSERT_FALSE(place_shown(3));
    w->Show_Pointer_Position();  // new data
    EXPECT_TRUE(place_shown(4));
    data.em.map.Current_Map_Info.Coordinate.System = System_None;
    Draw();
    w->Status_Panels[0]->setText("x");
    QTest::mouseClick(w->Status_Panels[1], Qt::LeftButton);
    EXPECT_EQ(w->Status_Panels[0]->text(), "x");
}

// The window keeps its frame's place: saved and reopened any number of
// times it neither creeps nor grows, and a place off the screen is brought
// back so that its title bar can be reached.
TEST_F(Window_Test, ReopensWhereItWas) {
    Draw();
    w->move(130, 90);
    Process_Events();
    const QRect frame = w->frameGeometry();
    const QSize size = w->size();
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(w->close());
        Process_Events();
        const Print_Window_Position& p = data.ctx.Map_View.Print_Window_Pos;
        EXPECT_EQ(TwipsX(p.Left), frame.left());
        EXPECT_EQ(TwipsY(p.Top), frame.top());
        Draw();
        EXPECT_EQ(w->frameGeometry(), frame) << round;
        EXPECT_EQ(w->size(), size) << round;
    }
    // Stored above and left of the screen: placed on it.
    const QRect screen = w->screen()->availableGeometry();
    w->close();
    Process_Events();
    data.ctx.Map_View.Print_Window_Pos.Left = float((screen.left() - 300) * Twips_Per_Pixel_X);
    data.ctx.Map_View.Print_Window_Pos.Top = float((screen.top() - 200) * Twips_Per_Pixel_Y);
    Draw();
    EXPECT_EQ(w->frameGeometry().topLeft(), screen.topLeft());
}

// The background image dialog from the output window: the menu refuses a
// map without latitude/longitude; on one with them it opens the dialog and
// draws after OK only; the background button switches a shown background
// off and opens the dialog for a hidden one, its right click always.
TEST_F(Window_Test, TheBackgroundDialogOpensFromTheWindow) {
    Draw();
    Scripted_Boxes boxes;
    Scripted_Runner runner;
    QAction* menu = w->Menu("mnuWMSBackImage");
    ASSERT_TRUE(menu->isEnabled());
    menu->trigger();
    EXPECT_EQ(boxes.Box->Texts(), std::vector<std::string>{"緯度経度座標系の地図ファイルの場合でないと使用できません。"});
    EXPECT_EQ(boxes.Box->Requests.back().Icon, Box_Icon::Exclamation);
    EXPECT_EQ(runner.Shown(), 0);

    // The image sets come from the program's kept folder.
    const std::string sets = Path("sets");
    for (auto [name, text] : std::initializer_list<std::pair<const char*, const char*>>{
             {"/dataset.txt", "1\r\n\"x\",\"ds\"\r\n"},
             {"/ds/mapinfo.txt", "タイトル=試験\r\n横方向地形図数=4\r\n縦方向地形図数=3\r\n"
                                 "地形図１枚あたり横方向画像数=2\r\n地形図１枚あたり縦方向画像数=2\r\n"
                                 "西端経度=139.5\r\n北端緯度=36.0\r\n"},
             {"/ds/map_tikeizu_info.txt", "0\r\n"},
             {"/ds/map_watizu_info.txt", "1\r\n\"W2000\",2000,2005,\"x\"\r\n"}}) {
        std::string sjis;
        ASSERT_TRUE(Utf8_to_Sjis(text, sjis).ok);
        fs::create_directories(fs::path(sets + name).parent_path());
        ASSERT_TRUE(Replace_File(sets + name, sjis));
    }
    Folder_Setting_Info folders;
    folders.Folder[Folder_RVMap] = sets;
    Print_Window_Source source = Source();
    source.Folders = &folders;
    w->Set_Source(source);
    data.em.map.Current_Map_Info.Coordinate = {
        System_LatLong, Datum_JGD2000, 0, Map_Projection::Equirectangular, {135, 0}};
    Draw();
    BackImage_Setting& back = data.style.Back_Image;
    back.Show = 0;
    auto choose_osm = [](QDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "背景画像設定");
        EXPECT_TRUE(Find<QCheckBox>(&d, "chkBackImage")->isChecked());
        auto* list = Find<QListWidget>(&d, "lstRVMapDataset");
        EXPECT_TRUE(list->isEnabled());
        EXPECT_EQ(list->count(), 1);
        Click(Find<QRadioButton>(&d, "optData[9]"));
        Click(Find<QPushButton>(&d, "cmdOk"));
    };
    auto cancel = [](QDialog& d) { Click(Find<QPushButton>(&d, "cmdCancel")); };
    int drawn = w->Drawings_Made();
    runner.Then(cancel);
    menu->trigger();
    EXPECT_EQ(runner.Shown(), 1);
    EXPECT_EQ(w->Drawings_Made(), drawn);  // cancelled: no drawing
    EXPECT_EQ(back.Show, 0);
    runner.Then(choose_osm);
    menu->trigger();
    EXPECT_EQ(runner.Shown(), 2);
    EXPECT_EQ(back.Kind, 9);
    EXPECT_EQ(back.Show, -1);
    EXPECT_EQ(w->Drawings_Made(), drawn + 1);
    // The button: shown, so switched off and drawn; hidden, so the dialog.
    ASSERT_TRUE(w->cmdBack->isVisible());
    w->cmdBack->click();
    EXPECT_EQ(back.Show, 0);
    EXPECT_EQ(w->Drawings_Made(), drawn + 2);
    EXPECT_EQ(runner.Shown(), 2);
    runner.Then(choose_osm);
    w->cmdBack->click();
    EXPECT_EQ(runner.Shown(), 3);
    EXPECT_EQ(back.Show, -1);
    EXPECT_EQ(w->Drawings_Made(), drawn + 3);
    // The right button opens the settings of a shown background.
    runner.Then(cancel);
    QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(3, 3), w->cmdBack->mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(w->cmdBack, &right);
    EXPECT_EQ(runner.Shown(), 4);
    EXPECT_EQ(back.Show, -1);
    EXPECT_EQ(w->Drawings_Made(), drawn + 3);
    EXPECT_EQ(boxes.Box->Texts().size(), 1u);  // nothing refused on the way
}

// The background image on the output window's canvas, drawn by the
// program's drawer from the user's images of a folder the test writes:
// after OK it lies under the map (the cells cover it, the empty part of
// the map shows it, the metafile holds it), drawn after the data it shows
// through the cells by its transparency, and the button's left click
// switches it off again.
TEST_F(Window_Test, TheBackgroundImageIsDrawnUnderTheMap) {
    constexpr QRgb back_colour = qRgb(0, 160, 80);
    const QRgb white = qRgb(255, 255, 255);
    data.em.map.Current_Map_Info.Coordinate = {
        System_LatLong, Datum_JGD2000, 0, Map_Projection::Equirectangular, {135, 0}};
    Print_Window_Source source = Source();
    source.Drawer = nullptr;  // the program's drawer
    w->Set_Source(source);
    Draw();
    // One picture over the whole map and beyond it.
    const Map_Info& info = data.em.map.Current_Map_Info;
    double west = 1e9, east = -1e9, south = 1e9, north = -1e9;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {double(kW), 0.0}, {0.0, double(kH)}, {double(kW), double(kH)}}) {
        double lon = 0, lat = 0;
        Zahyo_to_IdoKedo(lon, lat, x, y, info);
        west = std::min(west, lon), east = std::max(east, lon);
        south = std::min(south, lat), north = std::max(north, lat);
    }
    const double mx = (east - west) / 2, my = (north - south) / 2;
    const std::string user = Path("user");
    fs::create_directories(user);
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(back_colour);
    ASSERT_TRUE(picture.save(QString::fromStdString(user + "/a.png")));
    std::ostringstream csv;
    csv.precision(10);
    csv << "西端経度,東端経度,北端緯度,南端緯度\r\na.png," << west - mx << "," << east + mx << "," << north + my << ","
        << south - my << "\r\n";
    std::string sjis;
    ASSERT_TRUE(Utf8_to_Sjis(csv.str(), sjis).ok);
    ASSERT_TRUE(Replace_File(user + "/position.csv", sjis));
    BackImage_Setting& back = data.style.Back_Image;
    back.Show = 0;
    back.User_Folder = user;
    // Probes through the view transform: inside cell 1, and on the map
    // below the mesh away from the roads and the stations.
    auto at = [&](float x, float y) {
        return w->Map_Canvas().pixel(MapX_to_ScrX(w->Context(), x), MapY_to_ScrY(w->Context(), y));
    };
    const Point_Data cell = Cell_Inner_Point(0);
    auto in_cell = [&] { return at(cell.X, cell.Y); };
    auto empty = [&] { return at(75, 425); };
    const QRgb cell_colour = in_cell();
    ASSERT_NE(cell_colour, white);
    ASSERT_EQ(empty(), white);

    // The right button opens the settings: the user's images, opaque,
    // before the data, OK.
    Scripted_Boxes boxes;
    Scripted_Runner runner;
    runner.Then([](QDialog& d) {
        Click(Find<QRadioButton>(&d, "optData[5]"));
        EXPECT_TRUE(Find<QCheckBox>(&d, "chkBackImage")->isChecked());
        Find<QScrollBar>(&d, "ScrAlpha")->setValue(0);
        Click(Find<QRadioButton>(&d, "optImageTiming[0]"));
        Click(Find<QPushButton>(&d, "cmdOk"));
    });
    QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(3, 3), w->cmdBack->mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(w->cmdBack, &right);
    ASSERT_EQ(runner.Shown(), 1);
    EXPECT_EQ(back.Show, -1);
    EXPECT_EQ(back.Kind, 5);
    EXPECT_EQ(back.Timing, 0);
    EXPECT_EQ(empty(), back_colour) << "the picture on the map";
    EXPECT_EQ(in_cell(), cell_colour) << "the cells over it";
    w->grab().save(Screenshot_Path("zv_print_background.png"));
    const Metafile_Output svg = w->View_Metafile(Metafile_Kind::SVG);
    ASSERT_TRUE(svg.Ok()) << svg.Error;
    EXPECT_TRUE(svg.Bytes.contains("<image")) << "the metafile draws the picture as well";

    // After the data at 50 % transparency: the cells show it through.
    runner.Then([](QDialog& d) {
        Find<QScrollBar>(&d, "ScrAlpha")->setValue(50);
        Click(Find<QRadioButton>(&d, "optImageTiming[1]"));
        Click(Find<QPushButton>(&d, "cmdOk"));
    });
    w->Menu("mnuWMSBackImage")->trigger();
    ASSERT_EQ(runner.Shown(), 2);
    EXPECT_EQ(back.Timing, 1);
    EXPECT_EQ(back.Transparency, 50);
    const QRgb blend = in_cell();
    const int alpha = (100 - 50) * 255 / 100;  // the picture's share
    auto mix = [&](int over, int under) { return (over * alpha + under * (255 - alpha)) / 255; };
    EXPECT_NEAR(qRed(blend), mix(qRed(back_colour), qRed(cell_colour)), 2);
    EXPECT_NEAR(qGreen(blend), mix(qGreen(back_colour), qGreen(cell_colour)), 2);
    EXPECT_NEAR(qBlue(blend), mix(qBlue(back_colour), qBlue(cell_colour)), 2);

    // The left button while it is shown: off, no dialog.
    QTest::mouseClick(w->cmdBack, Qt::LeftButton);
    EXPECT_EQ(runner.Shown(), 2);
    EXPECT_EQ(back.Show, 0);
    EXPECT_EQ(empty(), white);
    EXPECT_EQ(in_cell(), cell_colour);
    EXPECT_TRUE(boxes.Box->Texts().empty());
}

// Web tiles the view lacks are asked for after the drawing, from a server
// of the test's own, at the zoom the program's speed option allows; when
// they are in, the window draws again with them.
TEST_F(Window_Test, MissingTilesArriveAndTheMapIsDrawnAgain) {
    constexpr QRgb tile_colour = qRgb(200, 120, 40);
    bg_test::Loopback_Server server;
    Tile_Service_Tables tables;
    tables.Tile_Service_OSM = {"試験タイル", "試験", server.Base(), "", 0, 0, 18, ".png"};
    data.em.map.Current_Map_Info.Coordinate = {
        System_LatLong, Datum_JGD2000, 0, Map_Projection::Equirectangular, {135, 0}};
    Print_Window_Source source = Source();
    source.Drawer = nullptr;  // the program's drawer
    source.Tile_Services = &tables;
    const int16_t speed = 6;  // fewer than 50 tiles a view
    source.Back_Image_Speed = &speed;
    w->Set_Source(source);
    BackImage_Setting& back = data.style.Back_Image;
    back = BackImage_Setting{};
    back.Kind = 9;
    back.Transparency = 0;
    back.Timing = 0;
    Draw();
    auto empty = [&] { return w->Map_Canvas().pixel(MapX_to_ScrX(w->Context(), 75), MapY_to_ScrY(w->Context(), 425)); };
    ASSERT_EQ(empty(), qRgb(255, 255, 255));
    // Every tile of the view (all of them missing from an empty cache)
    // answers in one colour.
    back.Show = -1;
    BackImage_Setting asked = back;
    Tile_Cache empty_cache(Path("cache"));
    const Background_Sources sources{&tables, &empty_cache, nullptr, speed};
    const Download_Plan plan =
        Plan_Background_Downloads(asked, w->Context(), data.em.map.Current_Map_Info, sources);
    ASSERT_FALSE(plan.Items.empty());
    const Background_Sources standard{&tables, &empty_cache, nullptr, 3};
    ASSERT_LT(Plan_Background_Downloads(asked, w->Context(), data.em.map.Current_Map_Info, standard).Items.size(),
              plan.Items.size())
        << "the option chooses a finer zoom";
    for (const Download_Item& item : plan.Items)
        server.Answer(QUrl(QString::fromStdString(item.Url)).path().toStdString(),
                      {200, bg_test::Png_Bytes(bg_test::Solid(256, 256, tile_colour)), "image/png"});
    const int drawn = w->Drawings_Made();
    w->Re_Mapping();
    EXPECT_EQ(w->Drawings_Made(), drawn + 1);
    EXPECT_EQ(empty(), qRgb(255, 255, 255)) << "the drawing does not wait for the network";
    for (int i = 0; i < 400 && w->Drawings_Made() == drawn + 1; ++i) bg_test::Spin(50);
    EXPECT_EQ(w->Drawings_Made(), drawn + 2) << "drawn again once the tiles arrived";
    EXPECT_EQ(empty(), tile_colour);
    int asked_for = 0;
    for (const auto& [path, n] : server.Requests) asked_for += n;
    EXPECT_EQ(asked_for, int(plan.Items.size()));
    // Nothing is missing any more: no further download, no further drawing.
    bg_test::Spin(300);
    EXPECT_EQ(w->Drawings_Made(), drawn + 2);
}

// A map no world file can place says why before any dialog opens.
TEST_F(Window_Test, WorldFileRefusedBeforeTheDialog) {
    data.em.map.Current_Map_Info.Coordinate = {
        System_Plane, Datum_JGD2000, 0, Map_Projection::Equirectangular, {0, 0}};  // plane rectangular without a zone
    Draw();
    EXPECT_TRUE(w->Menu("mnuSaveAsWorldFile")->isEnabled());
    Scripted_Boxes boxes;
    Scripted_Files files;
    w->mnuSaveAsWorldFile_Click();
    EXPECT_TRUE(files.Dialogs->Requests.empty());
    EXPECT_EQ(boxes.Box->Texts(),
              std::vector<std::string>{"平面直角座標系の系番号が1～19でないため、ワールドファイルで位置を表せません。"});
}

TEST_F(Window_Test, WorldFileBesideThePng) {
    data.em.map.Current_Map_Info.Coordinate = {
        System_LatLong, Datum_JGD2000, 0, Map_Projection::Equirectangular, {135, 0}};
    Draw();
    EXPECT_TRUE(w->Menu("mnuSaveAsWorldFile")->isEnabled());
    EXPECT_TRUE(w->cmdBack->isVisible());
    Scripted_Boxes boxes;
    Scripted_Files files;
    files.Dialogs->Answers.push_back({Path("geo.png")});
    w->mnuSaveAsWorldFile_Click();
    ASSERT_EQ(files.Dialogs->Requests.size(), 1u);
    EXPECT_EQ(files.Dialogs->Requests[0].Filters.size(), 1u);
    EXPECT_EQ(files.Dialogs->Requests[0].Filters[0].Description, "pngファイル");
    EXPECT_EQ(boxes.Box->Texts(), std::vector<std::string>{Path("geo.png") + "を保存しました。"});
    ASSERT_TRUE(fs::exists(Path("geo.pngw")));
    EXPECT_EQ(Run_Command("compare -metric AE " + Saved_Canvas() + " " + Path("geo.png") + " null: 2>&1"), "0");
    std::ifstream f(Path("geo.pngw"));
    std::vector<double> l;
    for (double v; f >> v;) l.push_back(v);
    ASSERT_EQ(l.size(), 6u);
    EXPECT_LT(l[3], 0);
}

TEST_F(Window_Test, PrintsAtTheDialogsZoomAndOffset) {
    for (const char* tool : {"pdfinfo", "pdftoppm", "convert"}) ASSERT_TRUE(Have(tool)) << tool;
    Draw();
    session.Choose_Printer(Pdf_Printer_Name);
    session.Printer->Device().setPageSize(QPageSize(QPageSize::A4));
    session.Printer->Device().setPageOrientation(QPageLayout::Landscape);
    Scripted_Files files;
    files.Dialogs->Answers.push_back({Path("page.pdf")});
    Scripted_Runner runner;
    Print_Placement placement;
    runner.Then([&](QDialog& d) {
        auto& p = static_cast<frmPrinter&>(d);
        EXPECT_EQ(d.windowTitle(), "印刷");
        EXPECT_TRUE(Find<QRadioButton>(&d, "optPaperDir[2]")->isChecked());
        EXPECT_EQ(Find<QComboBox>(&d, "cboMaxSize")->currentText(), "100");
        EXPECT_EQ(Find<QComboBox>(&d, "cboMaxSize")->count(), 10);
        Find<QComboBox>(&d, "cboMaxSize")->setCurrentText("50");
        Click(Find<QPushButton>(&d, "cmdPrintGo"));
        placement = p.Placement;
    });
    runner.Then([](QDialog& d) {  // the dialog opens again after the page; Cancel ends
        auto* size = Find<QComboBox>(&d, "cboMaxSize");
        EXPECT_EQ(size->currentText(), "50");  // kept from the last 印刷実行
        Click(Find<QPushButton>(&d, "Command2"));
    });
    const Screen_View view = data.ctx.Map_View;
    w->mnuPrinter_Click();
    EXPECT_EQ(runner.Shown(), 2);
    EXPECT_EQ(data.ctx.Map_View.Device_Rect.Right, view.Device_Rect.Right);  // the screen's view is back
    ASSERT_TRUE(fs::exists(Path("page.pdf")));
    const std::string info = Run_Command("pdfinfo " + Path("page.pdf"));
    EXPECT_NE(info.find("842 x 595 pts (A4)"), std::string::npos) << info;  // landscape A4
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;

    Run_Command("pdftoppm -r 150 -png -singlefile " + Path("page.pdf") + " " + Path("page"));
    std::istringstream size(Run_Command("identify -format '%w %h' " + Path("page.png")));
    int page_w = 0, page_h = 0;
    size >> page_w >> page_h;
    EXPECT_NEAR(page_w, 842 / 72.0 * 150, 1);  // landscape A4 (842 x 595 points) at 150 dpi
    EXPECT_NEAR(page_h, 595 / 72.0 * 150, 1);
    std::istringstream box(Run_Command("convert " + Path("page.png") + " -fuzz 10% -format '%@' info:"));
    int bw = 0, bh = 0, bx = 0, by = 0;
    char x, p1, p2;
    ASSERT_TRUE(box >> bw >> x >> bh >> p1 >> bx >> p2 >> by);
    const int res = session.Printer->Resolution();
    const QRect paint = session.Printer->Device().pageLayout().paintRectPixels(res);
    const double k = 150.0 / res;
    EXPECT_NEAR(bx, (paint.left() + placement.Offset_X) * k, 2);
    EXPECT_NEAR(by, (paint.top() + placement.Offset_Y) * k, 2);
    EXPECT_NEAR(bw, placement.Zoom * w->Canvas_Width() * k, 2);
    EXPECT_NEAR(bh, placement.Zoom * w->Canvas_Height() * k, 2);
    // 50 % of the printable height (the canvas is the taller shape).
    EXPECT_NEAR(placement.Zoom * w->Canvas_Height(), paint.height() / 2.0, 1);
}

// 印刷実行 keeps the size and the place for the next show; キャンセル,
// Escape and the close box alike give them up, so the show after them starts
// again at 100 %.
TEST_F(Window_Test, EveryCancelOfThePrintDialogForgetsTheKeptSize) {
    Draw();
    session.Choose_Printer(Pdf_Printer_Name);
    const std::vector<std::pair<const char*, std::function<void(QDialog&)>>> cancels = {
        {"キャンセル", [](QDialog& d) { Click(Find<QPushButton>(&d, "Command2")); }},
        {"Escape", [](QDialog& d) { Key(&d, Qt::Key_Escape); }},
        {"close box", [](QDialog& d) { d.close(); }},
    };
    int n = 0;
    for (const auto& [how, cancel] : cancels) {
        Scripted_Files files;
        files.Dialogs->Answers.push_back({Path("kept" + std::to_string(++n) + ".pdf")});
        Scripted_Runner runner;
        runner.Then([](QDialog& d) {
            Find<QComboBox>(&d, "cboMaxSize")->setCurrentText("50");
            Click(Find<QPushButton>(&d, "cmdPrintGo"));
        });
        runner.Then([&, how = how, cancel = cancel](QDialog& d) {  // shown again after the page
            EXPECT_EQ(Find<QComboBox>(&d, "cboMaxSize")->currentText(), "50") << how;
            cancel(d);
        });
        w->mnuPrinter_Click();
        ASSERT_EQ(runner.Shown(), 2) << how;
        runner.Then([how = how](QDialog& d) {
            EXPECT_EQ(Find<QComboBox>(&d, "cboMaxSize")->currentText(), "100") << how;
            Click(Find<QPushButton>(&d, "Command2"));
        });
        w->mnuPrinter_Click();
        EXPECT_EQ(runner.Shown(), 3) << how;
    }
}

// A filled object of several parts (a peninsula with a chain of islands)
// printed to a PDF file and turned into pixels by pdftoppm at the scale of
// the screen: the page shows no line where the screen shows none (no
// joining edges between the parts).
TEST_F(Window_Test, PrintedIslandChainHasNoLinesTheScreenHasNot) {
    for (const char* tool : {"pdftoppm", "pdfinfo"}) ASSERT_TRUE(Have(tool)) << tool;
    // Cell 1 (class a, red) gets five islands in the empty lower right of the map.
    Map_Data& m = data.em.map;
    std::vector<Point_Data> islands;
    for (int k = 0; k < 5; ++k) {
        const float x = 190.0f + 20 * k, y = 380.0f + 15 * k;
        const int32_t l = Add_Line(m, {{x, y}, {x + 12, y}, {x + 12, y + 12}, {x, y + 12}, {x, y}}, 0);
        Set_Line_Rect(m, l);
        Map_Object& o = m.Object_Data[data.em.cells[0]];
        o.Element.push_back(Always(l));
        o.Element_Num = int32_t(o.Element.size());
        islands.push_back({x + 6, y + 6});
    }
    Set_All_Object_Rect(m);
    Draw();
    const QImage screen = w->Map_Canvas().convertToFormat(QImage::Format_RGB32);
    for (const Point_Data& c : islands)
        ASSERT_TRUE(Is_Colour(screen, MapX_to_ScrX(w->Context(), c.X), MapY_to_ScrY(w->Context(), c.Y), Class_Colours[0]))
            << "the islands are drawn on the screen";

    session.Choose_Printer(Pdf_Printer_Name);
    session.Printer->Device().setPageSize(QPageSize(QPageSize::A4));
    session.Printer->Device().setPageOrientation(QPageLayout::Portrait);
    Scripted_Files files;
    files.Dialogs->Answers.push_back({Path("islands.pdf")});
    Scripted_Runner runner;
    Print_Placement placement;
    runner.Then([&](QDialog& d) {
        Click(Find<QPushButton>(&d, "cmdPrintGo"));
        placement = static_cast<frmPrinter&>(d).Placement;
    });
    runner.Then([](QDialog& d) { Click(Find<QPushButton>(&d, "Command2")); });
    w->mnuPrinter_Click();
    ASSERT_TRUE(fs::exists(Path("islands.pdf")));
    ASSERT_GT(placement.Zoom, 0);

    // The page at the resolution that gives the map its screen size, cut to the map.
    const int res = session.Printer->Resolution();
    const QRect paint = session.Printer->Device().pageLayout().paintRectPixels(res);
    const double dpi = res / placement.Zoom;
    const int left = int(std::lround((paint.left() + placement.Offset_X) / placement.Zoom));
    const int top = int(std::lround((paint.top() + placement.Offset_Y) / placement.Zoom));
    std::ostringstream cmd;
    cmd << "pdftoppm -r " << dpi << " -x " << left << " -y " << top << " -W " << screen.width() << " -H "
        << screen.height() << " -png -singlefile " << Path("islands.pdf") << " " << Path("islands");
    Run_Command(cmd.str());
    QImage page(QString::fromStdString(Path("islands.png")));
    ASSERT_FALSE(page.isNull()) << cmd.str();
    page = page.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(page.size(), screen.size());
    auto inked = [](QRgb p) { return qRed(p) < 200 || qGreen(p) < 200 || qBlue(p) < 200; };
    for (const Point_Data& c : islands)
        EXPECT_TRUE(inked(page.pixel(MapX_to_ScrX(w->Context(), c.X), MapY_to_ScrY(w->Context(), c.Y))))
            << "the islands are printed where the screen has them";
    // Ink on the page only near ink on the screen (3 pixels leave room for
    // the page's smoother text and line ends).
    constexpr int near = 3;
    int stray = 0;
    QPoint first;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            if (!inked(page.pixel(x, y))) continue;
            bool screen_ink = false;
            for (int v = std::max(0, y - near); v <= std::min(screen.height() - 1, y + near) && !screen_ink; ++v)
                for (int u = std::max(0, x - near); u <= std::min(screen.width() - 1, x + near) && !screen_ink; ++u)
                    screen_ink = (screen.pixel(u, v) & 0xffffff) != 0xffffff;
            if (!screen_ink && stray++ == 0) first = QPoint(x, y);
        }
    EXPECT_EQ(stray, 0) << "printed ink where the screen is white, first at " << first.x() << ", " << first.y();
    if (!Keep_Dir().empty()) screen.save(QString::fromStdString(Keep_Dir() + "/islands_screen.png"));
}

TEST_F(Window_Test, SeriesPrintingAsksOnceAndPrintsEveryStep) {
    Draw();
    session.Choose_Printer(Pdf_Printer_Name);
    data.ad.Data_Info.Total_Mode = Total_Display::Series;
    data.ad.Data_Info.Current_Series_Set = 0;
    data.ad.Data_Info.Series_Set_Num = 1;
    data.ad.Series_Sets[0] = {"連続", 3, 0};
    data.ad.Series_Stack.assign(3, SeriesDataSet{0, data.item, Total_Display::Per_Layer, 0, Solo_Mode::Paint});
    int32_t step = 0;
    Print_Window_Source s = Source();
    s.Series_Step = &step;
    w->Set_Source(s);
    Scripted_Boxes boxes;
    Scripted_Runner runner;
    Scripted_Files files;
    boxes.Box->Answers = {Box_Answer::No};
    w->mnuPrinter_Click();
    EXPECT_EQ(runner.Shown(), 0);  // No: nothing printed
    boxes.Box->Answers = {Box_Answer::Yes};
    runner.Then([](QDialog& d) { Click(Find<QPushButton>(&d, "Command2")); });
    w->mnuPrinter_Click();
    EXPECT_EQ(boxes.Box->Texts(), (std::vector<std::string>{"連続印刷を行います。", "連続印刷を行います。"}));
    EXPECT_TRUE(files.Dialogs->Requests.empty());  // nothing printed, no file asked
    boxes.Box->Answers = {Box_Answer::Yes};
    runner.Then([](QDialog& d) { Click(Find<QPushButton>(&d, "cmdPrintGo")); });
    const std::vector<std::string> pages = {Path("series1.pdf"), Path("series2.pdf"), Path("series3.pdf")};
    for (const std::string& p : pages) files.Dialogs->Answers.push_back({p});
    w->mnuPrinter_Click();
    EXPECT_EQ(runner.Shown(), 2);  // one dialog for all steps
    EXPECT_EQ(step, 2);            // left on the last step
    EXPECT_EQ(boxes.Box->Texts().back(), "連続印刷終了しました。");
    // Every page asks for its file, offering the one before.
    ASSERT_EQ(files.Dialogs->Requests.size(), 3u);
    EXPECT_EQ(files.Dialogs->Requests[0].Proposed, "");
    EXPECT_EQ(files.Dialogs->Requests[1].Proposed, pages[0]);
    EXPECT_EQ(files.Dialogs->Requests[2].Proposed, pages[1]);
    for (const std::string& p : pages) {
        const std::string info = Run_Command("pdfinfo " + p);
        EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << p << ": " << info;
    }
    // A file not given ends the series, without the end message.
    boxes.Box->Answers = {Box_Answer::Yes};
    runner.Then([](QDialog& d) { Click(Find<QPushButton>(&d, "cmdPrintGo")); });
    w->mnuPrinter_Click();
    EXPECT_EQ(files.Dialogs->Requests.size(), 4u);
    EXPECT_EQ(files.Dialogs->Requests[3].Proposed, pages[2]);
    EXPECT_EQ(step, 0);
    EXPECT_EQ(boxes.Box->Texts().back(), "連続印刷を行います。");
    // The step buttons show in series display and wrap at both ends.
    w->Set_Print_Menu_Enabled();
    EXPECT_TRUE(w->picSeries->isVisibleTo(w));
    EXPECT_FALSE(w->Menu("mnuSaveWeb")->isEnabled());
    const int before = w->Drawings_Made();
    w->cmdSeries[0]->click();
    EXPECT_EQ(step, 2);
    EXPECT_EQ(w->Drawings_Made(), before + 1);
    w->cmdSeries[1]->click();
    EXPECT_EQ(step, 0);
}

// Every print to the PDF file asks for the file, offering the last one, and
// asks before it replaces a file: No keeps the file and asks for another,
// Yes replaces it.
TEST_F(Window_Test, EveryPrintToTheFileAsksForItAndBeforeReplacingOne) {
    Draw();
    session.Choose_Printer(Pdf_Printer_Name);
    Scripted_Boxes boxes;
    Scripted_Files files;
    Scripted_Runner runner;
    const std::string first = Path("first.pdf"), second = Path("second.pdf");
    auto go = [](QDialog& d) { Click(Find<QPushButton>(&d, "cmdPrintGo")); };
    auto cancel = [](QDialog& d) { Click(Find<QPushButton>(&d, "Command2")); };
    auto bytes = [](const std::string& p) {
        std::ifstream f(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    std::string first_bytes;
    runner.Then(go);
    runner.Then([&](QDialog& d) {  // the first page is written by now
        first_bytes = bytes(first);
        go(d);
    });
    runner.Then(go);  // the file dialog cancelled: nothing printed, the print dialog again
    runner.Then(cancel);
    // The second page: first.pdf again, not to be replaced, then second.pdf.
    files.Dialogs->Answers = {{first}, {first}, {second}, {}};
    boxes.Box->Answers = {Box_Answer::No};
    w->mnuPrinter_Click();
    EXPECT_EQ(runner.Shown(), 4);
    ASSERT_EQ(files.Dialogs->Requests.size(), 4u);
    const std::vector<std::string> offered = {"", first, first, second};
    for (size_t k = 0; k < offered.size(); ++k) {
        EXPECT_EQ(files.Dialogs->Requests[k].Proposed, offered[k]) << k;
        EXPECT_EQ(files.Dialogs->Requests[k].Title, "印刷") << k;
        EXPECT_FALSE(files.Dialogs->Requests[k].Asks_Replace) << k;  // the window asks, once
    }
    EXPECT_EQ(boxes.Box->Texts(), std::vector<std::string>{first + "は存在します。上書きしますか？"});
    EXPECT_EQ(boxes.Box->Requests[0].Buttons, Box_Buttons::Yes_No);
    ASSERT_FALSE(first_bytes.empty());
    EXPECT_EQ(bytes(first), first_bytes) << "the answer No keeps the file";
    for (const std::string& p : {first, second})
        EXPECT_NE(Run_Command("pdfinfo " + p).find("Pages:           1\n"), std::string::npos) << p;

    // The next print offers second.pdf; first.pdf, answered Yes, is replaced.
    { std::ofstream(first, std::ios::binary | std::ios::trunc) << "old"; }
    runner.Then(go);
    runner.Then(cancel);
    files.Dialogs->Answers = {{first}};
    boxes.Box->Answers = {Box_Answer::Yes};
    w->mnuPrinter_Click();
    ASSERT_EQ(files.Dialogs->Requests.size(), 5u);
    EXPECT_EQ(files.Dialogs->Requests[4].Proposed, second);
    EXPECT_EQ(boxes.Box->Texts().back(), first + "は存在します。上書きしますか？");
    EXPECT_NE(Run_Command("pdfinfo " + first).find("Pages:           1\n"), std::string::npos);
}

// A clock the slow drawer moves on.
static int64_t Fake_Clock_Now = 0;
static int64_t Fake_Clock() { return Fake_Clock_Now; }

// A drawer that asks for a redraw while it draws, and one that takes long.
struct Nesting_Drawer : Title_Drawer {
    frmPrint* window = nullptr;
    int depth = 0, max_depth = 0, calls = 0;
    bool slow = false;
    bool progress_seen = false, cover_seen = false;
    std::string progress_text;
    void Draw_Title(Map_Draw_Pass& p) override {
        cover_seen = window->picCover->isVisible();  // the old map stays on screen meanwhile
        ++depth;
        ++calls;
        max_depth = std::max(max_depth, depth);
        if (calls == 1) window->Re_Mapping();  // during the drawing: must wait
        if (slow) {
            Fake_Clock_Now += 1'100'000'000;  // as if the drawing took 1.1 s
            p.Progress->Start("描画中", 10);
            p.Progress->Set(5);
            progress_seen = window->ProgressLabel->isVisible();
            progress_text = window->ProgressLabel->text().toStdString();
        }
        Title_Drawer::Draw_Title(p);
        --depth;
    }
};

TEST_F(Window_Test, ARedrawDuringADrawingWaitsAndLongOnesShowProgress) {
    Nesting_Drawer drawer;
    drawer.window = w;
    Print_Window_Source s = Source();
    s.Drawer = &drawer;
    w->Set_Source(s);
    Draw();
    EXPECT_TRUE(drawer.cover_seen);
    EXPECT_FALSE(w->picCover->isVisible());
    EXPECT_EQ(drawer.max_depth, 1);  // never nested
    EXPECT_EQ(drawer.calls, 2);      // the request was drawn afterwards
    EXPECT_EQ(w->Drawings_Made(), 2);
    EXPECT_FALSE(w->Drawing());
    drawer.calls = 1;  // no more requests
    drawer.slow = true;
    Set_Monotonic_Clock(&Fake_Clock);
    w->Re_Mapping();
    Set_Monotonic_Clock(nullptr);
    EXPECT_TRUE(drawer.progress_seen);
    EXPECT_EQ(drawer.progress_text, "描画中 50%");
    EXPECT_FALSE(w->ProgressLabel->isVisible());
    EXPECT_DOUBLE_EQ(w->Last_Draw_Time, 1.1);
}

TEST_F(Window_Test, ReferenceWindowSizeDialogAndClose) {
    Draw();
    w->mnuInstance_Click();
    ASSERT_EQ(w->Instances.size(), 1u);
    EXPECT_EQ(w->Instances[0]->size(), w->Map_Canvas().size());
    EXPECT_EQ(w->Instances[0]->windowTitle(), w->windowTitle());
    // The size dialog: 240 x 400 pixels, placed at the top left.
    Scripted_Runner runner;
    runner.Then([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "地図画面サイズ変更");
        auto* width = Find<QLineEdit>(&d, "txtSize[0]");
        auto* height = Find<QLineEdit>(&d, "txtSize[1]");
        Find<QCheckBox>(&d, "chkTateYoko")->setChecked(false);
        Focus(width);
        width->setText("240");
        Focus(height);
        height->setText("400");
        Focus(width);
        Click(Find<QRadioButton>(&d, "optPosition[2]"));
        Click(Find<QPushButton>(&d, "cmdOk"));
    });
    w->mnuViewSize_Click();
    Process_Events();
    EXPECT_EQ(w->Canvas_Width(), 240);
    EXPECT_EQ(w->Canvas_Height(), 400);
    EXPECT_EQ(w->Map_Canvas().size(), QSize(240, 400));
    EXPECT_EQ(w->frameGeometry().topLeft(), QPoint(0, 0));  // the title bar too
    // Closing in figure mode is refused.
    Scripted_Boxes boxes;
    w->Set_Mouse_Mode(Print_Mode::Figure);
    EXPECT_FALSE(w->close());
    EXPECT_EQ(boxes.Box->Texts(), std::vector<std::string>{"図形モード中は閉じられません。"});
    w->Set_Mouse_Mode(Print_Mode::Pointer);
    EXPECT_TRUE(w->close());
    Process_Events();
    EXPECT_TRUE(w->Instances[0].isNull());  // the reference windows close with it
}

TEST_F(Window_Test, StandardDeviationEllipseBecomesAFigure) {
    const int32_t item = Add_Value_Item(data.ad, data.em.map, 0, "人口", {"1", "2", "3", "4", "5", "6", "7", "8", "9"},
                                        Solo_Mode::Paint);
    data.ad.Layers[0].Current_Item = item;
    data.em.map.Current_Map_Info.Scale_Value = 1;
    data.em.map.Current_Map_Info.Scale_Unit = "m";
    Draw();
    Scripted_Boxes boxes;
    w->mnuDaen_Click();
    EXPECT_TRUE(boxes.Box->Texts().empty());
    EXPECT_EQ(data.style.Fig_Counts.Fig_Circle_Num, 1);
    EXPECT_EQ(data.figures.Fig_Index[0].Layer, 1);
    // Negative data are refused.
    data.ad.Data_Items[data.ad.Layers[0].First_Item + item].Min_Value = -1;
    w->mnuDaen_Click();
    EXPECT_EQ(boxes.Box->Texts(), std::vector<std::string>{"標準偏差楕円は負のデータがある場合は使用できません。"});
    EXPECT_EQ(data.style.Fig_Counts.Fig_Circle_Num, 1);
}

// ---- the dialogs -------------------------------------------------------------

TEST(PrintDialog, ControlsPercentDragAndCancel) {
    Test_App();
    Print_Session session;
    session.Choose_Printer(Pdf_Printer_Name);
    session.Printer->Device().setPageSize(QPageSize(QPageSize::A4));
    session.Printer->Device().setPageOrientation(QPageLayout::Portrait);
    QImage canvas = White_Image(400, 300);
    canvas.fill(QColor(40, 160, 60));
    frmPrinter d(session, canvas);
    EXPECT_TRUE(Texts_Fit(&d));
    const std::pair<const char*, const char*> captions[] = {
        {"framPrinter", "プリンタ"}, {"framPaper", "用紙"}, {"framDir", " 用紙の向き"}, {"framSize", "サイズ"}};
    for (const auto& [name, caption] : captions)
        EXPECT_EQ(Find<QGroupBox>(&d, name)->title().toStdString(), caption) << name;
    EXPECT_EQ(Find<QRadioButton>(&d, "optPaperDir[1]")->text(), "縦");
    EXPECT_EQ(Find<QRadioButton>(&d, "optPaperDir[2]")->text(), "横");
    EXPECT_TRUE(d.optPaperDir[1]->isChecked());
    EXPECT_EQ(d.cmdPrinterProperty->text(), "プロパティ");
    EXPECT_EQ(d.cmdPrintGo->text(), "印刷実行");
    EXPECT_EQ(d.Command2->text(), "キャンセル");
    EXPECT_EQ(d.cboPrinter->currentText(), QString::fromUtf8(Pdf_Printer_Name));
    EXPECT_EQ(d.cboPaperSize->currentText(), "A4");
    // A wide canvas on a portrait sheet: full printable width, centred vertically.
    const Print_Preview& p = d.Preview();
    EXPECT_DOUBLE_EQ(p.Area.Width, p.Printable.Width);
    EXPECT_NEAR(p.Area.Top, (p.Printable.Height - p.Area.Height) / 2, 1e-6);
    std::string why;
    d.show();
    Process_Events();
    EXPECT_TRUE(Compare_Screenshot(&d, Shots + "print_dialog.png", why)) << why;
    // 150 % becomes 100; -5 and text become 1 (a map of no size cannot be printed).
    for (auto [typed, shown] : {std::pair{"150", "100"}, {"-5", "1"}, {"abc", "1"}, {"60", "60"}}) {
        Focus(d.cboMaxSize);
        d.cboMaxSize->setCurrentText(typed);
        Key(d.cboMaxSize->lineEdit(), Qt::Key_Return);  // Enter: focus to 印刷実行, the box left
        EXPECT_EQ(d.cboMaxSize->currentText().toStdString(), shown) << typed;
    }
    EXPECT_TRUE(d.cmdPrintGo->hasFocus());
    EXPECT_TRUE(d.isVisible());  // Enter does not press it
    EXPECT_EQ(d.Percent(), 60);
    EXPECT_NEAR(d.Area().Width, p.Area.Width * 0.6, 1e-6);
    // Dragging beyond the bottom right leaves it touching the edges.
    QLabel* area = d.picPrintArea;
    const QPoint grab(5, 5);
    QTest::mousePress(area, Qt::LeftButton, {}, grab);
    QMouseEvent move(QEvent::MouseMove, QPointF(grab + QPoint(1000, 1000)), area->mapToGlobal(QPointF(grab)),
                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &move);
    const QPoint inside =
        area->mapFrom(d.picScaleSize, QPoint(d.picScaleSize->width() - 2, d.picScaleSize->height() - 2));
    QTest::mouseRelease(area, Qt::LeftButton, {}, inside);
    EXPECT_NEAR(d.Area().Left + d.Area().Width, p.Printable.Width, 1e-6);
    EXPECT_NEAR(d.Area().Top + d.Area().Height, p.Printable.Height, 1e-6);
    // Landscape rebuilds the preview at 100 %.
    Click(d.optPaperDir[2]);
    EXPECT_EQ(session.Printer->Device().pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(d.Percent(), 100);
    EXPECT_DOUBLE_EQ(d.Preview().Paper.Width, 3615);
    Click(d.Command2);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_FALSE(session.Kept);
}

TEST(SizeDialog, RatioA4AndRefusals) {
    Test_App();
    frmPrintSizeChange d(800, 600);
    EXPECT_TRUE(Texts_Fit(&d));
    d.show();
    Process_Events();
    EXPECT_TRUE(d.chkTateYoko->isChecked());
    EXPECT_TRUE(d.optPosition[1]->isChecked());
    EXPECT_EQ(d.chkTateYoko->text(), "縦横比を固定");
    EXPECT_EQ(d.cmdA4[0]->text(), "A4横方向");
    EXPECT_EQ(d.cmdA4[1]->text(), "A4縦方向");
    EXPECT_EQ(d.optPosition[0]->text(), "現状のまま");
    EXPECT_EQ(d.optPosition[2]->text(), "左上に合わせる");
    std::string why;
    EXPECT_TRUE(Compare_Screenshot(&d, Shots + "size_dialog.png", why)) << why;
    Focus(d.txtSize[0]);
    d.txtSize[0]->setText("400");
    Focus(d.txtSize[1]);
    EXPECT_EQ(d.txtSize[1]->text(), "300");
    d.txtSize[1]->setText("0");
    Focus(d.txtSize[0]);
    EXPECT_EQ(d.txtSize[1]->text(), "300");  // refused: the value it had
    d.txtSize[0]->setText("800");
    Focus(d.txtSize[1]);
    d.txtSize[1]->setText("600");
    Focus(d.txtSize[0]);
    Click(d.cmdA4[0]);
    EXPECT_EQ(d.txtSize[0]->text(), "823");
    EXPECT_EQ(d.txtSize[1]->text(), "583");
    Scripted_Boxes boxes;
    d.txtSize[0]->setText("100000");
    d.txtSize[1]->setText("100000");
    Click(d.cmdOk);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(boxes.Box->Texts().size(), 1u);
    Click(d.cmdCancel);
    EXPECT_EQ(d.result(), QDialog::Rejected);
}

}  // namespace
