#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "common/file_util.h"
#include "common/numbers.h"
#include "common/text_file.h"
#include "common/text_split.h"
#include "importers/xml2500.h"
#include "importers/xml_text_lines.h"

int32_t Xml2500_Staging::Get_Curve_Number_by_ID(const std::string& id) const {
    const auto it = Curve_Index.find(id);
    return it == Curve_Index.end() ? -1 : it->second;
}

namespace {

enum X2500_Reader { X2500_Boundary, X2500_Area, X2500_Line, X2500_Point };

struct X2500_Element {
    const char* Text;  // with its trailing blank: only start tags with attributes
    X2500_Reader Reader;
};

// Tried in this order on every line outside an element; the first found wins.
constexpr X2500_Element X2500_Elements[] = {
    {"<行政界 ", X2500_Boundary},   {"<行政区域 ", X2500_Area},   {"<水部界 ", X2500_Boundary},
    {"<鉄道 ", X2500_Line},         {"<駅 ", X2500_Point},         {"<水部区域 ", X2500_Area},
    {"<場地界 ", X2500_Boundary},   {"<閉合界 ", X2500_Boundary}, {"<場地区域 ", X2500_Area},
    {"<公共建物界 ", X2500_Boundary}, {"<公共建物区域 ", X2500_Area}, {"<街区界 ", X2500_Boundary},
    {"<街区区域 ", X2500_Area},     {"<道路線 ", X2500_Line},
};

constexpr std::string_view X2500_Coordinate_Line = "<column><direct><coordinate";

std::string X2500_Enclosed(const std::string& line, std::string_view open, std::string_view close) {
    return Get_Inner_Text(line, open, close, true);
}

// The text of a number's value: a whole number without a fraction.
std::string X2500_Value_Text(const std::string& text) {
    const double v = Lenient_Number_Value(text);
    if (std::floor(v) == v && std::fabs(v) < 1e15) return std::to_string(static_cast<int64_t>(v));
    std::string s = std::to_string(v);
    while (!s.empty() && s.back() == '0') s.pop_back();
    return s;
}

class X2500_File_Reader {
public:
    X2500_File_Reader(Xml2500_Staging& s, ProgressLabel* progress) : s_(s), progress_(progress) {}

    bool Read(const std::string& path, const std::string& label, std::string& message) {
        if (!in_.Open(path, message)) return false;
        if (progress_) {
            progress_->Set_Visible(true);
            progress_->Start(label + "ファイル読み込み中", in_.File().Size());
        }
        std::string line;
        bool ok = true;
        while (ok && in_.Next(line)) {
            for (const X2500_Element& e : X2500_Elements) {
                if (!Line_Has(line, e.Text)) continue;
                name_ = std::string(e.Text + 1, std::strlen(e.Text) - 2);
                end_ = "</" + name_ + ">";
                switch (e.Reader) {
                    case X2500_Boundary: ok = Boundary_Curve(); break;
                    case X2500_Area: ok = Area_Feature(); break;
                    case X2500_Line: ok = Line_Feature(); break;
                    case X2500_Point: ok = Point_Feature(line); break;
                }
                break;
            }
            if (progress_ && in_.File().Line_Number() % 100 == 0) progress_->Set_Value(in_.File().Position());
        }
        if (progress_) progress_->Set_Visible(false);
        ok = ok && in_.Error().empty();
        if (!ok) {
            message = in_.Error();
            return false;
        }
        return Check_References(message);
    }

private:
    // The next line of the element; false at the end of the file.
    bool Inner(std::string& line) { return in_.Next(line) || in_.Cut(name_); }
    bool Ends(const std::string& line) const { return Line_Has(line, end_); }
    bool Pair(const std::string& line, double& north, double& east) {
        if (Get_XY_from_Tag(line, north, east)) return true;
        return in_.Fail("座標が「北 東」の二つの数として読めません。");
    }
    bool Add_Point(const std::string& line) {
        const std::size_t at = line.find(X2500_Coordinate_Line);
        const std::size_t end = line.find("</coordinate>", at);
        if (end == std::string::npos) return in_.Fail("座標の行に「</coordinate>」がありません。");
        const std::size_t from = at + X2500_Coordinate_Line.size();
        Stage_Point p;
        if (!Pair(line.substr(from, end - from + 1), p.North, p.East)) return false;
        s_.Staged_Points.push_back(p);
        return true;
    }
    int32_t Point_Num() const { return static_cast<int32_t>(s_.Staged_Points.size()); }

