// Files of national land numerical information in its fixed-column text
// edition, written from the record layouts: records are composed in UTF-8
// with character columns and Shift_JIS byte columns placed separately (a
// full-width character stands before each byte-column field, so that a
// reader mixing the two reads the wrong bytes), then written through iconv
// (CP932) with CR LF line ends.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/text_encoding.h"
#include "importers/tests/importer_fixtures.h"

namespace nlt {

inline std::size_t Char_Count(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// A record built field by field: C puts a text at a character column, B at
// a byte column of the Shift_JIS record (both from 1), R right-aligns a
// number in a width.
struct Rec {
    std::string S;
    Rec& C(std::size_t col, const std::string& t) {
        while (Char_Count(S) + 1 < col) S += ' ';
        S += t;
        return *this;
    }
    Rec& B(std::size_t byte, const std::string& t) {
        while (Sjis_ByteLength(S) + 1 < byte) S += ' ';
        S += t;
        return *this;
    }
    operator std::string() const { return S; }
};
inline std::string R(long long v, int width) { return Format("%*lld", width, v); }

using Raw_Point = std::pair<int, int>;  // tenths of a second: longitude, latitude

// The point lines of a line: five points of 8 + 8 columns a line; a line of
// no point still has one (empty) point line.
inline void Add_Point_Lines(std::vector<std::string>& out, const std::vector<Raw_Point>& pts) {
    std::string row;
    for (std::size_t k = 0; k < pts.size(); ++k) {
        row += R(pts[k].first, 8) + R(pts[k].second, 8);
        if (k % 5 == 4) out.push_back(std::exchange(row, ""));
    }
    if (!row.empty() || pts.empty()) out.push_back(row);
}
// Reference or key slots, five a line, `width` columns apart.
inline void Add_Slot_Lines(std::vector<std::string>& out, const std::vector<std::string>& refs, int width) {
    std::string row;
    for (std::size_t k = 0; k < refs.size(); ++k) {
        row += refs[k] + std::string(std::size_t(width) - Char_Count(refs[k]), ' ');
        if (k % 5 == 4) out.push_back(std::exchange(row, ""));
    }
    if (!row.empty() || refs.empty()) out.push_back(row);
}

inline std::string Header(const std::string& year) { return Rec{}.C(1, "KS-META").C(26, year); }

// ---- administrative boundaries (N03) ---------------------------------------

struct Line {
    std::string Key;  // 12 characters: columns 4-9 and 28-33 of the line record
    std::vector<Raw_Point> Points;
};
struct Area {
    long long Code;
    std::vector<std::string> Refs;  // 12 characters each ("-" may stand for a blank)
};
struct Attr {
    long long Code;
    std::string Pref, Gun, Mun;
};

inline std::vector<std::string> N03_Lines(const std::vector<Line>& lines, const std::vector<Area>& areas,
                                          const std::vector<Attr>& attrs, const std::string& year = "2005") {
    std::vector<std::string> body;
    body.push_back("N     node record");
    for (const Line& l : lines) {
        body.push_back(Rec{}.C(1, "L").C(4, l.Key.substr(0, 6)).C(10, "ＬＩＮＥ").C(28, l.Key.substr(6, 6)).C(46, R(long(l.Points.size()), 6)));
        Add_Point_Lines(body, l.Points);
    }
    const std::size_t line_section = body.size() - 1;
    for (const Area& a : areas) {
        body.push_back(Rec{}.C(1, "A").C(4, "ＡＲＥＡ").C(36, R(a.Code, 10)).C(46, R(long(a.Refs.size()), 6)));
        Add_Slot_Lines(body, a.Refs, 14);
    }
    const std::size_t area_section = body.size() - 1 - line_section;
    for (const Attr& t : attrs)
        body.push_back(Rec{}.C(1, "T").C(4, R(t.Code, 10)).C(15, "Ｔ").B(17, t.Pref).B(33, "ＸＸ").B(49, t.Gun).B(65, t.Mun));
    std::vector<std::string> out{Header(year),
                                 Rec{}.C(1, "SIZE").C(17, R(long(line_section), 8)).C(25, R(long(area_section), 8)).C(49, R(long(attrs.size()), 8))};
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// A grid of squares 0.1 degree wide from 139.7 east, 35.7 north: cell (i, j)
// has its lower left corner at i, j.  Its edges are lines of their own, keyed
// by position, so that neighbouring files share the keys of common edges;
// the horizontal edges have six points (two point lines), the vertical ones
// five (one point line), and the references of the vertical edges write the
// key's leading blank as "-".
inline int Grid_X(int i) { return 5029200 + i * 3600; }
inline int Grid_Y(int j) { return 1285200 + j * 3600; }
struct Cell {
    int I, J;
    long long Code;
    std::string Pref, Gun, Mun;
};
inline std::string H_Key(int i, int j) { return Format("H%02d%03dGRIDKY", i, j); }
inline std::string V_Key(int i, int j) { return Format(" V%02d%02dGRIDKY", i, j); }
inline std::vector<std::string> Grid_N03(const std::vector<Cell>& cells, const std::string& year = "2005") {
    std::vector<Line> lines;
    std::vector<Area> areas;
    std::vector<Attr> attrs;
    auto h = [&](int i, int j) {
        std::vector<Raw_Point> p;
        for (int k = 0; k <= 5; ++k) p.push_back({Grid_X(i) + k * 720, Grid_Y(j)});
        lines.push_back({H_Key(i, j), p});
    };
    auto v = [&](int i, int j) {
        std::vector<Raw_Point> p;
        for (int k = 0; k <= 4; ++k) p.push_back({Grid_X(i), Grid_Y(j) + k * 900});
        lines.push_back({V_Key(i, j), p});
    };
    for (const Cell& c : cells) {
        h(c.I, c.J), h(c.I, c.J + 1), v(c.I, c.J), v(c.I + 1, c.J);
        std::string v0 = V_Key(c.I, c.J), v1 = V_Key(c.I + 1, c.J);
        v0[0] = v1[0] = '-';
        areas.push_back({c.Code, {H_Key(c.I, c.J), v1, H_Key(c.I, c.J + 1), v0}});
        attrs.push_back({c.Code, c.Pref, c.Gun, c.Mun});
    }
    return N03_Lines(lines, areas, attrs, year);
}

// ---- arc and area files (N02, W15, C26) -------------------------------------

struct Node {
    Raw_Point P;
    bool Station;
    std::string Code;  // 10 characters
};
struct Arc_File {
    std::vector<Node> Nodes;
    std::vector<Line> Arcs;
    std::vector<std::pair<std::string, std::vector<std::string>>> Areas;  // code (10), arc keys
    std::vector<std::string> Points;                                      // point-section records
    std::vector<std::string> Attributes;                                  // attribute records
};
inline std::vector<std::string> Arc_Lines(const Arc_File& f, const std::string& year = "2006") {
    std::vector<std::string> nodes, arcs, areas;
    for (const Node& n : f.Nodes)
        nodes.push_back(Rec{}.C(1, "N").C(16, R(n.P.first, 8)).C(24, R(n.P.second, 8)).C(33, n.Station ? "1" : "0").C(34, n.Code));
    for (const Line& a : f.Arcs) {
        arcs.push_back(Rec{}.C(1, "L").C(4, a.Key.substr(0, 6)).C(28, a.Key.substr(6, 6)).C(46, R(long(a.Points.size()), 6)));
        Add_Point_Lines(arcs, a.Points);
    }
    for (const auto& [code, refs] : f.Areas) {
        areas.push_back(Rec{}.C(1, "S").C(38, code).C(48, R(long(refs.size()), 6)));
        Add_Slot_Lines(areas, refs, 14);
    }
    std::vector<std::string> out{Header(year), Rec{}
                                                   .C(1, "SIZE")
                                                   .C(9, R(long(nodes.size()), 8))
                                                   .C(17, R(long(arcs.size()), 8))
                                                   .C(25, R(long(areas.size()), 8))
                                                   .C(33, R(long(f.Points.size()), 8))
                                                   .C(49, R(long(f.Attributes.size()), 8))};
    for (const std::vector<std::string>* part : std::initializer_list<const std::vector<std::string>*>{&nodes, &arcs, &areas, &f.Points, &f.Attributes})
        out.insert(out.end(), part->begin(), part->end());
    return out;
}

// A railway record: area code, kind code, name from byte 19.
inline std::string Rail_Record(const std::string& area, int kind, const std::string& name) {
    return Rec{}.C(1, "R").C(4, area).C(17, R(kind, 2)).B(19, name);
}
inline std::string Station_Record(const std::string& code, const std::string& name) {
    return Rec{}.C(1, "P").C(4, code).C(14, "駅").B(17, name);
}
inline std::string River_Record(const std::string& section, const std::string& river, int cls) {
    return Rec{}.C(1, "W").C(4, section).C(25, river).C(35, std::to_string(cls));
}
// A public facility record: point, administrative code, class, name, administrator.
inline std::string Facility_Record(Raw_Point p, int code, const std::string& cls, const std::string& name,
                                   const std::string& admin) {
    return Rec{}.C(1, "F").C(10, R(p.first, 8)).C(18, R(p.second, 8)).C(26, R(code, 5)).C(31, "施設").B(43, cls).B(73, name).B(218, admin);
}

}  // namespace nlt
