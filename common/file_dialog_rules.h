// The rules around the file dialogs that do not need a window: the filter
// list convention, the proposed name of a save dialog, the repair of a
// typed extension, and the split of a multiple choice into folder and
// names.
//
// Filter list: description and pattern pieces, each followed by a Tab, for
// example "CSVファイル\t*.csv\tテキストファイル\t*.txt\t"; a last piece
// without its partner is ignored.
#pragma once

#include <string>
#include <vector>

struct File_Filter {
    std::string Description;
    std::string Pattern;  // "*.csv", several joined by ";"
};

std::vector<File_Filter> Parse_Filter_List(const std::string& filter_list);

// The dialog's filter text: each entry as the description immediately
// followed by "(", the patterns and ")", entries joined by ";;"; patterns
// joined by ";" in the list are given blank-separated, as the dialog reads
// them.
std::string Dialog_Filter_Text(const std::vector<File_Filter>& filters);

// The file a save dialog proposes: the text after the last "." of the last
// path element replaced by the extension, or "." and the extension appended
// when that element has no "." (a "." in a folder name is left alone).
// Empty stays empty; an empty extension leaves the text as it is.
std::string Propose_Save_Name(const std::string& path_or_name, const std::string& extension);

// What became of a name typed into a save dialog with a required
// extension.
struct Save_Name_Result {
    std::string Path;
    std::string Name;
    // The user typed another extension: the caller shows
    // Extension_Repair_Message and the results carry the required one.
    bool Repaired = false;
};

// A name without extension gets the required one (as the dialog's default
// extension would); a name with another extension (compared without case)
// that does not end with the required one exactly is repaired: the text
// after the last "." of the name and of the path's last element is
// replaced by the extension.  An empty extension changes nothing.
Save_Name_Result Repair_Save_Extension(const std::string& path, const std::string& name, const std::string& extension);

// "拡張子を正しい" + extension + "に変更します。"
std::string Extension_Repair_Message(const std::string& extension);

// The filter list of a one-extension choice: "*ファイル" (plain "ファイル"
// for the extension "*") and "*." + extension.
std::string One_Extension_Filter_List(const std::string& extension);

// A multiple choice of full paths split into the common folder (without a
// trailing separator) and the file names, in the order chosen.
void Split_Chosen_Files(const std::vector<std::string>& paths, std::string& folder, std::vector<std::string>& names);
