// What the background dialog writes: the values it opens with, the checks
// of OK and the setting it stores, and the folder choices.
#include <gtest/gtest.h>

#include <QDir>

#include "accessories/background_image.h"
#include "accessories/background_settings.h"
#include "accessories/rvmap.h"
#include "background_fixture.h"

using namespace bg_test;

namespace {

Tile_Service_Tables Tables() {
    Tile_Service_Tables t;
    t.Tile_Service_List.resize(16);
    t.Tile_Service_OldMap_List.resize(4);
    return t;
}

// An image-set folder of one data set with two periods.
struct Small_Image_Sets {
    QTemporaryDir dir;
    std::string d = dir.path().toStdString();
    Small_Image_Sets() {
        Replace_File(d + "/dataset.txt", "1\r\nx,ds\r\n");
        QDir().mkpath(QString::fromStdString(d + "/ds"));
        Replace_File(d + "/ds/mapinfo.txt", "横方向地形図数=1\r\n縦方向地形図数=1\r\n");
        Replace_File(d + "/ds/map_tikeizu_info.txt", "2\r\nA,2,1900,1900,0,0,0,png\r\nB,2,1950,1950,0,0,1,png\r\n");
    }
};

}  // namespace

TEST(BackgroundSettings, OpeningShowsTheSettingWithTheBoxTicked) {
    const Tile_Service_Tables t = Tables();
    Lat_Lon_View v(139, 35, 140, 36, 100, 100);
    const Map_Info& map = v.map.Current_Map_Info;
    RVMap none;
    BackImage_Setting b;
    b.Show = 0, b.Kind = 1, b.Tile_Set = 10, b.Transparency = 30, b.Timing = 1, b.User_Folder = "/u";
    Background_Dialog_Values d = Open_Background_Dialog(b, t, none, map.Extent, map);
    EXPECT_TRUE(d.Shown);  // whatever the setting says
    EXPECT_EQ(b.Kind, 7);  // the older kind is converted in the setting
    EXPECT_EQ(d.Kind, 7);
    EXPECT_EQ(d.GSI_Index, 11);
    EXPECT_EQ(d.OldMap_Index, 0);
    EXPECT_EQ(d.Transparency, 30);
    EXPECT_EQ(d.Timing, 1);
    EXPECT_EQ(d.User_Folder, "/u");
    EXPECT_FALSE(d.Image_Set_Usable);
    EXPECT_TRUE(d.Japan);
    // So OK on a hidden background switches it on.
    EXPECT_EQ(Apply_Background_Dialog(d, b), "");
    EXPECT_EQ(b.Show, -1);
    EXPECT_EQ(b.Tile_Set, 11);

    // Stored indexes beyond the image sets' lists show the last entries.
    Small_Image_Sets sets;
    RVMap rv;
    ASSERT_TRUE(rv.GetRVMapData(sets.d));
    b.Kind = 2, b.Image_Set = 5, b.Image_Period = 9;
    d = Open_Background_Dialog(b, t, rv, map.Extent, map);
    EXPECT_TRUE(d.Image_Set_Usable);
    EXPECT_EQ(d.Data_Set, 0);
    EXPECT_EQ(d.Period, 1);
    b.Kind = 8, b.Tile_Set = 7;  // beyond the catalogue
    EXPECT_EQ(Open_Background_Dialog(b, t, rv, map.Extent, map).OldMap_Index, 0);
}

TEST(BackgroundSettings, OutsideJapanOnlyTheUserImagesAndOpenStreetMap) {
    const Tile_Service_Tables t = Tables();
    RVMap none;
    BackImage_Setting b;
    b.Kind = 7;
    Lat_Lon_View paris(2, 48, 3, 49, 100, 100);
    Background_Dialog_Values d =
        Open_Background_Dialog(b, t, none, paris.map.Current_Map_Info.Extent, paris.map.Current_Map_Info);
    EXPECT_FALSE(d.Japan);
    EXPECT_EQ(d.Kind, 5);
    // A map that reaches into the rectangle only at its edge counts as Japan.
    Lat_Lon_View edge(150, 45.5, 160, 50, 100, 100);
    EXPECT_TRUE(Map_Meets_Japan(edge.map.Current_Map_Info.Extent, edge.map.Current_Map_Info));
    Lat_Lon_View okinawa(127, 26, 128.5, 27, 100, 100, Map_Projection::Sanson, 128);  // centred there
    EXPECT_TRUE(Map_Meets_Japan(okinawa.map.Current_Map_Info.Extent, okinawa.map.Current_Map_Info));
}

