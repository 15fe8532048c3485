/*
 * Reads and writes the bytes of a .shp and its .shx. Opening a set checks the .shp header, loads
 * the index and compares the two files. After that each record is found through its index entry
 * and checked against it before any geometry is decoded. Records of lines and polygons go on from
 * Read to Read_Parts, and both fetch content through Bytes, which relies on the record position
 * and buffer that Read has just set up. Encoding goes the other way and builds both files in
 * memory from one pass over the records.
 */
#include "exchange/shapefile_records.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "common/text_file.h"
#include "exchange/import_common.h"

namespace {

// Lengths, offsets and record numbers are stored big-endian, while types, counts and coordinates
// are little-endian. Each byte is widened to uint32_t first, so a top byte of 0x80 or more is not
// shifted into the sign bit of an int.
int32_t BE32(const unsigned char* p) {
    return int32_t((uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]));
}
int32_t LE_Int(const unsigned char* p) { return int32_t(Get_LE32(p)); }
double LE_Double(const unsigned char* p) {
    double d;
    std::memcpy(&d, p, 8);  // the machines this runs on are little-endian
    return d;
}

// 0 point, 1 line, 2 polygon; -1 for the null shape; -2 for a type not read.
int Shape_Kind_of_Type(int32_t type) {
    // Plain, Z and M forms of a shape share one kind, so 3, 13 and 23 are all lines. Read looks at
    // the type itself again to find where Z and M lie.
    switch (type) {
    case 0: return -1;
    case 1:
    case 11:
    case 21: return 0;
    case 3:
    case 13:
    case 23: return 1;
    case 5:
    case 15:
    case 25: return 2;
    default: return -2;
    }
}

// Whether a record's Z values (other than 0) or M values (an M below
// -1e38 is no value) are there, which the map does not keep.
void Note_Z_M(bool z, double z1, double z2, bool m, double m1, double m2, Shp_Shape& record) {
    // A point passes its one value twice, a line or polygon the two ends of its range. A Z range
    // of 0 to 0 therefore counts as no Z.
    record.Z = z && (z1 != 0 || z2 != 0);
    record.M = m && (m1 > -1e38 || m2 > -1e38);
}

// The length a .shp or .shx header gives, in bytes, checked against the
// file: a file cut short or followed by other bytes is refused, so a cut
// index never reads as a shorter set.
bool Check_Header_Length(const Read_Only_File& file, const unsigned char* header, const std::string& path,
                         const char* what, std::string& message) {
    // The length is stored in 16-bit words at byte 24, so a stored 50 means 100 bytes. Going
    // through uint32_t turns a negative value into a huge one that cannot match the file.
    const uint64_t stated = uint64_t(uint32_t(BE32(header + 24))) * 2;
    if (stated == file.Size()) return true;
    message = path + "\n" + what + "の長さ（" + std::to_string(file.Size()) + "バイト）がヘッダに書かれた長さ（" +
              std::to_string(stated) + "バイト）と異なります。途中で切れているか、壊れています。";
    return false;
}

}  // namespace
bool Get_Shx_File(const std::string& shp_path, std::vector<Shx_Entry>& index, std::string& message) {
    int64_t entries = 0;
    return Get_Shx_File(shp_path, index, entries, message, UINT64_MAX);
}

