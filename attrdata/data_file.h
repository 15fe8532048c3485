// The binary data file (*.ZVL, and *.ZVLM with the map inside): format
// constants, the parts of a data set the file carries besides the attribute
// arrays, and the section codec shared by the reader and the writer.
//
// Layout (version 1275, little-endian, no padding; a text is an Int16 byte
// count and CP932 bytes; a dynamic array is Int16 dimension count, then per
// dimension Int32 count and Int32 lower bound, then the elements; a Variant is
// Int16 type and its value):
//   version, Data_Header, Data_Totals (20 Int32), user points, [map body],
//   object groups, layers, group marks, line kinds, map extent, synthetic
//   objects, graph / movement / label datasets, overlay sets and entries,
//   series sets and entries, classes, layer objects, data items (nine parts),
//   Byte, Integer, Long, Single, Double and String cells, curve entries,
//   missing list, search condition sets, pictures, figures (counts, order and
//   the seven lists), then the output settings and the screen settings.
// Versions 1264 to 1274 share the order and differ in single records; the
// reader completes what an older record lacks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "attrdata/attribute_data.h"
#include "common/binary_io.h"
#include "mapdata/map_data.h"
#include "styles/style_presets.h"
#include "viewrecords/accessory_records.h"
#include "viewrecords/figure_records.h"
#include "viewrecords/screen_setting_records.h"
#include "viewrecords/screen_view.h"

constexpr int16_t DataFile_Version = 1275;        // written by the writer
constexpr int16_t DataFile_First_Version = 1234;  // oldest file the program reads
constexpr int16_t DataFile_First_Direct = 1264;   // oldest file of the current layout

// What a data file holds besides the attribute arrays and the map: the view
// and accessory settings of the output window, the legend positions, the
// figures, the screen setting snapshots and the pixels of the picture
// library (whose entries are Attribute_Data::Picture_List).
struct Data_File_Output {
    // Map_Extent (section 10) and, of the output window's view, the saved
    // window place (Print_Window_Pos), Offset_X, Offset_Y, View_Scale, the
    // requested rectangle View_Rect and the four margins.
    Screen_View Map_View;
    Accessory_Setting Map_Accessory;  // figure counts and 3-D view included
    // Map_Accessory.Legend_Style.Position_Num of them used (1 to begin with).
    std::vector<Point_Data> Legend_Positions{Point_Data{}};
    // Per legend position, kept in memory only (never written to a file):
    // the legend still stands at the place the program gave it, so the
    // drawing may stack it below the legends before it.  A dragged legend
    // is false; an index past the end follows the one before it.
    std::vector<bool> Legend_Default_Places;
    Figure_Lists Figures;
    std::vector<Screen_Setting_Info> Screen_Setting_List;  // Data_Count.Screen_Setting_Num used
    // One entry per picture of Picture_List: width * height * 3 bytes, blue,
    // green, red per pixel, rows top to bottom.
    std::vector<std::string> Picture_Pixels;
    // Square root of the area of the map extent, set by the reader.
    float Base_Size = 0;
};

// The whole of what one data file fills in, kept together so that a reader
// can build it aside and put it in place only when the file was read whole.
struct Data_File_Set {
    Attribute_Data Attr;
    Map_Data Map;
    Data_File_Output Output;
};

// ---- section codec ---------------------------------------------------------
// Writes sections 6 to 61 (everything after the map) from the model.  False
// with out.Error() naming the field when a text is too long or a count does
// not fit its array.  An object group without a mark of its own is written
// with the default mark of `presets`, the mark the reader gives a group the
// file has no mark for (DataFile_Read_Context::Presets).
bool Write_DataFile_Sections(Binary_Writer& out, const Attribute_Data& ad, const Map_Data& map,
                             const Data_File_Output& o, const std::vector<std::string>& packed_pictures,
                             const Style_Presets& presets);

// What the reader passes to the section reader and gets back.
struct DataFile_Read_Context {
    int16_t Version = DataFile_Version;
    // The default records and line presets (the reader's DataFile_Read_Env::Presets).
    const Style_Presets* Presets = nullptr;
    // Section 3 of 1264-1267 files: the counts the 1275 totals lack.
    int32_t Old_Synthetic_Member_Num = 0;
    int32_t Old_Dummy_Num = 0;
    // Warnings collected while reading (object groups or line kinds that
    // changed, damaged pictures), each ending in CR LF.
    std::string Message;
    // Pictures stored packed, by picture index (empty: stored raw); the
    // reader unpacks them into Data_File_Output::Picture_Pixels.
    std::vector<std::string> Packed_Pictures;
};

// Data_Header and Data_Totals (sections 2 and 3) of a file of version v.
void Read_DataFile_Header(Binary_Reader& in, DataFile_Read_Context& cx, Data_Header& h, Data_Totals& t);
void Write_DataFile_Header(Binary_Writer& out, const Data_Header& h, const Data_Totals& t);

// Reads sections 6 to 61 into the model; the map must be loaded already (its
// object groups and line kinds are matched with the stored ones).  False when
// the file is damaged; in.Error() says where.
bool Read_DataFile_Sections(Binary_Reader& in, DataFile_Read_Context& cx, Attribute_Data& ad, Map_Data& map,
                            Data_File_Output& o);

// The references a data file holds outside the attribute arrays' own
// checks: figure order entries, vertex and point runs, pictures of image
// figures, search condition layers.  "" when they are all in range.
std::string Check_DataFile_References(const Attribute_Data& ad, const Data_File_Output& o);

// A Variant field: Int16 type and its value (Empty, a number or a text).
// An unknown type fails the reader.
void Read_DataFile_Variant(Binary_Reader& in, Data_Variant& x, int16_t& type);

// The pixels of a picture stored packed: width * height * 3 bytes.  False
// when the stream is damaged: `pixels` is then white when the size is
// believable for the stream, else empty.
bool Expand_Picture_Pixels(const std::string& packed, int32_t width, int32_t height, std::string& pixels);

// Stored groups matched to the map's: for each stored group the first map
// group of the same shape and name, else -1.
std::vector<int32_t> Map_File_ObjectGroups(const Map_Data& map, const std::vector<std::string>& names,
                                           const std::vector<int16_t>& shapes);
