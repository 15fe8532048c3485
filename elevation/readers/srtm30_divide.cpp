/*
 * Cuts large source tiles into one-degree files by copying bytes, without decoding a sample.
 * Divide_SRTM30_Folder sorts and classifies the names and passes each source to
 * Divide_SRTM30_File, which loads it whole and saves every square through Write_Tile.
 * SRTM30_Divide_Replaced walks the same names and squares without writing, so a caller can ask
 * beforehand what would be overwritten. The two agree only while they share Sorted_File_List,
 * Listed_As, SRTM30_Source_Size_of and Divided_Path.
 */
#include "elevation/readers/srtm30_divide.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>

#include "common/file_util.h"
#include "common/text_split.h"
#include "common/text_file.h"
#include "elevation/readers/tile_names.h"
#include "elevation/readers/world_readers.h"

namespace {

// Writes the bytes under a temporary name in the folder, then renames it
// over the target.
bool Write_Tile(const std::string& path, const char* bytes, size_t n, std::string& message) {
    const std::string folder = Get_Folder_Name(path);
    // The temporary file is in the target's own folder because rename cannot cross file systems.
    const std::string temp = (folder.empty() ? std::string() : folder + "/") + "." + Get_File_Name(path) + ".zvtmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        message = path + "\n" + File_Error_Text(errno);
        return false;
    }
    size_t done = 0;
    // write may take fewer bytes than asked, so it is repeated from where it stopped; an
    // interrupted call is simply tried again.
    while (done < n) {
        const ssize_t w = ::write(fd, bytes + done, n - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            // Saved first because close and unlink may change errno.
            const int err = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            message = path + "\n" + File_Error_Text(err);
            return false;
        }
        done += size_t(w);
    }
    // close can report a write error that came late. The rename is then not tried, and an existing
    // target keeps its old content.
    if (::close(fd) != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        message = path + "\n" + File_Error_Text(err);
        return false;
    }
    return true;
}

// The divided file of the square i degree rows below and d degree columns
// east of the source tile's north-west corner.
std::string Divided_Path(const std::string& out_folder, int32_t north, int32_t west, int32_t i, int32_t d) {
    // Source names give the north-west corner but divided names the south-west one, hence the
    // extra - 1: the first square of E100N40 is N39E100.
    return out_folder + "/" + Get_IdoKedo_Strings_NSWE(north - i - 1, west + d) + "." + SRTM30_Tile_Extension;
}

// What a listed name is to a division of the extension's files.
enum class Listed { Other, No_Corner, Source };
Listed Listed_As(const std::string& name, const std::string& extension) {
    // The extension is tested before the corner, so No_Corner means a file that was asked for but
    // cannot be placed.
    if (Upper_Ascii(Get_Extension(name)) != Upper_Ascii(extension)) return Listed::Other;
    int32_t north = 0, west = 0;
    return Get_IdoKedo_Value_WENS(Remove_Extension(name), north, west) ? Listed::Source : Listed::No_Corner;
}

