#include "attrdata/open_data.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "attrdata/dataset_init.h"
#include "common/code_page.h"
#include "common/file_util.h"
#include "common/text_encoding.h"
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

// The parts of a file read at a time, each cut after its last line end (no
// Shift_JIS or UTF-8 character holds a CR or LF byte).
constexpr std::size_t Text_Piece_Bytes = 1 << 20;

// Reads the file from the start in pieces cut after a line end: `raw` sees
// every block read with its offset in the file, `each` every piece with its
// offset; either may stop the reading by returning false.  A line of more
// than 64 MB ends the reading too (Too_Long): no row of data is that long.
enum class Pieces { Done, Stopped, Too_Long, Piece };
class Line_Pieces {
public:
    // The buffer is left unfilled: only what a read puts in it is looked at,
    // so a small file touches a page or two of it, not the whole megabyte.
    explicit Line_Pieces(std::ifstream& in) : in_(in), buffer_(std::make_unique_for_overwrite<char[]>(Text_Piece_Bytes)) {
        Restart();
    }
    void Restart() {
        in_.clear();
        in_.seekg(0, std::ios::beg);
        carry_.clear();
        offset_ = read_ = 0;
        ended_ = false;
    }
    // Bytes of the file read so far.
    std::size_t Read() const { return read_; }
    // The next piece and its offset (Piece), or how the reading ended.
    template <class Raw> Pieces Next(Raw& raw, std::string_view& piece, std::size_t& offset) {
        constexpr std::size_t longest_line = std::size_t(64) << 20;
        for (;;) {
            if (ended_) return Pieces::Done;
            in_.read(buffer_.get(), static_cast<std::streamsize>(Text_Piece_Bytes));
            const std::size_t got = static_cast<std::size_t>(in_.gcount());
            if (got == 0) {
                ended_ = true;
                if (carry_.empty()) return Pieces::Done;
                piece_.swap(carry_);
                carry_.clear();
                return Give(piece, offset);
            }
            if (!raw(std::string_view(buffer_.get(), got), read_)) return Pieces::Stopped;
            read_ += got;
            const std::string_view block(buffer_.get(), got);
            const std::size_t end = block.find_last_of("\r\n");
            if (end == std::string_view::npos) {  // the line goes on
                carry_.append(block);
                if (carry_.size() > longest_line) return Pieces::Too_Long;
                continue;
            }
            piece_.assign(carry_);
            piece_.append(block.substr(0, end + 1));
            carry_.assign(block.substr(end + 1));
            return Give(piece, offset);
        }
    }

private:
    Pieces Give(std::string_view& piece, std::size_t& offset) {
        piece = piece_;
        offset = offset_;
        offset_ += piece_.size();
        return Pieces::Piece;
    }

    std::ifstream& in_;
    std::unique_ptr<char[]> buffer_;
    std::string carry_, piece_;
    std::size_t offset_ = 0, read_ = 0;
    bool ended_ = false;
};

template <class Raw, class Each> Pieces Read_Line_Pieces(std::ifstream& in, Raw raw, Each each) {
    Line_Pieces pieces(in);
    std::string_view piece;
    std::size_t offset = 0;
    for (;;) {
        const Pieces p = pieces.Next(raw, piece, offset);
        if (p != Pieces::Piece) return p;
        if (!each(piece, offset)) return Pieces::Stopped;
    }
}

// The decoded text of a file whose encoding is known, a piece at a time.
struct Decoded_File {
    std::ifstream In;
    Line_Pieces Pieces{In};
    std::string Path;
    bool Mark = false, From_Sjis = false;

    bool Next(std::string& text, std::string& error) {
        const auto any = [](std::string_view, std::size_t) { return true; };
        std::string_view piece;
        std::size_t offset = 0;
        if (Pieces.Next(any, piece, offset) != Pieces::Piece) {
            if (In.bad()) error = "ファイル「" + Path + "」を読み込めません。";
            return false;
        }
        if (offset == 0 && Mark) piece.remove_prefix(3);
        if (!From_Sjis)
            text.append(piece);
        else
            Sjis_to_Utf8_Append(piece, text);
        return true;
    }
};

