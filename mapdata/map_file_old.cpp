// Versions 1 to 10 of the map file: their header rows and records, and the
// shared pools from which objects and lines take their variable-length
// parts by start index and count.  Everything is converted into the
// current model as it is read.
#include <cmath>
#include <cstdlib>

#include "mapdata/dates.h"
#include "mapdata/map_build.h"
#include "mapdata/map_file.h"
#include "mapdata/map_file_reader.h"
#include "styles/style_codec.h"

// Decodes the header, compass, groups, objects, line kinds and lines of the older layouts into the
// current structures. The header comes first, because it leaves the record counts and pool sizes
// that the other methods loop over and allocate by. Object and line records mostly hold just a
// start and a count; the pool methods later load a whole pool into a temporary array and copy each
// owner's slice out, so the ranges must be recorded before them. All methods share one read
// position, so each must consume exactly the bytes its version stores, unused values included, or
// everything after is misread.
bool Map_Reader::Read_Header_Old(Map_Data& st) {
    Map_Info& h = st.Current_Map_Info;
    const int v = version_;
    if (v <= 1) {
        // Version 1 has nothing but counts in this row. Its north angle and scale arrive with the
        // compass below, and it stores no comment text.
        stored_groups_ = in_.Read_Int16();
        stored_objects_ = in_.Read_Int16();
        stored_line_kinds_ = in_.Read_Int16();
        stored_lines_ = in_.Read_Int16();
        element_pool_.size = in_.Read_Int16();
        vertex_pool_.size = in_.Read_Int32();
        h.Comment.clear();
    } else if (v <= 7) {
        if (v <= 6) {
            stored_groups_ = in_.Read_Int16();
            stored_objects_ = in_.Read_Int16();
            // In versions 2 to 7 the element count stands between the objects and the line kinds
            // in 32 bits; version 1 puts it after the lines in 16 bits.
            element_pool_.size = in_.Read_Int32();
            stored_line_kinds_ = in_.Read_Int16();
            stored_lines_ = in_.Read_Int16();
        } else {
            stored_groups_ = in_.Read_Int32();
            stored_objects_ = in_.Read_Int32();
            element_pool_.size = in_.Read_Int32();
            stored_line_kinds_ = in_.Read_Int32();
            stored_lines_ = in_.Read_Int32();
        }
        vertex_pool_.size = in_.Read_Int32();
        h.North_Angle = in_.Read_Single();
        h.Scale_Value = in_.Read_Single();
        h.Scale_Unit = in_.Read_String();
        h.Comment = in_.Read_String();
    } else {  // 8-10
        stored_groups_ = in_.Read_Int32();
        stored_objects_ = in_.Read_Int32();
        // From version 8 names, representative points, successions and line kinds of lines have
        // pools of their own, whose sizes stand between the record counts. Versions up to 7 keep
        // one name, one point and one kind inside the record instead.
        name_pool_.size = in_.Read_Int32();
        point_pool_.size = in_.Read_Int32();
        succession_pool_.size = in_.Read_Int32();
        element_pool_.size = in_.Read_Int32();
        line_kind_pool_.size = in_.Read_Int32();
        stored_line_kinds_ = in_.Read_Int32();
        stored_lines_ = in_.Read_Int32();
        vertex_pool_.size = in_.Read_Int32();
        h.North_Angle = in_.Read_Single();
        h.Scale_Value = in_.Read_Single();
        h.Scale_Unit = in_.Read_String();
        h.Comment = in_.Read_String();
        h.Time_Mode = in_.Read_Bool();
        if (v == 10) {
            h.Extent = Read_Rect(in_);
            Read_Coordinate_Block(in_, h.Coordinate);
        }
    }
    if (v <= 9) {
        h.Coordinate.System = System_None;
        h.Coordinate.Datum = Datum_None;
        h.Coordinate.Projection = Map_Projection::None;
    }
    // Versions 5 to 7 store dates with their objects but no flag. Leaving it off also makes
    // Read_Object_Pools turn zero point bounds into -1 for them.
    if (v <= 7) h.Time_Mode = false;

    // The compass.
    if (v <= 1) {
        in_.Read_Int16();
        // Must be set before Read_Compass_Old runs, which derives the angle of the mark from it.
        h.North_Angle = in_.Read_Single();
        const float x = in_.Read_Single();
        const float y = in_.Read_Single();
        const int16_t shape = in_.Read_Int16();
        h.Scale_Value = in_.Read_Single();
        h.Scale_Unit = in_.Read_String();
        // Version 1 stores no visibility, line pattern or size, so fixed values stand in: -1
        // counts as visible because the test is for non-zero, and the size is 15.
        return Read_Compass_Old(st, -1, x, y, shape, Old_Line_Pattern{0, 0.3f, 0}, 15);
    }
    if (v <= 8) {
        const int16_t visible = in_.Read_Int16();
        const float x = in_.Read_Single();
        const float y = in_.Read_Single();
        const int16_t shape = in_.Read_Int16();
        Old_Line_Pattern old;
        old.Preset = in_.Read_Int16();
        old.Width = in_.Read_Single();
        old.Color = in_.Read_Int32();
        const int32_t size = in_.Read_Int32();
        return Read_Compass_Old(st, visible, x, y, shape, old, size);
    }
    // Versions 9 and 10 hold a full compass record that needs no conversion from an old line
    // pattern.
    Read_Compass_Record(st.Map_Compass);
    return in_.ok();
}

