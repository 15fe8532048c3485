/*
 * Runs the file commands on a Main_Data without a window, putting questions to the user through
 * callbacks. A Data_Loader fills the host that Load_Data_Dispatch calls back into for maps and
 * data files. Open_Data and Insert_Data name the data file to the loader first, then dispatch,
 * then collect the view part that the loader kept aside. Data_Read_Ahead runs the same Open_Data
 * on members of its own, and its result is later moved into the window's data. Insert_Data works
 * on a copy of the loaded set and moves it back on success.
 */
#include "mainwindow/data_session.h"

#include <utility>

#include "attrdata/data_file_peek.h"
#include "attrdata/data_file_reader.h"
#include "attrdata/data_insert.h"
#include "common/file_util.h"
#include "common/recent_files.h"
#include "draw/predraw_check.h"
#include "mainwindow/new_data_set.h"
#include "mapdata/map_build.h"
#include "styles/style_presets.h"

const char* const Clipboard_Data_Path = "ClipBoard";

Main_Data::Main_Data(Attribute_Data& attr, Map_Data& map, ObjectName_Index_Info& index, Picture_Store& pictures,
                     const Style_Presets& styles)
    : Attr(attr), Map(map), Name_Index(index), Pictures(pictures), Styles(&styles) {}

std::string Main_Window_Caption(const Main_Data& d) {
    // The path is tested as well as the state because grid data have a source state but no path;
    // they get the plain caption.
    if (d.Attr.Data_Source_State == Source_None || d.Data_File_Path.empty()) return "Zorvela";
    return "Zorvela－" + d.Data_File_Path;
}

Name_Match_Rules Rules_Of(const Program_Settings& s) {
    Name_Match_Rules r;
    r.WordCompatible = s.WordCompatible;
    r.SinKyuCharacter = s.Program_Option.SinKyuCharacter;
    return r;
}

std::string Join_Messages(const Map_Message_List& list) {
    std::string text;
    // The break goes in front of a message once there is text, so "a" and "b" give "a\r\nb" with
    // nothing at the end.
    for (const Map_Message& m : list) text += (text.empty() ? "" : "\r\n") + m.Text;
    return text;
}

