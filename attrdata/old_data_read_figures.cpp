// The figures and images of an old data file.
#include "attrdata/old_data_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>

#include "attrdata/accessors.h"
#include "attrdata/dataset_init.h"
#include "attrdata/mode_styles.h"
#include "common/text_encoding.h"
#include "mapdata/dates.h"
#include "mapdata/map_build.h"
#include "mapdata/map_load.h"
#include "mapdata/time_query.h"

namespace old_data {

// Up to 1236 the file has text figures only, so the single count serves as figure count and text
// count, and index entry c points to text c. A count that does not fit returns at once;
// Read_Figures reports the outcome through ok().
void Old_Reader::Read_Texts_1236() {
    const int16_t n = I16();
    if (!Count(n, 30, "図形")) return;
    fc = Fig_Counts{};
    fc.Fig_Num = n, fc.Fig_Visible = -1, fc.Fig_Text_Num = n;
    f_index.assign(std::size_t(n), Fig_Index_Item{});
    f_text.assign(std::size_t(n), Old_Fig_Text{});
    for (int16_t c = 0; c < n && ok(); ++c) {
        Old_Fig_Text& t = f_text[std::size_t(c)];
        Fig_Index_Item& x = f_index[std::size_t(c)];
        x.Kind = Fig_Kind_Text, x.Num = c;
        t.Text = S(), t.X = F32(), t.Y = F32();
        x.Layer = I16(), x.Data = I16();
        t.Font.Color = I32(), t.Font.Size = F32();
        // Flags are held as -1 for on and 0 for off, so a nonzero value from the file is brought
        // to -1.
        t.Font.Italic = I16() != 0 ? -1 : 0;
        I16();
        t.Font.Face = S();
        t.Font.Underline = I16() != 0 ? -1 : 0;
        x.Drawn = I16() != 0 ? -1 : 0;
        // Bold, the flag, the background and the frame have no place in this record, so they get
        // fixed values: a white background and a frame of line code 5.
        t.Font.Bold = 0;
        t.Flag = -1;
        t.Back = Tile_Colour(Old_White);
        t.Frame = Line_Of(0, 5);
    }
}

// Fills `pictures` and `pixels` under the same index as `f_image`, which Read_Figures has sized.
// From 1245 on each image record is followed by its pixels; up to 1244 the whole run of records
// comes first and the pixel blocks follow, hence the two loops at the end.
bool Old_Reader::Read_Images() {
    const int32_t n = fc.Fig_Image_Num;
    pictures.assign(std::size_t(n), Picture_Info{});
    pixels.assign(std::size_t(n), std::string());
    // Copies h rows into packed rows of three bytes per pixel, dropping row padding and a fourth
    // byte. With w = 5, three bytes per pixel and 16-byte rows, pixel x = 2, y = 1 is read from
    // byte 16 + 6 = 22 and written to byte (5 + 2) x 3 = 21.
    auto take_pixels = [&](int32_t i, int32_t w, int32_t h, int bytes_per_pixel, int64_t row_bytes) {
        if (w < 0 || h < 0 || row_bytes < 0) return Damage("画像" + std::to_string(i + 1) + "の大きさが正しくありません。");
        if (!Count(h, std::size_t(std::max<int64_t>(row_bytes, 1)), "画像の行")) return false;
        // The row must hold the full width, or the copy below would read into the next row and, in
        // the last one, past the end of `raw`.
        if (int64_t(w) * bytes_per_pixel > row_bytes) return Damage("画像" + std::to_string(i + 1) + "の大きさが正しくありません。");
        const std::string raw = in.Read_Bytes(std::size_t(row_bytes) * std::size_t(h));
        std::string px(std::size_t(w) * std::size_t(h) * 3, '\0');
        for (int64_t y = 0; y < h; ++y)
            for (int64_t x = 0; x < w; ++x)
                for (int b = 0; b < 3; ++b)
                    px[std::size_t((y * w + x) * 3 + b)] = raw[std::size_t(y * row_bytes + x * bytes_per_pixel + b)];
        pictures[std::size_t(i)].Width = w, pictures[std::size_t(i)].Height = h;
        pixels[std::size_t(i)] = std::move(px);
        return ok();
    };
    if (v >= 1245) {
        for (int32_t i = 0; i < n && ok(); ++i) {
            Old_Fig_Image& f = f_image[std::size_t(i)];
            f.X = F32(), f.Y = F32(), f.Size = F32(), f.Frame = Line(), f.Flag = I16();
            const int32_t w = I32(), h = I32();
            if (!ok()) return false;
            if (w < 0 || h < 0) return Damage("画像" + std::to_string(i + 1) + "の大きさが正しくありません。");
            if (v >= 1261) {
                const int32_t s = I32();
                // A packed size below 1 means the pixels follow unpacked, three bytes each without
                // padding.
                if (s < 1) {
                    if (!take_pixels(i, w, h, 3, int64_t(w) * 3)) return false;
                } else {
                    if (!Count(s, 1, "画像")) return false;
                    const std::string packed = in.Read_Bytes(std::size_t(s));
                    std::string px;
                    // Broken packed data costs only this picture: its s bytes are already
                    // consumed, so the stream stands at the next record. If no pixels came out,
                    // the size is set to 0 x 0 to match the empty pixel string.
                    if (!Expand_Picture_Pixels(packed, w, h, px))
                        msg += "画像" + std::to_string(i + 1) + "のデータが壊れています。\r\n";
                    pictures[std::size_t(i)].Width = px.empty() ? 0 : w;
                    pictures[std::size_t(i)].Height = px.empty() ? 0 : h;
                    pixels[std::size_t(i)] = std::move(px);
                }
            } else if (!take_pixels(i, w, h, 4, int64_t(w) * 4)) {
                return false;
            }
            if (env.Progress) env.Progress("ファイル読込中", int64_t(in.Size()), int64_t(in.Position()));
        }
        return ok();
    }
    for (int32_t i = 0; i < n && ok(); ++i) {
        Old_Fig_Image& f = f_image[std::size_t(i)];
        f.X = F32(), f.Y = F32(), f.Size = F32();
        // The frame took three forms: a line and a flag from 1240, a line after four skipped bytes
        // in 1238 and 1239, and a line code with a colour before that. Code 7 becomes line code 0
        // with width 0.6.
        if (v >= 1240) {
            f.Frame = Line(), f.Flag = I16();
        } else if (v >= 1238) {
            in.Skip(4);
            f.Frame = Line();
        } else {
            in.Skip(4);
            const int16_t code = I16();
            const int16_t colour = I16();
            const Old_Line_Code lc = Convert_Old_Data_LineWidth(code);
            f.Frame = Line_Of(colour, lc.Code, lc.Width);
        }
    }
    // Each pixel block opens with a 24-byte header, of which the width, height, bytes per row and
    // bits per pixel are used; the other fields are read only to pass over them.
    for (int32_t i = 0; i < n && ok(); ++i) {
        I32();
        const int32_t w = I32(), h = I32(), row = I32();
        I16();
        const int16_t bpp = I16();
        I32();
        if (!ok()) return false;
        if (bpp == 24 || bpp == 32) {
            if (!take_pixels(i, w, h, bpp / 8, row)) return false;
        } else {
            // A picture of another depth has no colours of its own: white.
            if (w < 0 || h < 0 || row < 0 || bpp < 1 || int64_t(w) * bpp > int64_t(row) * 8)
                return Damage("画像の大きさが正しくありません。");
            if (!Count(h, std::size_t(std::max(row, 1)), "画像の行")) return false;
            in.Skip(std::size_t(row) * std::size_t(h));
            pictures[std::size_t(i)].Width = w, pictures[std::size_t(i)].Height = h;
            pixels[std::size_t(i)].assign(std::size_t(w) * std::size_t(h) * 3, '\xFF');
            msg += "画像" + std::to_string(i + 1) + "の色数には対応していないため、白で表示します。\r\n";
        }
    }
    return ok();
}

// Reads the counts, then the index, then one array per figure kind in a fixed order. The points of
// lines and of point figures stand in arrays of their own after the figures. A count is checked
// before its array is sized, and the image pixels come last.
bool Old_Reader::Read_Figures() {
    if (v <= 1236) {
        Read_Texts_1236();
        return ok();
    }
    if (v >= 1251) {
        fc.Fig_Num = I32(), fc.Fig_Visible = I16();
        // The pointer order is the file's order of the counts, so it must not be changed; up to
        // 1250 the same counts are 16 bits wide.
        int32_t* c[] = {&fc.Fig_Text_Num,  &fc.Fig_Line_Num,        &fc.Fig_Line_Point_Num, &fc.Fig_Circle_Num,
                        &fc.Fig_Point_Num, &fc.Fig_Point_Point_Num, &fc.Fig_Image_Num};
        for (int32_t* p : c) *p = I32();
    } else {
        fc.Fig_Num = I16(), fc.Fig_Visible = I16();
        int32_t* c[] = {&fc.Fig_Text_Num,  &fc.Fig_Line_Num,        &fc.Fig_Line_Point_Num, &fc.Fig_Circle_Num,
                        &fc.Fig_Point_Num, &fc.Fig_Point_Point_Num, &fc.Fig_Image_Num};
        for (int32_t* p : c) *p = I16();
    }
    if (!ok()) return false;
    if (!Count(fc.Fig_Num, 10, "図形")) return false;
    f_index.assign(std::size_t(fc.Fig_Num), Fig_Index_Item{});
    for (Fig_Index_Item& x : f_index) {
        if (v >= 1251) x.Kind = I16(), x.Num = I32(), x.Layer = I32(), x.Data = I32(), x.Drawn = I16();
        else x.Kind = I16(), x.Num = I16(), x.Layer = I16(), x.Data = I16(), x.Drawn = I16();
    }
    if (!Count(fc.Fig_Text_Num, 12, "文字図形")) return false;
    f_text.assign(std::size_t(fc.Fig_Text_Num), Old_Fig_Text{});
    for (Old_Fig_Text& t : f_text) {
        t.Text = S(), t.X = F32(), t.Y = F32();
        if (v >= 1238) {
            t.Font = Font(), t.Flag = I16(), t.Back = Tile(), t.Frame = Line();
        } else {
            // Only version 1237 gets here, since 1236 and below have left above. Unlike that form,
            // this one stores bold and a background colour.
            t.Font.Color = I32(), t.Font.Size = F32(), t.Font.Italic = I16(), t.Font.Bold = I16(), t.Font.Face = S();
            t.Font.Underline = I16();
            t.Flag = I16() != 0 ? -1 : 0;
            t.Back = Tile_Colour(I32());
            t.Frame = Line_Of(0, 5);
        }
    }
    if (!Count(fc.Fig_Line_Num, 30, "線図形")) return false;
    f_line.assign(std::size_t(fc.Fig_Line_Num), Old_Fig_Line{});
    for (Old_Fig_Line& l : f_line) {
        l.a = I16(), l.b = I32();
        if (v >= 1238) {
            l.c = I16(), l.d = I16(), l.e = I16(), l.f = I16();
            for (float& x : l.Box) x = F32();
            l.Line = Line(), l.Fill = Tile();
        } else {
            l.c = I16();
            // Line code, colour and fill colour stand before the box values, so they are kept in
            // locals until the styles are built. The fields d, e and f have no source here and
            // keep their defaults.
            const int16_t code = I16();
            const int16_t colour = I16();
            I16();
            const int32_t fill = I32();
            for (float& x : l.Box) x = F32();
            const Old_Line_Code lc = Convert_Old_Data_LineWidth(code);
            l.Line = Line_Of(colour, lc.Code, lc.Width);
            l.Fill = Tile_Colour(fill);
            l.Fill.Kind = 8;
        }
    }
    if (!Count(fc.Fig_Line_Point_Num, 8, "線図形の点")) return false;
    f_line_points.assign(std::size_t(fc.Fig_Line_Point_Num), Point_Data{});
    for (Point_Data& p : f_line_points) p.X = F32(), p.Y = F32();
    if (!Count(fc.Fig_Circle_Num, 40, "円図形")) return false;
    f_circle.assign(std::size_t(fc.Fig_Circle_Num), Old_Fig_Circle{});
    for (Old_Fig_Circle& c : f_circle) {
        for (float& x : c.S) x = F32();
        if (v >= 1238) {
            c.a = I16(), c.Mark = Mark(), c.b = I16(), c.Line = Line(), c.Fill = Tile();
        } else {
            const int16_t code = I16();
            const int16_t colour = I16();
            c.a = I16();
            // The default mark comes first, so the fields this record lacks have values; the reads
            // below then overwrite the ones it has.
            c.Mark = def_mark;
            c.Mark.Kind = I16();
            c.Mark.Fill.Line.Color = I32();
            c.Mark.Size = F32(), c.Mark.Shape = I16(), c.Mark.Word = S(), c.Mark.Face = S();
            c.b = I16();
            const Old_Line_Code lc = Convert_Old_Data_LineWidth(code);
            c.Line = Line_Of(colour, lc.Code, lc.Width);
            c.Fill = Tile_Colour(I32());
            c.Fill.Kind = 8;
        }
    }
    if (!Count(fc.Fig_Point_Num, 20, "点図形")) return false;
    f_point.assign(std::size_t(fc.Fig_Point_Num), Old_Fig_Point{});
    for (Old_Fig_Point& p : f_point) {
        p.a = I16(), p.b = I32();
        if (v >= 1238) {
            p.Mark = Mark();
        } else {
            p.Mark = def_mark;
            p.Mark.Fill.Line.Color = I32();
            p.Mark.Frame.Color = I32();
            p.Mark.Size = F32(), p.Mark.Kind = I16(), p.Mark.Shape = I16(), p.Mark.Word = S(), p.Mark.Face = S();
        }
    }
    if (!Count(fc.Fig_Point_Point_Num, 8, "点図形の点")) return false;
    f_point_points.assign(std::size_t(fc.Fig_Point_Point_Num), Point_Data{});
    for (Point_Data& p : f_point_points) p.X = F32(), p.Y = F32();
    // Only the list is sized here; Read_Images fills its records.
    if (!Count(fc.Fig_Image_Num, 20, "画像図形")) return false;
    f_image.assign(std::size_t(fc.Fig_Image_Num), Old_Fig_Image{});
    return ok() && Read_Images();
}

}  // namespace old_data
