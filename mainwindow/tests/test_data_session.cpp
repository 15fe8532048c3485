// Opening data the main window's way, and the save flows.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <fstream>

#include "attrdata/accessors.h"
#include "attrdata/class_division.h"
#include "attrdata/data_file_writer.h"
#include "datagrid/grid_commit.h"
#include "datagrid/layer_objects.h"
#include "datagrid/sheet_book.h"
#include "mainwindow/data_session.h"
#include "mainwindow/grid_session.h"
#include "mainwindow/program_places.h"
#include "mainwindow/program_startup.h"
#include "mainwindow/screen_set.h"
#include "mainwindow/solo_mode.h"
#include "styles/style_presets.h"

namespace {

struct Session : ::testing::Test {
    QTemporaryDir dir;
    Attribute_Data attr;
    Map_Data map;
    ObjectName_Index_Info index;
    Picture_Store pictures;
    Main_Data d{attr, map, index, pictures, Program_Style_Presets};
    Program_Settings s;
    Program_Places places;
    std::vector<std::string> warnings, messages;

    void SetUp() override {
        places.Config_Folder = dir.filePath("config").toStdString();
        places.Data_Folder = ZV_SOURCE_DIR "/data";
        places.Samples_Folder = ZV_SOURCE_DIR "/samples";
        places.User_Folder = dir.filePath("user").toStdString();
        Init_Program_Settings(s, places);
    }
    Data_Load_Questions Questions() {
        Data_Load_Questions q;
        q.Warning = [this](const std::string& t) { warnings.push_back(t); };
        q.Show_Message = [this](const std::string& title, const std::string& t) { messages.push_back(title + t); };
        return q;
    }
    bool Open(const std::string& path) {
        Data_Loader loader(d, s, places, Questions());
        Data_Load_Source src;
        src.File_Name = path;
        return Open_Data(d, src, loader, s);
    }
    std::string Temp(const char* name) const { return dir.filePath(name).toStdString(); }
};

const std::string Sample = ZV_SOURCE_DIR "/samples/world_countries.csv";

// The sample's rows under the row "MAP,pref", as census.csv in `folder`.
void Sample_Naming_Map_Pref(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::ifstream in(Sample, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    text.replace(0, text.find('\n'), "MAP,pref");
    std::ofstream(folder / "census.csv", std::ios::binary) << text;
}

bool Same(const Rect_Data& a, const Rect_Data& b) {
    return a.X1 == b.X1 && a.Y1 == b.Y1 && a.X2 == b.X2 && a.Y2 == b.Y2;
}

// The attribute table's OK the main window's way, without windows.
struct Grid_Session : Session {
    std::string Bytes() {
        Data_File_Set set{d.Attr, d.Map, d.Output};
        std::string bytes, error;
        EXPECT_TRUE(Build_DataFile_Bytes(set, bytes, error, Program_Style_Presets)) << error;
        return bytes;
    }
    // The table's OK over the book as the window would run it.
    Grid_Commit_Result Commit(const Sheet_Book& book, const Attribute_Data& snapshot, bool new_data) {
        Grid_Commit_Result r = Commit_Sheets(book, snapshot, d.Map, Rules_Of(s), Grid_Attribute_Env(d, s), d.Attr);
        if (r.Outcome == Grid_Commit_Result::Stage::Done) Complete_Grid_Commit(d, s, r, new_data, false);
        return r;
    }
};

auto Answer(const std::string& path, int* asked = nullptr) {
    return [path, asked](const DataFile_Save_Request&, std::string& p, std::string& n) {
        if (asked) ++*asked;
        if (path.empty()) return false;
        p = path;
        n = std::filesystem::path(path).filename().string();
        return true;
    };
}

}  // namespace

TEST_F(Session, TheSampleOpensWithEveryCountryJoined) {
    ASSERT_TRUE(Open(Sample)) << (warnings.empty() ? "" : warnings[0]);
    EXPECT_TRUE(warnings.empty());
    EXPECT_TRUE(messages.empty()) << messages[0];
    EXPECT_EQ(attr.Data_Source_State, Source_Text_File);
    EXPECT_EQ(map.Current_Map_Info.Object_Num, 177);
    EXPECT_EQ(attr.Layers[0].Object_Num, 177);
    EXPECT_EQ(attr.Layers[0].Item_Num, 4);
    EXPECT_EQ(Get_Data_Title(attr, 0, 0), "人口");
    EXPECT_EQ(map.Current_Map_Info.Coordinate.System, System_LatLong);
    EXPECT_EQ(d.Data_File_Path, Sample);
    EXPECT_EQ(Main_Window_Caption(d), "Zorvela－" + Sample);
    EXPECT_EQ(s.File_History[0].Data_Path, Sample);
    EXPECT_EQ(s.File_History[0].Data_Name, "world_countries.csv");
    EXPECT_GT(d.Output.Base_Size, 0);
    // Japan is there with its statistics.
    int32_t japan = -1;
    for (int32_t r = 0; r < attr.Layers[0].Object_Num; ++r)
        if (attr.Layer_Objects[r].Name == "日本") japan = r;
    ASSERT_GE(japan, 0);
    EXPECT_EQ(Get_Data_Value(attr, 0, japan, 0), 126529100);
    // The output map's compass is the sample map's own: shown, with the
    // factory mark and size, filled black, inside the map.
    const Compass_Setting& c = d.Output.Map_Accessory.Compass;
    EXPECT_TRUE(c.Visible);
    EXPECT_EQ(c.Mark.Shape, 11);
    EXPECT_EQ(c.Mark.Font.Size, 10);
    EXPECT_EQ(c.Mark.Fill.Line.Main.Color, 0);
    EXPECT_FLOAT_EQ(c.Mark.Frame.Main.Width, 0.3f);
    EXPECT_EQ(c.X, map.Map_Compass.X);
    EXPECT_EQ(c.Y, map.Map_Compass.Y);
    const Rect_Data& e = map.Current_Map_Info.Extent;
    EXPECT_TRUE(c.X > e.X1 && c.X < e.X2 && c.Y > e.Y1 && c.Y < e.Y2);
}

// A map saved beside its data file is found there before the map folder
// and the samples are looked in; without one the map dialog opens in the
// data file's folder.
TEST_F(Session, AMapBesideTheDataFileIsFoundThereAndTheDialogOpensThere) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(Temp("survey"));
    // The sample's rows under a MAP row naming a map the map folder lacks.
    Sample_Naming_Map_Pref(folder);
    fs::create_directories(Temp("maps"));
    std::vector<std::string> dialog_folders;
    auto open = [&] {
        // The map folder follows the last map read: it is put back each time.
        s.Folder_Setting.Folder[Folder_MapFile] = Temp("maps");
        Data_Load_Questions q = Questions();
        q.Select_Map_File = [&](std::string& path) {
            dialog_folders.push_back(path);
            return false;
        };
        Data_Loader loader(d, s, places, q);
        Data_Load_Source src;
        src.File_Name = (folder / "census.csv").string();
        return Open_Data(d, src, loader, s);
    };
    // No map anywhere: the dialog opens in the data file's folder.
    EXPECT_FALSE(open());
    EXPECT_EQ(dialog_folders, std::vector<std::string>{folder.string()});
    // The map beside the data (its extension in capitals) is taken without a word.
    fs::copy_file(ZV_SOURCE_DIR "/samples/world.mpf", folder / "pref.MPF");
    warnings.clear();
    ASSERT_TRUE(open()) << (warnings.empty() ? "" : warnings[0]);
    EXPECT_TRUE(warnings.empty()) << warnings[0];
    EXPECT_EQ(dialog_folders.size(), 1u);
    EXPECT_EQ(d.Data_MapFile_Path, (folder / "pref.MPF").string());
    EXPECT_EQ(attr.Layers[0].Object_Num, 177);
    // It comes before a map of the same name in the map folder.
    fs::copy_file(ZV_SOURCE_DIR "/samples/world.mpf", Temp("maps") + "/pref.mpf");
    ASSERT_TRUE(open());
    EXPECT_EQ(d.Data_MapFile_Path, (folder / "pref.MPF").string());
    // Saved as a data file beside it, the data find it there again.
    const std::string zvl = (folder / "census.zvl").string();
    Save_Outcome saved = Save_Data(d, s, Save_Kind::Save_As, Answer(zvl), 0, 0);
    ASSERT_TRUE(saved.Saved) << saved.Message;
    s.Folder_Setting.Folder[Folder_MapFile] = Temp("maps");
    Data_Loader loader(d, s, places, Questions());
    Data_Load_Source src;
    src.File_Name = zvl;
    ASSERT_TRUE(Open_Data(d, src, loader, s)) << (warnings.empty() ? "" : warnings[0]);
    EXPECT_EQ(d.Data_MapFile_Path, (folder / "pref.MPF").string());
}

