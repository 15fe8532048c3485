// The loaded data as the main window holds it, and the file-level flows on
// it that do not need a window: opening data (the load road of attrdata/
// with everything that completes a new data set), discarding them, the
// recent-file list and caption, and saving.  The windows ask the user; these
// functions change the state, so tests reach them without windows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "attrdata/attribute_data.h"
#include "attrdata/data_file.h"
#include "attrdata/data_file_writer.h"
#include "attrdata/layer_indexes.h"
#include "attrdata/open_data.h"
#include "attrdata/tagged_text_reader.h"
#include "common/code_page.h"
#include "common/file_util.h"
#include "common/program_settings.h"
#include "draw/draw_context.h"
#include "draw/isoline_grid.h"
#include "draw/map_pass.h"
#include "mainwindow/program_places.h"
#include "mapdata/map_data.h"
#include "mapdata/map_load.h"
#include "styles/style_presets.h"

struct Main_Data {
    Attribute_Data& Attr;
    Map_Data& Map;
    ObjectName_Index_Info& Name_Index;
    Picture_Store& Pictures;
    Data_File_Output Output;
    Layer_Indexes Indexes;
    // The line-kind variants as the drawing takes them (Init_Screen_Set).
    Layer_LineKind_Table LineKind_Table;
    // The data file ("ClipBoard" after clipboard data) and its name as the
    // recent-file list shows it; the map file of the data.
    std::string Data_File_Path;
    std::string Data_File_Name;
    std::string Data_MapFile_Path;
    // Dummy objects count in the map extent (text data turn it on).
    int16_t Dummy_Extent_Flag = 0;
    // The default records and presets that loading, a new data set's
    // defaults and saving take; set at construction, never null.
    const Style_Presets* Styles;
    // The isoline grid built from these data, kept between the output
    // window's drawings; marked stale when the data are opened, inserted or
    // discarded and when a drawing starts.
    Isoline_Grid Isoline;

    Main_Data(Attribute_Data& attr, Map_Data& map, ObjectName_Index_Info& index, Picture_Store& pictures,
              const Style_Presets& styles);
};

// The program-wide data: Current_Attribute_Data, Current_Map, the current
// name index, the drawing context's pictures and the program's presets
// (made with the start-up's records, mainwindow/program_startup.cpp).
Main_Data& Program_Data();

// The name matching rules of the settings.
Name_Match_Rules Rules_Of(const Program_Settings& s);
// The map reader's messages as one text, one line each.
std::string Join_Messages(const Map_Message_List& list);

// The path recorded for clipboard data.
extern const char* const Clipboard_Data_Path;

// "Zorvela" without data, "Zorvela－" + the data's path with them.
std::string Main_Window_Caption(const Main_Data& d);

// What a load may have to ask or tell the user.
struct Data_Load_Questions {
    std::function<void(const std::string& text)> Warning;                                 // exclamation box
    std::function<void(const std::string& title, const std::string& text)> Show_Message;  // message window
    // The open dialog for a map file, false cancelled; `path` comes in as the
    // folder the dialog starts in (the data file's, empty: the map folder).
    std::function<bool(std::string& path)> Select_Map_File;
    std::function<bool(const std::string& question)> Ask_Yes_No;
    // The code page of a text file that reads as Shift_JIS and as UTF-8
    // alike (Data_Load_Host::Ask_Code_Page).
    Code_Page_Question Ask_Code_Page;
    // The screen in twips: data files before version 1264 stored the output
    // window's place for the screen they were made on (0: 1024 x 768).
    int32_t Screen_Width_Twips = 0;
    int32_t Screen_Height_Twips = 0;
};

// The load host of the attribute readers over the settings and places: map
// files looked up beside the data file, in the map folder by the folder
// rule and then among the bundled maps before the user is asked (the
// dialog opens in the data file's folder), data files read whole through
// the data file reader (their view, accessories and figures kept for
// Open_Data).
class Data_Loader {
public:
    Data_Loader(Main_Data& d, Program_Settings& s, const Program_Places& places, Data_Load_Questions questions);
    Data_Load_Host& Host() { return host_; }
    // The output part of the data file read last (moved out).
    Data_File_Output Take_Output() { return std::move(output_); }
    std::string Map_Path() const { return map_path_; }
    // The data file being read (Open_Data and Insert_Data tell it): its
    // folder is the first place a map is looked for.
    void Set_Data_File(const std::string& path);

private:
    Main_Data& d_;
    Program_Settings& s_;
    Program_Places places_;
    Data_Load_Questions q_;
    Data_Load_Host host_;
    MapFile_Folders folders_;
    Data_File_Output output_;
    std::string map_path_;
    std::string data_folder_;
    // The file of the map's name in the data file's folder; empty when none.
    std::string Beside_Data(const std::string& map_path) const;
};

