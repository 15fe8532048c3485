/*
 * Turns attribute data and its map into one Tab-separated text with CR LF line ends. Rows that
 * concern the whole text come first (user-defined points, map, comment, missing flag), then each
 * layer with its own header rows, TITLE, UNIT and data rows. The text grows in a single
 * `Cell_Writer`, so the order of the calls is the order of the output. Cell texts that would break
 * the table are altered on the way, and their originals are collected for the warning built at the
 * end.
 */
#include "attrdata/tagged_text_writer.h"

#include <algorithm>

#include "attrdata/accessors.h"
#include "attrdata/layer_rows.h"
#include "common/numbers.h"
#include "common/text_encoding.h"
#include "common/text_split.h"
#include "mapdata/dates.h"

namespace {

// Accumulates the output in `out_`. `Cell` and `Line` pass their texts through `Clean`, `Title`
// has its own rule for line breaks, and `Raw` checks nothing, so it suits only fixed tags,
// separators and text already treated.
class Cell_Writer {
public:
    explicit Cell_Writer(std::vector<std::string>* replaced) : replaced_(replaced) {}

    // A cell followed by a Tab.
    void Cell(const std::string& text) {
        Raw(Clean(text));
        Raw("\t");
    }
    // Column titles keep their line breaks, unlike other cells: each becomes a single LF and the
    // whole title is put in double quotes. A title of a, CR LF, b, Tab, c comes out as "a, LF, b,
    // blank, c" inside the quotes.
    void Title(const std::string& text) {
        std::string t;
        bool changed = false, line_break = false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '\r') {
                if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
                t += '\n';
                line_break = true;
            } else if (c == '\n') {
                t += '\n';
                line_break = true;
            } else if (c == '\t') {
                t += ' ';
                changed = true;
            } else {
                t += c;
            }
        }
        // Only a replaced Tab is reported, since a line break survives inside the quotes.
        if (changed) Note(text);
        if (line_break) t = "\"" + t + "\"";
        Raw(t);
        Raw("\t");
    }
    // Text written as it is (tags, separators, line ends).
    void Raw(const std::string& text) { out_ += text; }
    void Line_End() { out_ += "\r\n"; }
    // A line of its own: the cells joined by Tabs, no Tab at the end.
    void Line(std::initializer_list<std::string> cells) {
        bool first = true;
        for (const std::string& c : cells) {
            if (!first) Raw("\t");
            Raw(Clean(c));
            first = false;
        }
        Line_End();
    }
    // Replaces character by character, so the length stays the same and a CR LF turns into two
    // blanks.
    std::string Clean(const std::string& text) {
        if (text.find_first_of("\t\r\n") == std::string::npos) return text;
        Note(text);
        std::string t = text;
        std::replace_if(
            t.begin(), t.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
        return t;
    }
    std::string Take() { return std::move(out_); }

private:
    // Keeps the original text, once per altered cell, so repeats stay in the list; a null list
    // turns the reporting off.
    void Note(const std::string& text) {
        if (replaced_) replaced_->push_back(text);
    }
    std::string out_;
    std::vector<std::string>* replaced_;
};

// The Tab-joined entries of a link list; none when it is empty.
std::vector<std::string> Link_Entries(std::string_view s) {
    if (s.empty()) return {};
    return Tab_Parts(s);
}

}  // namespace

