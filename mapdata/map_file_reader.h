// Inside the map file reader: the reader of the body, whose sections are
// spread over map_file_reader.cpp (the frame common to all versions and the
// checks), map_file_v11.cpp (version 11) and map_file_old.cpp (versions 1
// to 10), and the small record helpers that the reader and the writer share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "common/binary_io.h"
#include "mapdata/map_data.h"
#include "styles/style_presets.h"

// Vertex lists are read and written as one block: a Point_Data is the two
// Singles of the file, little-endian on this host as in the file.
static_assert(sizeof(Point_Data) == 8 && std::is_trivially_copyable_v<Point_Data> && offsetof(Point_Data, X) == 0 &&
              offsetof(Point_Data, Y) == 4);

inline void Write_Rect(Binary_Writer& out, const Rect_Data& r) {
    out.Write_Single(r.X1);
    out.Write_Single(r.Y1);
    out.Write_Single(r.X2);
    out.Write_Single(r.Y2);
}

inline Rect_Data Read_Rect(Binary_Reader& in) {
    Rect_Data r;
    r.X1 = in.Read_Single();
    r.Y1 = in.Read_Single();
    r.X2 = in.Read_Single();
    r.Y2 = in.Read_Single();
    return r;
}

// The coordinate block of the header of versions 10 and 11.
inline void Read_Coordinate_Block(Binary_Reader& in, Coordinate_Info& c) {
    c.System = Stored_Coord_System(in.Read_Int32());
    c.Datum = Stored_Geodetic_Datum(in.Read_Int32());
    c.Zone = in.Read_Int16();
    c.Projection = Stored_Map_Projection(in.Read_Int32());
    c.Center.X = in.Read_Single();
    c.Center.Y = in.Read_Single();
}

// Where an object's or a line's entries lie in a pool of old versions.
struct Pool_Range {
    int32_t start = 0;
    int32_t count = 0;
};

struct Object_Ranges {
    Pool_Range names, points, successions, elements;
};

// A pool of old versions: its stored size, and how many entries the records
// have taken from it so far.
struct Pool_Use {
    int64_t size = 0;
    int64_t taken = 0;
};

class Map_Reader {
public:
    Map_Reader(Binary_Reader& in, int32_t user_points, const Map_Data& current, const Style_Presets& presets)
        : in_(in), user_points_(user_points), current_(current), presets_(presets) {}

    // Reads the whole body into `staging`; false with the message the user
    // sees.
    bool Read(Map_Data& staging, std::string& message);
    // Reads the version and the header sections and checks the stored counts
    // against the rest of a file of `file_bytes` bytes, as Read does first.
    bool Read_Header_Only(Map_Data& staging, int64_t file_bytes, std::string& message);
    int Version() const { return version_; }

private:
    bool Fail(const std::string& why) {
        in_.Fail(why);
        return false;
    }
    std::string Message() const;
    bool Begin(Map_Data& st, std::string& message);

    // Common frame (map_file_reader.cpp).
    bool Read_MapFile_Header(Map_Data& st);
    bool Check_Sizes(int64_t bytes_after);
    void Read_MapFile_ObjGroups(Map_Data& st);
    void Read_MapFile_Objects(Map_Data& st);
    void Read_MapFile_Lines(Map_Data& st);
    // Checks that the range lies in the pool and that the records have not
    // taken more entries from the pool than it holds.
    bool Take_Pool(const Pool_Range& r, Pool_Use& pool, const char* what);
    bool Finish(Map_Data& st);

    // Version 11 (map_file_v11.cpp).
    void Read_Header_V11(Map_Info& h);
    void Read_Compass_Record(Compass_Setting& c);
    void Read_Group_V11(Object_Kind& g);
    void Read_Object_V11(Map_Object& o);
    void Read_LineKind_V11(Line_Kind& k);
    void Read_Line_V11(Map_Line& l);

    // Versions 1 to 10 (map_file_old.cpp).
    bool Read_Header_Old(Map_Data& st);
    bool Read_Compass_Old(Map_Data& st, int16_t visible, float x, float y, int16_t shape, const Old_Line_Pattern& old,
                          int32_t size);
    void Read_Groups_Old(Map_Data& st);
    void Read_Object_Old(Map_Object& o, Object_Ranges& ranges);
    void Read_Object_Pools(Map_Data& st);
    void Read_Element_Pool(Map_Data& st);
    void Read_LineKind_Old(Line_Kind& k);
    void Read_Line_Old(Map_Line& l, Pool_Range& vertices, Pool_Range& kinds);
    void Read_LineKind_Pool(Map_Data& st);
    void Read_Vertex_Pool(Map_Data& st);

    Binary_Reader& in_;
    const int32_t user_points_;
    const Map_Data& current_;
    const Style_Presets& presets_;
    int version_ = 11;
    // The stored version lay between 0 and 1: read as version 1, and a file
    // that does not read as one is no map file rather than a damaged one.
    bool below_one_ = false;
    // Record counts as stored (without the user points).
    int64_t stored_groups_ = 0, stored_objects_ = 0, stored_line_kinds_ = 0, stored_lines_ = 0;
    // The pools of old versions.
    Pool_Use element_pool_, vertex_pool_, name_pool_, point_pool_, succession_pool_, line_kind_pool_;
    std::vector<Object_Ranges> object_ranges_;
    std::vector<Pool_Range> line_vertex_ranges_, line_kind_ranges_;
};
