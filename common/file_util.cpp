#include "common/file_util.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

// The error texts the user sees for a failed file operation.
std::string error_text(int err) {
    switch (err) {
    case ENOENT: return "ファイルが見つかりません。";
    case ENOTDIR: return "パスが見つかりません。";
    case EACCES:
    case EPERM:
    case EROFS: return "書き込みできません。";
    case EISDIR: return "ファイルではなくフォルダです。";
    case ELOOP: return "シンボリックリンクが循環しています。";
    case EBUSY:
    case ETXTBSY: return "ファイルは既に開かれています。";
    case ENOSPC:
    case EDQUOT: return "ディスクの空き容量が不足しています。";
    case EFBIG: return "ファイルが大きすぎます。";
    case EIO: return "ディスクの読み書きに失敗しました。";
    case ENAMETOOLONG: return "パス名が長すぎます。";
    case EINVAL: return "パス名が無効です。";
    case EMFILE:
    case ENFILE: return "開いているファイルが多すぎます。";
    default: return "ファイルを読み書きできませんでした（エラー番号 " + std::to_string(err) + "）。";
    }
}

// The texts for a failed read: what kept the file from being read.
std::string read_error_text(int err) {
    switch (err) {
    case EACCES:
    case EPERM: return "ファイルを読み込む権限がありません。";
    case ENXIO:
    case ENODEV:
    case ESPIPE: return Not_Regular_File_Text;
    case EIO: return "ファイルの読み込み中に入出力エラーが起きました。";
    case EOVERFLOW:
    case EFBIG: return "ファイルが大きすぎて読み込めません。";
    case ENOMEM: return "メモリが足りません。";
    default: return err == 0 ? "ファイルを読み込めませんでした。" : error_text(err);
    }
}

void set_message(std::string* message, std::string text) {
    if (message) *message = std::move(text);
}

bool stat_path(const std::string& path, struct stat& st) { return ::stat(path.c_str(), &st) == 0; }

// Why a file that opened cannot be read as a file: a folder, or something
// that is no regular file (a FIFO, a device, a socket); empty for a file.
std::string not_a_file_text(const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return error_text(EISDIR);
    if (!S_ISREG(st.st_mode)) return Not_Regular_File_Text;
    return {};
}

// Upper-cases ASCII letters and the full-width Latin letters (U+FF41..U+FF5A).
std::string upper_case(const std::string& s) {
    std::string out = s;
    for (size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (c >= 'a' && c <= 'z') {
            out[i] = static_cast<char>(c - 'a' + 'A');
        } else if (c == 0xEF && i + 2 < out.size() && static_cast<unsigned char>(out[i + 1]) == 0xBD) {
            const auto c3 = static_cast<unsigned char>(out[i + 2]);
            if (c3 >= 0x81 && c3 <= 0x9A) {  // ａ..ｚ -> Ａ..Ｚ (EF BC A1..BA)
                out[i + 1] = static_cast<char>(0xBC);
                out[i + 2] = static_cast<char>(c3 - 0x81 + 0xA1);
            }
            i += 2;
        }
    }
    return out;
}

// Position of the "." of the extension, or npos when the last path element has none.
size_t extension_dot(const std::string& path) {
    for (size_t i = path.size(); i-- > 0;) {
        if (path[i] == '.') return i;
        if (is_separator(path[i])) break;
    }
    return std::string::npos;
}

// The temporary file a replacement of `name` writes beside it: "." + name
// + "." + the six characters of mkstemps + ".zvtmp", a name no one else's
// file has by chance.
// A target name so long that the temporary name would pass the longest
// name the folder takes is cut (at a character boundary) in the temporary
// name only, so every name the file system accepts can be saved.
constexpr std::size_t Temp_Unique = 6;
constexpr std::string_view Temp_Tail = ".zvtmp";
constexpr std::size_t Temp_Extra = 2 + Temp_Unique + Temp_Tail.size();  // "." name "." XXXXXX ".zvtmp"

std::size_t longest_name(const std::string& folder) {
    const long n = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    return n > 0 ? static_cast<std::size_t>(n) : 255;
}

std::string temp_stem(const std::string& name, std::size_t longest) {
    if (name.size() + Temp_Extra <= longest) return name;
    std::size_t keep = longest > Temp_Extra ? longest - Temp_Extra : 0;
    // Never half a UTF-8 character.
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    return name.substr(0, keep);
}

std::string temp_pattern(const std::string& stem) {
    return "." + stem + "." + std::string(Temp_Unique, 'X') + std::string(Temp_Tail);
}