bool Get_Shx_File(const std::string& shp_path, std::vector<Shx_Entry>& index, int64_t& entries, std::string& message,
                  uint64_t most_entries) {
    const std::string shx = Shapefile_Companion(shp_path, ".shx");
    if (shx.empty()) {
        std::string base = Remove_Extension(shp_path);
        message = (base.empty() ? shp_path : base) + ".shx" + "が見つかりません。";
        return false;
    }
    Read_Only_File file;
    std::string why;
    if (!file.Open(shx, &why)) {
        message = shx + "\n" + why;
        return false;
    }
    unsigned char header[100];
    if (file.Size() < 100 || !file.Read_At(0, header, 100)) {
        message = shx + "\nインデックスファイルのヘッダが途中で切れています。";
        return false;
    }
    if (!Check_Header_Length(file, header, shx, "インデックスファイル", message)) return false;
    // After the 100-byte header come entries of 8 bytes: a file of 124 bytes holds 3. The reading
    // loop relies on there being no remainder.
    if ((file.Size() - 100) % 8 != 0) {
        message = shx + "\nインデックスファイルの長さが項目の大きさ（8バイト）の倍数ではなく、壊れています。";
        return false;
    }
    // Tested from the file size alone, before room is made for entries.
    if ((file.Size() - 100) / 8 > most_entries) {
        message = shx + "\nインデックスのレコード数（" + std::to_string((file.Size() - 100) / 8) +
                  "）がシェープファイルに入る数を超えています。シェープファイルとインデックスの組が合いません。";
        return false;
    }
    // Counts entries with offset 0 too, which the loop below drops. Open compares this number with
    // the size of the index to learn whether some were dropped.
    entries = int64_t((file.Size() - 100) / 8);
    // Filled apart from `index`, so a failure halfway leaves the caller's entries as they were.
    std::vector<Shx_Entry> kept;
    // Read in pieces: only the entries kept are held.
    std::vector<unsigned char> piece(std::size_t(8) << 13);
    for (uint64_t pos = 100; pos < file.Size();) {
        // Both the piece size and what is left of the file are multiples of 8, so an entry is not
        // split between two pieces.
        const std::size_t n = std::size_t(std::min<uint64_t>(piece.size(), file.Size() - pos));
        if (!file.Read_At(pos, piece.data(), n, &why)) {
            message = shx + "\n" + why;
            return false;
        }
        for (std::size_t k = 0; k < n; k += 8) {
            Shx_Entry e{BE32(piece.data() + k), BE32(piece.data() + k + 4)};
            if (e.Offset == 0) continue;
            // Offsets count 16-bit words: 50 is byte 100, the first place after the header.
            if (e.Offset < 50 || e.Length < 0) {
                message = shx + "\nインデックスに負または範囲外のオフセットがあり、壊れています。";
                return false;
            }
            kept.push_back(e);
        }
        pos += n;
    }
    index = std::move(kept);
    return true;
}

bool Shp_Records::Open(const std::string& shp_path, std::string& message) {
    path_ = shp_path;
    if (!file_.Open(shp_path, &why_)) {
        message = shp_path + "\n" + why_;
        return false;
    }
    size_ = file_.Size();
    unsigned char header[100];
    if (size_ < 100 || !file_.Read_At(0, header, 100))
        return Damaged("シェープファイルのヘッダが途中で切れています。", message);
    if (!Check_Header_Length(file_, header, shp_path, "シェープファイル", message)) return false;
    // A file whose header gives the null type (0) yields -1 and is refused below along with the
    // types not read.
    kind_ = Shape_Kind_of_Type(LE_Int(header + 32));
    if (kind_ < 0) {
        message = shp_path + "のシェープタイプは読み込めません。";
        return false;
    }
    // Index, shapes and table name the same records: a set whose files
    // come from different exports is refused.  A record takes at least 12
    // bytes of the .shp.
    if (!Get_Shx_File(shp_path, index_, entries_, message, (size_ - 100) / 12)) return false;
    shx_path_ = Shapefile_Companion(shp_path, ".shx");
    // The records the index lists fill the file to its end (when every
    // entry names a record): bytes after the last record are no shapes.
    if (uint64_t(entries_) == index_.size()) {
        // Starting at the header's end means an empty index fits only a .shp of exactly 100 bytes.
        uint64_t end = 100;
        // An entry's length leaves out the 8-byte record head, hence the + 8: offset 50 and length
        // 10 end at 100 + 8 + 20 = 128. Taking the maximum lets the entries stand in any order.
        for (const Shx_Entry& e : index_) end = std::max(end, uint64_t(e.Offset) * 2 + 8 + uint64_t(e.Length) * 2);
        if (end != size_) {
            message = shp_path + "\nシェープファイルの長さ（" + std::to_string(size_) +
                      "バイト）がインデックスの指すレコードの終わり（" + std::to_string(end) +
                      "バイト）と合いません。シェープファイルとインデックスの組が合いません。";
            return false;
        }
    }
    return true;
}

// The result is false in every case, so a caller can report and leave in one return statement.
bool Shp_Records::Damaged(const std::string& what, std::string& message) const {
    message = path_ + "\n" + what;
    return false;
}

// `at` counts from the start of the current record's content. For a record held whole the result
// points into held_ and `into` stays unused, so use the returned pointer, and only until the next
// Read. The range is not checked here: callers compare it with the content length first. Null
// means the file read failed, with the reason in why_.
const unsigned char* Shp_Records::Bytes(uint64_t at, std::size_t n, unsigned char* into) {
    if (whole_) return held_.data() + at;
    return file_.Read_At(record_ + at, into, n, &why_) ? into : nullptr;
}

