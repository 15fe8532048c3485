/*
 * Reads a folder of map image sets into memory, works out which images of a chosen period cover a
 * rectangle, and plans their downloads or paints them. GetRVMapData must run first: it fills the
 * data sets from the text files, and Enabled stays false until each one has loaded.
 * Get_GazoFile_by_Rect then turns a view rectangle into a list of images with paths, edges and,
 * for missing files, addresses on the server. Download planning and drawing both go through
 * Covering, so they work from the same list. Period numbers are positions in the list as sorted by
 * first year, not positions in the files.
 */
#include "accessories/rvmap.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "accessories/background_image.h"
#include "accessories/tile_math.h"
#include "common/file_util.h"
#include "common/numbers.h"
#include "common/text_file.h"
#include "common/text_split.h"
#include "draw/canvas.h"
#include "mapdata/datum.h"

namespace {

constexpr float Sheet_Width = 0.125f;         // degrees of longitude
constexpr float Sheet_Height = 5.0f / 60.0f;  // degrees of latitude
// 10.4 seconds of longitude, about 0.0029 degrees, added to the west edge of grid images with
// Datum_Kind 0 before their corners are converted.
constexpr float Old_Frame_Shift = 10.4f / 3600.0f;

// Fields of a text file one after another, across commas and line ends
// (blank lines hold none), as a list-input statement reads them.
class List_Input {
public:
    bool Open(const std::string& path) { return Read_Text_File(path, false, lines_) >= 0; }
    // Hands out one field and moves on. A line is split when its first field is wanted, and line_
    // advances as soon as its last field is taken, so At_End is already true after the final field
    // of a file whose last line is not blank. At the end, field is left untouched and the result
    // is false.
    bool Next(std::string& field) {
        for (;;) {
            if (line_ >= lines_.size()) return false;
            if (!split_) {
                if (lines_[line_].find_first_not_of(" \t") == std::string::npos) {
                    ++line_;
                    continue;
                }
                Split_Line_Data(lines_[line_], Delimiter_Comma, fields_);
                field_ = 0;
                split_ = true;
            }
            field = fields_[field_++];
            if (field_ >= fields_.size()) ++line_, split_ = false;
            return true;
        }
    }
    // Gives an empty string past the end, so readers of fixed records need no check of their own
    // for a file that stops short.
    std::string Text() {
        std::string f;
        Next(f);
        return f;
    }
    double Number() { return Lenient_Number_Value(Text()); }
    int32_t Long() {
        const double v = std::nearbyint(Number());
        // The range test also fails for NaN, so a value that cannot be held becomes 0 instead of
        // an undefined conversion.
        return v >= -2147483648.0 && v <= 2147483647.0 ? int32_t(v) : 0;
    }
    // Passes over the rest of the line, or the next whole line when the
    // last field read ended its line.
    void Skip_Line() {
        ++line_;
        split_ = false;
    }
    bool At_End() const { return line_ >= lines_.size(); }

private:
    std::vector<std::string> lines_;
    std::vector<std::string> fields_;
    size_t line_ = 0, field_ = 0;
    bool split_ = false;
};

std::string Join(const std::string& folder, const std::string& name) {
    std::string f = folder;
    if (!f.empty() && f.back() != '/') f += '/';
    return f + name;
}

// A record count of a period file, held to what a file can sensibly list.
int32_t Count(List_Input& in) { return std::clamp(in.Long(), 0, 1000000); }

// Works field by field, not line by line, so several keys may share a line. Fields without "=" and
// unknown keys are passed over, and keys that are absent leave the defaults. The result only tells
// whether the file could be read; the values are checked by Load_DataSet.
bool Read_Mapinfo(const std::string& path, RVMap_DataSet& d) {
    List_Input in;
    if (!in.Open(path)) return false;
    std::string field;
    while (in.Next(field)) {
        const size_t eq = field.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = field.substr(0, eq), value = field.substr(eq + 1);
        const double number = Lenient_Number_Value(value);
        const int32_t whole = std::isfinite(number) && std::fabs(number) < 2e9 ? int32_t(std::nearbyint(number)) : 0;
        // The comma splits a pair into two fields, so the second number is taken from the input
        // itself: "旧図郭=10,5" arrives as "旧図郭=10", giving 10, and the next field gives 5.
        auto pair = [&](std::array<int32_t, 2>& p) { p = {whole, in.Long()}; };
        if (key == "タイトル")
            d.Title = value;
        else if (key == "画像幅")
            d.Image_Width = whole;
        else if (key == "画像高さ")
            d.Image_Height = whole;
        else if (key == "横方向地形図数")
            d.Sheets_Across = whole;
        else if (key == "縦方向地形図数")
            d.Sheets_Down = whole;
        else if (key == "地形図１枚あたり横方向画像数")
            d.Per_Sheet_Across = whole;
        else if (key == "地形図１枚あたり縦方向画像数")
            d.Per_Sheet_Down = whole;
        else if (key == "旧図郭")
            pair(d.Old_Frame);
        else if (key == "日本測地系図郭")
            pair(d.Tokyo_Frame);
        else if (key == "世界測地系図郭")
            pair(d.World_Frame);
        else if (key == "西端経度")
            d.West = float(number);
        else if (key == "北端緯度")
            d.North = float(number);
        else if (key == "承認")
            d.Approval = value;
        else if (key == "オルソ化空中写真")
            d.Ortho_Code = value.size() == 4 || value.size() == 5 ? std::string(6 - value.size(), '0') + value : value;
        else if (key == "迅速測図")
            d.Rapid_Survey = value;
        else if (key == "正式二万")
            d.Formal_20000 = value;
    }
    return true;
}

// A period whose name can be a folder of the data set's folder.
void Add_Period(RVMap_DataSet& d, RVMap_Period p) {
    if (Is_Plain_File_Name(p.Name)) d.Periods.push_back(std::move(p));
}

// Fills d from its subfolder. mapinfo.txt and map_tikeizu_info.txt are required, as is
// map_2man_info.txt when Formal_20000 is "1"; the other lists may be absent. On false, d may be
// partly filled, and the caller gives up the whole folder.
bool Load_DataSet(const std::string& folder, RVMap_DataSet& d) {
    const std::string dir = Join(folder, d.Identifier);
    if (!File_Exist(Join(dir, "mapinfo.txt")) || !Read_Mapinfo(Join(dir, "mapinfo.txt"), d)) return false;
    auto in_range = [](int32_t v, int32_t most) { return v >= 0 && v <= most; };
    // Checked before anything is multiplied: at the limits a side has 1000 * 64 = 64000 images,
    // well within int32_t. Zero passes here, so later divisions by the images per sheet need their
    // own test.
    if (!in_range(d.Sheets_Across, RVMap_Max_Sheets) || !in_range(d.Sheets_Down, RVMap_Max_Sheets) ||
        !in_range(d.Per_Sheet_Across, RVMap_Max_Per_Sheet) || !in_range(d.Per_Sheet_Down, RVMap_Max_Per_Sheet) ||
        !std::isfinite(d.West) || !std::isfinite(d.North))
        return false;
    d.Images_Across = d.Sheets_Across * d.Per_Sheet_Across;
    d.Images_Down = d.Sheets_Down * d.Per_Sheet_Down;
    d.East = d.West + d.Sheets_Across * Sheet_Width;
    d.South = d.North - d.Sheets_Down * Sheet_Height;

    List_Input in;
    if (!in.Open(Join(dir, "map_tikeizu_info.txt"))) return false;
    d.Topographic_Periods = 0;
    for (int32_t n = Count(in), k = 0; k < n && !in.At_End(); ++k) {
        RVMap_Period p;
        p.Name = in.Text();
        p.Datum_Kind = in.Long();
        p.First_Year = in.Long();
        p.Last_Year = in.Long();
        p.Mask_Kind = in.Long();
        // Read and dropped, so that the next field is the history column.
        in.Text();
        p.History_Column = in.Long();
        p.Extension = in.Text();
        p.Type = 0;
        // Counted even when Add_Period then drops the record, because the columns of the sheet
        // history follow the records of the file, not the periods kept.
        ++d.Topographic_Periods;
        Add_Period(d, std::move(p));
    }
    const size_t cells = size_t(d.Topographic_Periods + 1) * size_t(d.Sheets_Down) * size_t(d.Sheets_Across);
    // One byte per cell. A grid of 1000 by 1000 sheets reaches the limit with 49 periods, as (49 +
    // 1) * 1000 * 1000 is exactly 50,000,000.
    if (cells > 50'000'000) return false;
    // All sheets start as absent. Without 図歴.csv they stay so, and the topographic periods then
    // yield no images.
    d.Sheet_History.assign(cells, 0);
    if (List_Input h; File_Exist(Join(dir, "図歴.csv")) && h.Open(Join(dir, "図歴.csv"))) {
        // The file runs by sheet row, then history column, then sheet column, with two fields for
        // each sheet. The table puts the history column outermost instead, and its index must
        // match the one in Sheet_Exists. If the file ends early, the remaining sheets count as
        // absent.
        for (int32_t row = 0; row < d.Sheets_Down; ++row)
            for (int32_t c = 0; c <= d.Topographic_Periods; ++c)
                for (int32_t col = 0; col < d.Sheets_Across; ++col) {
                    const bool exists = !h.Text().empty();
                    h.Text();
                    d.Sheet_History[(size_t(c) * size_t(d.Sheets_Down) + size_t(row)) * size_t(d.Sheets_Across) +
                                    size_t(col)] = exists;
                }
    }
    // Shared reader for lists with four fields per record: name, first year, last year and one
    // that is dropped. A missing file simply adds no periods.
    auto four_fields = [&](const char* file, int32_t type, int32_t mask, const char* ext) {
        List_Input f;
        if (!File_Exist(Join(dir, file)) || !f.Open(Join(dir, file))) return;
        for (int32_t n = Count(f), k = 0; k < n && !f.At_End(); ++k) {
            RVMap_Period p;
            p.Name = f.Text();
            p.First_Year = f.Long();
            p.Last_Year = f.Long();
            f.Text();
            p.Type = type, p.Datum_Kind = 2, p.Mask_Kind = mask, p.Extension = ext;
            Add_Period(d, std::move(p));
        }
    };
    four_fields("map_watizu_info.txt", 1, 1, "png");
    four_fields("map_densikokudo_ortho_info.txt", 5, 2, "jpg");
    if (List_Input f; File_Exist(Join(dir, "map_ortho_info.txt")) && f.Open(Join(dir, "map_ortho_info.txt"))) {
        static const int32_t years[6][2] = {{1974, 1978}, {1979, 1983}, {1984, 1986},
                                            {1987, 1990}, {2011, 2011}, {2011, 2011}};
        for (int32_t n = Count(f), k = 0; k < n && !f.At_End(); ++k) {
            RVMap_Period p;
            p.Name = f.Text();
            p.Photo_Series = f.Long();
            // A series outside 0 to 5 leaves both years at 0, which sorts the period to the front.
            if (p.Photo_Series >= 0 && p.Photo_Series < 6)
                p.First_Year = years[p.Photo_Series][0], p.Last_Year = years[p.Photo_Series][1];
            p.Type = 2, p.Datum_Kind = 2, p.Mask_Kind = 2, p.Extension = "jpg";
            Add_Period(d, std::move(p));
        }
    }
    // The list must also begin with the number 1. Name, years and extension are then fixed here,
    // not read.
    if (List_Input f; d.Rapid_Survey == "1" && File_Exist(Join(dir, "map_Jinnsoku_info.txt")) &&
                      f.Open(Join(dir, "map_Jinnsoku_info.txt")) && f.Long() == 1) {
        RVMap_Period p;
        p.Name = "JINNSOKU", p.First_Year = 1880, p.Last_Year = 1885;
        p.Type = 3, p.Datum_Kind = 2, p.Mask_Kind = 2, p.Extension = "jpg";
        Add_Period(d, std::move(p));
    }
    if (d.Formal_20000 == "1") {
        List_Input f;
        if (!f.Open(Join(dir, "map_2man_info.txt"))) return false;
        RVMap_Period p;
        // Image_List -1 makes Get_GazoFile_by_Rect use the edges listed for each image in place of
        // the sheet grid.
        p.Name = "2man", p.Type = 4, p.Datum_Kind = 0, p.Mask_Kind = 0, p.Extension = "png", p.Image_List = -1;
        p.First_Year = f.Long();
        p.Last_Year = f.Long();
        const int32_t listed = Count(f), second = Count(f);
        // When the second count was the last field of its line, that line is already behind, and
        // the whole following line is passed over.
        f.Skip_Line();
        for (int32_t k = 0; k < listed && !f.At_End(); ++k) {
            RVMap_Image im;
            im.File_Name = f.Text();
            im.West = float(f.Number()), im.East = float(f.Number());
            im.North = float(f.Number()), im.South = float(f.Number());
            // Tested only after all five fields are read, so dropping an image does not put the
            // next record out of step.
            if (Is_Plain_File_Name(im.File_Name)) p.Images.push_back(std::move(im));
        }
        f.Skip_Line();
        for (int32_t k = 0; k < second && !f.At_End(); ++k)
            for (int i = 0; i < 6; ++i) f.Text();
        Add_Period(d, std::move(p));
    }
    // Stable, so periods with the same first year keep the order in which they were added, such as
    // the two photo series of 2011. Sorting does not upset the sheet history, since each period
    // carries its own History_Column.
    std::stable_sort(d.Periods.begin(), d.Periods.end(),
                     [](const RVMap_Period& a, const RVMap_Period& b) { return a.First_Year < b.First_Year; });
    d.Loaded = -1;
    return true;
}

// A Tokyo datum corner in world geodetic coordinates (kept as it was when
// the shift fails).
void Tokyo_Corner(float& latitude, float& longitude) {
    double lat = latitude, lon = longitude;
    if (Tokyo_to_JGD(latitude, longitude, lat, lon) == Coord_Status::OK) latitude = float(lat), longitude = float(lon);
}

// Pads to three digits for image names: 7 gives "007". The remainder keeps the text within the
// buffer.
std::string Three_Digits(int32_t v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%03d", v % 1000);
    return buf;
}

}  // namespace