std::vector<std::string> Sorted_File_List(const std::string& folder) {
    std::vector<std::string> names;
    Get_File_List(folder, names, false);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

SRTM30_Source_Size SRTM30_Source_Size_of(int32_t north) {
    // Samples are degrees times 120: 40 x 50 degrees is 4800 x 6000, and 60 x 30 is 7200 x 3600.
    return north == -60 ? SRTM30_Source_Size{7200, 3600, 60, 30} : SRTM30_Source_Size{4800, 6000, 40, 50};
}

bool Divide_SRTM30_File(const std::string& folder, const std::string& name, const std::string& out_folder,
                        ProgressLabel* progress, std::string& message, int32_t* written) {
    int32_t north = 0, west = 0;
    // The corner is needed before reading, as it decides both the tile's size and the output
    // names.
    if (!Get_IdoKedo_Value_WENS(Remove_Extension(name), north, west)) {
        message = name + " は名前の初めに北西の隅（E100N40 のような形）がないため分割できません。";
        return false;
    }
    const SRTM30_Source_Size s = SRTM30_Source_Size_of(north);
    const std::string path = folder + "/" + name;
    // Two bytes a sample: 57,600,000 for a 40 x 50 tile and 51,840,000 for the row at 60 S.
    const size_t size = size_t(2) * size_t(s.Columns) * size_t(s.Rows);
    if (progress) {
        progress->Set_Visible(true);
        progress->Start("ファイル読み込み中" + name, s.Degree_Columns);
    }
    File_Bytes src;
    std::string why;
    if (!Read_File_Bytes(path, src, &why, size)) {
        message = path + "\n" + why;
        if (progress) progress->Set_Visible(false);
        return false;
    }
    // Refused before anything is written, so a cut-off source leaves no partial set of squares. A
    // longer file is accepted and its surplus ignored.
    if (src.Size < size) {
        message = path + " は大きさが " + std::to_string(src.File_Size) + " バイトで、" + std::to_string(s.Columns) +
                  " × " + std::to_string(s.Rows) + " の標高に必要な " + std::to_string(size) +
                  " バイトに足りません（途中で切れています）。";
        if (progress) progress->Set_Visible(false);
        return false;
    }
    if (progress) progress->Start("分割保存中" + name, s.Degree_Rows);
    // Reused for every square. It must hold 120 rows of 240 bytes, 28,800 in all, as the copy
    // below fills that much.
    std::vector<char> buffer(SRTM30_Tile_File_Size);
    const char* p = src.Data.get();
    bool ok = true;
    for (int32_t i = 0; ok && i < s.Degree_Rows; ++i) {
        if (progress) progress->Set_Value(i);
        for (int32_t d = 0; d < s.Degree_Columns; ++d) {
            // Each row of the square is a 240-byte slice of a source row. For i = 1, d = 2, y = 0
            // in a 4800-column tile the slice starts at 2 x (120 x 4800 + 240) = 1,152,480.
            for (int32_t y = 0; y < 120; ++y)
                std::copy_n(p + 2 * (size_t(120 * i + y) * size_t(s.Columns) + size_t(120 * d)), 240,
                            buffer.data() + 240 * y);
            const std::string out = Divided_Path(out_folder, north, west, i, d);
            if (!Write_Tile(out, buffer.data(), buffer.size(), message)) {
                ok = false;
                break;
            }
            // Counted only once the file has its final name, and added to what the caller passed
            // in, so the total runs on over several sources.
            if (written) ++*written;
        }
    }
    if (progress) progress->Set_Visible(false);
    return ok;
}

SRTM30_Divide_Outcome Divide_SRTM30_Folder(const std::string& folder, const std::string& extension,
                                           const std::string& out_folder, ProgressLabel* files, ProgressLabel* sub) {
    SRTM30_Divide_Outcome out;
    const std::vector<std::string> names = Sorted_File_List(folder);
    if (files) {
        files->Set_Visible(true);
        files->Start("SRTMデータ変換中", int64_t(names.size()));
    }
    // Separates a folder with no source from one whose sources were all divided; both get through
    // the loop without an error.
    bool any = false;
    out.Ok = true;
    for (size_t i = 0; i < names.size(); ++i) {
        if (files) files->Set_Value(int64_t(i));
        const Listed kind = Listed_As(names[i], extension);
        if (kind == Listed::Other) continue;
        // A skipped file does not clear Ok by itself, so a run can succeed and still carry a
        // message listing these names.
        if (kind == Listed::No_Corner) {
            out.Skipped.push_back(names[i]);
            continue;
        }
        any = true;
        if (!Divide_SRTM30_File(folder, names[i], out_folder, sub, out.Message, &out.Written)) {
            out.Ok = false;
            break;
        }
        ++out.Sources;
    }
    if (files) files->Set_Visible(false);
    if (!any) out.Ok = false;
    // The message of a failed division takes precedence; the names then remain in Skipped alone.
    if (!out.Skipped.empty() && out.Message.empty()) {
        out.Message = "以下のファイルは名前の初めに北西の隅（E100N40 のような形）がないため分割しませんでした。";
        for (const std::string& n : out.Skipped) out.Message += "\n" + n;
    }
    if (out.Ok) {
        // The new names last once the folder is on disk.
        const int fd = ::open(out_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // Best effort: if the folder cannot be opened or synced, the outcome stays as it is.
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }
    return out;
}

std::string SRTM30_Divide_Replaced(const std::string& folder, const std::string& extension,
                                   const std::string& out_folder) {
    for (const std::string& name : Sorted_File_List(folder)) {
        if (Listed_As(name, extension) != Listed::Source) continue;
        int32_t north = 0, west = 0;
        // The result needs no check, since Listed_As has just parsed the same name successfully.
        Get_IdoKedo_Value_WENS(Remove_Extension(name), north, west);
        const SRTM30_Source_Size s = SRTM30_Source_Size_of(north);
        for (int32_t i = 0; i < s.Degree_Rows; ++i)
            for (int32_t d = 0; d < s.Degree_Columns; ++d)
                if (std::string p = Divided_Path(out_folder, north, west, i, d); File_Exist(p)) return p;
    }
    return {};
}