TEST_F(Session, AFailedLoadLeavesTheLoadedData) {
    ASSERT_TRUE(Open(Sample));
    const std::string bad = Temp("bad.csv");
    std::ofstream(bad) << "no tags here\r\nat all\r\n";
    EXPECT_FALSE(Open(bad));
    EXPECT_FALSE(warnings.empty());
    EXPECT_EQ(attr.Data_Source_State, Source_Text_File);
    EXPECT_EQ(attr.Layers[0].Object_Num, 177);
    EXPECT_EQ(d.Data_File_Path, Sample);
    EXPECT_EQ(s.File_History[0].Data_Path, Sample);
}

// The isoline grid kept with the data is built again for other data, and
// only then: a failed load leaves the data, and so the grid, as they were.
TEST_F(Session, NewOrDiscardedDataMakeTheirIsolineGridStale) {
    d.Isoline.Isoline_Grid_Stale = false;
    ASSERT_TRUE(Open(Sample));
    EXPECT_TRUE(d.Isoline.Isoline_Grid_Stale);
    d.Isoline.Isoline_Grid_Stale = false;
    const std::string bad = Temp("bad.csv");
    std::ofstream(bad) << "no tags here\r\nat all\r\n";
    EXPECT_FALSE(Open(bad));
    EXPECT_FALSE(d.Isoline.Isoline_Grid_Stale);
    Discard_Data(d);
    EXPECT_TRUE(d.Isoline.Isoline_Grid_Stale);
}

