// The records of an E00 file (the ARC/INFO export format, uncompressed
// text) read section by section, each record checked as it is read: the
// codec of the E00 reader (e00_reader.h), which chains the polygons' rings
// from their arcs and turns the records into the map.
//
//     E00_Coverage c;  if (!Read_E00_Sections(path, c, message, false)) ...;
//     for (const E00_Arc& a : c.Arcs) ...;  for (const auto& refs : c.Polygons) ...;
#pragma once

#include <cstdint>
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

// What the sections of a coverage hold once read.
struct E00_Coverage {
    std::vector<E00_Arc> Arcs;
    std::vector<Point_Data> Labels;              // the label points (LAB)
    std::vector<std::vector<E00_Ref>> Polygons;  // the arcs of each PAL record
    Code_Page_Sniffer Texts;                     // the INFO names and texts tell their code page
    bool Utf8 = false;                           // the code page they are read in (set by the reader)
    bool Lead_At_Break = false;                  // an INFO record line read unjoined ended in a Shift_JIS lead byte
    bool Arc_Read = false, Lab_Read = false, Pal_Read = false;
    // The polygon or arc attribute table (.PAT, .AAT): its items kept (a
    // .PAT's TEST#, TEST-ID, AREA, PERIMETER, then the user's items; an
    // .AAT's user items), and each row's values as the file's columns hold
    // them, untrimmed, in the file's bytes.
    std::vector<std::string> Columns;
    std::vector<bool> Text_Columns;  // the table says the item is text
    std::vector<std::vector<std::string>> Records;
    int32_t Bad_Arcs = 0;  // arcs of PAL records that name no arc of the file, left out
};

// Reads the sections of the file into `c`, up to its end line, the INFO
// records' lines joined across a split double-byte character (Shift_JIS)
// when `join_sjis`.  False with the message "<path>\n<reason>" when the file
// cannot be read or is damaged (a section that ends inside a record, a
// record or count that cannot be, a compressed file, a line too long for the
// format, no end line).
bool Read_E00_Sections(const std::string& path, E00_Coverage& c, std::string& message, bool join_sjis);

// The text without the blanks and Tabs at its ends.
std::string E00_Trim(const std::string& s);
