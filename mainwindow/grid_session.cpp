/*
 * Puts a map and edited grid data into the loaded Main_Data. Read_Grid_Map replaces the map, its
 * name index and the compass; Complete_Grid_Commit then rebuilds what depends on the data: default
 * datasets, extents, tables and indexes. New data start with a fresh output, while edited data
 * keep theirs and get their display settings back from the snapshot.
 */
#include "mainwindow/grid_session.h"

#include "attrdata/dataset_init.h"
#include "datagrid/grid_tools.h"
#include "datagrid/restructure.h"
#include "draw/predraw_check.h"
#include "mainwindow/new_data_set.h"

// The result points at d.Map and the styles, so it must not outlive `d`.
Attribute_Env Grid_Attribute_Env(const Main_Data& d, const Program_Settings& s) {
    return Attribute_Env{&d.Map, d.Styles, static_cast<int16_t>(s.Program_Option.AutoModeDistinction)};
}

// Reads into locals, so a failed read leaves `d` as it was. `message` may hold text after success
// too.
bool Read_Grid_Map(Main_Data& d, Program_Settings& s, const std::string& path, std::string& message) {
    message.clear();
    Map_Data map;
    ObjectName_Index_Info index;
    Compass_Setting compass;
    Map_Message_List messages;
    MapFile_Folders folders{s.Folder_Setting.Folder[Folder_MapFile], s.Folder_Setting.MapFolder, ""};
    std::string p = path;
    if (!Read_MapFile_for_Data(p, d.Attr.Data_Info.UserPoint_Num, map, folders, Rules_Of(s), index, compass, messages,
                               *d.Styles)) {
        message = Join_Messages(messages);
        return false;
    }
    message = Join_Messages(messages);
    d.Map = std::move(map);
    d.Name_Index = std::move(index);
    d.Data_MapFile_Path = p;
    d.Output.Map_Accessory.Compass = compass;
    if (s.Folder_Setting.MapFolder == 1) s.Folder_Setting.Folder[Folder_MapFile] = folders.MapFile_Folder;
    return true;
}

bool Complete_Grid_Commit(Main_Data& d, const Program_Settings& s, const Grid_Commit_Result& result, bool new_data,
                          bool map_changed) {
    const Attribute_Env env = Grid_Attribute_Env(d, s);
    // The rebuild gave every layer its default datasets; the defaults of a
    // new data set make them again, once per layer.
    Data_Totals& c = d.Attr.Data_Count;
    // Without the reset the datasets would be counted twice.
    c.Graph_DataSet_Num = c.Label_DataSet_Num = c.Trip_DataSet_Num = 0;
    if (new_data) {
        d.Dummy_Extent_Flag = -1;
        Data_File_Output output;
        // The compass came with the map, so it is carried over the reset of the output.
        output.Map_Accessory.Compass = d.Output.Map_Accessory.Compass;
        d.Output = std::move(output);
        Set_All_Layer_Extent(d.Attr, d.Map, d.Dummy_Extent_Flag, d.Output.Map_View, d.Output.Base_Size);
        Init_New_Data_Set(d.Attr, env);
        Finish_New_Data_Set(d.Attr, d.Map, d.Output, d.Indexes, d.Pictures, *d.Styles);
        d.Attr.Data_Source_State = Source_Grid;
        d.Data_File_Path.clear();
        d.Data_File_Name.clear();
        return true;
    }
    // Saved because the defaults may move the current layer; it is put back if that layer still
    // exists.
    const int32_t current = d.Attr.Data_Info.Current_Layer;
    Init_New_Data_Set(d.Attr, env);
    if (Valid_Layer(d.Attr, current)) d.Attr.Data_Info.Current_Layer = current;
    if (result.Snapshot) {
        // The settings of the data as opened follow their items.
        Display_Carry_Input in;
        in.Old = result.Snapshot;
        in.Map = &d.Map;
        in.Layer_Source = result.Layer_Source;
        in.Items = result.Item_Source;
        in.Map_Changed = map_changed;
        in.Figures = &d.Output.Figures.Fig_Index;
        in.Fig_Num = d.Output.Map_Accessory.Fig_Counts.Fig_Num;
        Restore_Display_Settings(d.Attr, in);
    }
    // Done before the spatial index, which needs the final map extent.
    const bool changed = Fit_Accessories_To_Map(d.Attr, d.Map, d.Dummy_Extent_Flag, d.Output);
    // A changed map has other object kinds, so the marks keep their number but return to the
    // default.
    if (map_changed) d.Attr.ObjectKind_Mark.assign(d.Attr.ObjectKind_Mark.size(), d.Styles->Default_Mark_Info);
    Make_LineKind_ObjGroup_Table(d.Indexes, d.Attr, d.Map);
    Make_Layer_SpatialIndex(d.Indexes, d.Attr, d.Map, d.Output.Map_View.Map_Extent);
    return changed;
}
