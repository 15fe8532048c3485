// Version 11 of the map file: the readers of its whole records and the
// writer, which always writes this version.
#include "mapdata/map_file.h"
#include "mapdata/map_file_reader.h"
#include "styles/style_codec.h"

namespace {

// Reads and writes the records of version 11, in which each record carries its own arrays behind a
// count, so no shared pools are needed. The readers are called section by section by the common
// frame; Write_MapFile_Body writes the whole body in the same order: header, compass, precision,
// groups, objects, line kinds, lines. Each reader mirrors its part of the writer field by field,
// so the two must change together, along with the smallest record sizes in Check_Sizes. Neither
// side stops to report an error: it stays in the stream, where loops and callers look for it.
void Write_Bool_Array(Binary_Writer& out, const std::vector<bool>& v) {
    Write_Array_Header(out, v.size());
    for (bool b : v) out.Write_Bool(b);
}

std::vector<bool> Read_Bool_Array(Binary_Reader& in) {
    // The second argument is the smallest size of one entry in the file, here the 2 bytes of a
    // Bool. It must be kept in step with the fields read in the loop, as at every other call.
    const int32_t n = Read_Array_Header(in, 2);
    std::vector<bool> v(static_cast<std::size_t>(n));
    for (int32_t i = 0; i < n && in.ok(); ++i) v[i] = in.Read_Bool();
    return v;
}

// A text whose field is named only when something is wrong with it.
template <class Name> void Write_Named_Text(Binary_Writer& out, const std::string& text, Name&& name) {
    const Binary_Writer::Text_Status s = out.Write_Text(text);
    if (s != Binary_Writer::Text_Status::Ok) out.Note_Text_Status(s, text, name());
}

// About the size of the written body (UTF-8 texts are at least as long as
// their CP932 bytes), so that the writer's buffer is allocated once.
std::size_t Estimated_Body_Bytes(const Map_Data& map) {
    const Map_Info& h = map.Current_Map_Info;
    // The constants leave room beyond the fixed fields. A line with one kind span and 100 points
    // counts 58 + 12 + 800 = 870 bytes, although its fixed fields take only 34.
    std::size_t n = 3136 + h.Scale_Unit.size() + h.Comment.size() + 4096;
    for (int32_t i = 0; i < h.ObjectKind_Num; ++i) {
        const Object_Kind& g = map.ObjectKind_Data[i];
        n += 48 + g.Name.size() + 2 * (g.Use_LineKind.size() + g.Use_ObjGroup.size());
        for (const DefAttr_Item& d : g.DefAttr) n += 4 + d.Title.size() + d.Unit.size();
    }
    for (int32_t i = 0; i < h.Object_Num; ++i) {
        const Map_Object& o = map.Object_Data[i];
        n += 82 + o.DefAttr_Data.size() + 8 * o.Succession.size() + 16 * o.Center.size();
        for (const Object_Name_Time& e : o.Names) n += 12 + e.Name1.size() + e.Name2.size();
        for (const Object_Element& e : o.Element) n += 18 + 8 * e.Span.size();
    }
    for (int32_t i = 0; i < h.LineKind_Num; ++i) {
        const Line_Kind& k = map.LineKind_Data[i];
        n += 30 + k.Name.size() + 6 * k.Pattern_Link.size() + (Line_Pattern_Image_Bytes + 64) * k.Pattern.size();
    }
    for (int32_t i = 0; i < h.Line_Num; ++i) {
        const Map_Line& l = map.Line_Data[i];
        n += 58 + 12 * l.Kind.size() + 8 * l.Points.size();
    }
    return n;
}

}  // namespace

// ---- reading ----------------------------------------------------------------