TEST_F(Session, OverwriteOfTextDataAsksThenWritesTheDataFile) {
    ASSERT_TRUE(Open(Sample));
    int asked = 0;
    const std::string zvl = Temp("world.ZVL");
    Save_Outcome out = Save_Data(d, s, Save_Kind::Overwrite, Answer(zvl, &asked), 10, 20);
    ASSERT_TRUE(out.Saved) << out.Message;
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(out.Asked);
    EXPECT_EQ(attr.Data_Source_State, Source_Data_File);
    EXPECT_EQ(d.Data_File_Path, zvl);
    EXPECT_EQ(s.File_History[0].Data_Path, zvl);
    EXPECT_EQ(s.File_History[1].Data_Path, Sample);
    EXPECT_EQ(d.Output.Map_View.Print_Window_Pos.Left, 10);

    // A plain overwrite now writes the file without asking, list unchanged.
    const auto history = s.File_History;
    out = Save_Data(d, s, Save_Kind::Overwrite, Answer("", &asked), 0, 0);
    EXPECT_TRUE(out.Saved) << out.Message;
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(s.File_History, history);

    // The file reads back as the same data.
    ASSERT_TRUE(Open(zvl)) << [&] {
        std::string a;
        for (auto& w : warnings) a += w + "\n";
        for (auto& m : messages) a += m + "\n";
        return a;
    }();
    EXPECT_EQ(attr.Data_Source_State, Source_Data_File);
    EXPECT_EQ(attr.Layers[0].Object_Num, 177);
    EXPECT_EQ(d.Output.Map_View.Print_Window_Pos.Left, 0);
}

// A text the data file's Shift_JIS cannot hold is named before the file is
// written: No saves nothing and keeps the state, Yes saves with no warning
// after the question.
TEST_F(Session, TextsShiftJisCannotHoldAreAskedAboutBeforeTheSave) {
    ASSERT_TRUE(Open(Sample));
    attr.Layers[0].Name = "东莞";
    const std::string zvl = Temp("asked.zvl");
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        std::vector<std::string> questions;
        auto confirm = [&](const std::string& q) {
            questions.push_back(q);
            return yes;
        };
        const Save_Outcome out = Save_Data(d, s, Save_Kind::Save_As, Answer(zvl), 0, 0, confirm);
        EXPECT_EQ(out.Saved, yes);
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0].rfind("次の文字列にはShift_JISで表せない文字があり、", 0), 0u) << questions[0];
        EXPECT_NE(questions[0].find("东莞"), std::string::npos) << questions[0];
        EXPECT_EQ(std::filesystem::exists(zvl), yes);
        EXPECT_EQ(attr.Data_Source_State, yes ? Source_Data_File : Source_Text_File);
        EXPECT_EQ(out.Message, yes ? zvl + "を保存しました。" : "");
    }
}

TEST_F(Session, CancelledOrFailedSaveAsKeepsTheFormAndState) {
    ASSERT_TRUE(Open(Sample));
    const auto history = s.File_History;
    Save_Outcome out = Save_Data(d, s, Save_Kind::Save_As_Map_Attached, Answer(""), 0, 0);
    EXPECT_FALSE(out.Saved);
    EXPECT_FALSE(attr.Data_Info.Map_Attached);
    EXPECT_EQ(attr.Data_Source_State, Source_Text_File);
    out = Save_Data(d, s, Save_Kind::Save_As_Map_Attached, Answer(Temp("no/such/folder/x.ZVLM")), 0, 0);
    EXPECT_FALSE(out.Saved);
    EXPECT_FALSE(out.Message.empty());
    EXPECT_FALSE(attr.Data_Info.Map_Attached);
    EXPECT_EQ(attr.Data_Source_State, Source_Text_File);
    EXPECT_EQ(s.File_History, history);
    EXPECT_EQ(d.Data_File_Path, Sample);

    const std::string zvlm = Temp("world.ZVLM");
    out = Save_Data(d, s, Save_Kind::Save_As_Map_Attached, Answer(zvlm), 0, 0);
    ASSERT_TRUE(out.Saved) << out.Message;
    EXPECT_TRUE(attr.Data_Info.Map_Attached);
    EXPECT_EQ(attr.Data_Source_State, Source_Data_File_Map);
    ASSERT_TRUE(Open(zvlm));
    EXPECT_EQ(attr.Data_Source_State, Source_Data_File_Map);
}

