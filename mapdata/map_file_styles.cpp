// The style record images inside map files (and data files): line
// patterns, tile patterns, fonts and marks, field by field in declared order.
#include <string>

#include "mapdata/map_file.h"

namespace {

// ---- style images -----------------------------------------------------------

void Write_Stroke(Binary_Writer& out, const Line_Stroke& s) {
    // The order and width of these fields are the file format. Read_Stroke must take them in the
    // same order, since nothing marks where a field begins and one difference would shift
    // everything after it.
    out.Write_Int16(s.Style);
    out.Write_Int32(s.Color);
    out.Write_Single(s.Width);
    // No count goes in front of the parts: writer and reader both run over the array as declared,
    // so changing its length changes the format. Each part takes 16 bytes, two 2-byte flags and
    // three 4-byte values.
    for (const Broken_Part& b : s.Broken) {
        out.Write_Bool(b.Use);
        out.Write_Bool(b.Print);
        out.Write_Single(b.Length);
        out.Write_Single(b.Width);
        out.Write_Int32(b.Color);
    }
}

void Read_Stroke(Binary_Reader& in, Line_Stroke& s) {
    s.Style = in.Read_Int16();
    s.Color = in.Read_Int32();
    s.Width = in.Read_Single();
    for (Broken_Part& b : s.Broken) {
        b.Use = in.Read_Bool();
        b.Print = in.Read_Bool();
        b.Length = in.Read_Single();
        b.Width = in.Read_Single();
        b.Color = in.Read_Int32();
    }
}

// `owner` is not stored. It only builds the field name handed to Write_String, which is why the
// reader has no such parameter.
void Write_Cross_Mark(Binary_Writer& out, const Cross_Mark& m, std::string_view owner) {
    out.Write_Int16(m.Kind);
    out.Write_Int16(m.Shape);
    // The two texts are the only parts of a mark, and so of a line pattern, whose length varies.
    out.Write_String(m.Word, std::string(owner) + "の記号の文字");
    out.Write_String(m.Font_Name, std::string(owner) + "の記号のフォント名");
    out.Write_Int32(m.Picture);
    out.Write_Single(m.Angle);
    out.Write_Int32(m.Outline_Color);
}

void Read_Cross_Mark(Binary_Reader& in, Cross_Mark& m) {
    m.Kind = in.Read_Int16();
    m.Shape = in.Read_Int16();
    m.Word = in.Read_String();
    m.Font_Name = in.Read_String();
    m.Picture = in.Read_Int32();
    m.Angle = in.Read_Single();
    m.Outline_Color = in.Read_Int32();
}
}  // namespace

// ---- style images (public) ------------------------------------------------------

void Write_Line_Pattern(Binary_Writer& out, const Line_Pattern& p, std::string_view owner) {
    Write_Stroke(out, p.Main);
    // The On flag does not decide what is written: every cross part follows even when it is off.
    // The layout is thus the same for all settings, and values that are switched off survive
    // saving.
    out.Write_Bool(p.Cross.On);
    for (const Cross_Part& c : p.Cross.Part) {
        out.Write_Bool(c.Use);
        out.Write_Int16(c.Kind);
        out.Write_Single(c.Length);
        out.Write_Single(c.Width);
        out.Write_Int32(c.Color);
        out.Write_Single(c.Interval);
        Write_Cross_Mark(out, c.Mark, owner);
    }
    out.Write_Bool(p.Parallel.On);
    out.Write_Single(p.Parallel.Distance);
    out.Write_Bool(p.Parallel.Fill_On);
    out.Write_Int32(p.Parallel.Fill_Color);
    out.Write_Bool(p.Parallel.Center_On);
    out.Write_Bool(p.Parallel.Center_Same);
    // Written even when the center line is off or Center_Same is set, and Read_Line_Pattern
    // expects it in every case.
    Write_Stroke(out, p.Parallel.Center);
    out.Write_Int32(p.Edge.Cap);
    out.Write_Int32(p.Edge.Join);
    out.Write_Single(p.Edge.Miter_Limit);
}

