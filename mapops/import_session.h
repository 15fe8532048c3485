// The frame every import into the map editor runs in.  The map being edited
// is set aside and the map is emptied for the import to build the new map
// in; Commit merges the new map into the one set aside (or keeps it when the
// editor held no data); leaving the scope without a successful Commit puts
// the map back exactly as it was, so a failed, refused or cancelled import
// never changes the editor's map.
//
//     if (!Check_Data_Addable(map, message)) ...   // before the dialog
//     Import_Session session(map);
//     ... read and build into map ...             // return early on errors
//     Finish_Imported_Map(map, options, program, presets, progress);
//     if (!session.Commit(message)) ...            // refused: map as before
//
// The editor then restarts editing on the result (frmMapEditor::Run_Import).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct Map_Data;
struct Program_Option_Info;
struct Program_Settings;
struct Style_Presets;
class ProgressLabel;

// What the editor hands the windows of its import menu: the map being
// edited, the program's settings (remembered folders, options) and the
// style presets the new line kinds and the compass take their patterns,
// marks and fonts from.  An import run reads all three from here.
struct Map_Import_Env {
    Map_Data* Map = nullptr;
    Program_Settings* Settings = nullptr;
    const Style_Presets* Styles = nullptr;
};

// Whether data may be added to the map: refused, with the message
// "座標系の設定していない地図データおよび平面直角座標系の地図データ上には追加できません。",
// when the map holds objects or lines and has no coordinate system or plane
// rectangular coordinates.
bool Check_Data_Addable(const Map_Data& map, std::string& message);

class Import_Session {
public:
    // Notes whether the map holds data, keeps a copy of it and empties the
    // map (Clear_MapData: counts 0, header blank).
    explicit Import_Session(Map_Data& map);
    // Puts the map back as it was unless Commit succeeded.
    ~Import_Session();
    Import_Session(const Import_Session&) = delete;
    Import_Session& operator=(const Import_Session&) = delete;

    // Whether the editor held data when the import started.
    bool Had_Data() const { return had_data_; }
    // The map the import builds in (the editor's map).
    Map_Data& Map() { return map_; }
    // The map as it was when the import started.
    const Map_Data& Previous() const;

    // Ends the import.  Without earlier data the new map stays as built.
    // With earlier data the earlier map and the new one are merged
    // (Combine_MapData_Buffer: the earlier map first, the new one converted
    // into its coordinates, no other transform); same-name groups and line
    // kinds are joined when join_same_names.  False, with the reason in
    // `message` and the map put back as it was, when the merge is refused.
    bool Commit(std::string& message, bool join_same_names = false);
    // Puts the map back as it was now (a cancel); Commit is then refused.
    void Restore();
    // True once Commit succeeded or Restore ran.
    bool Ended() const { return ended_; }

private:
    Map_Data& map_;
    std::unique_ptr<Map_Data> saved_;
    bool had_data_ = false;
    bool ended_ = false;
};

// The finishing steps every import ends its new map with.
struct Import_Finish_Options {
    // Every line's rectangle (progress "ラインデータ変換中") and the map's
    // north angle set to 0.
    bool Line_Rects = true;
    // End connections of every line (Check_Line_Connection).
    bool Line_Connection = true;
    // Every object's rectangle (Set_All_Object_Rect).
    bool Object_Rects = true;
    // The extent from the lines and objects (Get_Map_Rect) and the compass
    // reset into its north-west corner (Init_Compass_Setting with the
    // presets' default mark and font and the options' compass mark and size).
    bool Extent_And_Compass = true;
};

// Runs the chosen finishing steps on the new map, in the order above.
void Finish_Imported_Map(Map_Data& map, const Import_Finish_Options& options, const Program_Option_Info& program,
                         const Style_Presets& presets, ProgressLabel* progress);