bool RVMap_DataSet::Sheet_Exists(int32_t c, int32_t row, int32_t col) const {
    if (c < 0 || c > Topographic_Periods || row < 0 || row >= Sheets_Down || col < 0 || col >= Sheets_Across)
        return false;
    // With 2 sheet rows and 3 sheet columns, history column 1, row 1, column 2 lies at (1 * 2 + 1)
    // * 3 + 2 = 11. The size test covers a data set whose history was never filled.
    const size_t k = (size_t(c) * size_t(Sheets_Down) + size_t(row)) * size_t(Sheets_Across) + size_t(col);
    return k < Sheet_History.size() && Sheet_History[k];
}

// Drops the earlier contents before reading, so a failed load does not leave the old sets in use.
// If a data set fails, folder_ and the sets read so far remain, and only enabled_ tells that they
// must not be used. The server address is not touched.
bool RVMap::GetRVMapData(const std::string& folder) {
    const std::string dir = Local_Path(folder);
    enabled_ = false;
    data_sets_.clear();
    folder_.clear();
    List_Input in;
    if (dir.empty() || !File_Exist(Join(dir, "dataset.txt")) || !in.Open(Join(dir, "dataset.txt"))) return false;
    folder_ = dir;
    for (int32_t n = std::clamp(in.Long(), 0, 10000), k = 0; k < n && !in.At_End(); ++k) {
        RVMap_DataSet d;
        d.First_Field = in.Text();
        d.Identifier = in.Text();
        data_sets_.push_back(std::move(d));
    }
    for (RVMap_DataSet& d : data_sets_)
        if (!Is_Plain_File_Name(d.Identifier) || !Load_DataSet(dir, d)) return false;
    enabled_ = true;
    return true;
}