// `k` counts the entries kept in the index, from 0, and must be below their number. The record
// number comes from the .shp itself and may differ from k + 1.
bool Shp_Records::Read(std::size_t k, Shp_Shape& record, std::string& message) {
    const uint64_t pos = Offset(k);
    unsigned char rec[8];
    if (pos + 8 > size_ || !file_.Read_At(pos, rec, 8))
        return Damaged("シェープファイルが途中で切れているか、インデックス（" + Get_File_Name(shx_path_) +
                           "）が別のシェープファイルのものです（インデックスのレコードがファイルの外を指しています）。",
                       message);
    const int32_t number = BE32(rec);
    const std::string which = "（レコード " + std::to_string(number) + "）。";
    if (number == 0)
        return Damaged("インデックスの" + std::to_string(k + 1) +
                           "番目の項目が指すレコードの番号が0です。インデックスとシェープファイルの組が合いません。",
                       message);
    const int32_t words = BE32(rec + 4);
    // Two words are the 4 bytes of the shape type, all that a null shape has. This also stops
    // negative lengths before they are turned into a byte count.
    if (words < 2) return Damaged("シェープレコードの長さが不正です" + which, message);
    if (words != index_[k].Length)
        return Damaged(
            "レコード " + std::to_string(number) +
                " の長さがインデックスに書かれた長さと異なります。インデックスとシェープファイルの組が合いません。",
            message);
    const uint64_t clen = uint64_t(words) * 2;
    if (pos + 8 + clen > size_) return Damaged("シェープファイルが途中で切れています" + which, message);
    // A record of up to 64 KB is read whole; a larger one in pieces, so
    // that only what becomes lines is held.
    record_ = pos + 8;
    // Sets how Bytes works for the rest of this record, so it must come before the first call of
    // Bytes.
    whole_ = clen <= (uint64_t(1) << 16);
    if (whole_) {
        held_.resize(std::size_t(clen));
        if (!file_.Read_At(record_, held_.data(), held_.size(), &why_)) return Damaged(why_, message);
    }
    // The fixed head of the record; parts and points follow.
    unsigned char head[44];
    // 44 bytes cover the type (4), the box (32) and the counts of parts and points (8). Null and
    // point records are shorter, so only what exists is fetched, and the length is checked again
    // before later fields are used.
    const unsigned char* c = Bytes(0, std::size_t(std::min<uint64_t>(clen, sizeof head)), head);
    if (!c) return Damaged(why_, message);
    const int32_t rec_type = LE_Int(c);
    const int rec_kind = Shape_Kind_of_Type(rec_type);
    const bool z_type = rec_type == 11 || rec_type == 13 || rec_type == 15;
    const bool m_type = rec_type == 21 || rec_type == 23 || rec_type == 25;
    record.Number = number;
    record.Null = rec_kind == -1;
    // The caller may pass the same object for each record, so what the previous one left is
    // cleared. X and Y are set only for points.
    record.Parts.clear();
    record.Z = record.M = false;
    // Tested before the kinds are compared, because a null shape may stand in a file of any kind.
    if (record.Null) return true;
    if (rec_kind != kind_)
        return Damaged("シェープレコードのシェープタイプがファイルのものと異なります" + which, message);
    if (kind_ != 0) return Read_Parts(record, clen, c, z_type, m_type, message);
    if (clen < 20) return Damaged("点のレコードが短すぎます" + which, message);
    record.X = LE_Double(c + 4);
    record.Y = LE_Double(c + 12);
    // PointZ: X, Y, Z and maybe M; PointM: X, Y, M.
    const double z = z_type && clen >= 28 ? LE_Double(c + 20) : 0;
    // M is optional in a PointZ: type, X, Y and Z take 28 bytes, and M makes it 36. Without M the
    // value below is -1e39, under the limit in Note_Z_M, so it is not counted.
    const bool has_m = (z_type && clen >= 36) || (m_type && clen >= 28);
    const double m = has_m ? LE_Double(c + (z_type ? 28 : 20)) : -1e39;
    Note_Z_M(z_type, z, z, has_m, m, m, record);
    return true;
}

