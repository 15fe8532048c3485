// The whole-map commands, conversions, lists, object search and map join
// driven from the map editor's menus.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <fstream>

#include "common/binary_io.h"
#include "common/message_list.h"
#include "common/text_encoding.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/message_window.h"
#include "common/ui/testing/ui_testing.h"
#include "editorwindow/ui/map_combine_window.h"
#include "editorwindow/ui/map_editor_window.h"
#include "editorwindow/ui/object_search_window.h"
#include "editorwindow/ui/tests/editor_window_fixture.h"
#include "mapdata/line_topology.h"
#include "mapdata/map_build.h"
#include "mapdata/map_file.h"
#include "mapdata/map_load.h"
#include "mapdata/map_rect.h"
#include "mapdata/tests/map_fixtures.h"

namespace {

// A map without coordinates: a row of n unit squares of one group named
// `names[i]`, shifted by x0, with a period on the first name.
Map_Data Squares(const std::vector<std::string>& names, float x0 = 0, Coord_System system = System_None,
                 int16_t zone = 0) {
    Map_Data m;
    Clear_MapData(m);
    Map_Info& h = m.Current_Map_Info;
    h.Coordinate = {system,
                    system == System_None ? Datum_None : Datum_JGD2000,
                    zone,
                    system == System_LatLong ? Map_Projection::Sanson : Map_Projection::None,
                    {135, 35}};
    // The scale unit must be set for the thinning command, which refuses a map without one.
    h.Scale_Value = 1;
    h.Scale_Unit = "km";
    Add_ObjectKind(m, "地区", Shape_Polygon, -1);
    Line_Pattern p;
    p.Main.Color = 255;
    Add_LineKind(m, "境界", p, -1);
    m.ObjectKind_Data[0].Use_LineKind.assign(1, true);
    const int32_t n = int32_t(names.size());
    // Appends one line of kind 0 with an open period and returns its number. The old count is the
    // new index, and the count is raised only once the line is filled in. The reference is taken
    // after Redim_Line_Data, since growing the storage may move the lines.
    auto line = [&](std::vector<Point_Data> pts) {
        const int32_t l = h.Line_Num;
        Redim_Line_Data(m, l);
        Map_Line& ml = m.Line_Data[size_t(l)];
        Init_Line(ml);
        ml.Points = pts;
        ml.Point_Num = int32_t(pts.size());
        ml.Kind = {{0, -1, -1}};
        ml.Kind_Num = 1;
        h.Line_Num = l + 1;
        return l;
    };
    std::vector<int32_t> sides;
    for (int32_t i = 0; i <= n; ++i) sides.push_back(line({{x0 + float(i), 0}, {x0 + float(i), 1}}));
    for (int32_t i = 0; i < n; ++i) {
        const int32_t b = line({{x0 + float(i), 0}, {x0 + float(i + 1), 0}});
        const int32_t t = line({{x0 + float(i), 1}, {x0 + float(i + 1), 1}});
        const int32_t o = h.Object_Num;
        Redim_Object_Data(m, o);
        Map_Object& ob = m.Object_Data[size_t(o)];
        Init_Object(ob);
        ob.Kind = 0;
        ob.Shape = Shape_Polygon;
        // Only square 0 gets a start date, so the time lists have exactly one change to show.
        ob.Names[0] = {names[size_t(i)], "", i == 0 ? Make_Date(1990, 1, 1) : -1, -1};
        ob.Center[0] = {x0 + float(i) + 0.5f, 0.5f, -1, -1};
        for (int32_t e : {b, t, sides[size_t(i)], sides[size_t(i + 1)]}) ob.Element.push_back({e, 0, {}});
        ob.Element_Num = 4;
        h.Object_Num = o + 1;
    }
    // The derived data comes last, when all lines and objects are in place: line use and
    // connections, then the rectangles of lines and objects, then the extent of the whole map.
    Count_Line_Use(m);
    Check_Line_Connection(m, nullptr);
    for (int32_t l = 0; l < h.Line_Num; ++l) Set_Line_Rect(m, l);
    Set_All_Object_Rect(m);
    Get_Map_Rect(m, h.Extent);
    return m;
}

struct Commands_Test : Editor_Window_Test {
    // Dialogs open while the action is triggered, so their scripted answers must be queued before
    // this call. A failed ASSERT here leaves only Trigger, and the test itself goes on.
    void Trigger(const char* item) {
        QAction* a = w->Menu_Item(item);
        ASSERT_NE(a, nullptr) << item;
        ASSERT_TRUE(a->isEnabled()) << item;
        a->trigger();
        Process_Events();
    }
    // Files go into the test's temporary folder, so a name used twice in one test replaces the
    // earlier file.
    std::string Save(const Map_Data& m, const std::string& name) {
        const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
        Map_Message_List messages;
        EXPECT_TRUE(Save_MapFile(path, m, messages));
        return path;
    }
    std::vector<std::string> Texts() { return boxes.Box->Texts(); }
    void TearDown() override {
        // The window is missing when a test ends before Make. Answers the test left over are
        // dropped, so that a question asked on closing gets No and not a stale Yes.
        if (w) {
            boxes.Box->Answers.clear();
            boxes.Box->Answers.push_back(Box_Answer::No);
            w->close();
        }
    }
};

// Answers the input box with the text.
std::function<void(QDialog&)> Answer(const QString& text) {
    // The text is captured by value because the handler runs later, when the dialog opens, and the
    // caller's string may be gone by then.
    return [text](QDialog& d) {
        auto* box = qobject_cast<QInputDialog*>(&d);
        ASSERT_NE(box, nullptr);
        box->setTextValue(text);
        box->accept();
    };
}

}  // namespace

