/*
 * Builds a data file in memory from a data set and swaps it in for the file on disk.
 * Save_DataFile_As picks the dialog texts and asks for a path, then hands over to Save_DataFile,
 * which calls Build_DataFile_Bytes and passes the bytes to Replace_File. The parts go into one
 * Binary_Writer in file order: version, header with counts, own points, the map when attached,
 * then the sections. Write errors gather in that writer and are checked after the parts, so the
 * single write calls are not tested.
 */
#include "attrdata/data_file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>

#include "common/file_util.h"
#include "common/text_encoding.h"
#include "mapdata/map_file.h"
#include "qpak/qpak.h"

namespace {

// The map without the user points at its start (and without the object group
// the reader appends for them): the form the map body inside the file keeps.
Map_Data Map_Without_UserPoints(const Map_Data& map) {
    const int32_t U = map.UserPoint_Num;
    if (U <= 0) return map;
    Map_Data m = map;
    Map_Info& h = m.Current_Map_Info;
    // The user points are the first U objects, so erasing them moves the rest down by U: with U =
    // 3, object 5 becomes object 2.
    m.Object_Data.erase(m.Object_Data.begin(), m.Object_Data.begin() + std::min<std::size_t>(U, m.Object_Data.size()));
    h.Object_Num -= U;
    if (h.ObjectKind_Num > 0) --h.ObjectKind_Num;
    for (int32_t i = 0; i < h.Object_Num; ++i) {
        Map_Object& o = m.Object_Data[i];
        const bool aggregated =
            o.Kind >= 0 && o.Kind < h.ObjectKind_Num && m.ObjectKind_Data[o.Kind].Type == ObjGroup_Aggregated;
        // Only in aggregated groups do the element numbers name objects and follow the shift;
        // elsewhere they stay as they are.
        if (aggregated)
            for (Object_Element& e : o.Element)
                if (e.Number >= U) e.Number -= U;
        // Successions name objects whatever the group type, so they are shifted for each object.
        for (Object_Succession& s : o.Succession)
            if (s.Number >= U) s.Number -= U;
    }
    m.UserPoint_Num = 0;
    return m;
}

// A picture packed through qpak, or empty when the raw form is not larger.
std::string Pack_Picture(const std::string& raw) {
    // The packer takes int32_t lengths, so a larger picture stays raw.
    if (raw.empty() || raw.size() > INT32_MAX) return {};
    const int32_t cap = static_cast<int32_t>(raw.size());
    std::string dst(raw.size(), '\0');
    int32_t len = 0;
    // The target buffer is no larger than the source; a packing failure is not an error here, it
    // just leaves the picture raw.
    if (QPAK_Compress(raw.data(), cap, dst.data(), cap, &len, nullptr, nullptr) != QPAK_OK) return {};
    if (len <= 0 || len >= cap) return {};
    dst.resize(static_cast<std::size_t>(len));
    return dst;
}

}  // namespace

bool Build_DataFile_Bytes(const Data_File_Set& set, std::string& bytes, std::string& error,
                          const Style_Presets& presets, std::vector<std::string>* unencodable) {
    const Attribute_Data& ad = set.Attr;
    const Map_Data& map = set.Map;
    Binary_Writer out;
    out.Write_Int16(DataFile_Version);
    Write_DataFile_Header(out, ad.Data_Info, ad.Data_Count);
    const int32_t U = ad.Data_Info.UserPoint_Num;
    // The loop below indexes Object_Data without a check, so U must fit both the map's count and
    // the real list.
    if (U < 0 || U > map.Current_Map_Info.Object_Num || U > int32_t(map.Object_Data.size())) {
        error = "定義ポイントの数が地図と合いません。";
        return false;
    }
    for (int32_t i = 0; i < U; ++i) {
        const Map_Object& o = map.Object_Data[i];
        out.Write_String(o.Names.empty() ? std::string() : o.Names[0].Name1, "定義ポイント名");
        out.Write_Single(o.Center.empty() ? 0.0f : o.Center[0].X);
        out.Write_Single(o.Center.empty() ? 0.0f : o.Center[0].Y);
    }
    if (ad.Data_Info.Map_Attached) {
        if (U > 0)
            Write_MapFile_Body(Map_Without_UserPoints(map), out);
        else
            Write_MapFile_Body(map, out);
    }
    const int32_t P =
        std::max(0, std::min<int32_t>(ad.Data_Count.Picture_Num, int32_t(set.Output.Picture_Pixels.size())));
    // One entry per counted picture, even without pixels: with Picture_Num 5 and 3 pixel strings,
    // P is 3 and entries 3 and 4 stay empty.
    std::vector<std::string> packed(static_cast<std::size_t>(std::max(ad.Data_Count.Picture_Num, 0)));
    for (int32_t i = 0; i < P; ++i) packed[i] = Pack_Picture(set.Output.Picture_Pixels[i]);
    if (out.ok()) Write_DataFile_Sections(out, ad, map, set.Output, packed, presets);
    if (!out.ok()) {
        error = out.Error();
        return false;
    }
    if (unencodable) *unencodable = out.Unencodable_Texts();
    // Assigned only on success, so a failed build leaves the caller's bytes alone.
    bytes = out.Take_Bytes();
    return true;
}

bool Save_DataFile(const std::string& path, const Data_File_Set& set, std::string& message,
                   const Style_Presets& presets, const std::function<bool(const std::string& question)>& confirm) {
    message.clear();
    struct stat sb {};
    // Only an existing target is tested; when stat fails, as for a new file, saving goes on and
    // trouble shows in Replace_File.
    if (::stat(path.c_str(), &sb) == 0 && (!S_ISREG(sb.st_mode) || ::access(path.c_str(), W_OK) != 0)) {
        message = "上書きできません。";
        return false;
    }
    std::string bytes, error;
    std::vector<std::string> unencodable;
    if (!Build_DataFile_Bytes(set, bytes, error, presets, &unencodable)) {
        message = error + "\r\n" + path + "を保存できませんでした。";
        return false;
    }
    // Texts Shift_JIS cannot hold are named before anything is written.
    if (confirm && !unencodable.empty() && !confirm(Unencodable_Texts_Question(unencodable))) return false;
    if (!Replace_File(path, bytes, &error)) {
        message = error + "\r\n" + path + "を保存できませんでした。";
        return false;
    }
    message = path + "を保存しました。";
    if (!confirm && !unencodable.empty()) message += "\r\n" + Unencodable_Texts_Warning(unencodable);
    return true;
}

bool Save_DataFile_As(
    const Data_File_Set& set,
    const std::function<bool(const DataFile_Save_Request&, std::string& path, std::string& name)>& ask,
    std::string& path, std::string& name, std::string& message, const Style_Presets& presets,
    const std::function<bool(const std::string& question)>& confirm) {
    DataFile_Save_Request r;
    if (set.Attr.Data_Info.Map_Attached) {
        r.Title = "地図ファイル付属形式でデータファイル保存";
        r.Filter = "地図ファイル付属形式Zorvelaファイル\t*.zvlm\t";
        r.Extension = "zvlm";
    } else {
        r.Title = "名前を付けてデータファイル保存";
        r.Filter = "Zorvelaファイル\t*.zvl\t";
        r.Extension = "zvl";
    }
    // A cancel returns before message is cleared, so it keeps its old text. The path is used as
    // ask left it; no extension is added here.
    if (!ask || !ask(r, path, name)) return false;
    return Save_DataFile(path, set, message, presets, confirm);
}