bool Shp_Records::Read_Parts(Shp_Shape& record, uint64_t clen, const unsigned char* c, bool z_type, bool m_type,
                             std::string& message) {
    const std::string which = "（レコード " + std::to_string(record.Number) + "）。";
    if (clen < 44) return Damaged("線・面のレコードが短すぎます" + which, message);
    const int32_t parts = LE_Int(c + 36);
    const int32_t points = LE_Int(c + 40);
    // Summed in 64 bits, so large counts cannot wrap round. With 2 parts and 10 points the record
    // needs 44 + 8 + 160 = 212 bytes.
    if (parts < 0 || points < 0 || 44 + 4 * uint64_t(parts) + 16 * uint64_t(points) > clen)
        return Damaged("パーツ数または点数がレコードの長さを超えており、壊れています" + which, message);
    const uint64_t starts = 44;
    const uint64_t pts = starts + 4 * uint64_t(parts);
    auto start_of = [&](int32_t i, int32_t& v) {
        unsigned char b[4];
        const unsigned char* at = Bytes(starts + 4 * uint64_t(i), 4, b);
        if (!at) return false;
        v = LE_Int(at);
        return true;
    };
    // Carries each part's end over as the start of the following one, so every start is fetched
    // once. Starts 0 and 5 with 12 points give the parts 0 to 4 and 5 to 11.
    int32_t next = 0;
    if (parts > 0 && !start_of(0, next)) return Damaged(why_, message);
    for (int32_t i = 0; i < parts; ++i) {
        const int32_t s = next;
        if (i + 1 < parts && !start_of(i + 1, next)) return Damaged(why_, message);
        const int32_t e = i + 1 < parts ? next : points;
        // Keeps the size of the part from being negative and its points inside the range already
        // checked against the record length.
        if (s < 0 || e < s || e > points) return Damaged("パーツの開始位置が不正です" + which, message);
        // Empty parts are left out, so a record made only of them ends with no parts and is staged
        // as a null shape.
        if (e == s) continue;
        std::vector<Point_Data>& line = record.Parts.emplace_back(std::size_t(e - s));
        for (int32_t j = s; j < e;) {
            // 4096 points of 16 bytes are 64 KB, the room piece_ must offer when the record is not
            // held whole.
            const int32_t n = std::min<int32_t>(e - j, 4096);
            const unsigned char* xy = Bytes(pts + 16 * uint64_t(j), 16 * std::size_t(n), piece_.data());
            if (!xy) return Damaged(why_, message);
            for (int32_t q = 0; q < n; ++q)
                line[std::size_t(j - s + q)] =
                    Point_Data{float(LE_Double(xy + 16 * q)), float(LE_Double(xy + 16 * q + 8))};
            j += n;
        }
    }
    // After the points the Z range and values (Z types), then the M range
    // and values (optional in Z types).
    const uint64_t after = pts + 16 * uint64_t(points);
    // With Z, the M block follows a 16-byte range and 8 bytes for each point: for 10 points it
    // starts 96 bytes after the last point.
    const uint64_t m_at = z_type ? after + 16 + 8 * uint64_t(points) : after;
    // Only the two ranges are needed to tell whether Z or M is there, so the values behind them
    // are neither read nor checked.
    const bool has_z = z_type && after + 16 <= clen, has_m = (z_type || m_type) && m_at + 16 <= clen;
    unsigned char zr[16], mr[16];
    const unsigned char* zp = has_z ? Bytes(after, 16, zr) : nullptr;
    const unsigned char* mp = has_m ? Bytes(m_at, 16, mr) : nullptr;
    if ((has_z && !zp) || (has_m && !mp)) return Damaged(why_, message);
    Note_Z_M(has_z, zp ? LE_Double(zp) : 0, zp ? LE_Double(zp + 8) : 0, has_m, mp ? LE_Double(mp) : 0,
             mp ? LE_Double(mp + 8) : 0, record);
    return true;
}

