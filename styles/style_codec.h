// The binary images of the style records that map files and data files
// store: every field in declared order (see styles/style_records.h for the
// widths).  `owner` names the record in the message of a text that is too
// long for its 16-bit byte count.
#pragma once

#include <cstddef>
#include <string_view>

#include "common/binary_io.h"
#include "styles/mark_records.h"

void Write_Line_Pattern(Binary_Writer& out, const Line_Pattern& p, std::string_view owner);
void Write_Tile_Pattern(Binary_Writer& out, const Tile_Pattern& t, std::string_view owner);
void Write_Font_Info(Binary_Writer& out, const Font_Info& f, std::string_view owner);
void Write_Mark_Info(Binary_Writer& out, const Mark_Info& m, std::string_view owner);
void Read_Line_Pattern(Binary_Reader& in, Line_Pattern& p);
void Read_Tile_Pattern(Binary_Reader& in, Tile_Pattern& t);
void Read_Font_Info(Binary_Reader& in, Font_Info& f);
void Read_Mark_Info(Binary_Reader& in, Mark_Info& m);

// Fixed bytes of the images (each text adds its 2-byte count and its bytes).
constexpr std::size_t Line_Pattern_Image_Bytes = 458 + 12 * 2;
constexpr std::size_t Tile_Pattern_Image_Bytes = 486 + 14 * 2;
constexpr std::size_t Font_Info_Image_Bytes = 962 + 27 * 2;
constexpr std::size_t Mark_Info_Image_Bytes = 1914 + 54 * 2;