// The decoded text of a UTF-16 file, a piece at a time: every unit is
// decoded as it is read, and a unit 0 (a file of zeros after a valid start)
// or one that is no character ends the text with the reason.
struct Utf16_File {
    std::ifstream In;
    std::string Path;
    bool Big_Endian = false;
    std::size_t Mark = 0;  // bytes of the byte order mark
    std::size_t Read = 0;
    std::optional<Utf16_Stream_Decoder> Decoder;
    std::unique_ptr<char[]> Buffer = std::make_unique_for_overwrite<char[]>(Text_Piece_Bytes);

    void Restart() {
        In.clear();
        In.seekg(static_cast<std::streamoff>(Mark), std::ios::beg);
        Read = Mark;
        Decoder.emplace(Big_Endian);
    }
    bool Next(std::string& text, std::string& error) {
        In.read(Buffer.get(), static_cast<std::streamsize>(Text_Piece_Bytes));
        const std::size_t got = static_cast<std::size_t>(In.gcount());
        if (got == 0) {
            if (In.bad())
                error = "ファイル「" + Path + "」を読み込めません。";
            else if (!Decoder->Finish())
                error = Decoder->Error_Message(Path, Mark);
            return false;
        }
        Read += got;
        if (!Decoder->Add(std::string_view(Buffer.get(), got), text)) {
            error = Decoder->Error_Message(Path, Mark);
            return false;
        }
        return true;
    }
};

}  // namespace