bool is_temp_of(const std::string& entry, const std::string& stem) {
    const std::string head = "." + stem + ".";
    if (entry.size() != head.size() + Temp_Unique + Temp_Tail.size() || entry.compare(0, head.size(), head) != 0 ||
        entry.compare(entry.size() - Temp_Tail.size(), Temp_Tail.size(), Temp_Tail) != 0)
        return false;
    const auto unique = entry.begin() + static_cast<std::ptrdiff_t>(head.size());
    return std::all_of(unique, unique + Temp_Unique, [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

// Removes what replacements of `name` (its temporary stem) in `folder` left
// behind when they were killed.  A replacement holds a lock on its temporary file while it
// runs, so a file still being written by another save is kept; so is
// anything that is not a regular file of the pattern.
void remove_leftovers(const std::string& folder, const std::string& name) {
    DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!d) return;
    std::vector<std::string> found;
    while (const dirent* e = ::readdir(d))
        if (is_temp_of(e->d_name, name)) found.emplace_back(e->d_name);
    ::closedir(d);
    for (const std::string& entry : found) {
        const std::string path = folder + entry;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
        if (fd < 0) continue;
        struct stat held, now;
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::lstat(path.c_str(), &now) == 0 && now.st_dev == held.st_dev && now.st_ino == held.st_ino)
            ::unlink(path.c_str());
        ::close(fd);
    }
}

// Makes a rename in the folder last: the folder's entry is written to disk.
int sync_folder(const std::string& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int err = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    // A file system that cannot sync folders has nothing more to write.
    return err == EINVAL || err == EROFS ? 0 : err;
}

std::string temp_folder() {
    const char* env = std::getenv("TMPDIR");
    struct stat st;
    if (env && *env && stat_path(env, st) && S_ISDIR(st.st_mode)) return env;
    return "/tmp";
}

}  // namespace

std::string Local_Path(const std::string& path) {
    if (path.find('\\') == std::string::npos) return path;
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0) return path;
    std::string local = path;
    std::replace(local.begin(), local.end(), '\\', '/');
    return local;
}