namespace {

// The box of points written; empty until a point is added.
struct Shp_Box {
    // Starts inside out, with the minimum above the maximum, so the first point sets both corners.
    // The later members copy X1, so X1 must stay declared first.
    double X1 = std::numeric_limits<double>::max(), Y1 = X1, X2 = -X1, Y2 = -X1;
    void Add(double x, double y) {
        X1 = std::min(X1, x);
        Y1 = std::min(Y1, y);
        X2 = std::max(X2, x);
        Y2 = std::max(Y2, y);
    }
    void Add(const Shp_Box& b) {
        // The corners of an empty box are the extremes of double and would stretch this one to
        // them.
        if (b.Empty()) return;
        Add(b.X1, b.Y1);
        Add(b.X2, b.Y2);
    }
    bool Empty() const { return X1 > X2; }
};

void Put_BE(std::string& out, int32_t v) {
    const uint32_t u = uint32_t(v);
    for (int i = 3; i >= 0; --i) out.push_back(char((u >> (8 * i)) & 0xFF));
}
void Put_LE32(std::string& out, int32_t v) { Append_LE(out, uint32_t(v), 4); }
void Put_Double(std::string& out, double d) {
    char b[8];
    std::memcpy(b, &d, 8);
    out.append(b, 8);
}
void Put_Box(std::string& out, const Shp_Box& b) {
    // A box without points is written as zeros in place of those extremes.
    const bool e = b.Empty();
    Put_Double(out, e ? 0 : b.X1);
    Put_Double(out, e ? 0 : b.Y1);
    Put_Double(out, e ? 0 : b.X2);
    Put_Double(out, e ? 0 : b.Y2);
}
// Makes exactly 100 bytes: 28 big-endian, with the length in words at byte 24, then 8
// little-endian, the box of 32 and 32 zero bytes.
void Put_Header(std::string& out, int32_t words, int32_t type, const Shp_Box& box) {
    Put_BE(out, 9994);
    for (int i = 0; i < 5; ++i) Put_BE(out, 0);
    Put_BE(out, words);
    Put_LE32(out, 1000);
    Put_LE32(out, type);
    Put_Box(out, box);
    out.append(32, '\0');
}

}  // namespace

bool Encode_Shp_Records(const std::vector<Shp_Out_Record>& records, int kind, std::string& shp, std::string& shx,
                        std::string& message) {
    const int32_t type = kind == 0 ? 1 : kind == 1 ? 3 : 5;
    std::vector<std::pair<int32_t, int32_t>> index;
    // Holds the header's place, since the file length and box are known only after the last
    // record. It also makes the first offset come out as 50 words.
    std::string out(100, '\0');
    Shp_Box file_box;
    for (std::size_t k = 0; k < records.size(); ++k) {
        const Shp_Out_Record& r = records[k];
        const uint64_t offset_words = out.size() / 2;
        uint64_t content = 0;
        if (r.Null)
            content = 4;
        else if (kind == 0)
            content = 20;
        else
            content = 44 + 4 * uint64_t(r.Starts.size()) + 16 * uint64_t(r.Points.size());
        // The 4 is the record head in words. Checking where the record would end keeps the offsets
        // and lengths cast to int32_t below in range. A polygon of one part and 5 points has 44 +
        // 4 + 80 = 128 bytes, or 64 words.
        if (offset_words + 4 + content / 2 > uint64_t(std::numeric_limits<int32_t>::max())) {
            message = "出力するデータが大きすぎるため、シェープファイルに書き出せません。";
            return false;
        }
        index.emplace_back(int32_t(offset_words), int32_t(content / 2));
        // Numbers start at 1, as Read refuses a record numbered 0.
        Put_BE(out, int32_t(k + 1));
        Put_BE(out, int32_t(content / 2));
        if (r.Null) {
            // A null shape is the type 0 alone and leaves the file's box as it is.
            Put_LE32(out, 0);
            continue;
        }
        Put_LE32(out, type);
        Shp_Box box;
        if (kind == 0) {
            box.Add(r.Point.X, r.Point.Y);
            file_box.Add(box);
            Put_Double(out, r.Point.X);
            Put_Double(out, r.Point.Y);
            continue;
        }
        for (const Point_Data& p : r.Points) box.Add(p.X, p.Y);
        file_box.Add(box);
        Put_Box(out, box);
        Put_LE32(out, int32_t(r.Starts.size()));
        Put_LE32(out, int32_t(r.Points.size()));
        // Written as given: Read_Parts accepts them only as ascending positions in Points, counted
        // from 0.
        for (int32_t s : r.Starts) Put_LE32(out, s);
        for (const Point_Data& p : r.Points) {
            Put_Double(out, p.X);
            Put_Double(out, p.Y);
        }
    }
    std::string head;
    Put_Header(head, int32_t(out.size() / 2), type, file_box);
    out.replace(0, 100, head);
    std::string index_bytes;
    // The length is again in words, 50 for the header and 4 for each entry: 3 records give 62
    // words, or 124 bytes.
    Put_Header(index_bytes, int32_t(50 + 4 * records.size()), type, file_box);
    for (const auto& [off, len] : index) {
        Put_BE(index_bytes, off);
        Put_BE(index_bytes, len);
    }
    // The outputs are replaced only here, so a refusal for size leaves both as they were.
    shp = std::move(out);
    shx = std::move(index_bytes);
    return true;
}