TEST_F(Commands_Test, NameSearchFindsAndShowsTheObject) {
    Make();
    w->Open_Command_Line_Map(World());
    Process_Events();
    // A name that is no part of any other name gives one hit, which closes
    // the window at once and moves the view onto the object.
    int32_t target = -1;
    // Takes the first polygon whose name is at least 6 bytes, two characters of three bytes each
    // in UTF-8, and is contained in no other object's first pair of names. A shorter name would be
    // likelier to give several hits, which keep the window open.
    for (int32_t o = 0; o < map.Current_Map_Info.Object_Num && target < 0; ++o) {
        const std::string& n = map.Object_Data[size_t(o)].Names[0].Name1;
        if (n.size() < 6 || map.Object_Data[size_t(o)].Shape != Shape_Polygon) continue;
        bool unique = true;
        for (int32_t k = 0; k < map.Current_Map_Info.Object_Num; ++k) {
            const auto& nm = map.Object_Data[size_t(k)].Names[0];
            if (k != o && (nm.Name1.find(n) != std::string::npos || nm.Name2.find(n) != std::string::npos))
                unique = false;
        }
        if (unique) target = o;
    }
    ASSERT_GE(target, 0);
    // The rectangle is copied before the search, to be compared with the view afterwards.
    const Rect_Data r = map.Object_Data[size_t(target)].Rect;
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        EXPECT_EQ(d.objectName(), "frmSearch_Object");
        EXPECT_FALSE(Find<QWidget>(&d, "FramObjTime")->isVisible());  // not in time-space mode
        Find<QLineEdit>(&d, "txtName")->setText(QString::fromStdString(map.Object_Data[size_t(target)].Names[0].Name1));
        d.grab().save(Screenshot_Path("zv_frmSearch_Object.png"));
        Click(Find<QPushButton>(&d, "cmdSearch"));
    });
    int32_t selected = -1;
    // The callback stands in for the editor's reaction to a found object. The start value of -1
    // shows whether it was called at all.
    w->Object_Select = [&](int32_t n) { selected = n; };
    Trigger("mnuSearch_Object");
    EXPECT_EQ(runner.Shown(), 1);
    EXPECT_EQ(selected, target);
    const Rect_Data& v = w->Context().Map_View.View_Rect;
    const float wd = r.X2 - r.X1, ht = r.Y2 - r.Y1;
    // The view reaches one object width to the left of the object and one height beyond its Y2. An
    // object from 10 to 12 has width 2, so the view's left edge is at 8. The tolerance scales with
    // the object's size.
    EXPECT_NEAR(v.X1, r.X1 - wd, 1e-3 * wd);
    EXPECT_NEAR(v.Y2, r.Y2 + ht, 1e-3 * ht);

    // Several hits stay listed; the rows chosen come back once each.
    std::vector<int32_t> many;
    w->Multi_Object_Select = [&](const std::vector<int32_t>& objects) { many = objects; };
    runner.Then([&](QDialog& d) {
        // The window kept what was typed.
        EXPECT_FALSE(Find<QLineEdit>(&d, "txtName")->text().isEmpty());
        // An empty name matches every object, so the list is as long as the map's object count and
        // row i stands for object i.
        Find<QLineEdit>(&d, "txtName")->setText("");
        Click(Find<QPushButton>(&d, "cmdSearch"));
        auto* list = Find<QListWidget>(&d, "lstList");
        ASSERT_EQ(list->count(), map.Current_Map_Info.Object_Num);
        // Row 5 is selected before row 2, yet the result is 2, 5: cmdOK_Click marks the choices by
        // row, not in the order they were made.
        list->item(5)->setSelected(true);
        list->item(2)->setSelected(true);
        Click(Find<QPushButton>(&d, "cmdOK"));
    });
    Trigger("mnuSearch_Object");
    EXPECT_EQ(many, (std::vector<int32_t>{2, 5}));

    // No hit: a warning and the window stays for another try.
    runner.Then([&](QDialog& d) {
        Find<QLineEdit>(&d, "txtName")->setText("存在しない名前");
        Click(Find<QPushButton>(&d, "cmdSearch"));
        EXPECT_TRUE(d.isVisible());
        // The window is still open after a search without hits, so the handler has to close it or
        // the command would not return.
        Click(Find<QPushButton>(&d, "Command2"));
    });
    Trigger("mnuSearch_Object");
    EXPECT_EQ(Texts().back(), "検索条件に当てはまるオブジェクトは見つかりませんでした。");

    // The number search: letters show object 0, the count itself is ignored.
    selected = -1;
    runner.Then(Answer("abc"));
    Trigger("mnuSearch_Object_by_Number");
    EXPECT_EQ(selected, 0);
    selected = -1;
    // Object numbers start at 0, so the count is one past the last of them. With selected back at
    // -1, a call to the callback would show.
    runner.Then(Answer(QString::number(map.Current_Map_Info.Object_Num)));
    Trigger("mnuSearch_Object_by_Number");
    EXPECT_EQ(selected, -1);
    int32_t line = -1;
    w->Line_Select = [&](int32_t n) { line = n; };
    runner.Then(Answer("3.5"));
    Trigger("mnuSearch_Line");
    EXPECT_EQ(line, 4);
}