// Starts from the preset mark and font and overwrites the parts an old file knows, so the presets
// must be assigned before the single members. Returns false on a failed read, an unknown line
// preset or an unusable angle.
bool Map_Reader::Read_Compass_Old(Map_Data& st, int16_t visible, float x, float y, int16_t shape,
                                  const Old_Line_Pattern& old, int32_t size) {
    if (!in_.ok()) return false;
    Compass_Setting& c = st.Map_Compass;
    c.Visible = visible != 0;
    c.X = x;
    c.Y = y;
    for (std::string& t : c.Direction_Text) t.clear();
    c.Mark = presets_.Default_Mark_Info;
    c.Font = presets_.Default_Font_Info;
    // Old shape numbers lie 7 below the current ones: a stored 0 becomes 7, a stored 2 becomes 9.
    c.Mark.Shape = static_cast<int16_t>(shape + 7);
    if (!Convert_Old_LinePattern(presets_, old, c.Mark.Frame))
        return Fail("方位記号の線種番号" + std::to_string(old.Preset) + "が正しくありません。");
    c.Mark.Font.Size = static_cast<float>(size);
    const float angle = st.Current_Map_Info.North_Angle;
    // The negated comparison also refuses NaN, and the limit lies below the int32 maximum of
    // 2147483647, so the cast below cannot overflow.
    if (!(std::fabs(angle) < 2.0e9f)) return Fail("方位記号の角度が正しくありません。");
    c.Mark.Font.Angle = static_cast<int32_t>(std::nearbyint(angle));
    c.Mark.Fill.Line.Main.Color = 0;
    return true;
}

// Fills groups already present in ObjectKind_Data, in two passes because the line kind flags
// follow after the last group record.
void Map_Reader::Read_Groups_Old(Map_Data& st) {
    const int v = version_;
    const int32_t G = static_cast<int32_t>(stored_groups_);
    const int32_t K = static_cast<int32_t>(stored_line_kinds_);
    for (int32_t i = 0; i < G && in_.ok(); ++i) {
        Object_Kind& g = st.ObjectKind_Data[i];
        g.Type = ObjGroup_Normal;
        g.Name = in_.Read_String();
        g.Mesh = -1;
        if (v <= 5) {
            g.Shape = -1;
        } else if (v <= 7) {
            const int32_t flag = in_.Read_Int32();
            // Just the low 16 bits count: 0x0000FFFF and 0xFFFFFFFF both read as -1 and give shape
            // 1, while 0 gives -1.
            g.Shape = static_cast<int16_t>(flag & 0xFFFF) == -1 ? 1 : -1;
        } else {
            g.Shape = in_.Read_Int16();
            if (v == 10) g.Mesh = in_.Read_Int32();
            g.Color = in_.Read_Int32();
            g.Edit_Target = in_.Read_Bool();
        }
    }
    if (v <= 7) {
        for (int32_t i = 0; i < G; ++i) {
            st.ObjectKind_Data[i].Color = Get_ObjectGroup_Color(i);
            // Versions up to 7 store no flags, so each group may use every line kind. The list
            // keeps one entry even when the map has no line kinds.
            st.ObjectKind_Data[i].Use_LineKind.assign(static_cast<std::size_t>(std::max(K, 1)), true);
        }
    } else {
        for (int32_t i = 0; i < G && in_.ok(); ++i) {
            std::vector<bool>& f = st.ObjectKind_Data[i].Use_LineKind;
            f.assign(static_cast<std::size_t>(std::max(K, 1)), false);
            // The flags form a table of G rows with K values each, read row by row.
            for (int32_t k = 0; k < K; ++k) f[k] = in_.Read_Bool();
        }
    }
}

