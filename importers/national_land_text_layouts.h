// The record layouts of national land numerical information in its
// fixed-column text edition: one table of fields per record kind, from which
// the importer (national_land_text.cpp) reads every field.
//
// A field's start and length count from 1 either the characters of the
// record (a full-width character is one column: the numbers, codes and keys)
// or, for the names that follow them, the bytes of the Shift_JIS record, as
// its type says.  A length of 0 runs to the end of the record.  Every record
// but the public facility record keeps its fields within 80 columns, the
// width of a point record's five points of 16 columns.
//
// Every layout is checked as it is compiled: its fields lie inside the
// record and none overlaps another (a repeated group of fields, such as the
// five points of a point record, is checked in each of its places).
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace kokudo_text::layout {

enum class Field_Type {
    Number,  // characters read as a decimal number (blanks skipped; empty reads 0)
    Text,    // characters as they stand
    Key,     // characters, blanks filling what the record lacks
    Bytes,   // Shift_JIS bytes, decoded and trimmed of blanks
};

struct Field {
    std::string_view Name;
    std::size_t Start;   // from 1
    std::size_t Length;  // 0: to the end of the record
    Field_Type Type;
    // The field in place k (from 0) of a group repeated every `stride` columns.
    constexpr Field At(std::size_t k, std::size_t stride) const { return {Name, Start + k * stride, Length, Type}; }
};

inline constexpr std::size_t Card_Width = 80;  // 5 points of 16 columns

using enum Field_Type;

// ---- every file -------------------------------------------------------------

// The first record.
struct Header {
    static constexpr Field Year{"data year", 26, 4, Text};
    static constexpr std::array Fields{Year};
};

// The second record of the boundary (N03), road line (N01) and arc and area
// files (N02, W15, C26): the number of lines of each section.
struct Section_Sizes {
    static constexpr Field Nodes{"node lines", 9, 8, Number};
    static constexpr Field Lines{"line (arc) lines", 17, 8, Number};
    static constexpr Field Areas{"area lines", 25, 8, Number};
    static constexpr Field Points{"point lines", 33, 8, Number};
    static constexpr Field Attributes{"attribute lines", 49, 8, Number};
    static constexpr std::array Fields{Nodes, Lines, Areas, Points, Attributes};
};

// "L": a boundary line (N03), a road line (N01) or an arc, followed by its
// point records.  The key is the head followed by the tail (12 characters).
struct Line_Record {
    static constexpr Field Key_Head{"key head", 4, 6, Key};
    static constexpr Field Key_Tail{"key tail", 28, 6, Key};
    static constexpr Field Road_Code{"road code (N01)", 36, 10, Number};
    static constexpr Field Point_Count{"point count", 46, 6, Number};
    static constexpr std::array Fields{Key_Head, Key_Tail, Road_Code, Point_Count};
};

// Up to five points of a line, 16 columns each, in tenths of a second; a
// line of n points has ((n - 1) div 5) + 1 of them.
struct Point_Record {
    static constexpr std::size_t Places = 5, Stride = 16;
    static constexpr Field X{"longitude", 1, 8, Number};
    static constexpr Field Y{"latitude", 9, 8, Number};
    static constexpr std::array Fields{X, Y};
};

// Up to five line keys (12 characters in 14 columns) of an area.
struct Reference_Record {
    static constexpr std::size_t Places = 5, Stride = 14;
    static constexpr Field Line_Key{"line key", 1, 12, Key};
    static constexpr std::array Fields{Line_Key};
};

// ---- administrative boundaries (N03) ------------------------------------------

// "A": a municipality's area, followed by its reference records.
struct Boundary_Area {
    static constexpr Field Code{"area code", 36, 10, Number};
    static constexpr Field Reference_Count{"reference count", 46, 6, Number};
    static constexpr std::array Fields{Code, Reference_Count};
};

// Every record after the areas: a municipality.
struct Boundary_Attribute {
    static constexpr Field Code{"administrative code", 4, 10, Number};
    static constexpr Field Prefecture{"prefecture", 17, 16, Bytes};
    static constexpr Field Gun{"county or city", 49, 16, Bytes};
    static constexpr Field Municipality{"ward, town or village", 65, 16, Bytes};
    static constexpr std::array Fields{Code, Prefecture, Gun, Municipality};
};

// ---- arc and area files (N02, W15, C26) -----------------------------------------

// "S": an area, followed by its reference records; the attribute records
// name it by its code.
struct Arc_File_Area {
    static constexpr Field Code{"area code", 38, 10, Text};
    static constexpr Field Reference_Count{"reference count", 48, 6, Number};
    static constexpr std::array Fields{Code, Reference_Count};
};

// A node of the railway file (N02); a station when its flag is "1".
struct Rail_Node {
    static constexpr Field X{"longitude", 16, 8, Number};
    static constexpr Field Y{"latitude", 24, 8, Number};
    static constexpr Field Station{"station flag", 33, 1, Text};
    static constexpr Field Code{"node code", 34, 10, Text};
    static constexpr std::array Fields{X, Y, Station, Code};
};

// A record of the railway file's point section: a station's name.
struct Station_Record {
    static constexpr Field Code{"node code", 4, 10, Text};
    static constexpr Field Name{"station name", 17, 0, Bytes};
    static constexpr std::array Fields{Code, Name};
};

// An attribute record of the railway file: one railway section.
struct Railway_Attribute {
    static constexpr Field Area{"area code", 4, 10, Text};
    static constexpr Field Kind{"railway kind", 17, 2, Number};
    static constexpr Field Name{"railway name", 19, 0, Bytes};
    static constexpr std::array Fields{Area, Kind, Name};
};

// An attribute record of the river file (W15): one river section.
struct River_Attribute {
    static constexpr Field Section{"section (area) code", 4, 10, Text};
    static constexpr Field River{"river code", 25, 6, Text};
    static constexpr Field Class{"river class", 35, 1, Text};
    static constexpr std::array Fields{Section, River, Class};
};

// A record of the river register (W13) after its header.
struct River_Register {
    static constexpr Field River{"river code", 6, 6, Text};
    static constexpr Field Name{"river name", 13, 0, Text};
    static constexpr std::array Fields{River, Name};
};

// An attribute record of the reclaimed land file (C26).
struct Reclaimed_Attribute {
    static constexpr Field Area{"area code", 4, 10, Text};
    static constexpr Field Area_Total{"areas in total", 22, 3, Text};
    static constexpr Field Area_Number{"area number", 25, 3, Text};
    static constexpr Field Kind{"kind", 28, 2, Number};
    static constexpr Field Use{"use", 32, 1, Text};
    static constexpr std::array Fields{Area, Area_Total, Area_Number, Kind, Use};
};

// ---- public facilities (P02) and roads (N01) -------------------------------------

// Every record of a public facility file after its header (the town halls
// among them).
struct Facility_Record {
    static constexpr Field X{"longitude", 10, 8, Number};
    static constexpr Field Y{"latitude", 18, 8, Number};
    static constexpr Field Municipality{"administrative code", 26, 5, Number};
    static constexpr Field Class{"facility class", 43, 30, Bytes};
    static constexpr Field Name{"facility name", 73, 60, Bytes};
    static constexpr Field Administrator{"administrator", 218, 30, Bytes};
    static constexpr std::array Fields{X, Y, Municipality, Class, Name, Administrator};
};

// The second record of the road ledger.
struct Ledger_Counts {
    static constexpr Field Records{"ledger records", 41, 8, Number};
    static constexpr std::array Fields{Records};
};

// A road of the ledger: its code names the road's line records.
struct Ledger_Record {
    static constexpr Field Road_Code{"road code", 4, 10, Number};
    static constexpr Field Class{"road class", 17, 2, Number};
    static constexpr Field Name_Head{"name, first field", 19, 24, Bytes};
    static constexpr Field Name_Tail{"name, second field", 43, 22, Bytes};
    static constexpr std::array Fields{Road_Code, Class, Name_Head, Name_Tail};
};

// ---- the check ----------------------------------------------------------------------

// True when every field (in each of `places` places `stride` columns apart)
// starts at column 1 or later, ends within `width` columns (0: no fixed
// width), and shares no column with another; a field to the end of the
// record starts after every other field and is not repeated.
constexpr bool Fields_Fit(std::span<const Field> fields, std::size_t width, std::size_t places = 1,
                          std::size_t stride = 0) {
    const auto end_of = [](const Field& f) { return f.Length == 0 ? std::size_t(-1) : f.Start + f.Length - 1; };
    for (std::size_t i = 0; i < fields.size(); ++i)
        for (std::size_t p = 0; p < places; ++p) {
            const Field a = fields[i].At(p, stride);
            if (a.Start < 1 || (a.Length == 0 && places > 1)) return false;
            if (width != 0 && (a.Length == 0 ? a.Start > width : end_of(a) > width)) return false;
            for (std::size_t j = 0; j < fields.size(); ++j)
                for (std::size_t q = 0; q < places; ++q) {
                    if (i == j && p == q) continue;
                    const Field b = fields[j].At(q, stride);
                    if (a.Start <= end_of(b) && b.Start <= end_of(a)) return false;
                }
        }
    return true;
}

static_assert(Fields_Fit(Header::Fields, Card_Width));
static_assert(Fields_Fit(Section_Sizes::Fields, Card_Width));
static_assert(Fields_Fit(Line_Record::Fields, Card_Width));
static_assert(Fields_Fit(Point_Record::Fields, Card_Width, Point_Record::Places, Point_Record::Stride));
static_assert(Fields_Fit(Reference_Record::Fields, Card_Width, Reference_Record::Places, Reference_Record::Stride));
static_assert(Fields_Fit(Boundary_Area::Fields, Card_Width));
static_assert(Fields_Fit(Boundary_Attribute::Fields, Card_Width));
static_assert(Fields_Fit(Arc_File_Area::Fields, Card_Width));
static_assert(Fields_Fit(Rail_Node::Fields, Card_Width));
static_assert(Fields_Fit(Station_Record::Fields, Card_Width));
static_assert(Fields_Fit(Railway_Attribute::Fields, Card_Width));
static_assert(Fields_Fit(River_Attribute::Fields, Card_Width));
static_assert(Fields_Fit(River_Register::Fields, Card_Width));
static_assert(Fields_Fit(Reclaimed_Attribute::Fields, Card_Width));
static_assert(Fields_Fit(Facility_Record::Fields, 0));
static_assert(Fields_Fit(Ledger_Counts::Fields, Card_Width));
static_assert(Fields_Fit(Ledger_Record::Fields, Card_Width));

}  // namespace kokudo_text::layout