TEST_F(Session, ClipboardDataKeepTheRecentList) {
    const auto history = s.File_History;
    std::ifstream in(Sample, std::ios::binary);
    std::string sjis((std::istreambuf_iterator<char>(in)), {});
    Data_Loader loader(d, s, places, Questions());
    Data_Load_Source src;
    src.From_Clipboard = true;
    src.Clipboard_Text = "MAP,world\r\nTITLE,値\r\n日本,1\r\nフランス,2\r\n";
    ASSERT_TRUE(Open_Data(d, src, loader, s)) << (warnings.empty() ? "" : warnings[0]);
    EXPECT_EQ(attr.Data_Source_State, Source_Clipboard);
    EXPECT_EQ(d.Data_File_Path, "ClipBoard");
    EXPECT_EQ(Main_Window_Caption(d), "Zorvela－ClipBoard");
    EXPECT_EQ(s.File_History, history);
    Discard_Data(d);
    EXPECT_EQ(Main_Window_Caption(d), "Zorvela");
}

// The output view of new data: text data get the window's first place, the
// whole map and the accessories' default places; a data file keeps the
// view, the place and the accessories it was saved with.  The sample scale
// is the whole map's either way.
TEST_F(Session, TextDataGetAFirstViewAndDataFilesKeepTheirs) {
    ASSERT_TRUE(Open(Sample));
    Output_Window_Metrics m;
    m.Screen_Width = 1920 * 15.f;
    m.Screen_Height = 1080 * 15.f;
    m.Vertical_Chrome = 300;
    m.StatusBar_Height = 300;
    Draw_Context ctx{Program_Style_Presets};
    d.Output.Map_Accessory.Title.X = -999;
    const Screen_Set_Result first = Init_Screen_Set(d, ctx, false, m, 15, 15);
    const Screen_View& v = ctx.Map_View;
    const Rect_Data e = d.Output.Map_View.Map_Extent;
    EXPECT_TRUE(Same(v.View_Rect, e));
    const Print_Window_Position place = Init_Print_Window_Pos(e, m);
    EXPECT_EQ(v.Print_Window_Pos.Width, place.Width);
    EXPECT_EQ(v.Print_Window_Pos.Top, place.Top);
    EXPECT_EQ(first.Canvas_Width, std::lround(place.Width / 15));
    EXPECT_EQ(first.Canvas_Height, std::lround((place.Height - 600) / 15));
    // The whole map in the canvas less its margins.
    auto whole_map = [&](const Screen_View& view, float w, float h) {
        return std::min(w * (1 - (view.Margin_Left + view.Margin_Right) / 100) / (e.X2 - e.X1),
                        h * (1 - (view.Margin_Top + view.Margin_Bottom) / 100) / (e.Y2 - e.Y1));
    };
    const float whole = whole_map(v, float(first.Canvas_Width), float(first.Canvas_Height));
    EXPECT_NEAR(v.Sample_Scale, whole, whole * 1e-5);
    EXPECT_EQ(v.View_Scale, v.Sample_Scale);
    // Centred over the map, as a fraction of the window (accessories fixed to it).
    ASSERT_EQ(d.Output.Map_Accessory.Acc_Base, -1);
    EXPECT_GT(d.Output.Map_Accessory.Title.X, 0.1f);
    EXPECT_LT(d.Output.Map_Accessory.Title.X, 0.9f);
    EXPECT_EQ(ctx.Base_Size, d.Output.Base_Size);
    EXPECT_EQ(d.LineKind_Table.Line_Num, d.Indexes.Line_Num);
    EXPECT_EQ(d.LineKind_Table.Variant, d.Indexes.Layer_LineKind_Table);

    // The user zooms into a quarter, moves the title and saves.
    ctx.Map_View.View_Rect = {e.X1, e.Y1, (e.X1 + e.X2) / 2, (e.Y1 + e.Y2) / 2};
    ctx.Map_View.Print_Window_Pos.Width = 9000;
    ctx.Map_View.Print_Window_Pos.Height = 6000;
    d.Output.Map_Accessory.Title.X = 12.5f;
    Store_Screen_View(d, ctx);
    const std::string zvl = Temp("view.ZVL");
    ASSERT_TRUE(Save_Data(d, s, Save_Kind::Save_As, Answer(zvl), 150, 300).Saved);
    ASSERT_TRUE(Open(zvl));
    Draw_Context again{Program_Style_Presets};
    const Screen_Set_Result kept = Init_Screen_Set(d, again, true, m, 15, 15);
    EXPECT_TRUE(Same(again.Map_View.View_Rect, ctx.Map_View.View_Rect));
    EXPECT_EQ(again.Map_View.Print_Window_Pos.Left, 150);
    EXPECT_EQ(again.Map_View.Print_Window_Pos.Top, 300);
    EXPECT_EQ(again.Map_View.Print_Window_Pos.Width, 9000);
    EXPECT_EQ(kept.Canvas_Width, 600);
    EXPECT_EQ(kept.Canvas_Height, 360);
    const float whole_kept = whole_map(again.Map_View, 600, 360);
    EXPECT_NEAR(again.Map_View.Sample_Scale, whole_kept, whole_kept * 1e-5);
    EXPECT_GT(again.Map_View.View_Scale, again.Map_View.Sample_Scale * 1.5f);  // the quarter fills the canvas
    EXPECT_EQ(d.Output.Map_Accessory.Title.X, 12.5f);
}