// Reads one record and leaves its pool ranges in `ranges`. Names and Center must already hold one
// entry, since versions up to 7 write straight into element 0.
void Map_Reader::Read_Object_Old(Map_Object& o, Object_Ranges& ranges) {
    const int v = version_;
    o.Edit_Target = false;
    if (v <= 7) {
        o.Names[0].Name1 = in_.Read_String();
        o.Kind = v == 7 ? in_.Read_Int32() : in_.Read_Int16();
        o.Shape = in_.Read_Int16();
        float x = 0, y = 0;
        if (v <= 1) {
            x = in_.Read_Single();
            y = in_.Read_Single();
            ranges.elements.count = in_.Read_Int16();
            ranges.elements.start = in_.Read_Int16();
        } else {
            ranges.elements.count = v == 7 ? in_.Read_Int32() : in_.Read_Int16();
            // The start index grew to 32 bits in version 4, but kind and count only in version 7,
            // so the widths are chosen separately.
            ranges.elements.start = v <= 3 ? in_.Read_Int16() : in_.Read_Int32();
            x = in_.Read_Single();
            y = in_.Read_Single();
            if (v >= 5) {
                o.Names[0].Start = YYYYMMDD_to_Date(in_.Read_Int32());
                o.Names[0].End = YYYYMMDD_to_Date(in_.Read_Int32());
            }
            in_.Read_Int16();
        }
        o.Rect = Read_Rect(in_);
        o.Center[0].X = x;
        o.Center[0].Y = y;
        // May still be negative here; Read_Element_Pool sets such a count to 0.
        o.Element_Num = ranges.elements.count;
        return;
    }
    // Four counts come first, then four starts in the same order: names, points, successions,
    // elements.
    o.Kind = in_.Read_Int32();
    ranges.names.count = in_.Read_Int32();
    ranges.points.count = in_.Read_Int32();
    ranges.successions.count = in_.Read_Int32();
    ranges.elements.count = in_.Read_Int32();
    ranges.names.start = in_.Read_Int32();
    ranges.points.start = in_.Read_Int32();
    ranges.successions.start = in_.Read_Int32();
    ranges.elements.start = in_.Read_Int32();
    o.Shape = in_.Read_Int16();
    in_.Read_Int16();
    o.Rect = Read_Rect(in_);
    o.Name_Num = ranges.names.count;
    o.Center_Num = ranges.points.count;
    o.Succession_Num = ranges.successions.count;
    o.Element_Num = ranges.elements.count;
}

// After the objects: point rectangles of versions up to 7, the name, point
// and succession pools of versions 8-10.
void Map_Reader::Read_Object_Pools(Map_Data& st) {
    const int v = version_;
    const int32_t O = static_cast<int32_t>(stored_objects_);
    const int32_t U = user_points_;
    if (v <= 7)
        for (int32_t i = U; i < U + O; ++i) {
            Map_Object& o = st.Object_Data[i];
            // A point object's rectangle shrinks to its representative point: a point at (3, 5)
            // gets 3, 5, 3, 5 whatever the file stored.
            if (o.Shape == Shape_Point) o.Rect = Rect_Data{o.Center[0].X, o.Center[0].Y, o.Center[0].X, o.Center[0].Y};
        }
    if (v >= 8) {
        std::vector<Object_Name_Time> names(static_cast<std::size_t>(name_pool_.size));
        for (Object_Name_Time& e : names) {
            if (!in_.ok()) break;
            e.Name1 = in_.Read_String();
            e.Name2 = in_.Read_String();
            e.Start = in_.Read_Int32();
            e.End = in_.Read_Int32();
        }
        std::vector<CenterPoint_Time> points(static_cast<std::size_t>(point_pool_.size));
        for (CenterPoint_Time& c : points) {
            if (!in_.ok()) break;
            c.X = in_.Read_Single();
            c.Y = in_.Read_Single();
            c.Start = in_.Read_Int32();
            c.End = in_.Read_Int32();
        }
        std::vector<Object_Succession> successions(static_cast<std::size_t>(succession_pool_.size));
        for (Object_Succession& s : successions) {
            if (!in_.ok()) break;
            s.Number = in_.Read_Int32();
            s.Date = in_.Read_Int32();
        }
        if (!in_.ok()) return;
        for (int32_t j = 0; j < O; ++j) {
            // The ranges are numbered from the first object of the file, the objects from the
            // first user point, hence the offset U.
            Map_Object& o = st.Object_Data[U + j];
            const Object_Ranges& r = object_ranges_[j];
            if (!Take_Pool(r.names, name_pool_, "名前") || !Take_Pool(r.points, point_pool_, "代表点") ||
                !Take_Pool(r.successions, succession_pool_, "継承"))
                return;
            if (r.names.count > 0)
                o.Names.assign(names.begin() + r.names.start, names.begin() + r.names.start + r.names.count);
            if (r.points.count > 0)
                o.Center.assign(points.begin() + r.points.start, points.begin() + r.points.start + r.points.count);
            if (r.successions.count > 0)
                o.Succession.assign(successions.begin() + r.successions.start,
                                    successions.begin() + r.successions.start + r.successions.count);
        }
    }
    // Old files without the time-space flag stored 0 for the open bounds of
    // representative points.
    if (v >= 5 && v <= 8 && !st.Current_Map_Info.Time_Mode)
        for (int32_t i = U; i < U + O; ++i) {
            Map_Object& o = st.Object_Data[i];
            // With a count of 0 the Center array keeps its earlier length, so the loop is held to
            // the smaller of the two.
            for (int32_t k = 0; k < o.Center_Num && k < static_cast<int32_t>(o.Center.size()); ++k) {
                if (o.Center[k].Start == 0) o.Center[k].Start = -1;
                if (o.Center[k].End == 0) o.Center[k].End = -1;
            }
        }
}

