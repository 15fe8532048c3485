// Helpers of the data file reader and writer: file strings, finding the map
// a data file names, and the checks after a load that tie stored object
// names back to the map actually loaded.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "attrdata/data_file.h"
#include "common/binary_io.h"
#include "common/object_name.h"
#include "mapdata/map_load.h"

// Int16 byte count and CP932 bytes, as UTF-8 (a damaged count fails `in`).
std::string Get_File_String(Binary_Reader& in);
// Writes the text; a text of more than 32767 CP932 bytes fails `out` with a
// message naming `field`.
bool Put_File_String(Binary_Writer& out, const std::string& text, std::string_view field);
// A Single read as a number Variant.
Data_Variant Get_File_Single_Variant(Binary_Reader& in);

// The questions the map lookup may ask; empty functions answer No / cancel.
struct MapFile_Question {
    std::function<bool(const std::string& question)> Ask_Yes_No;
    // Lets the user choose a map file: true with the full path and the file name.
    std::function<bool(std::string& path, std::string& name)> Pick_MapFile;
};

// Finds the map file of the stored name in the map folder and below it; else
// asks whether to choose one ("地図ファイル " + name + " が" + folder +
// "フォルダに見つかりません。これから地図ファイルを指定しますか？").  A chosen
// file gives its full path and, as the stored name, its name without a final
// ".MPF" (any case).
bool Resolve_Data_MapFile(std::string& stored_name, std::string& path, const MapFile_Folders& folders,
                          const MapFile_Question& ask);

// The map and name index the names are checked against.
struct Name_Check_Env {
    const Map_Data& Map;
    const ObjectName_Index_Info& Index;
    const Name_Match_Rules& Rules;
};

// Confirms object n by its name at the date, or finds the object of that
// name; an unknown name becomes object 0 with a warning appended.  A
// negative n is left alone.
void Refind_Object_by_Name(const Name_Check_Env& env, int32_t& n, const std::string& name, int32_t date,
                           std::string& warning);
void Resolve_Synthetic_Members(Attribute_Data& ad, const Name_Check_Env& env, std::string& message);
void Resolve_Stay_Places(Attribute_Data& ad, const Name_Check_Env& env, std::string& message);
// Replaces every stored font face the system lacks by the base font.
void Check_Stored_Font_Names(Attribute_Data& ad, Data_File_Output& o,
                             const std::function<bool(const std::string& face)>& font_exists,
                             const std::string& base_font);
// Re-types the Double cells of a 1264-1267 file by the values of each item.
void Convert_Double_Cells_to_Types(Attribute_Data& ad);