    bool Boundary_Curve() {
        Stage_Curve c;
        c.First_Point = Point_Num();
        std::string line;
        do {
            if (!Inner(line)) return false;
            if (Line_Has(line, X2500_Coordinate_Line)) {
                if (!Add_Point(line)) return false;
            } else if (Line_Has(line, "種別"))
                c.Category = X2500_Enclosed(line, ">", "<");
            else if (Line_Has(line, "<線"))
                c.ID = X2500_Enclosed(line, "\"", "\"");
        } while (!Ends(line));
        c.Point_Count = Point_Num() - c.First_Point;
        const int32_t n = static_cast<int32_t>(s_.Staged_Curves.size());
        if (!c.ID.empty()) s_.Curve_Index.emplace(c.ID, n);
        s_.Staged_Curves.push_back(std::move(c));
        return true;
    }

    bool Line_Feature() {
        Stage_Feature f;
        Stage_Curve c;
        f.First_Ref = static_cast<int32_t>(s_.Staged_Curves.size());
        f.Element_Name = name_;
        c.First_Point = Point_Num();
        std::string line;
        do {
            if (!Inner(line)) return false;
            if (Line_Has(line, "名称"))
                f.Name = X2500_Enclosed(line, ">", "<");
            else if (Line_Has(line, X2500_Coordinate_Line)) {
                if (!Add_Point(line)) return false;
            } else if (Line_Has(line, "立地"))
                c.Category = X2500_Enclosed(line, ">", "<");
        } while (!Ends(line));
        c.Point_Count = Point_Num() - c.First_Point;
        s_.Staged_Curves.push_back(std::move(c));
        s_.Staged_Features.push_back(std::move(f));
        return true;
    }

    bool Point_Feature(const std::string& start) {
        Stage_Feature f;
        f.Name = X2500_Enclosed(start, "\"", "\"");
        if (!Ends(start)) {
            std::string line;
            do {
                if (!Inner(line)) return false;
                if (Line_Has(line, "名称")) {
                    f.Element_Name = name_;
                    f.Name = X2500_Enclosed(line, ">", "<");
                } else if (Line_Has(line, "coordinate")) {
                    if (!Pair(line, f.Rep_North, f.Rep_East)) return false;
                }
            } while (!Ends(line));
        }
        s_.Staged_Features.push_back(std::move(f));
        return true;
    }

    bool Area_Feature() {
        Stage_Feature f;
        f.First_Ref = static_cast<int32_t>(s_.Staged_Refs.size());
        std::string line;
        do {
            if (!Inner(line)) return false;
            if (Line_Has(line, "generator")) {
                s_.Staged_Refs.push_back(X2500_Enclosed(line, "\"", "\""));
                f.Ref_Count++;
            } else if (Line_Has(line, "種別") || Line_Has(line, "街区符号"))
                f.Category = X2500_Enclosed(line, ">", "<");
            else if (Line_Has(line, "行政コード"))
                f.Admin_Code = X2500_Value_Text(X2500_Enclosed(line, ">", "<"));
            else if (Line_Has(line, "名称"))
                f.Name = X2500_Enclosed(line, ">", "<");
            else if (Line_Has(line, "代表点")) {
                // Up to the line "</代表点>"; its last coordinate counts.
                while (true) {
                    if (!Inner(line)) return false;
                    std::string_view t = line;
                    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
                    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
                    if (t == "</代表点>") break;
                    if (Line_Has(line, "coordinate") && !Pair(line, f.Rep_North, f.Rep_East)) return false;
                }
            }
        } while (!Ends(line));
        s_.Staged_Features.push_back(std::move(f));
        return true;
    }