// Loads the pool and then hands each object a copy of its slice, use periods included.
void Map_Reader::Read_Element_Pool(Map_Data& st) {
    const int v = version_;
    std::vector<Object_Element> pool(static_cast<std::size_t>(element_pool_.size));
    for (Object_Element& e : pool) {
        if (!in_.ok()) break;
        if (v <= 1) {
            e.Number = in_.Read_Int16();
        } else if (v <= 7) {
            e.Number = in_.Read_Int32();
        } else {
            // Versions 8-10 keep the use periods as decimal numbers joined by
            // Tab: start 1, end 1, start 2, end 2, ...
            e.Number = in_.Read_Int32();
            e.Span_Num = in_.Read_Int32();
            const std::size_t at = in_.Position();
            const std::string text = in_.Read_String();
            if (!in_.ok()) break;
            // The text has been read by now even if no period is wanted, so the next entry still
            // starts at the right byte.
            if (e.Span_Num < 1) {
                e.Span_Num = 0;
                continue;
            }
            std::vector<int32_t> values;
            const char* p = text.c_str();
            // Stops at two values per period and ignores further text. The product is taken in 64
            // bits because a large stored count would overflow 32.
            while (*p && static_cast<int64_t>(values.size()) < int64_t{e.Span_Num} * 2) {
                char* endp = nullptr;
                const double d = std::strtod(p, &endp);
                if (endp == p || !(std::fabs(d) < 2.1e9)) break;
                values.push_back(static_cast<int32_t>(std::nearbyint(d)));
                p = endp;
                if (*p == '\t') ++p;
            }
            // Two periods need four values: "1, 5, 9, 12" joined by Tab gives 1-5 and 9-12, while
            // three values are refused. Span is sized only after this test, so a huge count alone
            // allocates nothing.
            if (static_cast<int64_t>(values.size()) < int64_t{e.Span_Num} * 2) {
                Fail("使用期間の文字列（" + std::to_string(at) + "バイト目）が正しくありません。");
                break;
            }
            e.Span.resize(static_cast<std::size_t>(e.Span_Num));
            for (int32_t k = 0; k < e.Span_Num; ++k) e.Span[k] = Time_Span{values[2 * k], values[2 * k + 1]};
        }
    }
    if (!in_.ok()) return;
    for (std::size_t j = 0; j < object_ranges_.size(); ++j) {
        Map_Object& o = st.Object_Data[user_points_ + j];
        const Pool_Range& r = object_ranges_[j].elements;
        // An empty object skips the range check, so its start index does not matter.
        if (r.count <= 0) {
            o.Element_Num = std::max(r.count, 0);
            continue;
        }
        if (!Take_Pool(r, element_pool_, "要素")) return;
        o.Element.assign(pool.begin() + r.start, pool.begin() + r.start + r.count);
    }
}

