// Text drawn from a Font_Info record: one or more lines at a device point
// with alignment, rotation, an outline (halo) and the record's background
// box, and the measuring of text.
//
// Fonts: the record's Size is the character cell height (ascent + descent)
// in device units after the size mode; face names as the data files store
// them (Windows faces such as "ＭＳ ゴシック") are mapped to installed faces
// through one table, and the record keeps the stored name.
#pragma once

#include <QFont>
#include <QString>
#include <cstdint>
#include <string>

#include "draw/canvas.h"
#include "styles/font_records.h"

// Installed family for a stored face name (the name itself when installed,
// else the table's substitute, else the Japanese Gothic face).
QString Map_Font_Face(const std::string& face);

// Cell height in device units for a size and size mode (0 map, 1 sample,
// 2 pixels; other modes 0).
int32_t Font_Height_by_Mode(const Draw_Context& c, float size, int size_mode);

// ascent + descent of the font's face and style at a pixel size, measured
// once per process.
int Font_Cell_At_Pixel_Size(const QFont& base, int px);
// The pixel size near the cell height whose ascent + descent comes closest
// to it (the smaller size on a tie), kept per face, style and cell.
int Calibrated_Pixel_Size(const QFont& base, int cell);

// The font for a record at a cell height (0: the default height).
QFont Make_Draw_Font(const Font_Info& font, int32_t cell_height);

// 128 when the face name holds a non-ASCII character or a backslash, else 0.
int32_t Get_Font_CharSet(const std::string& face);

// h_align 0 left, 1 centre, 2 right; v_align 0 top, 1 middle, 2 bottom;
// outline_mode 0 none, 1 thin, 2 thick.  Lines are separated by CR LF.
// False when, in size mode 0, the text lies wholly outside the view's device
// rectangle (nothing is drawn then).
bool Draw_Text(double x, double y, const std::string& text, int h_align, int v_align, const Font_Info& font,
               Draw_Canvas& dc, int size_mode, int outline_mode, int32_t outline_colour);
// The same with a font and outline pen made by the caller.
bool Draw_Text_Lines(double x, double y, const std::string& text, int h_align, int v_align, const Font_Info& font,
                     const QFont& qfont, const Device_Pen& outline_pen, Draw_Canvas& dc, int size_mode,
                     int outline_mode);
// One line with the top-left corner of its cell at (x, y).
void Draw_Text_Line(int32_t x, int32_t y, const QString& line, const QFont& qfont, int32_t colour, double angle,
                    Draw_Canvas& dc, int outline_mode, const Device_Pen& outline_pen, bool draw_text,
                    bool draw_outline);

// Width and height of one unrotated line at map scale (size mode 0).
int32_t Get_Text_Width(const std::string& text, const Font_Info& font, Draw_Canvas& dc);
int32_t Get_Text_Height(const std::string& text, const Font_Info& font, Draw_Canvas& dc);

// A caption such as "透明" centred on the whole canvas in the context's base
// font at 9 points, black (style samples).
void Draw_Sample_Caption(Draw_Canvas& dc, const std::string& text);
