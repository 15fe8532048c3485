/*
 * Carries values between a BackImage_Setting and the background dialog. Open_Background_Dialog
 * brings the setting's indexes into the ranges of the lists on offer, and Apply_Background_Dialog
 * takes the edited values back after its checks. The two share only the values struct: opening
 * splits the setting's single tile-set index over two combo indexes, and applying folds the chosen
 * one back.
 */
#include "accessories/background_settings.h"

#include <algorithm>

#include "accessories/background_image.h"
#include "accessories/rvmap.h"
#include "accessories/user_background.h"
#include "common/file_util.h"
#include "mapdata/map_data.h"
#include "mapdata/projection.h"

bool Map_Meets_Japan(const Rect_Data& extent, const Map_Info& map) {
    Rect_Data japan;
    // The north-west and south-east corners are projected separately; a result of -1 below means
    // the two rectangles are apart.
    IdoKedo_to_Zahyo(japan.X1, japan.Y1, 122.9f, 45.5f, map);
    IdoKedo_to_Zahyo(japan.X2, japan.Y2, 153.91f, 20.4f, map);
    return Check_Rect_Relation(extent, japan) != -1;
}

Background_Dialog_Values Open_Background_Dialog(BackImage_Setting& back, const Tile_Service_Tables& tables,
                                                const RVMap& rv, const Rect_Data& extent, const Map_Info& map) {
    Convert_Legacy_Back_Image(back, tables);
    Background_Dialog_Values v;
    v.Shown = true;
    v.Kind = back.Kind;
    v.Transparency = std::clamp(back.Transparency, 0, 100);
    v.Timing = back.Timing == 1 ? 1 : 0;
    // An index outside the list falls back to the first entry, not the nearest one: 12 in a list
    // of 10 gives 0.
    auto entry = [](int32_t index, size_t size) { return index >= 0 && size_t(index) < size ? index : 0; };
    if (back.Kind == Back_Kind_GSI) v.GSI_Index = entry(back.Tile_Set, tables.Tile_Service_List.size());
    if (back.Kind == Back_Kind_OldMap) v.OldMap_Index = entry(back.Tile_Set, tables.Tile_Service_OldMap_List.size());
    v.User_Folder = back.User_Folder;
    v.Image_Set_Usable = rv.Enabled() && rv.DataSetNum() > 0;
    if (v.Image_Set_Usable) {
        v.Data_Set = std::clamp(back.Image_Set, 0, rv.DataSetNum() - 1);
        // The period is held within the data set already clamped above. The inner max keeps the
        // upper bound at 0 for a set without periods, since std::clamp needs low <= high.
        v.Period = std::clamp(back.Image_Period, 0, std::max(rv.DataSetTimeNum(v.Data_Set) - 1, 0));
    }
    v.Japan = Map_Meets_Japan(extent, map);
    if (!v.Japan) v.Kind = Back_Kind_User;
    return v;
}

std::string Apply_Background_Dialog(const Background_Dialog_Values& v, BackImage_Setting& back) {
    if (v.Kind < 0) return "表示画像を指定してください。";
    if (v.Shown) {
        if (v.Kind == Back_Kind_Image_Set && !v.Image_Set_Usable) return "Raveloマップ2のフォルダを指定して下さい。";
        if (v.Kind == Back_Kind_User) {
            if (v.User_Folder.empty()) return "ユーザー画像フォルダを指定して下さい";
            if (!Has_Position_List(v.User_Folder)) return Position_List_Missing_Message;
        }
    }
    back.Show = v.Shown ? -1 : 0;
    // Without usable image sets the dialog's two indexes are just defaults, so the stored choice
    // is kept.
    if (v.Image_Set_Usable) {
        back.Image_Set = v.Data_Set;
        back.Image_Period = v.Period;
    }
    back.Transparency = v.Transparency;
    back.Kind = v.Kind;
    // Kinds without a combo of their own store tile set 0.
    back.Tile_Set = v.Kind == Back_Kind_GSI ? v.GSI_Index : v.Kind == Back_Kind_OldMap ? v.OldMap_Index : 0;
    back.Timing = v.Timing;
    return {};
}

bool Has_Position_List(const std::string& folder) {
    std::string f = Local_Path(folder);
    if (!f.empty() && f.back() != '/') f += '/';
    return !folder.empty() && File_Exist(f + Position_List_Name);
}

bool Choose_Image_Set_Folder(const std::string& folder, RVMap& rv, Folder_Setting_Info& folders) {
    // The folder setting changes only after the load succeeds, so an unusable choice leaves the
    // old path there.
    if (!rv.GetRVMapData(folder)) return false;
    folders.Folder[Folder_RVMap] = folder;
    return true;
}
