// References to the pictures of the picture library.  A reference is a
// picture index, -1 for none, held by marks, fills, fonts, the cross parts of
// line patterns and image figures.  Every mark, fill and figure field counts,
// whatever the kind of the record (a shape mark whose picture field still
// holds n uses picture n); a line pattern's cross part counts when it is a
// picture mark.
//
// The places are visited in one fixed order: the figures in drawing order;
// layer by layer its data items (symbol modes, then every class's hatch and
// mark), its point-object mark and its label and graph datasets; the marks
// of the object groups and the map's line kinds; then the output settings
// and the screen settings.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "attrdata/attribute_data.h"
#include "attrdata/data_file.h"
#include "mapdata/map_data.h"

// Where the references live.  A null pointer is a part that is not loaded.
struct Picture_Places {
    Attribute_Data* Attr = nullptr;
    Data_File_Output* Output = nullptr;  // figures, output settings, screen settings
    Map_Data* Map = nullptr;             // line kinds
};

// The where-used text of picture n: one line per place that uses it, each
// ended by CR LF; empty when nothing uses it.
std::string Get_Picture_Uses(const Picture_Places& places, int32_t n);

// After picture n was deleted: every reference above n goes down by one.
// The library deletes only a picture nothing uses; should a reference to n
// itself be left all the same, it becomes -1 rather than point at the
// picture that moved into its place.
void Renumber_Picture_Uses(const Picture_Places& places, int32_t n);

// The same for one record kept outside the places, such as the working copy
// of an open picker.
void Renumber_Picture_Uses(Line_Pattern& record, int32_t n);
void Renumber_Picture_Uses(Tile_Pattern& record, int32_t n);
void Renumber_Picture_Uses(Font_Info& record, int32_t n);
void Renumber_Picture_Uses(Mark_Info& record, int32_t n);
void Renumber_Picture_Uses(Cross_Mark& record, int32_t n);

// While it lives, a record kept outside the places (the working copy of an
// open picker) follows the pictures deleted from the library as the places
// do.  Pickers open inside pickers each keep one.
class Picture_Uses_Follower {
public:
    template <class Record> explicit Picture_Uses_Follower(Record& record)
        : renumber_([&record](int32_t n) { Renumber_Picture_Uses(record, n); }) {
        Follow();
    }
    ~Picture_Uses_Follower();
    Picture_Uses_Follower(const Picture_Uses_Follower&) = delete;
    Picture_Uses_Follower& operator=(const Picture_Uses_Follower&) = delete;

    // Every living follower's record after picture n was deleted.
    static void Renumber_All(int32_t n);

private:
    void Follow();
    std::function<void(int32_t)> renumber_;
};