bool Read_File_Text(const std::string& path, const Code_Page_Question& ask, std::unique_ptr<Tagged_Line_Reader>& lines,
                    std::string& error, bool& not_data, bool& stopped) {
    std::string text;
    const auto whole_text = [&](bool ok) {
        if (ok) lines = std::make_unique<Tagged_Line_Reader>(std::move(text));
        return ok;
    };
    not_data = stopped = false;
    std::ifstream in;
    std::string reason;
    if (!Open_Read_Stream(path, in, &reason)) {
        error = "ファイル「" + path + "」を開けません。" + reason;
        return false;
    }
    std::string bytes;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.clear();
    in.seekg(0, std::ios::beg);
    if (size < 0) {  // a stream without a size, piece by piece
        char buf[1 << 16];
        while (in.read(buf, sizeof buf) || in.gcount() > 0) bytes.append(buf, static_cast<std::size_t>(in.gcount()));
        if (in.bad()) {
            error = "ファイル「" + path + "」を読み込めません。";
            return false;
        }
        return whole_text(Decode_Text_File_Bytes(bytes, text, &error,
                                                 Code_Page_Asking{ask, path, Code_Page_Sample::Source::Text}, stopped));
    }
    const std::size_t whole = static_cast<std::size_t>(size);
    if (whole == 0) {
        error = "ファイル「" + path + "」は空です（0 バイト）。";
        return false;
    }
    const std::size_t head = std::min(whole, Text_Head_Bytes);
    bytes.resize(head);
    in.read(bytes.data(), static_cast<std::streamsize>(head));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (whole > head && bytes.size() == head && bytes.find_first_of("\t, ") == std::string::npos) {
        not_data = true;
        return false;
    }
    std::size_t utf16_mark = 0;
    if (const std::optional<bool> big_endian = Utf16_Order_of_Start(bytes, utf16_mark)) {
        auto file = std::make_shared<Utf16_File>();
        file->In = std::move(in);
        file->Path = path;
        file->Big_Endian = *big_endian;
        file->Mark = utf16_mark;
        file->Restart();
        // First pass: every unit checked, and the longest line.
        constexpr std::size_t longest_line = std::size_t(64) << 20;
        std::size_t line = 0;
        std::string scratch;
        for (;;) {
            scratch.clear();
            if (!file->Next(scratch, error)) break;
            const std::size_t end = scratch.find_last_of("\r\n");
            line = end == std::string::npos ? line + scratch.size() : scratch.size() - end - 1;
            if (line > longest_line) {
                error = "ファイル「" + path + "」には64MBを超える長さの行があります。データのファイルではありません。";
                return false;
            }
        }
        if (!error.empty()) return false;
        file->Restart();
        Tagged_Line_Reader::Source source;
        source.Next = [file](std::string& piece, std::string& failure) { return file->Next(piece, failure); };
        source.Rewind = [file] { file->Restart(); };
        source.Position = [file] { return file->Read; };
        source.Size = whole;
        lines = std::make_unique<Tagged_Line_Reader>(std::move(source));
        return true;
    }
    bytes.clear();
    // First pass: the encoding the whole text reads in.
    Text_Code_Page_Pass pass;
    const auto no_zero = [&](std::string_view block, std::size_t offset) {
        const std::size_t zero = block.find('\0');
        if (zero == std::string_view::npos) return true;
        error = "ファイル「" + path + "」は文字のファイルではありません（" + std::to_string(offset + zero) +
                "バイト目に値0のバイトがあります）。";
        return false;
    };
    const Pieces passed = Read_Line_Pieces(in, no_zero, [&](std::string_view piece, std::size_t offset) {
        if (pass.Add(piece, offset)) return true;
        error = pass.Error();
        return false;
    });
    if (passed == Pieces::Stopped) return false;
    if (passed == Pieces::Too_Long) {
        error = "ファイル「" + path + "」には64MBを超える長さの行があります。データのファイルではありません。";
        return false;
    }
    if (in.bad()) {
        error = "ファイル「" + path + "」を読み込めません。";
        return false;
    }
    const std::optional<Code_Page> chosen = pass.Choose(ask, path, Code_Page_Sample::Source::Text);
    if (!chosen) {
        stopped = pass.Stopped();
        error = pass.Error();
        return false;
    }
    const bool as_utf8 = *chosen == Code_Page::UTF8;
    const bool mark = pass.Mark(), non_ascii = pass.Non_Ascii();
    // Then the decoded text, a piece at a time as the lines are taken.
    auto file = std::make_shared<Decoded_File>();
    file->In = std::move(in);
    file->Pieces.Restart();
    file->Path = path;
    file->Mark = mark;
    file->From_Sjis = !as_utf8 && non_ascii;
    Tagged_Line_Reader::Source source;
    source.Next = [file](std::string& piece, std::string& failure) { return file->Next(piece, failure); };
    source.Rewind = [file] { file->Pieces.Restart(); };
    source.Position = [file] { return file->Pieces.Read(); };
    source.Size = whole;
    lines = std::make_unique<Tagged_Line_Reader>(std::move(source));
    return true;
}

bool Check_Clipboard_Text(const std::string& text, Data_Load_Host& host) {
    if (text.empty()) {
        Warn(host, "クリップボードは空です。");
        return false;
    }
    if (text.find('\n') == std::string::npos) {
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
        std::shared_ptr<Tagged_Line_Reader> read;
        if (source.From_Clipboard) {
            read = std::make_shared<Tagged_Line_Reader>(source.Clipboard_Text);
        } else if (source.File_Lines) {
            read = source.File_Lines;  // rewound by the separator's look below
        } else {
            std::string error;
            bool not_data = false;
            bool stopped = false;
            std::unique_ptr<Tagged_Line_Reader> file;
            if (!Read_File_Text(source.File_Name, host.Ask_Code_Page, file, error, not_data, stopped)) {
                if (stopped) return false;  // the user stopped the load at the question of its code page
                if (not_data) {
                    Warn(host, "Zorvelaデータではありません。");
                    return false;
                }
                Warn(host, error);
                Warn(host, "Zorvelaデータとして読み込めませんでした。");
                return false;
            }
            read = std::move(file);
        }
        Tagged_Line_Reader& lines = *read;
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
        Warn(host, "Zorvelaデータとして読み込めませんでした。" + (failure.empty() ? "" : "\r\n\r\n" + failure));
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
