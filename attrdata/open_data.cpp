#include "attrdata/open_data.h"

#include <algorithm>
#include <fstream>
#include <utility>

#include "attrdata/dataset_init.h"
#include "common/file_util.h"
#include "common/text_file.h"
#include "common/text_split.h"

std::string Data_File_Dialog_Title(bool insertion) {
    return insertion ? "Zorvela用データファイル挿入" : "Zorvela用データファイル読み込み";
}

std::string Data_File_Dialog_Filter(bool insertion) {
    if (insertion)
        return "全ての形式\t*.ZVL;*.CSV;*.PRN;*.txt\tZorvelaﾃﾞｰﾀ\t*.ZVL\tCSVｶﾝﾏ区切り\t*.CSV\t"
               "ﾀﾌﾞ区切りﾃｷｽﾄﾌｧｲﾙ\t*.TXT\t全てのファイル\t*.*";
    return "全ての形式\t*.ZVL;*.ZVLM;*.CSV;*.PRN;*.txt\tZorvelaﾃﾞｰﾀ\t*.ZVL\t地図ﾌｧｲﾙ付属形式Zorvelaﾃﾞｰﾀ\t*.ZVLM\t"
           "CSVｶﾝﾏ区切り\t*.CSV\tﾀﾌﾞ区切りﾃｷｽﾄﾌｧｲﾙ\t*.TXT\t全てのファイル\t*.*";
}

bool Is_Binary_Data_File(const std::string& file_name) {
    const std::size_t slash = file_name.find_last_of("/\\");
    const std::string base = slash == std::string::npos ? file_name : file_name.substr(slash + 1);
    const std::size_t dot = base.rfind('.');
    if (dot == std::string::npos) return false;
    const std::string ext = Upper_Ascii(base.substr(dot + 1));
    return ext == "ZVL" || ext == "ZVLM";
}

namespace {

void Warn(Data_Load_Host& host, const std::string& m) {
    if (host.Warning) host.Warning(m);
}

// How much of a text file is looked at before the rest is read.
constexpr std::size_t Text_Head_Bytes = 1 << 16;

// Reads a text file for the tagged reader, decoded to UTF-8.  Its start is
// looked at first: the lines of data hold separators (Tab, comma or blank,
// in every encoding read), so a longer file whose start holds none is no
// data and is not read further (`not_data`).  The bytes are decoded in
// place where their text is already UTF-8.
bool Read_File_Text(const std::string& path, std::string& text, std::string& error, bool& not_data) {
    not_data = false;
    std::ifstream in;
    std::string reason;
    if (!Open_Read_Stream(path, in, &reason)) {
        error = "ファイル「" + path + "」を開けません。" + reason;
        return false;
    }
    // At its size in one read; a stream without a size piece by piece.
    std::string bytes;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.clear();
    in.seekg(0, std::ios::beg);
    if (size >= 0) {
        const std::size_t whole = static_cast<std::size_t>(size);
        const std::size_t head = std::min(whole, Text_Head_Bytes);
        bytes.resize(head);
        in.read(bytes.data(), static_cast<std::streamsize>(head));
        bytes.resize(static_cast<std::size_t>(in.gcount()));
        if (whole > head && bytes.size() == head && bytes.find_first_of("\t, ") == std::string::npos) {
            not_data = true;
            return false;
        }
        if (whole > head && bytes.size() == head) {
            bytes.resize(whole);
            in.read(bytes.data() + head, static_cast<std::streamsize>(whole - head));
            bytes.resize(head + static_cast<std::size_t>(in.gcount()));
        }
    } else {
        char buf[1 << 16];
        while (in.read(buf, sizeof buf) || in.gcount() > 0) bytes.append(buf, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
        error = "ファイル「" + path + "」を読み込めません。";
        return false;
    }
    return Decode_Text_File_Bytes(std::move(bytes), text, &error);
}

}  // namespace

bool Check_Clipboard_Text(const std::string& text, Data_Load_Host& host) {
    if (text.empty() || text.find('\n') == std::string::npos) {
        Warn(host, "Zorvelaデータではありません。");
        return false;
    }
    return true;
}

bool Load_Data_Dispatch(const Data_Load_Source& source, Attribute_Data& ad, Map_Data& map, Data_Load_Host& host,
                        Data_Load_Outcome& outcome) {
    Attribute_Data staging;
    Map_Data staging_map;
    std::string problems, failure;
    bool ok = false;
    int32_t state = Source_None;
    outcome = Data_Load_Outcome{};

    if (!source.From_Clipboard && Is_Binary_Data_File(source.File_Name)) {
        Redim_HAIRETU_Majar(staging, false);
        ok = host.Read_DataFile && host.Read_DataFile(source.File_Name, staging, staging_map, problems);
        if (ok) state = staging.Data_Info.Map_Attached ? Source_Data_File_Map : Source_Data_File;
    } else {
        std::string text;
        if (source.From_Clipboard) {
            text = source.Clipboard_Text;
        } else {
            std::string error;
            bool not_data = false;
            if (!Read_File_Text(source.File_Name, text, error, not_data)) {
                if (not_data) {
                    Warn(host, "Zorvelaデータではありません。");
                    return false;
                }
                Warn(host, error);
                Warn(host, "Zorvelaデータとして読み込めませんでした");
                return false;
            }
        }
        Tagged_Line_Reader lines(std::move(text));
        const int16_t delimiter = Detect_Tagged_Delimiter(lines);
        if (delimiter == -1) {
            Warn(host, "Zorvelaデータではありません。");
            return false;
        }
        Tagged_Read_Result result;
        ok = Read_Tagged_Data(lines, delimiter, staging, staging_map, host, result);
        problems = result.Problems;
        failure = result.Failure;
        if (ok) {
            state = source.From_Clipboard ? Source_Clipboard : Source_Text_File;
            outcome.Map_Path = result.Map_Path;
            outcome.Name_Index = std::move(result.Names.Index);
            outcome.Name_Index_Built = true;
        }
    }

    if (ok) {
        staging.Data_Source_State = state;
        if (state == Source_Clipboard || state == Source_Text_File) {
            outcome.Dummy_Extent_On = true;
            Attribute_Env env{&staging_map, host.Styles, host.AutoModeDistinction};
            Init_New_Data_Set(staging, env);
        }
        ad = std::move(staging);
        map = std::move(staging_map);
    } else {
        // What the text lacks, below the message, when the reader can tell.
        Warn(host, "Zorvelaデータとして読み込めませんでした" + (failure.empty() ? "" : "\r\n\r\n" + failure));
    }
    if (!problems.empty() && host.Show_Message) host.Show_Message("データに問題があります", problems);
    return ok;
}

void Finish_Shape_Data(Attribute_Data& ad, const Attribute_Env& env) {
    ad.Data_Source_State = Source_Shapefile;
    Init_New_Data_Set(ad, env);
    ad.Data_Info.Map_File = "ShapeFile";
    ad.Data_Info.Map_Attached = true;
}