TEST_F(Grid_Session, TheSampleGoesThroughTheSheetsAndOkUnchanged) {
    ASSERT_TRUE(Open(Sample));
    const Attribute_Data before = d.Attr;
    const std::string bytes = Bytes();
    const Sheet_Book book = Fill_Grid_From_Data(d.Attr);
    ASSERT_EQ(book.Sheets.size(), 1u);
    EXPECT_EQ(book.Missing_Choice, 0);  // the sample has missing values
    const Grid_Commit_Result r = Commit(book, before, false);
    ASSERT_EQ(r.Outcome, Grid_Commit_Result::Stage::Done) << r.Message;
    EXPECT_TRUE(r.Not_Number_Text.empty());
    EXPECT_EQ(r.Layer_Source, std::vector<int32_t>{0});
    const Attribute_Data& after = d.Attr;
    EXPECT_EQ(after.Data_Source_State, Source_Text_File);
    ASSERT_EQ(after.Data_Info.Layer_Num, before.Data_Info.Layer_Num);
    for (int32_t L = 0; L < before.Data_Info.Layer_Num; ++L) {
        const Layer_Data &a = before.Layers[L], &b = after.Layers[L];
        EXPECT_EQ(a.Name, b.Name);
        EXPECT_EQ(a.Shape, b.Shape);
        EXPECT_EQ(a.Date, b.Date);
        ASSERT_EQ(a.Object_Num, b.Object_Num);
        ASSERT_EQ(a.Item_Num, b.Item_Num);
        for (int32_t r0 = 0; r0 < a.Object_Num; ++r0) {
            const Layer_Object &x = before.Layer_Objects[a.First_Object + r0], &y = after.Layer_Objects[b.First_Object + r0];
            EXPECT_EQ(x.Name, y.Name);
            EXPECT_EQ(x.Object_Number, y.Object_Number);
            EXPECT_EQ(x.URL_Name, y.URL_Name);
            EXPECT_EQ(x.URL_Address, y.URL_Address);
        }
        for (int32_t j = 0; j < a.Item_Num; ++j) {
            EXPECT_EQ(Get_Data_Title(before, j, L), Get_Data_Title(after, j, L));
            EXPECT_EQ(Get_Data_Unit(before, j, L), Get_Data_Unit(after, j, L));
            EXPECT_EQ(Get_Data_Kind(before, j, L), Get_Data_Kind(after, j, L));
            EXPECT_EQ(Get_Data_StorageType(before, j, L), Get_Data_StorageType(after, j, L));
            for (int32_t r0 = 0; r0 < a.Object_Num; ++r0) {
                EXPECT_EQ(Check_Missing_Value(before, j, r0, L), Check_Missing_Value(after, j, r0, L));
                EXPECT_EQ(Get_Data_Value(before, j, r0, L), Get_Data_Value(after, j, r0, L)) << j << " " << r0;
            }
        }
    }
    const std::vector<std::string> problems = Check_Attribute_Data(after);
    EXPECT_TRUE(problems.empty()) << problems[0];
    EXPECT_FALSE(after.Data_Info.Comment.empty());  // the data's comment is not the sheets' to drop
    EXPECT_EQ(after.Data_Info.Comment, before.Data_Info.Comment);
    const std::string again = Bytes();
    EXPECT_EQ(again.size(), bytes.size());
    const auto diff = std::mismatch(again.begin(), again.end(), bytes.begin(), bytes.end());
    EXPECT_TRUE(diff.first == again.end()) << "the data files differ from byte " << (diff.first - again.begin());
}

