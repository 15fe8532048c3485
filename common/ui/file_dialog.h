// File dialogs: open, open several, save and folder choices go through one
// program-wide interface with the filter lists of common/file_dialog_rules.h,
// so that tests answer them (common/ui/testing).  The program uses the Qt
// implementation.  The colour dialog keeps its sixteen custom colours (white
// to begin with) for the run.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/file_dialog_rules.h"

class QWidget;

struct File_Dialog_Request {
    enum Kind { Open, Open_Many, Save, Choose_Folder } Dialog = Open;
    QWidget* Owner = nullptr;
    std::string Folder;  // initial folder ("" the dialog's own choice)
    std::string Title;
    std::vector<File_Filter> Filters;
    std::string Default_Suffix;  // save: the extension a name without one gets
    std::string Proposed;        // save: the file proposed
    // save: the dialog itself asks before an existing file is chosen
    // (false when the caller asks instead).
    bool Asks_Replace = true;
};

class File_Dialogs {
public:
    virtual ~File_Dialogs() = default;
    // The chosen full paths (one for Open, Save and Folder); empty when
    // cancelled.
    virtual std::vector<std::string> Ask(const File_Dialog_Request& request) = 0;
};

File_Dialogs& Current_File_Dialogs();
std::unique_ptr<File_Dialogs> Install_File_Dialogs(std::unique_ptr<File_Dialogs> dialogs);

class Qt_File_Dialogs : public File_Dialogs {
public:
    std::vector<std::string> Ask(const File_Dialog_Request& request) override;
};

// One existing file: its full path and its name without folder.
bool Open_File_Dialog(QWidget* owner, const std::string& folder, const std::string& title,
                      const std::string& filter_list, std::string& path, std::string& name);

// Several existing files of one extension ("ファイル" / "*." + extension):
// the number chosen with their common folder, paths and names, or -1 when
// cancelled.
int32_t Open_Files_Dialog(QWidget* owner, const std::string& folder, const std::string& title,
                          const std::string& extension, std::string& chosen_folder, std::vector<std::string>& paths,
                          std::vector<std::string>& names);

// A file to write.  The path (or else the name) given proposes the file,
// with its extension replaced by the required one (and written back).  A
// typed name without extension gets the required one; another extension is
// repaired after the warning "拡張子を正しい…に変更します。".  Before an
// existing file is replaced the dialog asks, or with Replace_Question::Own_Box
// the program's box asks of the final path (the repaired one): the path and
// "は存在します。上書きしますか？" with Yes and No; No opens the dialog again
// on that file.
enum class Replace_Question { In_Dialog, Own_Box };
bool Save_File_Dialog(QWidget* owner, const std::string& folder, const std::string& title,
                      const std::string& filter_list, const std::string& extension, std::string& path,
                      std::string& name, Replace_Question replace = Replace_Question::In_Dialog);

// The question before a window writes over a file whose path the user
// typed, had proposed or kept from an earlier write (a save dialog asks of
// what it returns): the path and "は存在します。上書きしますか？" with Yes and
// No.  True when there is no such file or the answer is Yes.
bool Ask_Replace(const std::string& path);
// That question's box for a question already worded (the path and
// "は存在します。上書きしますか？"): Yes and No, no icon, at the mouse
// cursor.  True unless the answer is No.
bool Ask_Replace_Question(const std::string& question);

// What a window that writes to the path in a box knows of that question:
// the path its save dialog has just returned was asked about there, for one
// write; any other path (typed, proposed, or kept for another write) is
// asked about before it is replaced, by `ask` (the question as
// Check_OverWrite words it) or else by Ask_Replace.
class Replace_Consent {
public:
    void Chosen(const std::string& path) { chosen_ = path; }
    bool May_Write(const std::string& path, const std::function<bool(const std::string& question)>& ask = {});

private:
    std::string chosen_;
};

// A folder; its path without a trailing separator.
bool Select_Folder_Dialog(QWidget* owner, const std::string& folder, const std::string& title, std::string& chosen);

// The colour dialog: true and the chosen colour (R + 256 G + 65536 B),
// false and the colour unchanged when cancelled.
bool Choose_Color(QWidget* owner, int32_t& colour);