// The host's callbacks capture this loader, so it has to outlive every use of Host(), copies of
// the host included. The folders and name rules are taken from the settings here; a later change
// of the settings does not reach them.
Data_Loader::Data_Loader(Main_Data& d, Program_Settings& s, const Program_Places& places, Data_Load_Questions questions)
    : d_(d), s_(s), places_(places), q_(std::move(questions)) {
    folders_.MapFile_Folder = s_.Folder_Setting.Folder[Folder_MapFile];
    // With MapFolder 0 a folder stored in the settings is passed over in favour of the program's
    // map folder; an empty stored folder has the same effect.
    if (folders_.MapFile_Folder.empty() || s_.Folder_Setting.MapFolder == 0)
        folders_.MapFile_Folder = Program_Map_Folder(places_);
    folders_.MapFolder = s_.Folder_Setting.MapFolder;
    host_.Warning = q_.Warning;
    host_.Show_Message = q_.Show_Message;
    host_.Ask_Code_Page = q_.Ask_Code_Page;
    // What the reader passes in `path` is replaced by the data file's folder, where the dialog
    // starts. A missing callback counts as a cancelled dialog.
    host_.Select_Map_File = [this](std::string& path) {
        path = data_folder_;
        return q_.Select_Map_File && q_.Select_Map_File(path);
    };
    host_.MapFile_Folder = folders_.MapFile_Folder;
    host_.Name_Rules = Rules_Of(s_);
    host_.Styles = d_.Styles;
    host_.AutoModeDistinction = static_cast<int16_t>(s_.Program_Option.AutoModeDistinction);
    // Tries the map beside the data file or the one named, then the bundled one. `path` and
    // map_path_ receive the file that was read, and stay unchanged on failure.
    host_.Read_Map = [this](std::string& path, Map_Data& map, int32_t user_points) {
        Map_Message_List messages;
        // A map beside the data file is theirs, unless the data name a map
        // elsewhere that is there.
        std::string tried = path;
        const std::string beside = Beside_Data(path);
        const std::string named = Resolve_File_Path(path);
        // With the map folder "/maps", an existing "/maps/a.mpf" gives way to an a.mpf beside the
        // data file, while an existing "/work/a.mpf" is read itself.
        const bool named_elsewhere = !named.empty() && Get_Folder_Name(named) != folders_.MapFile_Folder;
        const bool from_beside = !beside.empty() && !named_elsewhere;
        if (from_beside) tried = beside;
        bool ok = Read_MapFile(tried, user_points, map, folders_, messages, *d_.Styles);
        // A map found beside the data file that cannot be read is not replaced by a bundled map of
        // the same name: its own messages are reported.
        if (!ok && !from_beside) {
            // The maps the program is shipped with stand where the
            // program's own map folder was.
            std::string bundled = Resolve_File_Path(places_.Samples_Folder + "/" + Get_File_Name(path));
            if (!bundled.empty()) {
                Map_Message_List again;
                // A separate folder set keeps the samples folder out of folders_, whose folder may
                // be written to the settings below.
                MapFile_Folders only{places_.Samples_Folder, 0, ""};
                if (Read_MapFile(bundled, user_points, map, only, again, *d_.Styles)) {
                    tried = bundled;
                    ok = true;
                    // The messages of the first try no longer matter once the bundled map is read.
                    // If that fails too, its messages take their place, so the user is told about
                    // one try and not both.
                    messages.clear();
                } else {
                    messages = again;
                }
            }
        }
        // Messages are shown after a successful read as well, since a map can be read and still
        // leave some.
        if (!messages.empty() && q_.Warning) q_.Warning(Join_Messages(messages));
        if (ok) {
            path = tried;
            map_path_ = tried;
            if (s_.Folder_Setting.MapFolder == 1) s_.Folder_Setting.Folder[Folder_MapFile] = folders_.MapFile_Folder;
        }
        return ok;
    };
    // Reads into local staging and moves the parts out at the end, so `ad` and `map` are untouched
    // when all tries fail. Up to four tries are made: beside the data file, map folder, bundled
    // maps, and the map folder again with the user asked.
    host_.Read_DataFile = [this](const std::string& path, Attribute_Data& ad, Map_Data& map, std::string& problems) {
        // The map is looked for in the map folder, then among the bundled
        // maps, and only then is the user asked to choose it.
        bool missing = false;
        MapFile_Folders bundled{places_.Samples_Folder, 0, ""};
        DataFile_Read_Env env(d_.Styles);
        env.Rules = host_.Name_Rules;
        env.Base_Font = s_.Program_Option.Base_Font;
        // Both sizes must be known; otherwise the environment's own defaults stand.
        if (q_.Screen_Width_Twips > 0 && q_.Screen_Height_Twips > 0) {
            env.Screen_Width_Twips = q_.Screen_Width_Twips;
            env.Screen_Height_Twips = q_.Screen_Height_Twips;
        }
        Data_File_Set set;
        ObjectName_Index_Info index;
        std::string map_path;
        // One try with the given folders. The problems and the set are cleared first, so nothing
        // of a failed try mixes with the next and `problems` describes the last one.
        auto attempt = [&](MapFile_Folders& folders, bool ask_user) {
            env.Folders = &folders;
            missing = false;
            if (ask_user) {
                env.Ask.Ask_Yes_No = q_.Ask_Yes_No;
                env.Ask.Pick_MapFile = [this](std::string& p, std::string& name) {
                    p = data_folder_;
                    if (!q_.Select_Map_File || !q_.Select_Map_File(p)) return false;
                    name = Get_File_Name(p);
                    return true;
                };
            } else {
                // In a silent try the question itself is the signal that the map was not found: it
                // is noted in `missing` and answered No, which ends the try.
                env.Ask.Ask_Yes_No = [&missing](const std::string&) { return missing = true, false; };
                env.Ask.Pick_MapFile = nullptr;
            }
            problems.clear();
            set = Data_File_Set{};
            return Read_DataFile(path, problems, set, index, map_path, env);
        };
        // A map of the stored name beside the data file comes first.
        int16_t own_points = 0;
        const std::string stored = Get_DataFile_MapName(path, "", own_points);
        MapFile_Folders beside{data_folder_, 0, ""};
        const bool is_beside = !stored.empty() && !Beside_Data(stored + ".mpf").empty();
        bool ok = attempt(is_beside ? beside : folders_, false);
        // The next place is tried only when the map was missing. Any other failure is final, as
        // another folder would not cure it. Without a map beside the data file the first try
        // already used folders_, so this one is skipped.
        if (!ok && missing && is_beside) ok = attempt(folders_, false);
        if (!ok && missing) ok = attempt(bundled, false);
        if (!ok && missing) ok = attempt(folders_, true);
        if (!ok) return false;
        ad = std::move(set.Attr);
        map = std::move(set.Map);
        output_ = std::move(set.Output);
        map_path_ = map_path;
        // The name index goes straight into the loaded data, not through an output argument;
        // Insert_Data therefore keeps a copy and puts it back.
        d_.Name_Index = std::move(index);
        return true;
    };
}