TEST_F(Commands_Test, CombineSameNamesAndRenameFromTheClipboard) {
    // Two objects share a name within one group, so joining them takes three objects to two. The
    // second run then finds no pair left and says so.
    map = Squares({"町", "町", "村"});
    Make();
    boxes.Box->Answers = {Box_Answer::Yes};
    Trigger("mnuCombineSameNameObjecs");
    EXPECT_EQ(map.Current_Map_Info.Object_Num, 2);
    ASSERT_NE(Message_Window(), nullptr);
    EXPECT_EQ(Message_Window()->windowTitle().toStdString(), "以下のオブジェクトを結合しました。");
    boxes.Box->Answers = {Box_Answer::Yes};
    Trigger("mnuCombineSameNameObjecs");
    EXPECT_EQ(Texts().back(), "同一オブジェクトグループ内で、同じオブジェクト名のオブジェクトはありませんでした。");

    // Each clipboard row holds an old name, a tab and the new name. The map has no object called
    // 無し, so that row has to turn up in the message window while the other is still carried out.
    QGuiApplication::clipboard()->setText("村\t新村\n無し\tx\n");
    boxes.Box->Answers = {Box_Answer::Yes};
    Trigger("mnuChangeAllObjectName");
    // After the join, 村 is object 0, so the merged 町 does not keep the first place.
    EXPECT_EQ(map.Object_Data[0].Names[0].Name1, "新村");
    EXPECT_NE(Message_Window()->Text().find("無し"), std::string::npos);
    // A row with a single column has no new name, which is refused with a message box.
    QGuiApplication::clipboard()->setText("村\n");
    boxes.Box->Answers = {Box_Answer::Yes};
    Trigger("mnuChangeAllObjectName");
    EXPECT_EQ(Texts().back(), "横方向のデータが足りません。");

    // Names offered in Shift_JIS by another program, named in the offer's
    // type or as plain text, read as they were written.
    std::string sjis;
    ASSERT_TRUE(Utf8_to_Sjis("新村\t西村\n", sjis).ok);
    for (const char* format : {"text/plain;charset=shift_jis", "text/plain"}) {
        SCOPED_TRACE(format);
        // The pass before left the object renamed, so the old name is put back for the row to
        // match again.
        map.Object_Data[0].Names[0].Name1 = "新村";
        // The clipboard takes ownership of the offer, so the test must not delete it.
        auto* offer = new QMimeData;
        offer->setData(QString::fromLatin1(format), QByteArray::fromStdString(sjis));
        QGuiApplication::clipboard()->setMimeData(offer);
        boxes.Box->Answers = {Box_Answer::Yes};
        Trigger("mnuChangeAllObjectName");
        EXPECT_EQ(map.Object_Data[0].Names[0].Name1, "西村");
    }
    // The clipboard belongs to the whole application, so it is emptied to keep these bytes out of
    // later tests.
    QGuiApplication::clipboard()->clear();
}