// Loads data as the main window does: the readers of attrdata/ into staging
// instances; on success the data take the place of the loaded ones and are
// completed (text data: extent with dummy objects, layer shapes, view
// options, accessories, figures; data files: their own view), the path and
// name are recorded (clipboard data: "ClipBoard", the recent list
// unchanged; a file: moved to the top of the recent data files).  On
// failure the loaded data stay as they were and false is returned.
bool Open_Data(Main_Data& d, const Data_Load_Source& source, Data_Loader& loader, Program_Settings& s);

// A data file read ahead of the window that shows it: the program reads
// the data file named on its command line while the font database is being
// made, and the window's first opening of that file takes these data
// instead of reading it again.  The read is quiet: one that would ask or
// tell the user anything, or that fails, is dropped, and the window reads
// the file in the usual way, with its questions and messages.
class Data_Read_Ahead {
public:
    // The data are read with `styles`, as the data they are taken into are.
    explicit Data_Read_Ahead(const Style_Presets& styles);
    Data_Read_Ahead(const Data_Read_Ahead&) = delete;
    Data_Read_Ahead& operator=(const Data_Read_Ahead&) = delete;

    // Reads the data file `path` as Open_Data does, with a copy of `s` (the
    // screen size in twips as Data_Load_Questions has it); true when the
    // data were read without a word to the user.
    bool Read(const std::string& path, const Program_Settings& s, const Program_Places& places,
              int32_t screen_width_twips, int32_t screen_height_twips);
    // True when Take gives what Open_Data of `path` would read now: the data
    // were read quietly from that path, the data file and its map file are
    // as they were then, and the settings are those the read started from.
    bool Fits(const std::string& path, const Program_Settings& s) const;
    // The data into `d` (the loaded ones are replaced, as Open_Data replaces
    // them) and the settings as the read left them into `s` (the recent
    // files, the data file's and the map's folders).  Only once.
    void Take(Main_Data& d, Program_Settings& s);

private:
    Attribute_Data attr_;
    Map_Data map_;
    ObjectName_Index_Info index_;
    Picture_Store pictures_;
    Main_Data data_;
    Program_Settings before_, after_;
    std::string path_;
    File_Stamp data_stamp_, map_stamp_;
    bool read_ = false;
};

// Inserts a second data set that uses the same map (the file menu's data
// insertion): the map name the new data give is checked first (refusals in
// `message`), then the new data are read by the load road into a set of
// their own and their layers appended after the loaded ones.  The merged
// data keep the loaded data's path and name (the recent list and caption
// are not touched); the layer extents, the line-kind table and the spatial
// indexes are made again and the picture holders resized.  On any refusal
// or failure the loaded data, their map and pictures stay exactly as they
// were, source state included.
bool Insert_Data(Main_Data& d, const Data_Load_Source& source, Data_Loader& loader, std::string& message);

// The data are dropped: no data, no path, source state -1.
void Discard_Data(Main_Data& d);

// The file as the recent list records it (moved to the top of the data
// files).
void Record_Recent_Data_File(Program_Settings& s, const std::string& path, const std::string& name);

// The three save commands of the file menu.
enum class Save_Kind { Overwrite = 0, Save_As = 1, Save_As_Map_Attached = 2 };

struct Save_Outcome {
    bool Saved = false;
    bool Asked = false;   // the save dialog was shown
    std::string Message;  // the writer's message (empty when cancelled)
};

// Saves the data.  Overwrite writes straight to the data file when there is
// one (a data file, or one with its map attached), else it asks as save-as
// does.  Save-as in the plain or the map-attached form asks through `ask`.
// The map-attached flag takes the form asked for while saving and is put
// back when the dialog is cancelled or the save fails, so a later overwrite
// keeps the form of the file on disk.  After a save the source state is 3
// (4 for the map-attached form); after a save through the dialog the file
// becomes the data file, at the top of the recent list.  A failed save
// changes nothing.  `window_left` and `window_top` are the output window's
// place, stored with the view.  `confirm` is asked before texts Shift_JIS
// cannot hold are written (Save_DataFile); No cancels the save.
Save_Outcome Save_Data(
    Main_Data& d, Program_Settings& s, Save_Kind kind,
    const std::function<bool(const DataFile_Save_Request&, std::string& path, std::string& name)>& ask,
    float window_left, float window_top, const std::function<bool(const std::string& question)>& confirm = {});
