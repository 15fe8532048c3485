#include "attrdata/data_file_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fstream>
#include <optional>
#include <string_view>

#include "attrdata/accessors.h"
#include "attrdata/old_data_file.h"
#include "common/file_util.h"
#include "mapdata/map_build.h"
#include "mapdata/map_file.h"

namespace {

bool Fail_With(std::string& message, const std::string& text) {
    message += text + "\r\n\r\n";
    return false;
}

// A file that ends too early or whose records do not fit together.
const char* const Damaged_File = "データファイルが壊れているか、途中で切れています。";

bool Fail_Damaged(std::string& message, const std::string& detail) {
    return Fail_With(message, detail.empty() ? std::string(Damaged_File) : Damaged_File + std::string("\r\n") + detail);
}

// The start of a file: its version and, for the versions read directly,
// the header record.  False, with the message, when it shows that the
// bytes are no data file, a newer one or a damaged one.  A start that
// holds less than the whole header passes unless it is the whole file.
// The presets a read fills its default records with: the caller's, or
// blank records when it names none.
const Style_Presets& Read_Presets(const DataFile_Read_Env& env) {
    return env.Presets ? *env.Presets : Blank_Style_Presets();
}

bool Check_DataFile_Head(std::string_view head, bool whole, const Style_Presets& presets, std::string& message) {
    Binary_Reader in(head);
    const int16_t v = in.Read_Int16();
    if (!in.ok() || v < DataFile_First_Version) return Fail_With(message, "Zorvelaデータファイルではありません");
    if (v > DataFile_Version)
        return Fail_With(message,
                         "これは新しいデータファイルの形式なので、このバージョンでは読みこめません。\r\n"
                         "最新のZorvelaをダウンロードして下さい。");
    if (v < DataFile_First_Direct) return true;
    DataFile_Read_Context cx;
    cx.Version = v;
    cx.Presets = &presets;
    Data_Header h;
    Data_Totals t;
    Read_DataFile_Header(in, cx, h, t);
    if (!in.ok()) return whole ? Fail_Damaged(message, in.Error()) : true;
    if (h.Layer_Num < 0)
        return Fail_Damaged(message, "レイヤの数" + std::to_string(h.Layer_Num) + "が正しくありません。");
    // A data set may have no layers, but it names its map: zeros where the
    // header should be are damage.
    if (h.Layer_Num == 0 && h.Map_File.empty())
        return Fail_Damaged(message, "レイヤも地図ファイル名もありません。");
    return true;
}

// How much of a file is read to check its start before the rest is read.
constexpr std::size_t Head_Bytes = 1 << 16;

}  // namespace

bool Read_DataFile(const std::string& path, std::string& message, Data_File_Set& set, ObjectName_Index_Info& index,
                   std::string& data_mapfile_path, const DataFile_Read_Env& env) {
    message.clear();
    struct stat sb {};
    if (::stat(path.c_str(), &sb) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return Fail_With(message, "データファイル " + path + " が見つかりません。");
        return Fail_With(message, "データファイルが読み込めません。");
    }
    std::ifstream f;
    if (!S_ISREG(sb.st_mode) || !Open_Read_Stream(path, f)) return Fail_With(message, "データファイルが読み込めません。");
    // The start first: a file that is no data file, or whose header is
    // damaged, is refused before the rest is read into memory.
    const std::size_t size = static_cast<std::size_t>(sb.st_size);
    const std::size_t head = std::min(size, Head_Bytes);
    std::string bytes(head, '\0');
    f.read(bytes.data(), static_cast<std::streamsize>(head));
    if (f.gcount() != static_cast<std::streamsize>(head)) return Fail_With(message, "データファイルが読み込めません。");
    if (!Check_DataFile_Head(bytes, head == size, Read_Presets(env), message)) return false;
    bytes.resize(size);
    f.read(bytes.data() + head, static_cast<std::streamsize>(size - head));
    if (f.gcount() != static_cast<std::streamsize>(size - head))
        return Fail_With(message, "データファイルが読み込めません。");
    return Read_DataFile_Bytes(bytes, message, set, index, data_mapfile_path, env);
}