void Data_Loader::Set_Data_File(const std::string& path) {
    // A bare name such as "data.csv" has no folder and gives an empty one, as clipboard data do;
    // the search beside the data file is then off.
    data_folder_ = path.find_last_of("/\\") == std::string::npos ? "" : Get_Folder_Name(path);
}

std::string Data_Loader::Beside_Data(const std::string& map_path) const {
    // Without this test an empty folder would turn "a.mpf" into "/a.mpf", a file at the root.
    if (data_folder_.empty()) return "";
    return Resolve_File_Path(data_folder_ + "/" + Get_File_Name(map_path));
}

void Record_Recent_Data_File(Program_Settings& s, const std::string& path, const std::string& name) {
    Add_FileCareer(s.File_History, path, name, Recent_Data_File);
}

bool Open_Data(Main_Data& d, const Data_Load_Source& source, Data_Loader& loader, Program_Settings& s) {
    // Must come before the dispatch, whose callbacks look for maps in this folder. The empty name
    // for the clipboard also clears the folder of an earlier file.
    loader.Set_Data_File(source.From_Clipboard ? "" : source.File_Name);
    Data_Load_Outcome outcome;
    if (!Load_Data_Dispatch(source, d.Attr, d.Map, loader.Host(), outcome)) return false;
    Mark_Isoline_Grid_Stale(d.Isoline);
    // Read after the dispatch, because the state now tells what kind of data was loaded and so
    // which completion they need.
    const int32_t state = d.Attr.Data_Source_State;
    // The outcome's map path comes first; when it is empty, the path the loader noted in its
    // callbacks is used.
    d.Data_MapFile_Path = outcome.Map_Path.empty() ? loader.Map_Path() : outcome.Map_Path;
    if (state == Source_Data_File || state == Source_Data_File_Map) {
        // A data file brings its own view, so only the tables derived from it are made. The output
        // has to be in place first, since the spatial index is built over its map extent.
        d.Output = loader.Take_Output();
        Make_LineKind_ObjGroup_Table(d.Indexes, d.Attr, d.Map);
        Make_Layer_SpatialIndex(d.Indexes, d.Attr, d.Map, d.Output.Map_View.Map_Extent);
        Reset_Picture_Holders(d.Pictures, d.Attr.Data_Count.Picture_Num);
    } else {
        if (outcome.Name_Index_Built) d.Name_Index = std::move(outcome.Name_Index);
        // The flag has to be set before the extents are computed, or the dummy objects would be
        // left out of them. The fresh output drops the view of the former data.
        d.Dummy_Extent_Flag = -1;
        d.Output = Data_File_Output{};
        Set_All_Layer_Extent(d.Attr, d.Map, d.Dummy_Extent_Flag, d.Output.Map_View, d.Output.Base_Size);
        std::vector<Shape_Mix_Report> reports;
        // Layers of mixed shape are reported but do not stop the load: the data are already in
        // place.
        if (!Check_Layer_Shape_Type(d.Attr, d.Map, reports))
            for (const Shape_Mix_Report& r : reports) {
                if (loader.Host().Warning) loader.Host().Warning(r.Box_Text);
                if (loader.Host().Show_Message) loader.Host().Show_Message("", r.Window_Text);
            }
        Finish_New_Data_Set(d.Attr, d.Map, d.Output, d.Indexes, d.Pictures, *d.Styles);
    }
    if (source.From_Clipboard) {
        d.Data_File_Path = Clipboard_Data_Path;
        d.Data_File_Name = Clipboard_Data_Path;
    } else {
        d.Data_File_Path = source.File_Name;
        d.Data_File_Name = Get_File_Name(source.File_Name);
        Record_Recent_Data_File(s, d.Data_File_Path, d.Data_File_Name);
        s.Folder_Setting.Folder[Folder_DataFile] = Get_Folder_Name(source.File_Name);
    }
    return true;
}

// data_ holds references to this object's own members, which is why copying is deleted: a copy
// would still refer to the original.
Data_Read_Ahead::Data_Read_Ahead(const Style_Presets& styles) : data_(attr_, map_, index_, pictures_, styles) {}