// Returns no status. A short read leaves its error in the stream, and callers test ok() between
// patterns or at the end of the section.
void Read_Line_Pattern(Binary_Reader& in, Line_Pattern& p) {
    Read_Stroke(in, p.Main);
    p.Cross.On = in.Read_Bool();
    for (Cross_Part& c : p.Cross.Part) {
        c.Use = in.Read_Bool();
        c.Kind = in.Read_Int16();
        c.Length = in.Read_Single();
        c.Width = in.Read_Single();
        c.Color = in.Read_Int32();
        c.Interval = in.Read_Single();
        Read_Cross_Mark(in, c.Mark);
    }
    p.Parallel.On = in.Read_Bool();
    p.Parallel.Distance = in.Read_Single();
    p.Parallel.Fill_On = in.Read_Bool();
    p.Parallel.Fill_Color = in.Read_Int32();
    p.Parallel.Center_On = in.Read_Bool();
    p.Parallel.Center_Same = in.Read_Bool();
    Read_Stroke(in, p.Parallel.Center);
    p.Edge.Cap = in.Read_Int32();
    p.Edge.Join = in.Read_Int32();
    p.Edge.Miter_Limit = in.Read_Single();
}

// A tile always holds a full line pattern and a mark, whatever its Kind says.
void Write_Tile_Pattern(Binary_Writer& out, const Tile_Pattern& t, std::string_view owner) {
    out.Write_Int16(t.Kind);
    Write_Line_Pattern(out, t.Line, owner);
    out.Write_Single(t.Spacing);
    out.Write_Bool(t.Back_On);
    out.Write_Int32(t.Back_Color);
    Write_Cross_Mark(out, t.Mark, owner);
}

void Read_Tile_Pattern(Binary_Reader& in, Tile_Pattern& t) {
    t.Kind = in.Read_Int16();
    Read_Line_Pattern(in, t.Line);
    t.Spacing = in.Read_Single();
    t.Back_On = in.Read_Bool();
    t.Back_Color = in.Read_Int32();
    Read_Cross_Mark(in, t.Mark);
}

// A font image holds two line patterns, one in the background tile and one as the frame. A change
// to Write_Line_Pattern therefore reaches every font as well.
void Write_Font_Info(Binary_Writer& out, const Font_Info& f, std::string_view owner) {
    out.Write_Int32(f.Color);
    out.Write_Single(f.Size);
    // These three are stored as 16-bit numbers, not through Write_Bool, so a value other than 0 or
    // 1 comes back as it was.
    out.Write_Int16(f.Italic);
    out.Write_Int16(f.Bold);
    out.Write_Int16(f.Underline);
    out.Write_String(f.Face, std::string(owner) + "のフォント名");
    out.Write_Int32(f.Angle);
    Write_Tile_Pattern(out, f.Background, owner);
    Write_Line_Pattern(out, f.Frame, owner);
}

void Read_Font_Info(Binary_Reader& in, Font_Info& f) {
    f.Color = in.Read_Int32();
    f.Size = in.Read_Single();
    f.Italic = in.Read_Int16();
    f.Bold = in.Read_Int16();
    f.Underline = in.Read_Int16();
    f.Face = in.Read_String();
    f.Angle = in.Read_Int32();
    Read_Tile_Pattern(in, f.Background);
    Read_Line_Pattern(in, f.Frame);
}

// Four line patterns lie in one mark image: in the fill tile, in the frame, and two in the font.
void Write_Mark_Info(Binary_Writer& out, const Mark_Info& m, std::string_view owner) {
    out.Write_Int16(m.Kind);
    out.Write_Int16(m.Shape);
    Write_Tile_Pattern(out, m.Fill, owner);
    Write_Line_Pattern(out, m.Frame, owner);
    out.Write_String(m.Word, std::string(owner) + "の文字");
    Write_Font_Info(out, m.Font, owner);
    out.Write_Int32(m.Picture);
}

// Must follow Write_Mark_Info exactly; the Word stands between the frame and the font, not next to
// the other short fields.
void Read_Mark_Info(Binary_Reader& in, Mark_Info& m) {
    m.Kind = in.Read_Int16();
    m.Shape = in.Read_Int16();
    Read_Tile_Pattern(in, m.Fill);
    Read_Line_Pattern(in, m.Frame);
    m.Word = in.Read_String();
    Read_Font_Info(in, m.Font);
    m.Picture = in.Read_Int32();
}