bool Read_DataFile_Bytes(std::string_view bytes, std::string& message, Data_File_Set& set, ObjectName_Index_Info& index,
                         std::string& data_mapfile_path, const DataFile_Read_Env& env) {
    message.clear();
    if (!Check_DataFile_Head(bytes, true, Read_Presets(env), message)) return false;
    Binary_Reader in(bytes);
    const int16_t v = in.Read_Int16();
    auto progress = [&](int64_t pos) {
        if (env.Progress) env.Progress("ファイル読込中", int64_t(bytes.size()), pos);
    };

    // The data set is built only once the file has shown to be readable so
    // far: a cut or damaged file is mostly refused before its large default
    // records (output settings, data items, styles) are made.
    std::optional<Data_File_Set> read;
    ObjectName_Index_Info st_index;
    std::string map_path;
    DataFile_Read_Context cx;
    cx.Version = v;
    cx.Presets = &Read_Presets(env);

    if (v < DataFile_First_Direct) {
        const Old_Read_Result r = Read_Old_DataFile(in, v, env, read, st_index, map_path, cx.Message);
        if (r == Old_Read_Result::Map_Missing) {
            message += cx.Message;
            return false;
        }
        if (r == Old_Read_Result::Damaged) return Fail_Damaged(message, in.Error());
    } else {
        progress(0);
        // The header and the map are read aside.
        Data_Header info;
        Data_Totals count;
        Map_Data map;
        Read_DataFile_Header(in, cx, info, count);
        // User points: the first objects of the map.
        const int32_t U = info.UserPoint_Num;
        if (in.ok() && in.Check_Count(U, 10)) {
            for (int32_t i = 0; i < U && in.ok(); ++i) {
                const std::string name = in.Read_String();
                const float x = in.Read_Single();
                const float y = in.Read_Single();
                Add_PointObject(map, 0, name, "", x, y);
            }
            map.UserPoint_Num = U;
        }
        if (!in.ok()) return Fail_Damaged(message, in.Error());
        progress(int64_t(in.Position()));
        // The map.
        if (info.Map_Attached) {
            std::string why;
            if (!Read_MapFile_Body(in, U, map, why, *cx.Presets))
                return Fail_With(message, "データファイル中の地図が読み込めません。" + why);
            Make_ObjectName_Index(map, env.Rules, st_index);
            map_path = info.Map_File;
        } else {
            MapFile_Folders none;
            MapFile_Folders& folders = env.Folders ? *env.Folders : none;
            if (!Resolve_Data_MapFile(info.Map_File, map_path, folders, env.Ask)) return false;
            Map_Message_List msgs;
            Compass_Setting compass;
            if (!Read_MapFile_for_Data(map_path, U, map, folders, env.Rules, st_index, compass, msgs, *cx.Presets)) {
                for (const Map_Message& m : msgs) message += m.Text + "\r\n";
                return Fail_With(message, "地図ファイル " + map_path + " が読み込めません。");
            }
        }
        progress(int64_t(in.Position()));
        Data_File_Set& st = read.emplace();
        Attribute_Data& ad = st.Attr;
        ad.Data_Info = std::move(info);
        ad.Data_Count = count;
        st.Map = std::move(map);
        if (!Read_DataFile_Sections(in, cx, ad, st.Map, st.Output)) return Fail_Damaged(message, in.Error());
        // Pictures stored packed.
        for (std::size_t i = 0; i < cx.Packed_Pictures.size(); ++i) {
            const std::string& s = cx.Packed_Pictures[i];
            if (s.empty()) continue;
            const Picture_Info& p = ad.Picture_List[i];
            std::string pixels;
            if (!Expand_Picture_Pixels(s, p.Width, p.Height, pixels)) {
                // The damaged picture is kept blank (white), or empty when its size is not believable.
                cx.Message += "画像" + std::to_string(i + 1) + "のデータが壊れています。\r\n";
                if (pixels.empty()) {
                    st.Attr.Picture_List[i].Width = 0;
                    st.Attr.Picture_List[i].Height = 0;
                }
            }
            st.Output.Picture_Pixels[i] = std::move(pixels);
        }
        progress(int64_t(bytes.size()));
        map_path = ad.Data_Info.Map_Attached ? ad.Data_Info.Map_File : map_path;
    }
    Data_File_Set& st = *read;

    // The arrays must agree with each other before the final steps use them.
    // The values of a 1264-1267 file are all Doubles until they are typed.
    const bool untyped = v <= 1267;
    if (!Check_Attribute_Data(st.Attr, untyped).empty()) return Fail_Damaged(message, "");
    const std::string bad = Check_DataFile_References(st.Attr, st.Output);
    if (!bad.empty()) return Fail_Damaged(message, bad);

    // Final steps: tie the stored names to the loaded map.
    Attribute_Data& ad = st.Attr;
    const Name_Check_Env names{st.Map, st_index, env.Rules};
    std::string& msg = cx.Message;
    for (int32_t L = 0; L < ad.Data_Info.Layer_Num; ++L) {
        Layer_Data& layer = ad.Layers[L];
        if (v <= 1267 && layer.Synthetic_Num > 0)
            for (int32_t j = 0; j < layer.Object_Num; ++j) {
                Layer_Object& o = ad.Layer_Objects[layer.First_Object + j];
                o.Label_Point = o.Symbol_Point;
            }
        if (layer.Shape == Layer_Point || layer.Shape == Layer_Line || layer.Shape == Layer_Area) {
            for (int32_t j = 0; j < layer.Object_Num; ++j) {
                Layer_Object& o = ad.Layer_Objects[layer.First_Object + j];
                if (o.Kind == Layer_Object_Kind::Map_Object)
                    Refind_Object_by_Name(names, o.Object_Number, o.Name, layer.Date, msg);
            }
            if (v < 1273)
                for (int32_t k = 0; k < layer.Item_Num; ++k) {
                    Data_Item& d = ad.Data_Items[layer.First_Item + k];
                    if (d.Data_Type == Data_String) continue;
                    const size_t line = static_cast<size_t>(Stored_Number(Solo_Mode::Line));
                    if (d.Mode_Enable.size() <= line) d.Mode_Enable.resize(line + 1, '0');
                    d.Mode_Enable[line] = '1';
                }
        }
        for (Dummy_Object& d : layer.Dummy_Objects)
            Refind_Object_by_Name(names, d.Object_Number, d.Name, layer.Date, msg);
    }
    Resolve_Synthetic_Members(ad, names, msg);
    if (untyped) Convert_Double_Cells_to_Types(ad);
    Check_Stored_Font_Names(ad, st.Output, env.Font_Exists, env.Base_Font);
    Resolve_Stay_Places(ad, names, msg);
    // Typed values: categories in Byte cells, each naming one of its classes.
    if (untyped && !Check_Attribute_Data(ad).empty()) return Fail_Damaged(message, "");

    ad.Data_Source_State = ad.Data_Info.Map_Attached ? Source_Data_File_Map : Source_Data_File;
    message += msg;
    set = std::move(st);
    index = std::move(st_index);
    data_mapfile_path = map_path;
    return true;
}