TEST(BackgroundSettings, OkChecksWhatTheChosenSourceNeeds) {
    QTemporaryDir user;
    const std::string folder = user.path().toStdString();
    BackImage_Setting b, before;
    before.Kind = 9, before.Transparency = 40;
    Background_Dialog_Values v;
    v.Kind = -1;
    b = before;
    EXPECT_EQ(Apply_Background_Dialog(v, b), "表示画像を指定してください。");
    struct Case {
        int32_t kind;
        bool usable;
        std::string folder;
        const char* message;
    };
    const Case refused[] = {
        {2, false, "", "Raveloマップ2のフォルダを指定して下さい。"},
        {5, false, "", "ユーザー画像フォルダを指定して下さい"},
        {5, false, folder, "ユーザー画像位置定義ファイル「position.csv」が指定のフォルダ内に見つかりません。"},
    };
    for (const Case& c : refused) {
        v = {};
        v.Kind = c.kind, v.Image_Set_Usable = c.usable, v.User_Folder = c.folder;
        b = before;
        EXPECT_EQ(Apply_Background_Dialog(v, b), c.message) << c.kind;
        EXPECT_EQ(b.Kind, 9);
        EXPECT_EQ(b.Transparency, 40);
    }
    // With the show box cleared nothing is checked: kind 2 without a folder
    // is stored (and later draws nothing).
    v = {};
    v.Shown = false, v.Kind = 2, v.Data_Set = 3;
    b = before;
    EXPECT_EQ(Apply_Background_Dialog(v, b), "");
    EXPECT_EQ(b.Show, 0);
    EXPECT_EQ(b.Kind, 2);
    EXPECT_EQ(b.Image_Set, 0);  // the disabled list leaves the indexes alone

    ASSERT_TRUE(Replace_File(folder + "/position.csv", "西端経度,東端経度,北端緯度,南端緯度\r\n"));
    v = {};
    v.Kind = 5, v.User_Folder = folder, v.Transparency = 25, v.Timing = 1, v.GSI_Index = 4;
    EXPECT_EQ(Apply_Background_Dialog(v, b), "");
    EXPECT_EQ(b.Show, -1);
    EXPECT_EQ(b.Kind, 5);
    EXPECT_EQ(b.Tile_Set, 0);  // only kinds 7 and 8 keep a tile set
    EXPECT_EQ(b.Transparency, 25);
    EXPECT_EQ(b.Timing, 1);
    v.Kind = 8, v.OldMap_Index = 2, v.Image_Set_Usable = true, v.Data_Set = 1, v.Period = 4;
    EXPECT_EQ(Apply_Background_Dialog(v, b), "");
    EXPECT_EQ(b.Tile_Set, 2);
    EXPECT_EQ(b.Image_Set, 1);
    EXPECT_EQ(b.Image_Period, 4);
}

TEST(BackgroundSettings, AnUsableImageSetFolderBecomesTheSettingsFolder) {
    Small_Image_Sets sets;
    RVMap rv;
    Folder_Setting_Info folders;
    folders.Folder[Folder_RVMap] = "/old";
    QTemporaryDir empty;
    EXPECT_FALSE(Choose_Image_Set_Folder(empty.path().toStdString(), rv, folders));
    EXPECT_EQ(folders.Folder[Folder_RVMap], "/old");
    EXPECT_TRUE(Choose_Image_Set_Folder(sets.d, rv, folders));
    EXPECT_EQ(folders.Folder[Folder_RVMap], sets.d);
    EXPECT_EQ(rv.DataSetTimeNum(0), 2);
}