bool Data_Read_Ahead::Read(const std::string& path, const Program_Settings& s, const Program_Places& places,
                           int32_t screen_width_twips, int32_t screen_height_twips) {
    // Cleared before anything can fail, so an early return leaves Fits false even after an earlier
    // good read.
    read_ = false;
    path_ = path;
    // One copy stays as it was for the comparison in Fits; the other takes what Open_Data writes
    // and is handed over by Take.
    before_ = s;
    after_ = s;
    data_stamp_ = Get_File_Stamp(path);
    if (!data_stamp_.Known) return false;
    bool spoke = false;
    Data_Load_Questions quiet;
    // Each callback notes that it was called and gives the answer of a cancelled question. Even a
    // load that succeeds after a mere warning is dropped, because the user would not have seen it.
    quiet.Warning = [&spoke](const std::string&) { spoke = true; };
    quiet.Show_Message = [&spoke](const std::string&, const std::string&) { spoke = true; };
    quiet.Select_Map_File = [&spoke](std::string&) { return spoke = true, false; };
    quiet.Ask_Yes_No = [&spoke](const std::string&) { return spoke = true, false; };
    quiet.Ask_Code_Page = [&spoke](const Code_Page_Sample&) { return spoke = true, std::optional<Code_Page>(); };
    quiet.Screen_Width_Twips = screen_width_twips;
    quiet.Screen_Height_Twips = screen_height_twips;
    Data_Loader loader(data_, after_, places, std::move(quiet));
    Data_Load_Source source;
    source.File_Name = path;
    const bool ok = Open_Data(data_, source, loader, after_);
    // Read as the file was when it was first examined.
    read_ = ok && !spoke && Get_File_Stamp(path) == data_stamp_;
    // Without a map path there is no file to compare, and Fits leaves the map test out.
    if (read_ && !data_.Data_MapFile_Path.empty()) map_stamp_ = Get_File_Stamp(data_.Data_MapFile_Path);
    return read_;
}

bool Data_Read_Ahead::Fits(const std::string& path, const Program_Settings& s) const {
    // The stamps are taken anew at the time of asking, so a file written since the read makes the
    // data unfit.
    if (!read_ || path != path_ || !(s == before_) || !(Get_File_Stamp(path) == data_stamp_)) return false;
    return data_.Data_MapFile_Path.empty() || Get_File_Stamp(data_.Data_MapFile_Path) == map_stamp_;
}

void Data_Read_Ahead::Take(Main_Data& d, Program_Settings& s) {
    if (!read_) return;
    // Cleared before the moves, since the members are emptied by them: a second Take does nothing
    // and Fits turns false.
    read_ = false;
    // What Open_Data writes.
    d.Attr = std::move(attr_);
    d.Map = std::move(map_);
    d.Name_Index = std::move(index_);
    d.Pictures = std::move(pictures_);
    d.Output = std::move(data_.Output);
    d.Indexes = std::move(data_.Indexes);
    d.Data_File_Path = data_.Data_File_Path;
    d.Data_File_Name = data_.Data_File_Name;
    d.Data_MapFile_Path = data_.Data_MapFile_Path;
    d.Dummy_Extent_Flag = data_.Dummy_Extent_Flag;
    Mark_Isoline_Grid_Stale(d.Isoline);
    // The settings are replaced whole. Fits has to be asked first, or changes made to `s` since
    // the read would be lost.
    s = std::move(after_);
}