std::string RVMap::DataSetName(int32_t ds) const {
    return ds >= 0 && ds < DataSetNum() ? data_sets_[size_t(ds)].Title : std::string();
}

int32_t RVMap::DataSetTimeNum(int32_t ds) const {
    return ds >= 0 && ds < DataSetNum() ? int32_t(data_sets_[size_t(ds)].Periods.size()) : 0;
}

std::string RVMap::DataSetTimeTitle(int32_t ds, int32_t period) const {
    // DataSetTimeNum gives 0 for a bad data set number, so this one test covers both indexes.
    if (period < 0 || period >= DataSetTimeNum(ds)) return {};
    return RVMap_Period_Title(data_sets_[size_t(ds)].Periods[size_t(period)]);
}

void RVMap::Set_Server(const std::string& base) {
    server_ = base;
    if (!server_.empty() && server_.back() != '/') server_ += '/';
}

std::string RVMap_Period_Title(const RVMap_Period& p) {
    const std::string first = std::to_string(p.First_Year), last = std::to_string(p.Last_Year);
    std::string t = first;
    // The last year loses its first two digits when they equal those of the first: 1974 and 1978
    // give "1974-78", while 1896 and 1909 stay whole.
    if (p.Last_Year != p.First_Year)
        t += "-" +
             (first.size() >= 2 && last.size() > 2 && first.compare(0, 2, last, 0, 2) == 0 ? last.substr(2) : last);
    t += "年";
    switch (p.Type) {
    case 1: return t + (p.First_Year > 2010 ? "（電子国土基本図）" : "（ウォッちず）");
    case 2:
        return t + (p.Photo_Series == 4   ? "（3～4月上旬東日本大震災後）"
                    : p.Photo_Series == 5 ? "（5～6月東日本大震災後）"
                                          : "（空中写真）");
    case 3: return t + "（迅速測図）";
    case 4: return t + "（1/2万）";
    case 5: return t + "（空中写真）";
    default: return t;
    }
}