    // Every boundary reference of an area names a curve of the file.
    bool Check_References(std::string& message) {
        for (const Stage_Feature& f : s_.Staged_Features)
            for (int32_t r = 0; r < f.Ref_Count; ++r) {
                const std::string& ref = s_.Staged_Refs[std::size_t(f.First_Ref + r)];
                if (s_.Get_Curve_Number_by_ID(ref) >= 0) continue;
                message = in_.File().Path() + "の「" + (f.Name.empty() ? f.Category : f.Name) + "」が参照する境界「" +
                           ref + "」はファイルにありません。ファイルが壊れているか、途中までしかありません。";
                return false;
            }
        return true;
    }

    Xml2500_Staging& s_;
    ProgressLabel* progress_;
    Xml_Text_Lines in_;
    std::string name_, end_;
};

// Characters of a UTF-8 text (lead bytes).
std::vector<std::string> X2500_Characters(const std::string& s) {
    std::vector<std::string> chars;
    for (unsigned char c : s) {
        if ((c & 0xC0) != 0x80 || chars.empty())
            chars.emplace_back(1, char(c));
        else
            chars.back() += char(c);
    }
    return chars;
}

int32_t X2500_Number_of(const std::vector<std::string>& chars, std::size_t from) {
    std::string t;
    for (std::size_t i = from; i < from + 2 && i < chars.size(); ++i) t += chars[i];
    return static_cast<int32_t>(Lenient_Number_Value(t));
}

}  // namespace

bool Read_2500XML_File(const std::string& path, const std::string& label, Xml2500_Staging& staging,
                       ProgressLabel* progress, std::string& message) {
    staging = Xml2500_Staging();
    X2500_File_Reader reader(staging, progress);
    if (reader.Read(path, label, message)) return true;
    staging = Xml2500_Staging();
    return false;
}

std::string Get_XML_File_Name(const std::vector<std::string>& names, const std::string& code) {
    const std::string tail = code + ".XML";
    for (const std::string& name : names) {
        if (name.size() < tail.size()) continue;
        const std::string end = Upper_Ascii(std::string_view(name).substr(name.size() - tail.size()));
        if (end == tail) return name;
    }
    return {};
}

std::string Xml2500_Folder::Municipality_Name(int32_t code) const {
    for (const Xml2500_Municipality& m : Municipalities)
        if (m.Code == code) return m.Name;
    return {};
}

Xml2500_Folder Set_Municipality_List(const std::string& folder, ProgressLabel* progress) {
    Xml2500_Folder f;
    f.Folder = folder;
    Get_File_List(folder, f.XML_File_Name, true);
    std::sort(f.XML_File_Name.begin(), f.XML_File_Name.end());
    f.AD_File = Get_XML_File_Name(f.XML_File_Name, "AD");
    if (f.AD_File.empty()) return f;
    const std::vector<std::string> chars = X2500_Characters(f.AD_File);
    const int32_t pref = X2500_Number_of(chars, 0), zone = X2500_Number_of(chars, 2);
    if (pref < 1 || pref > 47 || zone < 1 || zone > 19) return f;
    f.Zone_Number = int16_t(zone);
    const std::string path = (std::filesystem::path(folder) / f.AD_File).string();
    if (!Read_2500XML_File(path, Xml2500_Layers[0].Label, f.AD_Snapshot, progress, f.Message)) return f;
    std::vector<Xml2500_Municipality> found;
    for (const Stage_Feature& a : f.AD_Snapshot.Staged_Features) {
        if (a.Category != "市区町村") continue;
        if (std::any_of(found.begin(), found.end(), [&](const Xml2500_Municipality& m) { return m.Name == a.Name; }))
            continue;
        found.push_back({a.Name, Truncated_Int32_or(Lenient_Number_Value(a.Admin_Code), 0)});
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Xml2500_Municipality& a, const Xml2500_Municipality& b) { return a.Code < b.Code; });
    f.Municipalities = std::move(found);
    f.Listed = true;
    return f;
}