// Gives each line kind exactly one pattern with one default link, whatever the version.
void Map_Reader::Read_LineKind_Old(Line_Kind& k) {
    const int v = version_;
    k.Name = in_.Read_String();
    Line_Pattern pattern;
    if (v <= 8) {
        Old_Line_Pattern old;
        if (v <= 1) {
            const int16_t code = in_.Read_Int16();
            const int16_t color = in_.Read_Int16();
            old = Convert_Old_LineWidth(code);
            // The colour is set after the width conversion, which replaces the whole of `old`.
            old.Color = Get_Standard_Color(color);
            // A failed read is tested first, so that a cut-off file is not reported as a wrong
            // colour number.
            if (in_.ok() && old.Color < 0) {
                Fail("線種「" + k.Name + "」の色番号" + std::to_string(color) + "が正しくありません。");
                return;
            }
        } else {
            old.Preset = in_.Read_Int16();
            old.Width = in_.Read_Single();
            old.Color = in_.Read_Int32();
            in_.Read_Int16();
        }
        if (in_.ok() && !Convert_Old_LinePattern(presets_, old, pattern)) {
            Fail("線種「" + k.Name + "」の線種番号" + std::to_string(old.Preset) + "が正しくありません。");
            return;
        }
    } else {
        Read_Line_Pattern(in_, pattern);
    }
    k.Mesh = -1;
    if (v == 10) k.Mesh = in_.Read_Int32();
    if (v >= 9) in_.Read_Int16();
    k.Pattern_Num = 1;
    k.Pattern.assign(1, pattern);
    k.Pattern_Link.assign(1, Pattern_Link_Item{});
    k.Edit_Target = false;
}

// Fills the record's own fields and passes the vertex range, and from version 8 the kind range,
// back for the pool methods.
void Map_Reader::Read_Line_Old(Map_Line& l, Pool_Range& vertices, Pool_Range& kinds) {
    const int v = version_;
    if (v <= 7) {
        int32_t kind;
        if (v <= 6) {
            kind = in_.Read_Int16();
            vertices.count = in_.Read_Int16();
            vertices.start = in_.Read_Int32();
            l.End_Connect = in_.Read_Int16();
            l.Use_Num = in_.Read_Int16();
            l.Rect = Read_Rect(in_);
            // Version 1 lacks this unused value; reading it there would shift the next line by
            // four bytes.
            if (v >= 2) in_.Read_Int32();
        } else {
            kind = in_.Read_Int32();
            vertices.count = in_.Read_Int32();
            vertices.start = in_.Read_Int32();
            l.End_Connect = in_.Read_Int16();
            l.Use_Num = in_.Read_Int32();
            l.Rect = Read_Rect(in_);
            in_.Read_Int32();
        }
        l.Kind_Num = 1;
        // The single kind holds without time limits, -1 being an open bound.
        l.Kind.assign(1, LineKind_Time{kind, -1, -1});
    } else {
        vertices.count = in_.Read_Int32();
        vertices.start = in_.Read_Int32();
        l.End_Connect = in_.Read_Int16();
        l.Use_Num = in_.Read_Int32();
        l.Rect = Read_Rect(in_);
        kinds.count = in_.Read_Int32();
        kinds.start = in_.Read_Int32();
        in_.Read_Int32();
        l.Kind_Num = kinds.count;
    }
    l.Point_Num = vertices.count;
    l.Edit_Target = false;
    l.Work_Flag = false;
}

// Replaces a line's Kind array by its slice; Kind_Num was already set by Read_Line_Old. Lines
// carry no user point offset, so range i belongs to line i.
void Map_Reader::Read_LineKind_Pool(Map_Data& st) {
    std::vector<LineKind_Time> pool(static_cast<std::size_t>(line_kind_pool_.size));
    for (LineKind_Time& e : pool) {
        if (!in_.ok()) break;
        e.Kind = in_.Read_Int32();
        e.Start = in_.Read_Int32();
        e.End = in_.Read_Int32();
    }
    if (!in_.ok()) return;
    for (std::size_t i = 0; i < line_kind_ranges_.size(); ++i) {
        const Pool_Range& r = line_kind_ranges_[i];
        if (!Take_Pool(r, line_kind_pool_, "ラインの線種")) return;
        if (r.count > 0) st.Line_Data[i].Kind.assign(pool.begin() + r.start, pool.begin() + r.start + r.count);
    }
}

void Map_Reader::Read_Vertex_Pool(Map_Data& st) {
    std::vector<Point_Data> pool(static_cast<std::size_t>(vertex_pool_.size));
    // The pool is copied as raw bytes, so the memory layout of Point_Data must stay equal to the
    // stored one.
    if (!pool.empty() && !in_.Read_Raw(pool.data(), pool.size() * sizeof(Point_Data))) return;
    for (std::size_t i = 0; i < line_vertex_ranges_.size(); ++i) {
        const Pool_Range& r = line_vertex_ranges_[i];
        if (!Take_Pool(r, vertex_pool_, "ラインの座標")) return;
        Map_Line& l = st.Line_Data[i];
        // A line without vertices still gets one default point while Point_Num stays 0, so the
        // array's size is not the vertex count.
        if (r.count > 0)
            l.Points.assign(pool.begin() + r.start, pool.begin() + r.start + r.count);
        else
            l.Points.assign(1, Point_Data{});
    }
}