TEST_F(Grid_Session, NewDataTypedInTheTableBecomeGridData) {
    ASSERT_TRUE(Open(Sample));  // the map stays loaded for the new data
    const std::string map_name = d.Attr.Data_Info.Map_File;
    Discard_Data(d);
    Attribute_Data snapshot;  // new data: nothing as opened
    Sheet_Book book;
    book.Sheets.push_back(New_Grid_Sheet("新しいレイヤ"));
    Grid_Sheet& sh = book.Sheets[0];
    sh.Titles[0] = "人口";
    sh.Names[0] = "日本";
    sh.Names[1] = "中華人民共和国";
    sh.Cell(0, 0) = "125";
    sh.Cell(0, 1) = "1400";
    const Grid_Commit_Result r = Commit(book, snapshot, true);
    ASSERT_EQ(r.Outcome, Grid_Commit_Result::Stage::Done) << r.Message;
    EXPECT_EQ(d.Attr.Data_Source_State, Source_Grid);
    EXPECT_EQ(d.Attr.Data_Info.Map_File, map_name);
    EXPECT_EQ(d.Attr.Data_Info.Layer_Num, 1);
    EXPECT_EQ(d.Attr.Layers[0].Object_Num, 2);
    EXPECT_EQ(d.Attr.Layers[0].Shape, Layer_Area);
    EXPECT_EQ(Get_Data_Value(d.Attr, 0, 1, 0), 1400);
    EXPECT_TRUE(Check_Attribute_Data(d.Attr).empty());
    EXPECT_TRUE(Check_Attribute_References(d.Attr, d.Map).empty());
}

TEST_F(Grid_Session, AMapFileThatCannotBeReadChangesNothing) {
    ASSERT_TRUE(Open(Sample));
    const int32_t objects = d.Map.Current_Map_Info.Object_Num;
    const std::string bad = dir.filePath("broken.mpf").toStdString();
    std::ofstream(bad, std::ios::binary) << "not a map";
    std::string message;
    EXPECT_FALSE(Read_Grid_Map(d, s, bad, message));
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(d.Map.Current_Map_Info.Object_Num, objects);
    EXPECT_NE(d.Data_MapFile_Path, bad);
    EXPECT_TRUE(Read_Grid_Map(d, s, ZV_SOURCE_DIR "/samples/world.mpf", message)) << message;
    EXPECT_EQ(d.Map.Current_Map_Info.Object_Num, objects);
}

