// Writing the loaded data set as a data file of version 1275, with the map
// inside when Data_Info.Map_Attached is set.
//
// The whole file is built in memory first, so a text too long for the file
// or an inconsistent count is refused before anything on disk changes; it is
// then written to a temporary file in the target's folder that replaces the
// target only when it was written completely.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "attrdata/data_file.h"

// The bytes of the data file of `set` (pictures packed where that is
// smaller).  False with the reason in `error`.  `unencodable` (when given)
// gets "field: text" for each text whose characters CP932 cannot hold; they
// are stored with "?".  `presets` gives the mark of an object group without
// one of its own, as DataFile_Read_Env::Presets does for the reader.
bool Build_DataFile_Bytes(const Data_File_Set& set, std::string& bytes, std::string& error,
                          const Style_Presets& presets, std::vector<std::string>* unencodable = nullptr);

// Saves the data set.  `message` gets path + "を保存しました。" on success;
// "上書きできません。" for a target that cannot be replaced; otherwise the
// reason and path + "を保存できませんでした。".  Texts CP932 cannot hold are
// listed before anything is written through `confirm`
// (Unencodable_Texts_Question): No cancels the save (false, no message);
// without a `confirm` they are saved with "?" and listed after the message.
bool Save_DataFile(const std::string& path, const Data_File_Set& set, std::string& message,
                   const Style_Presets& presets, const std::function<bool(const std::string& question)>& confirm = {});

// The save dialog's request: title, filter (description Tab pattern Tab) and
// the extension the name must get.
struct DataFile_Save_Request {
    std::string Title;
    std::string Filter;
    std::string Extension;
};
// Asks for the file (`ask` returns false when cancelled; it fills path and
// name), then saves there (`confirm` as for Save_DataFile).
bool Save_DataFile_As(
    const Data_File_Set& set,
    const std::function<bool(const DataFile_Save_Request&, std::string& path, std::string& name)>& ask,
    std::string& path, std::string& name, std::string& message, const Style_Presets& presets,
    const std::function<bool(const std::string& question)>& confirm = {});