// Listed images are tested one by one; grid images are computed from column and row numbers. Both
// go through add, which converts the datum, drops images outside the view and looks for the files.
// Grid images come out column by column from the west, each column from the north.
std::vector<RVMap_Gazo> RVMap::Get_GazoFile_by_Rect(int32_t ds, int32_t period, float north, float west, float south,
                                                    float east) const {
    std::vector<RVMap_Gazo> out;
    if (period < 0 || period >= DataSetTimeNum(ds)) return out;
    const RVMap_DataSet& d = data_sets_[size_t(ds)];
    const RVMap_Period& p = d.Periods[size_t(period)];
    const std::string base = Join(Join(folder_, d.Identifier), p.Name);
    const std::string remote = server_.empty() ? std::string() : server_ + d.Identifier + "/" + p.Name + "/";
    const Rect_WENS_Data view{west, east, north, south};
    const bool tokyo = p.Datum_Kind == 0 || p.Datum_Kind == 1;
    auto add = [&](Rect_WENS_Data r, const std::string& name, bool masked) {
        // Only the north-west and south-east corners are converted, and the rectangle is rebuilt
        // from these two. This must come before the comparison, as the view is in world geodetic
        // degrees.
        if (tokyo) {
            Tokyo_Corner(r.North, r.West);
            Tokyo_Corner(r.South, r.East);
        }
        if (Check_Rect_Relation_WENS(r, view) == -1) return;
        RVMap_Gazo g;
        g.Path = Join(base, name);
        g.West = r.West, g.North = r.North, g.East = r.East, g.South = r.South;
        // Named in the set's lists: only files inside its folder, never
        // one a link out of the folder leads to.
        g.Image_Exists = !File_Inside_Folder(folder_, g.Path).empty();
        // Addresses are set only for files that are missing, and the download plan relies on this
        // to leave out what is already there.
        if (!g.Image_Exists && !remote.empty()) g.Url = remote + name;
        if (masked) {
            g.Masked = true;
            g.Mask_Path = Join(base, "M_" + name);
            g.Mask_Exists = !File_Inside_Folder(folder_, g.Mask_Path).empty();
            if (!g.Mask_Exists && !remote.empty()) g.Mask_Url = remote + "M_" + name;
        }
        out.push_back(std::move(g));
    };
    if (p.Image_List == -1) {
        for (const RVMap_Image& im : p.Images) add({im.West, im.East, im.North, im.South}, im.File_Name, false);
        return out;
    }
    // Guards the divisions below against zero. The extension of topographic periods is read from a
    // file and becomes part of a path, so it is tested as the end of a plain name.
    if (d.Per_Sheet_Across <= 0 || d.Per_Sheet_Down <= 0 || !Is_Plain_File_Name("x." + p.Extension)) return out;
    const double w = double(Sheet_Width) / d.Per_Sheet_Across, h = double(Sheet_Height) / d.Per_Sheet_Down;
    const double shift = p.Datum_Kind == 0 ? Old_Frame_Shift : 0;
    // Only the columns and rows near the view are looked at; the datum
    // shift moves an image by far less than the margin.
    constexpr double margin = 0.05;
    // Clamped before the conversion, so a distant view cannot overflow. A view wholly west of the
    // grid gives i1 = -1 and one wholly east gives i0 = Images_Across; either way the loop does
    // not run.
    auto index = [](double v, int32_t count) { return int32_t(std::clamp(v, -1.0, double(count))); };
    // With a west edge of 139, images 0.0625 degrees wide and no shift, a view from 139.4 gives
    // (0.4 - 0.05) / 0.0625 = 5.6, so the search starts at column 5.
    const int32_t i0 = std::max(index(std::floor((west - margin - d.West - shift) / w), d.Images_Across), 0);
    const int32_t i1 =
        std::min(index(std::ceil((east + margin - d.West - shift) / w), d.Images_Across), d.Images_Across - 1);
    const int32_t j0 = std::max(index(std::floor((d.North - north - margin) / h), d.Images_Down), 0);
    const int32_t j1 = std::min(index(std::ceil((d.North - south + margin) / h), d.Images_Down), d.Images_Down - 1);
    for (int32_t i = i0; i <= i1; ++i)
        for (int32_t j = j0; j <= j1; ++j) {
            Rect_WENS_Data r;
            r.West = float(d.West + double(i) / d.Per_Sheet_Across * Sheet_Width + shift);
            r.East = float(r.West + Sheet_Width / d.Per_Sheet_Across);
            r.North = float(d.North - double(j) / d.Per_Sheet_Down * Sheet_Height);
            r.South = float(r.North - Sheet_Height / d.Per_Sheet_Down);
            // Whole-number division turns image numbers into sheet numbers: with 2 images per
            // sheet, column 5 belongs to sheet 2. The history column is one more than
            // History_Column, so its default of -1 selects column 0.
            if (p.Type == 0 && !d.Sheet_Exists(p.History_Column + 1, j / d.Per_Sheet_Down, i / d.Per_Sheet_Across))
                continue;
            add(r, Three_Digits(i) + "_" + Three_Digits(j) + "." + p.Extension, p.Mask_Kind == 1);
        }
    return out;
}