TEST_F(Commands_Test, InsertMapFileShiftsAndRefuses) {
    map = Squares({"a"});
    Make();
    const std::string other = Save(Squares({"b", "c"}), "other.mpf");
    Scripted_Runner runner;
    files.Dialogs->Answers.push_back({other});
    boxes.Box->Answers = {Box_Answer::No, Box_Answer::Yes};  // no joining, a shift
    // The first box is the X shift and the second the Y shift. The centre of b starts at (0.5,
    // 0.5) and so ends at (100.5, -49.5).
    runner.Then(Answer("100")).Then(Answer("-50"));
    Trigger("InsertMapFile");
    ASSERT_EQ(map.Current_Map_Info.Object_Num, 3);
    EXPECT_EQ(map.Current_Map_Info.ObjectKind_Num, 2);  // the join answer No holds
    EXPECT_EQ(map.Object_Data[1].Center[0].X, 100.5f);
    EXPECT_EQ(map.Object_Data[1].Center[0].Y, -49.5f);
    EXPECT_EQ(Texts().back(), "other.mpfを追加しました。");

    // A plane map of zone 9 into one of zone 10: refused, nothing changed.
    map = Squares({"a"}, 0, System_Plane, 10);
    // The map was replaced underneath the open window, so the editor has to start over on it. The
    // bytes to compare with are taken only after that, so whatever the start changes in the map is
    // already in them.
    w->MapEdit_Start();
    const std::string before = Map_Bytes(map);
    files.Dialogs->Answers.push_back({Save(Squares({"b"}, 0, System_Plane, 9), "zone9.mpf")});
    Trigger("InsertMapFile");
    EXPECT_EQ(Texts().back(), "平面直角座標系の系番号が違います。");
    EXPECT_EQ(Map_Bytes(map), before);
    // A damaged file: the map as it was.
    const std::string broken = dir.filePath("broken.mpf").toStdString();
    {
        std::string bytes;
        std::ifstream in(Save(Squares({"b"}, 0, System_Plane, 10), "ok.mpf"), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
        // Half the bytes are enough to begin reading the file but not to finish it. The temporary
        // stream is destroyed at the end of the statement, which closes the file before the
        // command opens it.
        std::ofstream(broken, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }
    files.Dialogs->Answers.push_back({broken});
    // The answer lets the command go on should it ask something before the damage is found.
    boxes.Box->Answers = {Box_Answer::Yes};
    Trigger("InsertMapFile");
    EXPECT_EQ(Map_Bytes(map), before);
}

TEST_F(Commands_Test, ConversionsDatumSwapRotationAndShift) {
    Make();
    w->Open_Command_Line_Map(World());
    Process_Events();
    Map_Info& h = map.Current_Map_Info;
    // Kept to be put back after the datum steps, which set this field directly and by conversion.
    const Geodetic_Datum datum = h.Coordinate.Datum;
    ASSERT_EQ(h.Coordinate.System, System_LatLong);
    // The world map is in latitude and longitude, and this conversion takes only plane
    // coordinates.
    Trigger("mnuConvert_XY2IdoKedo");
    EXPECT_EQ(Texts().back(), "平面直角座標系でないと変換できません。");
    // Set by hand so that a conversion to the world datum has work to do whatever the sample file
    // holds. It comes before the bytes are taken, so that a refusal can be compared exactly.
    h.Coordinate.Datum = Datum_Tokyo;
    boxes.Box->Answers = {Box_Answer::No};
    const std::string before = Map_Bytes(map);
    Trigger("mnuConvert_Tokyo97toITRF94");
    EXPECT_EQ(Map_Bytes(map), before);
    Trigger("mnuConvert_ITRF94toTokyo97");
    EXPECT_EQ(Texts().back(), "既に日本測地系になっています。");
    boxes.Box->Answers = {Box_Answer::Yes};
    Trigger("mnuConvert_Tokyo97toITRF94");
    EXPECT_EQ(Texts().back(), "世界測地系に変換しました。");
    EXPECT_EQ(h.Coordinate.Datum, Datum_JGD2000);
    // The swap changes only the datum, twice back to where it was.
    const std::string converted = Map_Bytes(map);
    Trigger("mnuReplace_ITRF94_Tokyo97");
    EXPECT_EQ(h.Coordinate.Datum, Datum_Tokyo);
    Trigger("mnuReplace_ITRF94_Tokyo97");
    EXPECT_EQ(Map_Bytes(map), converted);
    h.Coordinate.Datum = datum;

    // North at 90 degrees: the map turns about the view's centre.
    Trigger("mnuMapKaiten");
    EXPECT_EQ(Texts().back(), "既に真上方向が北に設定してあります");
    h.North_Angle = 90;
    // The view centre and the point are read before the command, because the turn moves both the
    // map and perhaps the view.
    const Rect_Data view = w->Context().Map_View.View_Rect;
    const float cx = (view.X1 + view.X2) / 2, cy = (view.Y1 + view.Y2) / 2;
    const Point_Data p = map.Line_Data[0].Points[0];
    boxes.Box->Answers = {Box_Answer::Yes};
    Trigger("mnuMapKaiten");
    EXPECT_EQ(h.North_Angle, 0);
    // A quarter turn about (cx, cy) swaps the offsets and negates one: a point at (cx + 1, cy)
    // lands on (cx, cy + 1), and one at (cx, cy + 1) on (cx - 1, cy).
    EXPECT_NEAR(map.Line_Data[0].Points[0].X, cx - (p.Y - cy), 1e-2);
    EXPECT_NEAR(map.Line_Data[0].Points[0].Y, cy + (p.X - cx), 1e-2);

    // The shift: 90.5 degrees of latitude is refused, 1 degree moves.
    Scripted_Runner runner;
    runner.Then(Answer("90.5"));
    Trigger("mnuIdokedoMove");
    EXPECT_EQ(Texts().back(), "-90から90の値を入力してください。");
    const float lon0 = h.Coordinate.Center.X;
    // Latitude is asked first and longitude second, so the centre's X falls by 2.
    runner.Then(Answer("1")).Then(Answer("-2"));
    boxes.Box->Answers = {Box_Answer::Yes};
    Trigger("mnuIdokedoMove");
    EXPECT_EQ(boxes.Box->Requests.back().Text, "緯度:1度　経度:-2度移動します。");
    EXPECT_NEAR(h.Coordinate.Center.X, lon0 - 2, 1e-4);
    // An empty answer ends the command.
    runner.Then(Answer(""));
    Trigger("mnuIdokedoMove");
    // The boxes shown add up to 1 for the refused 90.5, 2 for the shift and 1 for the empty
    // answer: 4 in all. A fifth would mean that the longitude was still asked for.
    EXPECT_EQ(runner.Shown(), 4);
}

TEST_F(Commands_Test, ThinningFromTheMenu) {
    map = Squares({"a", "b"});
    // Without a unit the lengths cannot be measured, so the command has to refuse before it opens
    // its window. No runner exists yet for that reason.
    map.Current_Map_Info.Scale_Unit = "";
    Make();
    Trigger("mnuThinningPoint");
    EXPECT_EQ(Texts().back(),
              "緯度経度座標系でない、またはスケール値が設定されていない、または距離の精度が低く設定されている地図ファイルでは使えません。");
    map.Current_Map_Info.Scale_Unit = "km";
    Scripted_Runner runner;
    runner.Then([](QDialog& d) {
        // Zero in both boxes asks for no thinning of either sort, which is reported as a missing
        // value.
        Find<QLineEdit>(&d, "txtSize[0]")->setText("0");
        Find<QLineEdit>(&d, "txtSize[1]")->setText("0");
        Click(Find<QPushButton>(&d, "cmdOK"));
    });
    Trigger("mnuThinningPoint");
    EXPECT_EQ(Texts().back(), "値が指定してありません。");
    // Loops only: the unit squares are no loops (four lines each), nothing goes.
    runner.Then([](QDialog& d) {
        Find<QLineEdit>(&d, "txtSize[0]")->setText("0");
        Find<QLineEdit>(&d, "txtSize[1]")->setText("5");
        Click(Find<QPushButton>(&d, "cmdOK"));
    });
    boxes.Box->Answers = {Box_Answer::Yes};
    Trigger("mnuThinningPoint");
    // Two squares have 3 shared sides and 4 bottoms and tops, 7 lines of 2 points each, which
    // gives the 14 points. Both totals stay the same.
    EXPECT_EQ(Texts().back(), "ループ間引きが完了しました。\r\n\r\nポイント数は14から14になりました。\r\nライン数は7から7になりました。");
}

TEST_F(Commands_Test, InformationCommentAndTimeLists) {
    map = Squares({"a", "b"});
    map.Current_Map_Info.Comment = "古いコメント";
    Make();
    Trigger("mnuMapInformation");
    ASSERT_NE(Message_Window(), nullptr);
    EXPECT_EQ(Message_List_Data.size(), 12u + 1 + 2 + 1 + 1);
    EXPECT_EQ(Message_List_Data[5][1], "2");
    // The time lists wait for the time-space mode.
    EXPECT_FALSE(w->Menu_Item("mnuObjectNameChangeView")->isEnabled());
    // The name change list is enabled only in time-space mode, so the mode is switched on before
    // Trigger, which asserts that the item is enabled.
    Trigger("mnuTimeMode");
    Scripted_Runner runner;
    runner.Then([](QDialog& d) {
        auto* list = Find<QTreeWidget>(&d, "ListMessage");
        ASSERT_NE(list, nullptr);
        // Of the two squares only the first has a start date, so one row is expected.
        EXPECT_EQ(list->topLevelItemCount(), 1);  // "aの開始"
        Click(Find<QPushButton>(&d, "cmdOK"));
    });
    Trigger("mnuObjectNameChangeView");
    EXPECT_EQ(Message_List_Data.at(0).at(1), "aの開始");
    runner.Then([](QDialog& d) {
        auto* text = Find<QPlainTextEdit>(&d, "txtMessage");
        ASSERT_NE(text, nullptr);
        // The comment is stored only through OK, and the old text set before Make must be fully
        // replaced.
        text->setPlainText("新しいコメント");
        Click(Find<QPushButton>(&d, "cmdOK"));
    });
    Trigger("mnuFMapComment");
    EXPECT_EQ(map.Current_Map_Info.Comment, "新しいコメント");
}

TEST_F(Commands_Test, MapJoinByTwoPairsKeepsBothMaps) {
    map = Squares({"現在"});
    Make();
    Map_Data m1 = Squares({"一", "二"});
    Map_Data m2 = Squares({"三"}, 50);
    // This gives one line of the second map a period that no other line has, so it can be
    // recognised after the join and again after the file is read back.
    m2.Line_Data[0].Kind = {{0, Make_Date(2000, 1, 1), -1}};
    const std::string p1 = Save(m1, "m1.mpf"), p2 = Save(m2, "m2.mpf");
    const std::string before = Map_Bytes(map);

    // Cancelled: the editor's map stays as it was.
    Scripted_Runner runner;
    boxes.Box->Answers = {Box_Answer::Yes};
    files.Dialogs->Answers = {{p1}};
    runner.Then([&](QDialog& d) {
        Click(Find<QPushButton>(&d, "FileSelect[0]"));
        // Cancel must leave the editor's map alone, while the join window keeps the map already
        // loaded into it for the next use.
        Click(Find<QPushButton>(&d, "cmdCancel"));
    });
    Trigger("mnuMapCombine");
    EXPECT_EQ(Map_Bytes(map), before);

    boxes.Box->Answers = {Box_Answer::Yes};
    files.Dialogs->Answers = {{p2}};
    runner.Then([&](QDialog& d) {
        auto& c = static_cast<frmMapCombine&>(d);
        EXPECT_TRUE(c.Loaded(0));  // kept from the first use
        Click(Find<QPushButton>(&d, "FileSelect[1]"));
        ASSERT_TRUE(c.Loaded(1));
        // Pressed with both maps loaded but no points chosen, the button must leave the window
        // open.
        Click(Find<QPushButton>(&d, "cmdCombine"));  // no points yet
        EXPECT_TRUE(d.isVisible());
        // The button chooses which point is set, and the press on map i sets it. The map position
        // is cut to whole pixels, so a picked point can be off by nearly one pixel. Both pairs lie
        // (1, 1) apart, so the join is a plain shift by -48 in X: 50 goes to 2, 51 to 3, and the
        // centre 50.5 to 2.5.
        auto pick = [&](const char* button, int i, float x, float y) {
            Click(Find<QPushButton>(&d, button));
            c.Map_Press(i, QPoint(int(c.MapX(x, i)), int(c.MapY(y, i))), Qt::LeftButton);
        };
        // A' = (50, 0) onto A = (2, 0), B' = (51, 1) onto B = (3, 1).
        pick("cmdApoint", 0, 2, 0);
        pick("cmdApoint", 1, 50, 0);
        pick("cmdBpoint", 0, 3, 1);
        pick("cmdBpoint", 1, 51, 1);
        EXPECT_TRUE(c.APoint(1).Set && c.BPoint(0).Set);
        d.grab().save(Screenshot_Path("zv_frmMapCombine.png"));
        Click(Find<QPushButton>(&d, "cmdCombine"));
    });
    Trigger("mnuMapCombine");
    EXPECT_EQ(Texts().front(), "現在の地図データは破棄されます。よろしいですか？");
    ASSERT_EQ(map.Current_Map_Info.Object_Num, 3);
    // The joined map comes from no single file, so it has no path that a save could overwrite.
    EXPECT_TRUE(w->MapFile_Path.empty());
    // Map 2's square lies beside map 1's, within the pixel the points were picked to.
    EXPECT_NEAR(map.Object_Data[2].Center[0].X, 2.5, 0.1);
    EXPECT_NEAR(map.Object_Data[2].Center[0].Y, 0.5, 0.1);

    // Saved and opened again, both maps' objects, lines and periods are there.
    const std::string joined = Save(map, "joined.mpf");
    Map_Data back;
    std::string path = joined;
    Map_Message_List messages;
    ASSERT_TRUE(Read_MapFile(path, 0, back, folders, messages, Test_Style_Presets()));
    EXPECT_EQ(back.Current_Map_Info.Object_Num, 3);
    // The line counts simply add up, 7 and 4 making 11: the side where the two maps touch is kept
    // twice and not merged.
    EXPECT_EQ(back.Current_Map_Info.Line_Num, m1.Current_Map_Info.Line_Num + m2.Current_Map_Info.Line_Num);
    std::vector<std::string> names;
    for (int32_t o = 0; o < 3; ++o) names.push_back(back.Object_Data[size_t(o)].Names[0].Name1);
    EXPECT_EQ(names, (std::vector<std::string>{"一", "二", "三"}));
    // The first square of each source map carries the 1990 start. In the joined map these are
    // object 0 and object 2.
    EXPECT_EQ(back.Object_Data[0].Names[0].Start, Make_Date(1990, 1, 1));
    EXPECT_EQ(back.Object_Data[2].Names[0].Start, Make_Date(1990, 1, 1));
    EXPECT_EQ(back.Line_Data[size_t(m1.Current_Map_Info.Line_Num)].Kind[0].Start, Make_Date(2000, 1, 1));
}

TEST_F(Commands_Test, BoundItemsAreOnAndTheRestWait) {
    map = Squares({"a"});
    Make();
    for (const char* item :
         {"InsertMapFile", "mnuMapCombine", "mnuSearch_Object", "mnuSearch_Object_by_Number", "mnuChangeAllObjectName",
          "mnuCombineSameNameObjecs", "mnuSearch_Line", "mnuThinningPoint", "mnuCopyBitMap", "mnuCompassset",
          "mnuMapKaiten", "mnuConvert_Tokyo97toITRF94", "mnuConvert_ITRF94toTokyo97", "mnuConvert_XY2IdoKedo",
          "mnuIdokedoMove", "mnuReplace_ITRF94_Tokyo97", "mnuMapInformation", "mnuFMapComment", "mnuCenterPSet",
          "mnuCancelLine", "mnuAllLineObjectSelect", "mnuCopySoloLine", "mnuPaste", "mnuAutoTimeObjectSet",
          "mnuSuchiTizuData[2]", "mnuSuchiTizuData[4]"})
        EXPECT_TRUE(w->Menu_Item(item)->isEnabled()) << item;
    // The importers' items that waited last are bound now.
    for (const char* item : {"mnuSuchiTizuData[0]", "mnuKokudoData[0]"})
        EXPECT_TRUE(w->Menu_Item(item)->isEnabled()) << item;
    // The time lists follow the time-space mode.
    EXPECT_FALSE(w->Menu_Item("mnuSuccesionView")->isEnabled());
    // The item is checked on both sides of the switch, so one that is always enabled would fail as
    // well.
    Trigger("mnuTimeMode");
    EXPECT_TRUE(w->Menu_Item("mnuSuccesionView")->isEnabled());
    // The copy puts the map picture on the clipboard.
    Trigger("mnuCopyBitMap");
    // The sizes are compared, not the pixels. An empty clipboard would give a null image of size 0
    // x 0 and fail.
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), w->Map_Picture().size());
}