std::string Make_Tagged_Text(const Attribute_Data& ad, const Map_Data& map, std::vector<std::string>* replaced) {
    Cell_Writer w(replaced);
    // User-defined points occupy the start of `Object_Data`; the minimum keeps the loop inside the
    // array if the stored count is larger.
    const int32_t user_points =
        std::min<int32_t>(ad.Data_Info.UserPoint_Num, static_cast<int32_t>(map.Object_Data.size()));
    if (user_points > 0) {
        w.Raw("DEFINITION\t");
        w.Line_End();
        for (int32_t k = 0; k < user_points; ++k) {
            const Map_Object& o = map.Object_Data[k];
            const std::string name = o.Names.empty() ? std::string() : o.Names[0].Name1;
            const float x = o.Center.empty() ? 0.0f : o.Center[0].X;
            const float y = o.Center.empty() ? 0.0f : o.Center[0].Y;
            w.Line({name, General_Number_Text(x), General_Number_Text(y)});
        }
        w.Line({"END"});
    }
    w.Line({"MAP", ad.Data_Info.Map_File});

    const std::string& comment = ad.Data_Info.Comment;
    if (!comment.empty()) {
        std::size_t start = 0;
        // One COMMENT row per CR LF-separated line. A comment of a, CR LF, CR LF, b gives three
        // rows, the middle one with an empty cell, so blank lines are kept.
        for (;;) {
            const std::size_t e = comment.find("\r\n", start);
            w.Line({"COMMENT", comment.substr(start, e == std::string::npos ? std::string::npos : e - start)});
            if (e == std::string::npos) break;
            start = e + 2;
        }
    }

    const int32_t layers = ad.Data_Info.Layer_Num;
    // A single missing layer is enough for the row, which is written once, ahead of the layers.
    for (int32_t L = 0; L < layers; ++L)
        if (Check_Layer_Missing(ad, L)) {
            w.Line({"MISSING", "ON"});
            break;
        }

    for (int32_t L = 0; L < layers; ++L) {
        const Layer_Data& ly = ad.Layers[L];
        // A lone layer without a name gets no LAYER row; with two or more, even an unnamed one
        // does, to mark where it starts.
        if (!ly.Name.empty() || layers >= 2) {
            if (ly.Shape == Layer_Trip_Definition)
                w.Line({"LAYER", ly.Name, "TRIP_DEFINITION"});
            else if (ly.Shape == Layer_Trip_Data)
                w.Line({"LAYER", ly.Name, "TRIP"});
            else
                w.Line({"LAYER", ly.Name});
        }
        if (ly.Date != -1) {
            int32_t y = 0, m = 0, d = 0;
            Split_Date(ly.Date, y, m, d);
            w.Line({"TIME", std::to_string(y), std::to_string(m), std::to_string(d)});
        }
        const int32_t dummies = std::min<int32_t>(ly.Dummy_Num, static_cast<int32_t>(ly.Dummy_Objects.size()));
        if (dummies > 0) {
            w.Line({"DUMMY"});
            for (int32_t i = 0; i < dummies; ++i) w.Line({ly.Dummy_Objects[i].Name});
            w.Line({"END"});
        }
        if (Check_Layer_DummyGroup(ad, L)) {
            w.Line({"DUMMY_GROUP"});
            // `Dummy_Group` holds one flag per object kind, so its index also selects the kind's
            // name.
            for (std::size_t g = 0; g < ly.Dummy_Group.size() && g < map.ObjectKind_Data.size(); ++g)
                if (ly.Dummy_Group[g]) w.Line({map.ObjectKind_Data[g].Name});
            w.Line({"END"});
        }

        std::vector<std::vector<std::string>> names(ly.Object_Num), addresses(ly.Object_Num);
        std::size_t p = 0;
        for (int32_t r = 0; r < ly.Object_Num; ++r) {
            const Layer_Object& lo = ad.Layer_Objects[ly.First_Object + r];
            addresses[r] = Link_Entries(lo.URL_Address);
            names[r] = Link_Entries(lo.URL_Name);
            // `p` is the largest number of links on one row and sets how many URL_NAME and URL
            // column pairs the layer gets: rows with 0, 2 and 1 links give two pairs.
            p = std::max(p, addresses[r].size());
        }

        w.Raw("TITLE\t");
        for (int32_t i = 0; i < ly.Item_Num; ++i) w.Title(Get_Data_Title(ad, i, L));
        for (std::size_t k = 0; k < p; ++k) w.Raw("URL_NAME\tURL\t");
        w.Line_End();
        w.Raw("UNIT\t");
        for (int32_t i = 0; i < ly.Item_Num; ++i) w.Cell(Get_Data_Unit(ad, i, L));
        // Two empty cells per link pair keep the UNIT row as wide as the TITLE row.
        for (std::size_t k = 0; k < p; ++k) w.Raw("\t\t");
        w.Line_End();

        std::string unit;
        for (int32_t r = 0; r < ly.Object_Num; ++r) {
            w.Cell(Get_Object_Name_Variant(ad, r, L));
            for (int32_t i = 0; i < ly.Item_Num; ++i) {
                // A missing value leaves an empty cell, so the following values stay under their
                // titles.
                if (Check_Missing_Value(ad, i, r, L))
                    w.Raw("\t");
                else
                    w.Cell(Data_Variant_Text(Get_Data_Value_Unit(ad, r, i, L, unit)));
            }
            // The addresses decide how many pairs a row has: an address without a name gets an
            // empty name cell, and surplus names are not written. The name goes first, as in the
            // TITLE row.
            for (std::size_t k = 0; k < addresses[r].size(); ++k) {
                w.Cell(k < names[r].size() ? names[r][k] : std::string());
                w.Cell(addresses[r][k]);
            }
            w.Line_End();
        }
    }
    return w.Take();
}

std::string Tagged_Replaced_Warning(const std::vector<std::string>& replaced) {
    return Listed_Texts(
        "次の文字列にはタブまたは改行が含まれているため、その文字を空白に置き換えてコピーしました。", replaced);
}