void Map_Reader::Read_Header_V11(Map_Info& h) {
    // The counts go into the reader's own members, not into Map_Info: the frame sets the map's
    // counts later, after adding the user points and their group. The pool sizes stay 0 in this
    // version.
    stored_groups_ = in_.Read_Int32();
    stored_objects_ = in_.Read_Int32();
    stored_line_kinds_ = in_.Read_Int32();
    stored_lines_ = in_.Read_Int32();
    h.North_Angle = in_.Read_Single();
    h.Scale_Value = in_.Read_Single();
    h.Scale_Unit = in_.Read_String();
    h.Comment = in_.Read_String();
    h.Time_Mode = in_.Read_Bool();
    h.Extent = Read_Rect(in_);
    Read_Coordinate_Block(in_, h.Coordinate);
}

void Map_Reader::Read_Compass_Record(Compass_Setting& c) {
    c.Visible = in_.Read_Bool();
    c.X = in_.Read_Single();
    c.Y = in_.Read_Single();
    Read_Mark_Info(in_, c.Mark);
    // The number of direction texts is fixed by the array; the file holds no count for it.
    for (std::string& t : c.Direction_Text) t = in_.Read_String();
    Read_Font_Info(in_, c.Font);
}

void Map_Reader::Read_Group_V11(Object_Kind& g) {
    g.Type = in_.Read_Int32();
    g.Name = in_.Read_String();
    g.Shape = in_.Read_Int16();
    g.Mesh = in_.Read_Int32();
    g.Color = in_.Read_Int32();
    g.Edit_Target = in_.Read_Bool();
    // A value of its own, apart from the array count read next. The loop follows the array count,
    // and the two are not compared here.
    g.DefAttr_Num = in_.Read_Int32();
    // An entry is two texts, each at least its 2-byte length, hence 4.
    const int32_t n = Read_Array_Header(in_, 4);
    g.DefAttr.assign(static_cast<std::size_t>(n), DefAttr_Item{});
    for (int32_t i = 0; i < n && in_.ok(); ++i) {
        g.DefAttr[i].Title = in_.Read_String();
        g.DefAttr[i].Unit = in_.Read_String();
    }
    std::vector<bool> use = Read_Bool_Array(in_);
    // The frame has already given the group one false flag per line kind. An empty stored list
    // must not wipe those; a list of another length is fitted by Finish.
    if (!use.empty()) g.Use_LineKind = std::move(use);
    g.Use_ObjGroup = Read_Bool_Array(in_);
}

void Map_Reader::Read_Object_V11(Map_Object& o) {
    o.Kind = in_.Read_Int32();
    // The four counts come in the order names, centers, successions, elements, but the arrays
    // below follow as successions, names, centers, elements. Reading the arrays in the order of
    // the counts would misread the record.
    o.Name_Num = in_.Read_Int32();
    o.Center_Num = in_.Read_Int32();
    o.Succession_Num = in_.Read_Int32();
    o.Element_Num = in_.Read_Int32();
    o.Shape = in_.Read_Int16();
    o.Edit_Target = in_.Read_Bool();
    o.Rect = Read_Rect(in_);
    o.DefAttr_Data = in_.Read_String();
    int32_t n = Read_Array_Header(in_, 8);
    o.Succession.assign(static_cast<std::size_t>(n), Object_Succession{});
    for (int32_t i = 0; i < n && in_.ok(); ++i) {
        o.Succession[i].Number = in_.Read_Int32();
        o.Succession[i].Date = in_.Read_Int32();
    }
    // Two empty texts and two dates: 2 + 2 + 4 + 4 = 12 bytes.
    n = Read_Array_Header(in_, 12);
    o.Names.assign(static_cast<std::size_t>(n), Object_Name_Time{});
    for (int32_t i = 0; i < n && in_.ok(); ++i) {
        Object_Name_Time& e = o.Names[i];
        e.Name1 = in_.Read_String();
        e.Name2 = in_.Read_String();
        e.Start = in_.Read_Int32();
        e.End = in_.Read_Int32();
    }
    n = Read_Array_Header(in_, 16);
    o.Center.assign(static_cast<std::size_t>(n), CenterPoint_Time{});
    for (int32_t i = 0; i < n && in_.ok(); ++i) {
        CenterPoint_Time& c = o.Center[i];
        c.X = in_.Read_Single();
        c.Y = in_.Read_Single();
        c.Start = in_.Read_Int32();
        c.End = in_.Read_Int32();
    }
    // The number, the span count and an empty span array: 4 + 4 + 2 = 10 bytes.
    n = Read_Array_Header(in_, 10);
    o.Element.assign(static_cast<std::size_t>(n), Object_Element{});
    for (int32_t i = 0; i < n && in_.ok(); ++i) {
        Object_Element& e = o.Element[i];
        e.Number = in_.Read_Int32();
        e.Span_Num = in_.Read_Int32();
        // The spans lie inside their element, so they must be read completely before the next
        // element's number.
        const int32_t s = Read_Array_Header(in_, 8);
        e.Span.assign(static_cast<std::size_t>(s), Time_Span{});
        for (int32_t k = 0; k < s && in_.ok(); ++k) {
            e.Span[k].Start = in_.Read_Int32();
            e.Span[k].End = in_.Read_Int32();
        }
    }
}

