/*
 * Loads map features from an XML file into flat staging arrays and builds the municipality list of
 * a folder of such files. Set_Municipality_List picks the folder's AD file and passes it to
 * Read_2500XML_File, which runs one X2500_File_Reader over it. The reader's event loop hands a
 * feature element to the method for its kind, which walks the inside and appends to the shared
 * staging. Curves and features refer to other arrays by start index and count, so the order of
 * appends matters. Boundary ids are resolved only after the whole file is read.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <utility>

#include "common/file_util.h"
#include "common/numbers.h"
#include "common/text_file.h"
#include "common/text_split.h"
#include "importers/xml2500.h"
#include "common/xml_reader.h"
#include "importers/import_text.h"

// Gives an index into Staged_Curves, or -1 for an unknown id. Only curves staged by Boundary_Curve
// with a non-empty id can be found; the curve of a line feature is not indexed.
int32_t Xml2500_Staging::Get_Curve_Number_by_ID(const std::string& id) const {
    const auto it = Curve_Index.find(id);
    return it == Curve_Index.end() ? -1 : it->second;
}

namespace {

enum X2500_Reader { X2500_Boundary, X2500_Area, X2500_Line, X2500_Point };

struct X2500_Element {
    const char* Name;
    X2500_Reader Reader;
};

// The feature elements, by local name.
constexpr X2500_Element X2500_Elements[] = {
    {"行政界", X2500_Boundary},   {"行政区域", X2500_Area},   {"水部界", X2500_Boundary},
    {"鉄道", X2500_Line},         {"駅", X2500_Point},         {"水部区域", X2500_Area},
    {"場地界", X2500_Boundary},   {"閉合界", X2500_Boundary}, {"場地区域", X2500_Area},
    {"公共建物界", X2500_Boundary}, {"公共建物区域", X2500_Area}, {"街区界", X2500_Boundary},
    {"街区区域", X2500_Area},     {"道路線", X2500_Line},
};

// A value without one leading "_".
std::string X2500_Enclosed(std::string_view text) {
    if (!text.empty() && text.front() == '_') text.remove_prefix(1);
    return std::string(text);
}

// The text of a number's value: a whole number without a fraction.
std::string X2500_Value_Text(const std::string& text) {
    const double v = Lenient_Number_Value(text);
    // The 1e15 bound keeps the cast well inside int64_t; a larger value takes the decimal path
    // below.
    if (std::floor(v) == v && std::fabs(v) < 1e15) return std::to_string(static_cast<int64_t>(v));
    // std::to_string prints six decimals, so 2.5 becomes "2.500000" and loses its zeros to give
    // "2.5".
    std::string s = std::to_string(v);
    while (!s.empty() && s.back() == '0') s.pop_back();
    return s;
}

class X2500_File_Reader {
public:
    X2500_File_Reader(Xml2500_Staging& s, ProgressLabel* progress) : s_(s), progress_(progress) {}

    bool Read(const std::string& path, const std::string& label, std::string& message) {
        if (!in_.Open(path, message)) return false;
        // elements_ runs parallel to X2500_Elements: the index that matches in the event loop also
        // selects the name and the reader kind.
        for (std::size_t x = 0; x < std::size(X2500_Elements); ++x) elements_[x] = in_.Intern(X2500_Elements[x].Name);
        for (auto [atom, local] : {std::pair{&line_, "線"}, {&coordinate_, "coordinate"}, {&category_, "種別"},
                                   {&name_tag_, "名称"}, {&site_, "立地"}, {&generator_, "generator"},
                                   {&representative_, "代表点"}, {&block_code_, "街区符号"}, {&admin_code_, "行政コード"}})
            *atom = in_.Intern(local);
        if (progress_) {
            progress_->Set_Visible(true);
            progress_->Start(label + "ファイル読み込み中", in_.Size());
        }
        bool ok = true;
        int64_t elements = 0;
        while (ok) {
            const Event e = in_.Next();
            // Failed leaves ok true here; the test of Error() after the loop turns it into a
            // failure.
            if (e == Event::Done || e == Event::Failed) break;
            if (e != Event::Start) continue;
            // Only a start with attributes is a feature (a bare <駅> is not).
            if (in_.Attribute_Count() == 0) continue;
            for (std::size_t k = 0; k < std::size(X2500_Elements); ++k) {
                if (!in_.At(elements_[k])) continue;
                const X2500_Element& x = X2500_Elements[k];
                name_ = x.Name;
                in_.Mark_Element();
                switch (x.Reader) {
                    case X2500_Boundary: ok = Boundary_Curve(); break;
                    case X2500_Area: ok = Area_Feature(); break;
                    case X2500_Line: ok = Line_Feature(); break;
                    case X2500_Point: ok = Point_Feature(); break;
                }
                break;
            }
            // Counts starts with attributes, whether or not they matched a feature, and moves the
            // bar on every hundredth.
            if (progress_ && ++elements % 100 == 0) progress_->Set_Value(in_.Position());
        }
        if (progress_) progress_->Set_Visible(false);
        ok = ok && in_.Error().empty();
        if (!ok) {
            message = in_.Error();
            return false;
        }
        // Checked last because an area may come before the curves it refers to.
        return Check_References(message);
    }

private:
    using Event = Xml_Reader::Event;

    bool At(Xml_Reader::Atom local) const { return in_.At(local); }
    std::string Value() const { return X2500_Enclosed(in_.Text()); }
    // Reads the current text as north, then east. Failing through in_ stores the message that Read
    // later takes from Error().
    bool Pair(double& north, double& east) {
        if (Get_XY_from_Text(in_.Text(), north, east)) return true;
        return in_.Fail("座標が「北 東」の二つの数として読めません。");
    }
    bool Add_Point() {
        Stage_Point p;
        if (!Pair(p.North, p.East)) return false;
        in_.Append(s_.Staged_Points, p);
        return true;
    }
    // The index the next staged point will get. Taken before and after a walk, it gives a curve's
    // point range.
    int32_t Point_Num() const { return static_cast<int32_t>(s_.Staged_Points.size()); }

    // Points go straight into Staged_Points while the element is walked, and the curve keeps only
    // their range. With 120 points already staged and 4 coordinates inside, First_Point is 120 and
    // Point_Count is 4. This holds only while nothing else appends points during the walk.
    bool Boundary_Curve() {
        Stage_Curve c;
        c.First_Point = Point_Num();
        const bool ok = in_.Walk_Inside(
            [&] {
                if (At(line_)) c.ID = X2500_Enclosed(in_.Attribute("id"));
            },
            [&] {
                if (At(coordinate_)) return Add_Point();
                if (At(category_)) c.Category = Value();
                return true;
            });
        if (!ok) return false;
        c.Point_Count = Point_Num() - c.First_Point;
        const int32_t n = static_cast<int32_t>(s_.Staged_Curves.size());
        // Must run before the move below empties c.ID. emplace keeps the first curve when an id
        // occurs twice; the later one is still staged but cannot be found by id.
        if (!c.ID.empty()) s_.Curve_Index.emplace(c.ID, n);
        in_.Append(s_.Staged_Curves, std::move(c));
        return true;
    }

    // Stages one curve and one feature for the element. First_Ref is here an index into
    // Staged_Curves, not into Staged_Refs as for an area, and Ref_Count is not raised.
    bool Line_Feature() {
        Stage_Feature f;
        Stage_Curve c;
        // The curve is appended only after the walk, so this size is its index as long as the walk
        // stages no other curve.
        f.First_Ref = static_cast<int32_t>(s_.Staged_Curves.size());
        f.Element_Name = name_;
        c.First_Point = Point_Num();
        const bool ok = in_.Walk_Inside([] {},
                                        [&] {
                                            if (At(name_tag_))
                                                f.Name = Value();
                                            else if (At(coordinate_))
                                                return Add_Point();
                                            else if (At(site_))
                                                c.Category = Value();
                                            return true;
                                        });
        if (!ok) return false;
        c.Point_Count = Point_Num() - c.First_Point;
        in_.Append(s_.Staged_Curves, std::move(c));
        in_.Append(s_.Staged_Features, std::move(f));
        return true;
    }

    bool Point_Feature() {
        Stage_Feature f;
        // The id serves as the name until a name element replaces it.
        f.Name = X2500_Enclosed(in_.Attribute("id"));
        const bool ok = in_.Walk_Inside([] {},
                                        [&] {
                                            if (At(name_tag_)) {
                                                // Set only along with a name element, so a point
                                                // without one keeps the default Element_Name.
                                                f.Element_Name = name_;
                                                f.Name = Value();
                                            } else if (At(coordinate_)) {
                                                // Each coordinate overwrites the one before, so the
                                                // last one in the element stays.
                                                return Pair(f.Rep_North, f.Rep_East);
                                            }
                                            return true;
                                        });
        if (!ok) return false;
        in_.Append(s_.Staged_Features, std::move(f));
        return true;
    }

    // Collects the ids of the bounding curves, the representative point and the descriptive values
    // of one area. Element_Name is not set for areas, and a category and a block code share
    // Category, where the later one wins.
    bool Area_Feature() {
        Stage_Feature f;
        f.First_Ref = static_cast<int32_t>(s_.Staged_Refs.size());
        // True between the start and the end of a representative point; coordinates elsewhere in
        // the area are ignored.
        bool in_representative = false;
        const bool ok = in_.Walk_Inside(
            [&] {
                if (At(generator_)) {
                    // The id is kept as text because its curve may not be staged yet. The ids of
                    // one area lie next to each other from First_Ref on, counted by Ref_Count.
                    in_.Append(s_.Staged_Refs, X2500_Enclosed(in_.Attribute("idref")));
                    f.Ref_Count++;
                } else if (At(representative_)) {
                    in_representative = true;
                }
            },
            [&] {
                // The representative point's last coordinate counts.
                if (At(representative_))
                    in_representative = false;
                else if (in_representative && At(coordinate_))
                    return Pair(f.Rep_North, f.Rep_East);
                else if (At(category_) || At(block_code_))
                    f.Category = Value();
                else if (At(admin_code_))
                    f.Admin_Code = X2500_Value_Text(Value());
                else if (At(name_tag_))
                    f.Name = Value();
                return true;
            });
        if (!ok) return false;
        in_.Append(s_.Staged_Features, std::move(f));
        return true;
    }

    // Every boundary reference of an area names a curve of the file.
    bool Check_References(std::string& message) {
        for (const Stage_Feature& f : s_.Staged_Features)
            for (int32_t r = 0; r < f.Ref_Count; ++r) {
                const std::string& ref = s_.Staged_Refs[std::size_t(f.First_Ref + r)];
                // The first unknown id fails the whole file; the message names the feature by its
                // Name, or by its Category when it has none.
                if (s_.Get_Curve_Number_by_ID(ref) >= 0) continue;
                message = in_.Path() + "の「" + (f.Name.empty() ? f.Category : f.Name) + "」が参照する境界「" +
                           ref + "」はファイルにありません。ファイルが壊れているか、途中までしかありません。";
                return false;
            }
        return true;
    }

    Xml2500_Staging& s_;
    ProgressLabel* progress_;
    Xml_Reader in_;
    // The view stays valid because it points at the string literals of the table, not at parser
    // text.
    std::string_view name_;  // the element's name in X2500_Elements
    Xml_Reader::Atom elements_[std::size(X2500_Elements)] = {};
    Xml_Reader::Atom line_ = nullptr, coordinate_ = nullptr, category_ = nullptr, name_tag_ = nullptr, site_ = nullptr,
                     generator_ = nullptr, representative_ = nullptr, block_code_ = nullptr, admin_code_ = nullptr;
};

// Characters of a UTF-8 text (lead bytes).
std::vector<std::string> X2500_Characters(const std::string& s) {
    std::vector<std::string> chars;
    for (unsigned char c : s) {
        // Bytes of the form 10xxxxxx continue a character: E3 81 82 becomes one entry of three
        // bytes. The test for an empty list keeps back() valid when the text begins with such a
        // byte.
        if ((c & 0xC0) != 0x80 || chars.empty())
            chars.emplace_back(1, char(c));
        else
            chars.back() += char(c);
    }
    return chars;
}

// Reads at most two characters starting at from. With "1309" at the front of a name, from 0 gives
// 13 and from 2 gives 9; past the end the text is simply shorter or empty.
int32_t X2500_Number_of(const std::vector<std::string>& chars, std::size_t from) {
    std::string t;
    for (std::size_t i = from; i < from + 2 && i < chars.size(); ++i) t += chars[i];
    return static_cast<int32_t>(Lenient_Number_Value(t));
}

}  // namespace

// Replaces the staging before reading and again after a failure, so a caller gets either a
// complete file or an empty staging, not a partial one.
bool Read_2500XML_File(const std::string& path, const std::string& label, Xml2500_Staging& staging,
                       ProgressLabel* progress, std::string& message) {
    staging = Xml2500_Staging();
    X2500_File_Reader reader(staging, progress);
    if (reader.Read(path, label, message)) return true;
    staging = Xml2500_Staging();
    return false;
}

// Finds the first name ending in the code plus ".XML", or returns an empty string. Only the name
// is upper-cased, so the code must be passed in capitals: "AD" matches "0109AD.xml".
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

// Listed becomes true only at the very end. A missing AD file or numbers out of range return early
// without setting Message; a failed read sets it, with Zone_Number already filled in.
Xml2500_Folder Set_Municipality_List(const std::string& folder, ProgressLabel* progress) {
    Xml2500_Folder f;
    f.Folder = folder;
    Get_File_List(folder, f.XML_File_Name, true);
    // Sorting makes the choice of AD file independent of the directory order, since the first
    // match is taken.
    std::sort(f.XML_File_Name.begin(), f.XML_File_Name.end());
    f.AD_File = Get_XML_File_Name(f.XML_File_Name, "AD");
    if (f.AD_File.empty()) return f;
    const std::vector<std::string> chars = X2500_Characters(f.AD_File);
    const int32_t pref = X2500_Number_of(chars, 0), zone = X2500_Number_of(chars, 2);
    // The prefecture number only validates the name and is not stored; the zone's range also makes
    // the cast to int16_t lossless.
    if (pref < 1 || pref > 47 || zone < 1 || zone > 19) return f;
    f.Zone_Number = int16_t(zone);
    const std::string path = (std::filesystem::path(folder) / f.AD_File).string();
    if (!Read_2500XML_File(path, Xml2500_Layers[0].Label, f.AD_Snapshot, progress, f.Message)) return f;
    std::vector<Xml2500_Municipality> found;
    for (const Stage_Feature& a : f.AD_Snapshot.Staged_Features) {
        if (a.Category != "市区町村") continue;
        // Several areas may carry the same municipality name; the first one supplies the code.
        if (std::any_of(found.begin(), found.end(), [&](const Xml2500_Municipality& m) { return m.Name == a.Name; }))
            continue;
        found.push_back({a.Name, Truncated_Int32_or(Lenient_Number_Value(a.Admin_Code), 0)});
    }
    // Equal codes, such as those that fell back to 0, keep their order in the file.
    std::stable_sort(found.begin(), found.end(),
                     [](const Xml2500_Municipality& a, const Xml2500_Municipality& b) { return a.Code < b.Code; });
    f.Municipalities = std::move(found);
    f.Listed = true;
    return f;
}