// The legend copy on the sample over every ordered pair of its items (its
// numeric items and category items made of their classes, some sharing
// category names): no object's category name changes, the data stay
// consistent, and a quantile destination divides its own values.
TEST_F(Session, LegendCopyKeepsEveryCategoryNameOverEveryPairOfTheSample) {
    ASSERT_TRUE(Open(Sample));
    const int32_t L = 0;
    const Attribute_Env env{&map, &Program_Style_Presets, 1};
    const int32_t numeric = attr.Layers[L].Item_Num;
    for (int32_t i = 0; i < numeric; ++i) ASSERT_GE(Make_Category_Item(attr, env, L, i), 0);
    // Fewer classes on the first item: its second category item shares part
    // of its names with the first.
    Set_Class_Number(attr, 0, L, 3);
    Set_Class_Division(attr, 0, L);
    ASSERT_GE(Make_Category_Item(attr, env, L, 0), 0);
    Get_Item_Ref(attr, 1, L).Class_Method = Class_Quantile;
    const int32_t items = attr.Layers[L].Item_Num;
    const int32_t rows = attr.Layers[L].Object_Num;
    auto names = [&](const Attribute_Data& ad) {
        std::vector<std::vector<std::string>> n(static_cast<size_t>(items));
        for (int32_t k = 0; k < items; ++k)
            if (Get_Data_Kind(ad, k, L) == Data_Category)
                for (int32_t r = 0; r < rows; ++r)
                    n[size_t(k)].push_back(Check_Missing_Value(ad, k, r, L) ? "(欠損)" : Get_Data_CategoryName(ad, k, r, L));
        return n;
    };
    const auto before = names(attr);
    std::array<bool, 8> all;
    all.fill(true);
    int categories_compared = 0;
    for (int32_t a = 0; a < items; ++a)
        for (int32_t t = 0; t < items; ++t) {
            if (a == t) continue;
            SCOPED_TRACE(Get_Data_Title(attr, a, L) + " -> " + Get_Data_Title(attr, t, L));
            Attribute_Data ad = attr;
            Copy_Legend_Settings(ad, L, a, L, {t}, all, true);
            EXPECT_EQ(names(ad), before);
            EXPECT_TRUE(Check_Attribute_Data(ad).empty());
            const bool both_category = Get_Data_Kind(ad, a, L) == Data_Category && Get_Data_Kind(ad, t, L) == Data_Category;
            categories_compared += both_category;
            if (both_category) {
                // The destination's categories that the source names come
                // first, in the source's order; its others keep theirs.
                const Data_Item& src = Get_Item_Ref(ad, a, L);
                std::vector<std::string> source_names, old_names, now;
                for (int32_t k = 0; k < src.Class_Num; ++k) source_names.push_back(ad.Classes[src.First_Class + k].Name);
                const Data_Item& o = Get_Item_Ref(attr, t, L);
                for (int32_t k = 0; k < o.Class_Num; ++k) old_names.push_back(attr.Classes[o.First_Class + k].Name);
                const Data_Item& dst = Get_Item_Ref(ad, t, L);
                for (int32_t k = 0; k < dst.Class_Num; ++k) now.push_back(ad.Classes[dst.First_Class + k].Name);
                std::vector<std::string> expected;
                for (const std::string& n : source_names)
                    if (std::find(old_names.begin(), old_names.end(), n) != old_names.end()) expected.push_back(n);
                for (const std::string& n : old_names)
                    if (std::find(source_names.begin(), source_names.end(), n) == source_names.end()) expected.push_back(n);
                EXPECT_EQ(now, expected);
            }
            if (a == 1 && Get_Data_Kind(ad, t, L) == Data_Numeric) {
                // Quantile bounds from the destination's own values.
                Attribute_Data own = attr;
                Set_Class_Number(own, t, L, Get_Item_Ref(attr, 1, L).Class_Num);
                Get_Item_Ref(own, t, L).Class_Method = Class_Quantile;
                Set_Class_Division(own, t, L);
                const Data_Item& got = Get_Item_Ref(ad, t, L);
                const Data_Item& want = Get_Item_Ref(own, t, L);
                ASSERT_EQ(got.Class_Num, want.Class_Num);
                for (int32_t k = 0; k < got.Class_Num; ++k)
                    EXPECT_EQ(ad.Classes[got.First_Class + k].Lower_Value,
                              own.Classes[want.First_Class + k].Lower_Value);
            }
        }
    EXPECT_GE(categories_compared, 4);
}