void Map_Reader::Read_LineKind_V11(Line_Kind& k) {
    k.Name = in_.Read_String();
    k.Pattern_Num = in_.Read_Int32();
    int32_t n = Read_Array_Header(in_, 6);
    k.Pattern_Link.assign(static_cast<std::size_t>(n), Pattern_Link_Item{});
    for (int32_t i = 0; i < n && in_.ok(); ++i) {
        k.Pattern_Link[i].ObjGroup = in_.Read_Int32();
        k.Pattern_Link[i].Layer_Only = in_.Read_Bool();
    }
    // A pattern contains texts, so this size is the least one can take, not its exact length.
    n = Read_Array_Header(in_, Line_Pattern_Image_Bytes);
    k.Pattern.assign(static_cast<std::size_t>(n), Line_Pattern{});
    for (int32_t i = 0; i < n && in_.ok(); ++i) Read_Line_Pattern(in_, k.Pattern[i]);
    k.Mesh = in_.Read_Int32();
    k.Edit_Target = in_.Read_Bool();
    // A line kind stored without patterns gets the preset's default one, so that it has at least
    // one to draw with. This has to wait until Mesh has been read, because the -1 replaces the
    // stored value.
    if (n == 0) {
        k.Pattern.assign(1, presets_.Default_Line_Pattern);
        k.Pattern_Num = 1;
        k.Mesh = -1;
    }
}

void Map_Reader::Read_Line_V11(Map_Line& l) {
    l.Point_Num = in_.Read_Int32();
    l.End_Connect = in_.Read_Int16();
    l.Use_Num = in_.Read_Int32();
    l.Rect = Read_Rect(in_);
    l.Kind_Num = in_.Read_Int32();
    l.Edit_Target = in_.Read_Bool();
    l.Work_Flag = in_.Read_Bool();
    int32_t n = Read_Array_Header(in_, 12);
    l.Kind.assign(static_cast<std::size_t>(n), LineKind_Time{});
    for (int32_t i = 0; i < n && in_.ok(); ++i) {
        l.Kind[i].Kind = in_.Read_Int32();
        l.Kind[i].Start = in_.Read_Int32();
        l.Kind[i].End = in_.Read_Int32();
    }
    // The points are filled in one block instead of field by field: 100 points are 800 bytes.
    // Point_Num above is a separate stored value and does not steer this read.
    n = Read_Array_Header(in_, sizeof(Point_Data));
    l.Points.resize(static_cast<std::size_t>(n));
    if (n > 0) in_.Read_Raw(l.Points.data(), l.Points.size() * sizeof(Point_Data));
}

// ---- writing ----------------------------------------------------------------