namespace {

// Empty when the folder is not usable or the view gives no world area, so the callers need no
// tests of their own.
std::vector<RVMap_Gazo> Covering(const Rect_Data& visible, const Map_Info& map, const RVMap& rv, int32_t ds,
                                 int32_t period) {
    Tile_Area a;
    if (!rv.Enabled() || !Background_World_Area(visible, map, a)) return {};
    return rv.Get_GazoFile_by_Rect(ds, period, float(a.North), float(a.West), float(a.South), float(a.East));
}

}  // namespace

Download_Plan Plan_RVMap_Downloads(const Rect_Data& visible, const Map_Info& map, const RVMap& rv, int32_t ds,
                                   int32_t period) {
    Download_Plan plan;
    if (rv.Server().empty()) return plan;
    constexpr int64_t cap = 64 * 1024 * 1024;
    for (const RVMap_Gazo& g : Covering(visible, map, rv, ds, period)) {
        // Image and mask are separate items, so a mask can still be fetched when its image is
        // already there.
        if (!g.Url.empty()) plan.Items.push_back({g.Url, g.Path, cap});
        if (!g.Mask_Url.empty()) plan.Items.push_back({g.Mask_Url, g.Mask_Path, cap});
    }
    if (!plan.Items.empty()) plan.Probe_Url = rv.Server() + "servercheck.txt";
    return plan;
}

void Draw_RVMap_Background(Map_Draw_Pass& pass, const RVMap& rv, int32_t ds, int32_t period) {
    QImage image, mask;
    for (const RVMap_Gazo& g : Covering(pass.View().Visible_Rect, pass.Map.Current_Map_Info, rv, ds, period)) {
        // Draws from local files only. An image that is missing or cannot be loaded leaves its
        // place unpainted, and the loop goes on.
        if (!g.Image_Exists || !Load_Background_File(g.Path, image)) continue;
        if (g.Masked && g.Mask_Exists && Load_Background_File(g.Mask_Path, mask)) {
            // Both pictures are brought to the same 32-bit format so that the OR works on colour
            // values: black in the mask (0) leaves a pixel as it was, white (255 in each channel)
            // turns it white.
            image = image.convertToFormat(QImage::Format_RGB32);
            // The painter must be gone before the image is used again; the end of this block sees
            // to that ahead of Draw_Background_Picture.
            QPainter p(&image);
            p.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
            p.drawImage(0, 0, mask.convertToFormat(QImage::Format_RGB32));
        }
        Draw_Background_Picture(pass, image, g.North, g.West, g.South, g.East);
    }
}