bool File_Exist(const std::string& path) {
    if (path.empty()) return false;
    const int fd = ::open(Local_Path(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    const bool ok = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
    ::close(fd);
    return ok;
}

bool Folder_Exist(const std::string& path) {
    struct stat st;
    return !path.empty() && stat_path(Local_Path(path), st) && S_ISDIR(st.st_mode);
}

bool Make_Folder(const std::string& path) { return !path.empty() && ::mkdir(Local_Path(path).c_str(), 0777) == 0; }

int32_t Get_File_List(const std::string& folder, std::vector<std::string>& names, bool include_folders) {
    names.clear();
    std::string dir = Local_Path(folder);
    if (dir.empty() || !is_separator(dir.back())) dir += '/';
    DIR* d = ::opendir(dir.c_str());
    if (!d) return 0;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        const bool dot_entry = name == "." || name == "..";
        if (name.empty() || (name[0] == '.' && !(include_folders && dot_entry))) continue;
        struct stat st;
        if (!stat_path(dir + name, st)) continue;
        if (S_ISREG(st.st_mode) || (include_folders && S_ISDIR(st.st_mode))) names.push_back(name);
    }
    ::closedir(d);
    return static_cast<int32_t>(names.size());
}

bool Check_OverWrite(const std::string& path, const std::function<bool(const std::string& question)>& ask) {
    if (!File_Exist(path)) return true;
    if (!ask) return true;
    return ask(OverWrite_Question(path));
}

std::string OverWrite_Question(const std::string& path) { return path + "は存在します。上書きしますか？"; }

bool Delete_File(const std::string& path, std::string* message) {
    // The path names one file; characters such as "*" and "?" are part of the name.
    const std::string local = Local_Path(path);
    struct stat st;
    if (::lstat(local.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        set_message(message, error_text(ENOENT));
        return false;
    }
    if (local.empty() || ::unlink(local.c_str()) != 0) {
        set_message(message, error_text(local.empty() ? ENOENT : errno));
        return false;
    }
    return true;
}

bool Delete_File_Exists(const std::string& path, std::string* message) {
    struct stat st;
    const std::string local = Local_Path(path);
    if (local.empty() || ::lstat(local.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return true;
    return Delete_File(path, message);
}

std::string Get_Temp_FileName(std::string* message) {
    std::string name = temp_folder();
    if (name.back() != '/') name += '/';
    name += "ZVLXXXXXX.tmp";
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    // mkstemps creates the file with O_CREAT | O_EXCL, so an existing file or
    // a planted link is never opened.
    const int fd = ::mkstemps(buffer.data(), 4);
    if (fd < 0) {
        set_message(message, "一時ファイルが作成できませんでした。");
        return "";
    }
    ::close(fd);
    return std::string(buffer.data());
}

std::string File_Error_Text(int err) { return error_text(err); }

std::string File_Read_Error_Text(int err) { return read_error_text(err); }

File_Stamp Get_File_Stamp(const std::string& path) {
    File_Stamp f;
    struct stat st;
    if (path.empty() || ::stat(Local_Path(path).c_str(), &st) != 0) return f;
    f.Device = static_cast<uint64_t>(st.st_dev);
    f.Inode = static_cast<uint64_t>(st.st_ino);
    f.Size = static_cast<uint64_t>(st.st_size);
    f.Modified_Seconds = static_cast<int64_t>(st.st_mtim.tv_sec);
    f.Modified_Nanoseconds = static_cast<int64_t>(st.st_mtim.tv_nsec);
    f.Known = true;
    return f;
}

int Open_Read_File(const std::string& path, std::string* message) {
    const std::string local = Local_Path(path);
    // Without waiting: a FIFO opened for reading blocks until a writer comes.
    const int fd = local.empty() ? -1 : ::open(local.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        int err = local.empty() ? ENOENT : errno;
        // A missing folder on the way is told as a path that is not there.
        if (err == ENOENT && local.find('/') != std::string::npos) {
            const std::string folder = local.substr(0, local.rfind('/'));
            struct stat st;
            if (!folder.empty() && !stat_path(folder, st)) err = ENOTDIR;
        }
        set_message(message, read_error_text(err));
        return -1;
    }
    struct stat st;
    std::string refused = ::fstat(fd, &st) != 0 ? read_error_text(errno) : not_a_file_text(st);
    if (refused.empty() && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        refused = read_error_text(errno);
    if (!refused.empty()) {
        ::close(fd);
        set_message(message, refused);
        return -1;
    }
    return fd;
}

bool Open_Read_Stream(const std::string& path, std::ifstream& in, std::string* message) {
    if (in.is_open()) in.close();
    in.clear();
    const int fd = Open_Read_File(path, message);
    if (fd < 0) return false;
    // The stream opens the very file that was checked, through its descriptor.
    in.open("/proc/self/fd/" + std::to_string(fd), std::ios::binary);
    const int err = errno;
    ::close(fd);
    if (!in.is_open()) {
        in.clear();
        set_message(message, read_error_text(err));
        return false;
    }
    return true;
}

bool Read_File_Bytes(const std::string& path, File_Bytes& bytes, std::string* message, size_t limit) {
    Read_Only_File file;
    if (!file.Open(path, message)) return false;
    const size_t want = static_cast<size_t>(std::min<uint64_t>(file.Size(), limit));
    constexpr size_t huge_page = size_t{2} << 20;
    char* buffer = nullptr;
    if (want >= 4 * huge_page) {
        const size_t capacity = (want + huge_page - 1) / huge_page * huge_page;
        buffer = static_cast<char*>(std::aligned_alloc(huge_page, capacity));
        if (buffer) ::madvise(buffer, capacity, MADV_HUGEPAGE);
    } else {
        buffer = static_cast<char*>(std::malloc(std::max<size_t>(want, 1)));
    }
    if (!buffer) {
        set_message(message, "メモリが足りません。");
        return false;
    }
    std::unique_ptr<char, void (*)(void*)> data(buffer, std::free);
    if (!file.Read_At(0, data.get(), want, message)) return false;
    bytes.Data = std::move(data);
    bytes.Size = want;
    bytes.File_Size = static_cast<int64_t>(file.Size());
    return true;
}

std::string File_Inside_Folder(const std::string& folder, const std::string& path, std::string* message) {
    auto real = [](const std::string& p) {
        std::string out;
        if (char* r = p.empty() ? nullptr : ::realpath(p.c_str(), nullptr)) {
            out = r;
            std::free(r);
        }
        return out;
    };
    const std::string file = real(Local_Path(path));
    if (file.empty()) {
        set_message(message, read_error_text(errno == 0 ? ENOENT : errno));
        return {};
    }
    std::string root = real(Local_Path(folder.empty() ? "." : folder));
    if (!root.empty() && root.back() != '/') root += '/';
    if (root.empty() || file.compare(0, root.size(), root) != 0) {
        set_message(message, "フォルダの外を指しているため読み込みません（シンボリックリンクかパスがフォルダの外に出ています）。");
        return {};
    }
    struct stat st;
    if (!stat_path(file, st) || !S_ISREG(st.st_mode)) {
        set_message(message, Not_Regular_File_Text);
        return {};
    }
    return file;
}

Read_Only_File::~Read_Only_File() { Close(); }

void Read_Only_File::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    size_ = 0;
    window_.clear();
    window_start_ = 0;
}

bool Read_Only_File::Open(const std::string& path, std::string* message) {
    Close();
    const int fd = Open_Read_File(path, message);
    if (fd < 0) return false;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        set_message(message, read_error_text(err));
        return false;
    }
    fd_ = fd;
    size_ = static_cast<uint64_t>(st.st_size);
    return true;
}

bool Read_Only_File::Read_Direct(uint64_t offset, char* out, std::size_t n, std::string* message) const {
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = ::pread(fd_, out + done, n - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            set_message(message, got < 0 ? read_error_text(errno) : "ファイルを最後まで読めませんでした。");
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

bool Read_Only_File::Read_At(uint64_t offset, void* dest, std::size_t n, std::string* message) const {
    if (fd_ < 0 || offset > size_ || n > size_ - offset) {
        set_message(message, "ファイルを最後まで読めませんでした。");
        return false;
    }
    auto* out = static_cast<char*>(dest);
    // Small pieces come from a window of the file, so that a reader going
    // through the file piece by piece costs few system calls.
    constexpr std::size_t window = std::size_t{1} << 20;
    if (n > window / 4 || (offset == 0 && n == size_)) return Read_Direct(offset, out, n, message);
    if (offset < window_start_ || offset + n > window_start_ + window_.size()) {
        window_.resize(static_cast<std::size_t>(std::min<uint64_t>(window, size_ - offset)));
        window_start_ = offset;
        if (!Read_Direct(offset, window_.data(), window_.size(), message)) {
            window_.clear();
            return false;
        }
    }
    std::copy_n(window_.data() + (offset - window_start_), n, out);
    return true;
}

File_Replacer::~File_Replacer() { Discard(); }

void File_Replacer::Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    synced_ = false;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

bool File_Replacer::Fail(int err, std::string* message) {
    set_message(message, error_text(err));
    Discard();
    return false;
}

bool File_Replacer::Open(const std::string& path, std::string* message) {
    Discard();
    target_ = path;
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            target_ = real;
            std::free(real);
        }
    }
    const size_t slash = target_.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target_.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    const std::string stem = temp_stem(name, longest_name(folder));
    remove_leftovers(folder, stem);
    std::string pattern = folder + temp_pattern(stem);
    fd_ = ::mkstemps(pattern.data(), static_cast<int>(Temp_Tail.size()));
    if (fd_ < 0) return Fail(errno == ENOENT ? ENOTDIR : errno, message);  // the folder is missing
    temp_ = pattern;
    folder_ = folder;
    // Held until the file is renamed or removed: a later save's clean-up
    // leaves the file of a save that is still running alone.
    ::flock(fd_, LOCK_EX | LOCK_NB);
    return true;
}

bool File_Replacer::Write(std::string_view bytes, std::string* message) {
    if (fd_ < 0) return Fail(EBADF, message);
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Fail(n < 0 ? errno : EIO, message);
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool File_Replacer::Sync(std::string* message) {
    if (fd_ < 0) return Fail(EBADF, message);
    if (synced_) return true;
    if (::fsync(fd_) != 0) return Fail(errno, message);
    struct stat st;
    mode_t mode;
    if (stat_path(target_, st)) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd_, mode) != 0) return Fail(errno, message);
    synced_ = true;
    return true;
}

bool File_Replacer::Rename(std::string* message) {
    if (fd_ < 0 || temp_.empty()) return Fail(EBADF, message);
    // Renamed while the lock is held, closed afterwards.
    if (::rename(temp_.c_str(), target_.c_str()) != 0) return Fail(errno, message);
    temp_.clear();
    return true;
}

bool File_Replacer::Close(std::string* message) {
    const int fd = fd_;
    fd_ = -1;
    synced_ = false;
    if (fd >= 0 && ::close(fd) != 0) {
        set_message(message, error_text(errno));
        return false;
    }
    return true;
}

bool File_Replacer::Commit(std::string* message, bool flush_folder) {
    return Sync(message) && Rename(message) && Close(message) && (!flush_folder || Flush_Folder(message));
}

bool File_Replacer::Flush_Folder(std::string* message) const {
    const int err = sync_folder(folder_);
    if (err != 0) {
        set_message(message, error_text(err));
        return false;
    }
    return true;
}

bool Replace_File(const std::string& path, std::string_view bytes, std::string* message) {
    File_Replacer f;
    return f.Open(path, message) && f.Write(bytes, message) && f.Commit(message);
}

std::string Link_Target(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return path;
    std::string target = real;
    std::free(real);
    return target;
}

bool Commit_File_Set(const std::vector<File_Replacer*>& set, const std::vector<std::string>& remove_first,
                     std::string* message, std::size_t* failed) {
    auto fail = [&](std::size_t k) {
        if (failed) *failed = k;
        return false;
    };
    for (std::size_t k = 0; k < set.size(); ++k)
        if (!set[k]->Sync(message)) return fail(k);
    // The files the set replaces or removes are held open until it is in
    // place: a rename over one, or its removal, then frees none of its
    // blocks (which takes milliseconds on a busy disk); they are freed at
    // the close, after the renames.
    std::vector<int> held;
    struct Close_Held {
        std::vector<int>& Fds;
        ~Close_Held() {
            for (const int fd : Fds) ::close(fd);
        }
    } close_held{held};
    auto hold = [&held](const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
        struct stat st;
        if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
            held.push_back(fd);
        else if (fd >= 0)
            ::close(fd);
    };
    for (File_Replacer* f : set) hold(f->Target());
    for (const std::string& path : remove_first) hold(path);
    for (std::size_t k = 0; k < remove_first.size(); ++k)
        if (!Delete_File_Exists(remove_first[k], message)) return fail(set.size() + k);
    // Back to back: nothing but the renames between the removals and the
    // last new name.
    for (std::size_t k = 0; k < set.size(); ++k)
        if (!set[k]->Rename(message)) return fail(k);
    std::size_t first = set.size();  // the first that failed to close or flush
    auto keep = [&](bool done, std::size_t k) {
        if (!done && first == set.size()) first = k;
    };
    for (std::size_t k = 0; k < set.size(); ++k) keep(set[k]->Close(first == set.size() ? message : nullptr), k);
    // Each folder once (a linked target may lie in another one).
    std::vector<std::string> flushed;
    for (std::size_t k = 0; k < set.size(); ++k) {
        if (std::find(flushed.begin(), flushed.end(), set[k]->Folder()) != flushed.end()) continue;
        flushed.push_back(set[k]->Folder());
        keep(set[k]->Flush_Folder(first == set.size() ? message : nullptr), k);
    }
    return first == set.size() || fail(first);
}

bool Open_Binary_Check(const std::string& path, std::fstream& file, std::string* message, bool truncate) {
    if (file.is_open()) file.close();
    const std::string local = Local_Path(path);
    struct stat st;
    if (!local.empty() && stat_path(local, st) && S_ISDIR(st.st_mode)) {
        set_message(message, "パス名が無効です。");
        return false;
    }
    // Open once with the system call to learn the reason of a failure.
    const int fd =
        local.empty() ? -1 : ::open(local.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | (truncate ? O_TRUNC : 0), 0666);
    if (fd < 0) {
        const int err = local.empty() ? ENOENT : errno;
        set_message(message, err == ENOENT ? "パスが見つかりません。" : error_text(err));
        return false;
    }
    ::close(fd);
    file.clear();
    file.open(local, std::ios::in | std::ios::out | std::ios::binary);
    if (!file.is_open()) {
        file.clear();
        set_message(message, error_text(EACCES));
        return false;
    }
    return true;
}

std::string Get_File_Name(const std::string& path) {
    for (size_t i = path.size(); i-- > 0;)
        if (is_separator(path[i])) return path.substr(i + 1);
    return path;
}

std::string Get_Folder_Name(const std::string& path) {
    for (size_t i = path.size(); i-- > 0;)
        if (is_separator(path[i])) return path.substr(0, i);
    return path;
}

std::string Get_FileName(const std::string& path) {
    for (size_t i = path.size(); i-- > 0;)
        if (is_separator(path[i]) || path[i] == ':') return path.substr(i + 1);
    return "";
}

std::string Remove_Extension(const std::string& path) {
    const size_t dot = extension_dot(path);
    return dot == std::string::npos ? "" : path.substr(0, dot);
}

std::string Get_Extension(const std::string& path) {
    const size_t dot = extension_dot(path);
    return dot == std::string::npos ? "" : upper_case(path.substr(dot + 1));
}