bool Write_MapFile_Body(const Map_Data& map, Binary_Writer& out) {
    const Map_Info& h = map.Current_Map_Info;
    // Size() is added because the writer may already hold data in front of the map body.
    out.Reserve(out.Size() + Estimated_Body_Bytes(map));
    out.Write_Single(static_cast<float>(MapFile_Version));
    // Counts come from Map_Info and the loops below run to the same values, since some arrays keep
    // a spare entry at the end that must not be written. User points and their group are part of
    // these counts, so they are saved like any other object and group.
    out.Write_Int32(h.ObjectKind_Num);
    out.Write_Int32(h.Object_Num);
    out.Write_Int32(h.LineKind_Num);
    out.Write_Int32(h.Line_Num);
    out.Write_Single(h.North_Angle);
    out.Write_Single(h.Scale_Value);
    out.Write_String(h.Scale_Unit, "地図の縮尺単位");
    out.Write_String(h.Comment, "地図のコメント");
    out.Write_Bool(h.Time_Mode);
    Write_Rect(out, h.Extent);
    // The enums go through Stored_Number, which gives the number used in the file;
    // Read_Coordinate_Block turns it back.
    out.Write_Int32(Stored_Number(h.Coordinate.System));
    out.Write_Int32(Stored_Number(h.Coordinate.Datum));
    out.Write_Int16(h.Coordinate.Zone);
    out.Write_Int32(Stored_Number(h.Coordinate.Projection));
    out.Write_Single(h.Coordinate.Center.X);
    out.Write_Single(h.Coordinate.Center.Y);

    const Compass_Setting& c = map.Map_Compass;
    out.Write_Bool(c.Visible);
    out.Write_Single(c.X);
    out.Write_Single(c.Y);
    Write_Mark_Info(out, c.Mark, "方位記号");
    for (const std::string& t : c.Direction_Text) out.Write_String(t, "方位記号の方位の文字");
    Write_Font_Info(out, c.Font, "方位記号の方位の文字");
    out.Write_Int32(map.Map_Precision.Distance_Precision);
    out.Write_Int32(map.Map_Precision.Direction_Precision);

    for (int32_t i = 0; i < h.ObjectKind_Num; ++i) {
        const Object_Kind& g = map.ObjectKind_Data[i];
        // Passed on as a function, so the label is put together only for a text that could not be
        // written as it is, not for every text of every group.
        auto group_name = [&] {
            return "オブジェクトグループ" + std::to_string(i) + "「" + g.Name.substr(0, 60) + "」";
        };
        out.Write_Int32(g.Type);
        // The label for the name itself gives just the number and leaves out the faulty text.
        Write_Named_Text(out, g.Name, [&] { return "オブジェクトグループ" + std::to_string(i) + "の名前"; });
        out.Write_Int16(g.Shape);
        out.Write_Int32(g.Mesh);
        out.Write_Int32(g.Color);
        out.Write_Bool(g.Edit_Target);
        out.Write_Int32(g.DefAttr_Num);
        Write_Array_Header(out, g.DefAttr.size());
        for (const DefAttr_Item& d : g.DefAttr) {
            Write_Named_Text(out, d.Title, [&] { return group_name() + "の初期属性のタイトル"; });
            Write_Named_Text(out, d.Unit, [&] { return group_name() + "の初期属性の単位"; });
        }
        Write_Bool_Array(out, g.Use_LineKind);
        Write_Bool_Array(out, g.Use_ObjGroup);
    }

    for (int32_t i = 0; i < h.Object_Num; ++i) {
        const Map_Object& o = map.Object_Data[i];
        // An object may have no names at all, hence the test before Names[0]; such an object is
        // known by its number alone.
        auto object_name = [&] {
            std::string s = "オブジェクト" + std::to_string(i);
            if (!o.Names.empty() && !o.Names[0].Name1.empty()) s += "「" + o.Names[0].Name1.substr(0, 60) + "」";
            return s;
        };
        out.Write_Int32(o.Kind);
        out.Write_Int32(o.Name_Num);
        out.Write_Int32(o.Center_Num);
        out.Write_Int32(o.Succession_Num);
        out.Write_Int32(o.Element_Num);
        out.Write_Int16(o.Shape);
        out.Write_Bool(o.Edit_Target);
        Write_Rect(out, o.Rect);
        Write_Named_Text(out, o.DefAttr_Data, [&] { return object_name() + "の初期属性データ"; });
        // Same array order as in Read_Object_V11, which differs from the order of the counts
        // above. Each array header is taken from size(), not from those counts.
        Write_Array_Header(out, o.Succession.size());
        for (const Object_Succession& s : o.Succession) {
            out.Write_Int32(s.Number);
            out.Write_Int32(s.Date);
        }
        Write_Array_Header(out, o.Names.size());
        for (const Object_Name_Time& n : o.Names) {
            Write_Named_Text(out, n.Name1, [&] { return object_name() + "の名前1"; });
            Write_Named_Text(out, n.Name2, [&] { return object_name() + "の名前2"; });
            out.Write_Int32(n.Start);
            out.Write_Int32(n.End);
        }
        Write_Array_Header(out, o.Center.size());
        for (const CenterPoint_Time& p : o.Center) {
            out.Write_Single(p.X);
            out.Write_Single(p.Y);
            out.Write_Int32(p.Start);
            out.Write_Int32(p.End);
        }
        Write_Array_Header(out, o.Element.size());
        for (const Object_Element& e : o.Element) {
            out.Write_Int32(e.Number);
            out.Write_Int32(e.Span_Num);
            // Every element writes its own span array, with a header even when there are no spans.
            Write_Array_Header(out, e.Span.size());
            for (const Time_Span& s : e.Span) {
                out.Write_Int32(s.Start);
                out.Write_Int32(s.End);
            }
        }
    }

    for (int32_t i = 0; i < h.LineKind_Num; ++i) {
        const Line_Kind& k = map.LineKind_Data[i];
        Write_Named_Text(out, k.Name, [&] { return "線種" + std::to_string(i) + "の名前"; });
        out.Write_Int32(k.Pattern_Num);
        Write_Array_Header(out, k.Pattern_Link.size());
        for (const Pattern_Link_Item& p : k.Pattern_Link) {
            out.Write_Int32(p.ObjGroup);
            out.Write_Bool(p.Layer_Only);
        }
        Write_Array_Header(out, k.Pattern.size());
        // Built for every line kind, unlike the labels above, because Write_Line_Pattern takes
        // finished text and not a function. One string serves all patterns of the kind.
        const std::string owner = "線種「" + k.Name.substr(0, 60) + "」の線パターン";
        for (const Line_Pattern& p : k.Pattern) Write_Line_Pattern(out, p, owner);
        out.Write_Int32(k.Mesh);
        out.Write_Bool(k.Edit_Target);
    }

    for (int32_t i = 0; i < h.Line_Num; ++i) {
        const Map_Line& l = map.Line_Data[i];
        out.Write_Int32(l.Point_Num);
        out.Write_Int16(l.End_Connect);
        out.Write_Int32(l.Use_Num);
        Write_Rect(out, l.Rect);
        out.Write_Int32(l.Kind_Num);
        out.Write_Bool(l.Edit_Target);
        out.Write_Bool(l.Work_Flag);
        Write_Array_Header(out, l.Kind.size());
        for (const LineKind_Time& k : l.Kind) {
            out.Write_Int32(k.Kind);
            out.Write_Int32(k.Start);
            out.Write_Int32(k.End);
        }
        // The header takes the number of points held, while Point_Num was written separately
        // above; nothing here makes the two agree.
        Write_Array_Header(out, l.Points.size());
        out.Write_Raw(l.Points.data(), l.Points.size() * sizeof(Point_Data));
    }
    // A text that failed does not stop the writing, so the result is known only here. When it is
    // false, `out` already holds what was written and the caller must not use it as a map.
    return out.ok();
}
