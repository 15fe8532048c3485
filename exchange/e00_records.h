// The records of an E00 file (the ARC/INFO export format, uncompressed
// text) read one at a time, each checked as it is read: the codec of the E00
// reader (e00_reader.h), which chains the polygons' rings from their arcs
// and turns the records into the map.
//
//     E00_Records e00;  if (!e00.Open(path, message, false)) ...;
//     E00_Record r;  while (e00.Next(r, message)) switch (r.Kind) ...;  if (e00.Failed()) ...;
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/code_page.h"  // Code_Page_Sniffer
#include "common/geometry.h"   // Point_Data

// An arc record (ARC): its number and its points, as the file holds them
// (single precision).
struct E00_Arc {
    int64_t Number = 0;
    std::vector<Point_Data> Points;
};

// An arc of a polygon record (PAL) as listed: its index in the file's arcs,
// run backwards when the record lists it negative; Arc -1 is the record's
// separator before its islands.
struct E00_Ref {
    int32_t Arc = -1;
    bool Reversed = false;
};

enum class E00_Record_Kind {
    Arc,      // an arc record (ARC)
    Label,    // a label point (LAB)
    Polygon,  // a polygon record (PAL)
    Table,    // the items of a polygon or arc attribute table (.PAT, .AAT), before its rows
    Row,      // a row of that table
};

// One record, its kind telling which of its parts hold it.
struct E00_Record {
    E00_Record_Kind Kind = E00_Record_Kind::Arc;
    E00_Arc Arc;       // Arc
    Point_Data Label;  // Label
    // Polygon: its arcs as the record lists them, those naming no arc read
    // before it left out and counted in Bad_Arcs.
    std::vector<E00_Ref> Refs;
    int32_t Bad_Arcs = 0;
    // Table: its items kept (a .PAT's TEST#, TEST-ID, AREA, PERIMETER, then
    // the user's items; an .AAT's user items), untrimmed, in the file's
    // bytes; whether the table says each is text.
    std::vector<std::string> Columns;
    std::vector<bool> Text_Columns;
    // Row: the values of the items kept, as the file's columns hold them,
    // untrimmed, in the file's bytes.
    std::vector<std::string> Values;
};

class E00_Records {
public:
    E00_Records();
    ~E00_Records();
    E00_Records(const E00_Records&) = delete;
    E00_Records& operator=(const E00_Records&) = delete;

    // Opens the file, whose INFO records' lines are joined across a split
    // double-byte character (Shift_JIS) when `join_sjis`.  False with
    // "<path>\n<reason>" when it cannot be opened.
    bool Open(const std::string& path, std::string& message, bool join_sjis);
    // The next record into `record` (its vectors reused).  False at the end
    // line (EOS; what follows is not read), or with "<path>\n<reason>" and
    // Failed() when the file is damaged (a section that ends inside a
    // record, a record or count that cannot be, a compressed file, a line
    // too long for the format, no end line); false again after either.
    bool Next(E00_Record& record, std::string& message);
    bool Failed() const;

    // The sections met so far (each may hold no record).
    bool Arc_Section() const;
    bool Lab_Section() const;
    bool Pal_Section() const;
    // The INFO items' names and texts read so far, which tell their code page.
    const Code_Page_Sniffer& Texts() const;
    // An INFO record line read unjoined ended in a Shift_JIS lead byte.
    bool Lead_At_Break() const;

private:
    class Reader;
    std::unique_ptr<Reader> reader_;
};

// The text without the blanks and Tabs at its ends.
std::string E00_Trim(const std::string& s);