// The command line's data read ahead while the window is built: taken, they
// are what Open_Data reads, with the settings as Open_Data leaves them; a
// read that would speak to the user, and one whose file, map or settings
// changed since, is not taken.
TEST_F(Session, DataReadAheadAreThoseOpenDataReads) {
    namespace fs = std::filesystem;
    // A data file with its own view (saved from the sample) and the text sample.
    ASSERT_TRUE(Open(Sample));
    const std::string zvl = Temp("world.zvl");
    ASSERT_TRUE(Save_Data(d, s, Save_Kind::Save_As, Answer(zvl), 0, 0).Saved);
    const Program_Settings start = s;
    for (const std::string& path : {Sample, zvl}) {
        SCOPED_TRACE(path);
        Attribute_Data a2;
        Map_Data m2;
        ObjectName_Index_Info i2;
        Picture_Store p2;
        Main_Data ahead_d{a2, m2, i2, p2, Program_Style_Presets};
        Program_Settings ahead_s = start;
        Data_Read_Ahead ahead{Program_Style_Presets};
        ASSERT_TRUE(ahead.Read(path, ahead_s, places, 0, 0));
        EXPECT_TRUE(ahead_s == start);  // the read works on a copy
        ASSERT_TRUE(ahead.Fits(path, ahead_s));
        ahead.Take(ahead_d, ahead_s);
        EXPECT_FALSE(ahead.Fits(path, ahead_s));  // only once

        s = start;
        ASSERT_TRUE(Open(path));
        EXPECT_TRUE(ahead_s == s);
        EXPECT_EQ(ahead_d.Data_File_Path, d.Data_File_Path);
        EXPECT_EQ(ahead_d.Data_MapFile_Path, d.Data_MapFile_Path);
        EXPECT_EQ(ahead_d.Indexes.Layer_LineKind_Table, d.Indexes.Layer_LineKind_Table);
        EXPECT_EQ(ahead_d.Indexes.Layer_SpatialIndex.size(), d.Indexes.Layer_SpatialIndex.size());
        EXPECT_TRUE(ahead_d.Isoline.Isoline_Grid_Stale);
        std::string mine, theirs, error;
        Data_File_Set taken{ahead_d.Attr, ahead_d.Map, ahead_d.Output}, opened{d.Attr, d.Map, d.Output};
        ASSERT_TRUE(Build_DataFile_Bytes(taken, mine, error, Program_Style_Presets)) << error;
        ASSERT_TRUE(Build_DataFile_Bytes(opened, theirs, error, Program_Style_Presets)) << error;
        EXPECT_EQ(mine, theirs);
    }

    // Not taken: another path, changed settings, a file written again since
    // (the same bytes), a map written again since.
    s = start;
    const std::string copy = Temp("copy.csv");
    fs::copy_file(Sample, copy);
    struct Case {
        const char* Name;
        std::function<void(Program_Settings&)> Change;
        std::string Asked_Path;
    };
    const Case cases[] = {
        {"another path", [](Program_Settings&) {}, Temp("other.csv")},
        {"the base font", [](Program_Settings& t) { t.Program_Option.Base_Font = "IPAMincho"; }, copy},
        {"the file written again",
         [&](Program_Settings&) {
             std::ifstream in(copy, std::ios::binary);
             const std::string bytes(std::istreambuf_iterator<char>(in), {});
             in.close();
             fs::remove(copy);
             std::ofstream(copy, std::ios::binary) << bytes;
         },
         copy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Data_Read_Ahead ahead{Program_Style_Presets};
        ASSERT_TRUE(ahead.Read(copy, s, places, 0, 0));
        Program_Settings now = s;
        c.Change(now);
        EXPECT_FALSE(ahead.Fits(c.Asked_Path, now));
    }
    {
        // The map of a data file beside it, replaced after the read.
        const fs::path folder = fs::path(Temp("beside"));
        Sample_Naming_Map_Pref(folder);
        fs::copy_file(ZV_SOURCE_DIR "/samples/world.mpf", folder / "pref.mpf");
        Data_Read_Ahead ahead{Program_Style_Presets};
        const std::string census = (folder / "census.csv").string();
        ASSERT_TRUE(ahead.Read(census, s, places, 0, 0));
        EXPECT_TRUE(ahead.Fits(census, s));
        fs::remove(folder / "pref.mpf");
        fs::copy_file(ZV_SOURCE_DIR "/samples/world.mpf", folder / "pref.mpf");
        EXPECT_FALSE(ahead.Fits(census, s));
        // Without any map the load would ask for one: not read ahead, and
        // nothing asked.
        fs::remove(folder / "pref.mpf");
        s.Folder_Setting.Folder[Folder_MapFile] = Temp("no maps");
        Data_Read_Ahead asking{Program_Style_Presets};
        EXPECT_FALSE(asking.Read(census, s, places, 0, 0));
        EXPECT_FALSE(asking.Fits(census, s));
        // Nor are data that load with a warning (a row naming no object of
        // the map), nor a file that fails with a message.
        std::ifstream sample(Sample, std::ios::binary);
        std::string rows(std::istreambuf_iterator<char>(sample), {});
        rows += "\x82\xa0\x82\xa0\x82\xa0,1,2,3,4\r\n";  // "あああ"
        const std::string unknown = Temp("unknown.csv");
        std::ofstream(unknown, std::ios::binary) << rows;
        warnings.clear();
        messages.clear();
        s = start;
        ASSERT_TRUE(Open(unknown));
        ASSERT_FALSE(warnings.empty() && messages.empty());
        Data_Read_Ahead warning{Program_Style_Presets};
        EXPECT_FALSE(warning.Read(unknown, start, places, 0, 0));
        // Nor is a file that fails with a message.
        const std::string bad = Temp("bad.csv");
        std::ofstream(bad) << "no tags here\r\nat all\r\n";
        Data_Read_Ahead failing{Program_Style_Presets};
        EXPECT_FALSE(failing.Read(bad, s, places, 0, 0));
        // Nor is a text that reads as Shift_JIS and as UTF-8 alike: the
        // window asks which.
        const std::string both = Temp("both.csv");
        std::ofstream(both, std::ios::binary) << "MAP,world\r\nTITLE,caf\xC3\xA9\r\nJapan,7\r\nCanada,8\r\n";
        warnings.clear();
        messages.clear();
        s = start;
        ASSERT_TRUE(Open(both));  // without a question: UTF-8, without a word
        ASSERT_TRUE(warnings.empty() && messages.empty());
        EXPECT_EQ(Get_Data_Title(d.Attr, 0, 0), "café");
        Data_Read_Ahead ambiguous{Program_Style_Presets};
        EXPECT_FALSE(ambiguous.Read(both, s, places, 0, 0));
        EXPECT_FALSE(ambiguous.Fits(both, s));
    }
}