bool Insert_Data(Main_Data& d, const Data_Load_Source& source, Data_Loader& loader, std::string& message) {
    message.clear();
    loader.Set_Data_File(source.From_Clipboard ? "" : source.File_Name);
    int16_t own_points = 0;
    // The look at the map name and the load read a text file one way: the
    // question of its code page is asked once and its answer kept for both.
    Data_Load_Host host = loader.Host();
    // Set on a copy of the host, so the remembered answer ends with this call and the loader's own
    // callback stays as it was.
    host.Ask_Code_Page = Ask_Code_Page_Once(host.Ask_Code_Page);
    // The lines the look read are those the load takes: the file is read
    // and its code page decided once.
    bool stopped = false;
    Data_Load_Source file;
    const std::string new_map = Get_DataFile_MapName(source.From_Clipboard ? "" : source.File_Name,
                                                     source.From_Clipboard ? source.Clipboard_Text : "", own_points,
                                                     host.Ask_Code_Page, &stopped, &file.File_Lines);
    // `message` is still empty here, so a stop at the code page question leaves no text to show.
    if (stopped) return false;
    if (file.File_Lines) file.File_Name = source.File_Name;
    const Data_Load_Source& read = file.File_Lines ? file : source;
    Data_File_Set loaded;
    // Copied, not moved, so that a refusal further down leaves the loaded data whole.
    loaded.Attr = d.Attr;
    loaded.Map = d.Map;
    loaded.Output = d.Output;
    const std::string new_name = source.From_Clipboard ? "Clipboard" : Get_File_Name(source.File_Name);
    // Kept because the loader overwrites d.Name_Index when it reads a data file, even if the
    // insertion is refused afterwards.
    ObjectName_Index_Info kept_index = d.Name_Index;
    // Called by Insert_Data_Set to fill the second set. The output is fetched for data files
    // alone; for text data the loader has none from this read.
    auto load_new = [&](Data_File_Set& out, std::string&) {
        Data_Load_Outcome outcome;
        if (!Load_Data_Dispatch(read, out.Attr, out.Map, host, outcome)) return false;
        const int32_t state = out.Attr.Data_Source_State;
        if (state == Source_Data_File || state == Source_Data_File_Map) out.Output = loader.Take_Output();
        return true;
    };
    const bool ok = Insert_Data_Set(loaded, d.Data_File_Name, new_map, own_points, new_name, load_new, message);
    // Reading a data file replaces the name index; the map is the same one.
    d.Name_Index = std::move(kept_index);
    if (!ok) return false;
    d.Attr = std::move(loaded.Attr);
    d.Map = std::move(loaded.Map);
    d.Output = std::move(loaded.Output);
    Mark_Isoline_Grid_Stale(d.Isoline);
    // The extents come first, as the spatial index below is built over the map extent they give.
    Set_All_Layer_Extent(d.Attr, d.Map, d.Dummy_Extent_Flag, d.Output.Map_View, d.Output.Base_Size);
    Make_LineKind_ObjGroup_Table(d.Indexes, d.Attr, d.Map);
    Make_Layer_SpatialIndex(d.Indexes, d.Attr, d.Map, d.Output.Map_View.Map_Extent);
    Reset_Picture_Holders(d.Pictures, d.Attr.Data_Count.Picture_Num);
    return true;
}

// The arrays and the map stay in memory; it is the source state that marks them as absent for the
// caption and for Save_Data.
void Discard_Data(Main_Data& d) {
    d.Data_File_Path.clear();
    d.Data_File_Name.clear();
    d.Attr.Data_Source_State = Source_None;
    Mark_Isoline_Grid_Stale(d.Isoline);
}

Save_Outcome Save_Data(
    Main_Data& d, Program_Settings& s, Save_Kind kind,
    const std::function<bool(const DataFile_Save_Request&, std::string& path, std::string& name)>& ask,
    float window_left, float window_top, const std::function<bool(const std::string& question)>& confirm) {
    Save_Outcome out;
    if (d.Attr.Data_Source_State == Source_None) return out;
    d.Output.Map_View.Print_Window_Pos.Left = window_left;
    d.Output.Map_View.Print_Window_Pos.Top = window_top;
    // Text, clipboard or grid data have no data file to write over, so Overwrite goes through the
    // dialog for them.
    const int32_t state = d.Attr.Data_Source_State;
    const bool has_file = state == Source_Data_File || state == Source_Data_File_Map;
    // Remembered because the flag is changed in the live data before the outcome is known.
    // Overwrite leaves it alone.
    const bool old_attached = d.Attr.Data_Info.Map_Attached;
    if (kind == Save_Kind::Save_As) d.Attr.Data_Info.Map_Attached = false;
    if (kind == Save_Kind::Save_As_Map_Attached) d.Attr.Data_Info.Map_Attached = true;

    Data_File_Set set;
    // Copied after the window place and the flag are set, so that both reach the file.
    set.Attr = d.Attr;
    set.Map = d.Map;
    set.Output = d.Output;
    if (kind == Save_Kind::Overwrite && has_file) {
        out.Saved = Save_DataFile(d.Data_File_Path, set, out.Message, *d.Styles, confirm);
    } else {
        out.Asked = true;
        std::string path, name;
        bool asked_ok = false;
        auto ask_and_note = [&](const DataFile_Save_Request& r, std::string& p, std::string& n) {
            asked_ok = ask && ask(r, p, n);
            return asked_ok;
        };
        out.Saved = Save_DataFile_As(set, ask_and_note, path, name, out.Message, *d.Styles, confirm);
        if (out.Saved) {
            d.Data_File_Path = path;
            d.Data_File_Name = name;
            Record_Recent_Data_File(s, path, name);
            s.Folder_Setting.Folder[Folder_DataFile] = Get_Folder_Name(path);
        }
    }
    if (!out.Saved) {
        d.Attr.Data_Info.Map_Attached = old_attached;
        return out;
    }
    // Set from the flag, not from `kind`, so an overwrite of a map-attached file keeps its state.
    d.Attr.Data_Source_State = d.Attr.Data_Info.Map_Attached ? Source_Data_File_Map : Source_Data_File;
    return out;
}
