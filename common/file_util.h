// Files, folders, paths and temporary files.
//
// Paths stored in settings and data files may use "\" as separator; here a
// path that does not exist as written is looked up again with "\" read as
// "/" (Local_Path), so files named in old settings and data files are found.
//
// The path-text procedures work on the characters of a path only and never
// touch the file system; they take both "\" and "/" as separators.
//
// Procedures that the user must hear about put a Japanese message into the
// optional `message` argument; the caller shows it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iosfwd>  // std::fstream; the streams themselves are in the .cpp
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The path as this system finds it: unchanged when it exists as written (or
// holds no "\"), otherwise with every "\" turned into "/".
std::string Local_Path(const std::string& path);

// ---- file-system tests and actions -----------------------------------------

// True when the file can be opened for reading (a folder is not a file).
bool File_Exist(const std::string& path);
// True when the path names an existing folder.
bool Folder_Exist(const std::string& path);
// Creates one folder (not missing parents); false on any error.
bool Make_Folder(const std::string& path);
// Names (without the folder) of the normal files of a folder and, with
// include_folders, also of its sub-folders including "." and "..".  Hidden
// entries (names beginning with ".") are not listed.  Returns the count; a
// missing or unreadable folder gives what was found so far (0).
int32_t Get_File_List(const std::string& folder, std::vector<std::string>& names, bool include_folders);

// Asks before an existing file is overwritten.  `ask` receives the question
// (path + "は存在します。上書きしますか？") and returns false when the user
// answers No.  True when the file does not exist or the answer was not No;
// without an `ask` an existing file may be overwritten.
bool Check_OverWrite(const std::string& path, const std::function<bool(const std::string& question)>& ask = {});
// That question for a path (a file or a folder).
std::string OverWrite_Question(const std::string& path);

// Deletes exactly the named file (never a wildcard match, never a folder).
// False with the error's description in *message when it cannot be deleted.
bool Delete_File(const std::string& path, std::string* message = nullptr);
// True when no such file exists (nothing is done) or it was deleted.
bool Delete_File_Exists(const std::string& path, std::string* message = nullptr);

// Creates a new, empty, uniquely named file "ZVL??????.tmp" in the system's
// temporary folder, exclusively (no existing file or link is ever reused),
// and returns its full path; the empty text with the message
// "一時ファイルが作成できませんでした。" on failure.  The caller deletes it.
std::string Get_Temp_FileName(std::string* message = nullptr);

// Opens a file for binary reading and writing; a missing file is created.
// With truncate (the default, for writers) an existing file is emptied so
// that a shorter new content leaves no old tail; with truncate false the
// content is kept.  A read-only file is refused.  On failure the stream is
// closed and *message holds the error text.
bool Open_Binary_Check(const std::string& path, std::fstream& file, std::string* message = nullptr,
                       bool truncate = true);

// The bytes of a file, read into a buffer that is not filled with zeros
// first (for large files that costs as much as the reading) and that lies
// on huge pages where the system offers them (a fresh buffer costs a page
// fault for every page the reading fills).
struct File_Bytes {
    std::unique_ptr<char, void (*)(void*)> Data{nullptr, std::free};
    std::size_t Size = 0;   // bytes read
    int64_t File_Size = 0;  // bytes in the whole file
    std::string_view View() const { return {Data.get(), Size}; }
};

// Opens a file the user named, for reading.  Only a regular file is
// opened: a folder, a FIFO, a device or a socket is refused at once (never
// waiting for a writer or a device), with its Japanese reason in *message,
// as is a file that cannot be opened.  Every reading of a user-named file
// goes through here.  The descriptor (the caller closes it), or -1.
int Open_Read_File(const std::string& path, std::string* message = nullptr);
// What tells one state of a file from another: the file itself (device and
// inode), its size and its last modification to the nanosecond.  Equal
// stamps of one path say that the file was not replaced or written between
// them; a path that cannot be examined has the empty stamp, equal to no
// other.
struct File_Stamp {
    uint64_t Device = 0, Inode = 0, Size = 0;
    int64_t Modified_Seconds = 0, Modified_Nanoseconds = 0;
    bool Known = false;
    bool operator==(const File_Stamp& o) const {
        return Known && o.Known && Device == o.Device && Inode == o.Inode && Size == o.Size &&
               Modified_Seconds == o.Modified_Seconds && Modified_Nanoseconds == o.Modified_Nanoseconds;
    }
};
File_Stamp Get_File_Stamp(const std::string& path);
// The same into a stream (binary); false, the stream closed, on failure.
bool Open_Read_Stream(const std::string& path, std::ifstream& in, std::string* message = nullptr);

// Reads a regular file from its start, at most `limit` bytes.  False with
// the error's Japanese text in *message when it cannot be read.
bool Read_File_Bytes(const std::string& path, File_Bytes& bytes, std::string* message = nullptr,
                     std::size_t limit = SIZE_MAX);

// A regular file the user named, open for reading pieces of it at any
// offset, so that a reader holds only the piece it works on (memory grows
// with what it makes, not with the size of the file).  Opened through
// Open_Read_File; closed when destroyed.
class Read_Only_File {
public:
    Read_Only_File() = default;
    ~Read_Only_File();
    Read_Only_File(const Read_Only_File&) = delete;
    Read_Only_File& operator=(const Read_Only_File&) = delete;

    bool Open(const std::string& path, std::string* message = nullptr);
    void Close();
    bool Is_Open() const { return fd_ >= 0; }
    // The size when it was opened.
    uint64_t Size() const { return size_; }
    // Exactly n bytes from `offset`; false (with the Japanese reason) when
    // they lie beyond the end or cannot be read.  Small pieces are served
    // from a window of the file, so reading it piece by piece is cheap.
    bool Read_At(uint64_t offset, void* dest, std::size_t n, std::string* message = nullptr) const;

private:
    bool Read_Direct(uint64_t offset, char* out, std::size_t n, std::string* message) const;
    int fd_ = -1;
    uint64_t size_ = 0;
    // The last window of the file read for small pieces (at most 1 MB).
    mutable std::vector<char> window_;
    mutable uint64_t window_start_ = 0;
};

// ---- names read from file content ---------------------------------------------
// A file that names another file (a description text named in a table, an
// image named in a list) may name only a regular file inside the folder it
// belongs to: neither ".." nor a symbolic link may lead out of the folder.

// The full path (links resolved) of `path` when it is a regular file that
// lies inside `folder` after every link is followed; the empty text, with
// the reason in *message, when it does not exist, is no regular file or
// leads out of the folder.
std::string File_Inside_Folder(const std::string& folder, const std::string& path, std::string* message = nullptr);

// The reason given for a path that names something other than a regular
// file or a folder (a FIFO, a device, a socket).
inline constexpr const char* Not_Regular_File_Text = "通常のファイルではありません。";

// The Japanese text the user sees for the error number of a failed file
// operation (a write, or one that both reads and writes).
std::string File_Error_Text(int err);
// The same for a failed read: what kept the file from being read (not
// found, no permission to read, a folder, a symbolic-link loop, ...).
std::string File_Read_Error_Text(int err);

// Writes a file anew so that it is never left half written: the bytes go to
// a new temporary file in the target's folder (hidden: "." + the target's
// name + "." + six letters or digits + ".zvtmp", the name cut as far as the
// folder's longest name needs), which is flushed to disk and
// only then renamed over the target.  The new file keeps the old file's
// permissions (a new file gets the usual ones under the umask); a symbolic
// link is followed, so its target is replaced and the link kept.  Until
// Commit the old file is untouched; a replacer that is destroyed without a
// successful Commit removes its temporary file, and the temporary files a
// killed save of the same target left behind are removed at the next Open.
// After the rename the folder is flushed too, so the new name lasts.
// Failures give the error's Japanese text in *message.
class File_Replacer {
public:
    File_Replacer() = default;
    ~File_Replacer();
    File_Replacer(const File_Replacer&) = delete;
    File_Replacer& operator=(const File_Replacer&) = delete;

    bool Open(const std::string& path, std::string* message = nullptr);
    bool Write(std::string_view bytes, std::string* message = nullptr);
    // Flushes the bytes to disk and gives the file its permissions; a
    // Commit after it only renames.  Files replaced as one set are all
    // synced first, so that their renames follow each other at once.
    bool Sync(std::string* message = nullptr);
    // With `flush_folder` false the folder is left to one Flush_Folder
    // after the last rename of a set.
    bool Commit(std::string* message = nullptr, bool flush_folder = true);
    bool Flush_Folder(std::string* message = nullptr) const;
    // The two halves of a Commit after Sync, for a set renamed back to back
    // (Commit_File_Set): the rename alone, the file kept open (and locked),
    // then the close.
    bool Rename(std::string* message = nullptr);
    bool Close(std::string* message = nullptr);
    // The file the replacer writes: the target of a symbolic link.
    const std::string& Target() const { return target_; }
    const std::string& Folder() const { return folder_; }

private:
    void Discard();
    bool Fail(int err, std::string* message);
    std::string target_, temp_, folder_;
    int fd_ = -1;
    bool synced_ = false;
};

// The whole replacement for bytes that are all at hand.
bool Replace_File(const std::string& path, std::string_view bytes, std::string* message = nullptr);

// The file a save of `path` replaces: the target of a symbolic link, else
// the path itself.
std::string Link_Target(const std::string& path);

// Replaces files that are read as one set (a shapefile's parts, a picture
// and its world file) with as short a window as the system allows between
// the old set and the new one.  Every file must have been written and
// synced (File_Replacer::Sync); then the files in `remove_first` (as named:
// a link itself, not its target) are removed and the set renamed one right after
// another, no close or sync among them, in the given order; the files are
// closed and their folders flushed afterwards.  The files replaced or
// removed are held open until then, so that no rename or removal in the
// window frees their blocks.  A set cut among its renames
// thus lacks the removed files, never mixes the new with them.  False with
// the reason in *message and the index of the file (or of the removed file,
// counted after the set) that failed in *failed.
bool Commit_File_Set(const std::vector<File_Replacer*>& set, const std::vector<std::string>& remove_first,
                     std::string* message = nullptr, std::size_t* failed = nullptr);

// ---- path texts ----------------------------------------------------------------

// The text after the last separator; the whole text when there is none.
std::string Get_File_Name(const std::string& path);
// The text before the last separator; the whole text when there is none.
std::string Get_Folder_Name(const std::string& path);
// The text after the last separator or ":"; the empty text when there is neither.
std::string Get_FileName(const std::string& path);
// The text before the last "." of the last path element; empty without one.
std::string Remove_Extension(const std::string& path);
// The upper-cased text after the last "." of the last path element, without
// the "."; empty without one.
std::string Get_Extension(const std::string& path);
