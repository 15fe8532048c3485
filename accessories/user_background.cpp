#include "accessories/user_background.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "accessories/background_image.h"
#include "accessories/tile_math.h"
#include "common/file_util.h"
#include "common/numbers.h"
#include "common/text_encoding.h"
#include "common/text_file.h"
#include "common/text_split.h"
#include "draw/image_io.h"
#include "mapdata/projection.h"

namespace {

std::string In_Folder(const std::string& folder, const std::string& name) {
    std::string f = Local_Path(folder);
    if (!f.empty() && f.back() != '/') f += '/';
    return f + name;
}

// A whole field as a number ("+" allowed); false for anything else.
bool Read_Number(const std::string& field, float& out) {
    const char* first = field.data();
    const char* last = first + field.size();
    if (first != last && *first == '+') ++first;
    double v = 0;
    const auto r = std::from_chars(first, last, v);
    if (r.ec != std::errc() || r.ptr != last || !std::isfinite(v)) return false;
    out = float(v);
    return std::isfinite(out);
}

// A Single as a print statement writes it: a blank before a number that is
// not negative, none before the point ("0.5" is " .5"), a blank after.
std::string Print_Form(float v) {
    std::string t = General_Number_Text(v);
    if (t.rfind("0.", 0) == 0)
        t.erase(0, 1);
    else if (t.rfind("-0.", 0) == 0)
        t.erase(1, 1);
    return (t[0] == '-' ? "" : " ") + t + " ";
}

// Degrees a world file can place an image by: a longitude within +-360
// and a latitude within +-90.
bool Can_Be_Degrees(double longitude, double latitude) {
    return std::fabs(longitude) <= 360 && std::fabs(latitude) <= 90;
}

// The file of the folder listing named `name` in any case; empty when none.
std::string Listed_Name(const std::vector<std::string>& names, const std::string& name) {
    const std::string upper = Upper_Ascii(name);
    for (const std::string& n : names)
        if (Upper_Ascii(n) == upper) return n;
    return std::string();
}

// The description GDAL keeps beside the image ("<image>.aux.xml") or the
// projection text of its world file ("<image name>.prj") when either names a
// projected system: the world file's numbers are then no degrees.  Empty
// when neither does.
std::string Projected_Companion(const std::string& folder, const std::vector<std::string>& names,
                                const std::string& image) {
    for (const std::string& companion : {image + ".aux.xml", Remove_Extension(image) + ".prj"}) {
        const std::string found = Listed_Name(names, companion);
        File_Bytes bytes;
        if (found.empty() || !Read_File_Bytes(In_Folder(folder, found), bytes, nullptr, 1 << 20)) continue;
        if (Wkt_Names_Projected_System(bytes.View())) return found;
    }
    return std::string();
}

}  // namespace

bool Read_Position_List(const std::string& folder, std::vector<User_Image_Entry>& entries, std::string* message,
                        std::vector<std::string>* not_degrees) {
    std::vector<std::string> lines;
    if (Read_Text_File(In_Folder(folder, Position_List_Name), false, lines, message) < 0) return false;
    entries.clear();
    std::vector<std::string> f;
    for (size_t i = 1; i < lines.size(); ++i) {
        if (Split_Line_Data(lines[i], Delimiter_Comma, f) < 5) continue;
        User_Image_Entry e;
        e.File_Name = f[0];
        if (!Is_Plain_File_Name(e.File_Name) || !Read_Number(f[1], e.West) || !Read_Number(f[2], e.East) ||
            !Read_Number(f[3], e.North) || !Read_Number(f[4], e.South))
            continue;
        if (!Can_Be_Degrees(e.West, e.North) || !Can_Be_Degrees(e.East, e.South)) {
            if (not_degrees) not_degrees->push_back(std::to_string(i + 1) + "行目 " + e.File_Name);
            continue;
        }
        entries.push_back(std::move(e));
    }
    return true;
}

bool Read_World_File(const std::string& path, double& y, double& x, double& pixel_width, double& pixel_height) {
    std::vector<std::string> lines;
    if (Read_Text_File(path, false, lines) < 6) return false;
    pixel_width = Lenient_Number_Value(lines[0]);
    pixel_height = Lenient_Number_Value(lines[3]);
    x = Lenient_Number_Value(lines[4]);
    y = Lenient_Number_Value(lines[5]);
    return true;
}

bool Is_World_File_Extension(const std::string& e) {
    static const char* const list[] = {"PNGW", "BMPW", "GIFW", "JPGW", "JPEGW", "PGW", "BPW", "GFW", "JGW"};
    return std::find(std::begin(list), std::end(list), e) != std::end(list);
}

bool Is_User_Image_Extension(const std::string& e) {
    static const char* const list[] = {"PNG", "BMP", "GIF", "JPG", "JPEG"};
    return std::find(std::begin(list), std::end(list), e) != std::end(list);
}

int32_t Make_Position_List(const std::string& folder, ProgressLabel* progress, std::string* message) {
    std::vector<std::string> names;
    Get_File_List(Local_Path(folder), names, false);
    std::sort(names.begin(), names.end());
    std::vector<std::string> images, worlds;
    for (const std::string& n : names) {
        const std::string e = Get_Extension(n);
        if (Is_User_Image_Extension(e)) images.push_back(n);
        if (Is_World_File_Extension(e)) worlds.push_back(n);
    }
    File_Replacer out;
    if (!out.Open(In_Folder(folder, Position_List_Name), message)) return 0;
    if (progress) {
        progress->Start("position.csv作成中", int64_t(images.size()));
        progress->Set_Visible(true);
    }
    std::string text = std::string(Position_List_Header) + "\r\n";
    std::string refused;
    int32_t count = 0;
    for (size_t m = 0; m < images.size(); ++m) {
        if (progress) progress->Set_Value(int64_t(m));
        const std::string& image = images[m];
        if (image.find('"') != std::string::npos) continue;  // no way to write it back readably
        const std::string base = Upper_Ascii(Remove_Extension(image));
        for (const std::string& world : worlds) {
            if (Upper_Ascii(Remove_Extension(world)) != base) continue;
            double x, y, a, e;
            int32_t w, h;
            if (!Read_World_File(In_Folder(folder, world), y, x, a, e)) continue;
            if (!Get_Image_File_Size(In_Folder(folder, image), w, h).Ok()) continue;
            const bool quote = image.find(',') != std::string::npos || image.front() == ' ' || image.back() == ' ';
            // Lines 5 and 6 place the centre of the upper-left pixel: the
            // edges lie half a pixel out from the centres.
            const double west = x - a / 2, north = y - e / 2;
            const double east = w * a + west, south = h * e + north;
            const std::string projected = Projected_Companion(folder, names, image);
            if (!projected.empty()) {
                refused += "\n" + world + "（" + projected + "が投影座標系を指定しています）";
                continue;
            }
            if (!Can_Be_Degrees(west, north) || !Can_Be_Degrees(east, south)) {
                refused += "\n" + world + "（画像の四隅が経度±360度・緯度±90度の範囲を外れます）";
                continue;
            }
            text += (quote ? "\"" + image + "\"" : image) + "," + Print_Form(float(west)) + "," +
                    Print_Form(float(east)) + "," + Print_Form(float(north)) + "," + Print_Form(float(south)) + "\r\n";
            ++count;
        }
    }
    if (progress) progress->Set_Visible(false);
    // Shift_JIS, or UTF-8 after a byte order mark where a name has no
    // Shift_JIS form: the list is read while drawing, where no question
    // about bytes that read both ways can be asked.
    const std::string bytes = Text_File_Bytes(text);
    if (!out.Write(bytes, message) || !out.Commit(message)) return 0;
    if (!refused.empty() && message) *message = std::string(World_Files_Not_Degrees) + refused;
    return count;
}

void Draw_User_Background_Images(Map_Draw_Pass& pass, const std::string& folder) {
    if (!File_Exist(In_Folder(folder, Position_List_Name))) {
        pass.Report(Position_List_Missing_Message);
        return;
    }
    std::vector<User_Image_Entry> entries;
    std::vector<std::string> not_degrees;
    if (!Read_Position_List(folder, entries, nullptr, &not_degrees)) return;
    for (const std::string& line : not_degrees) pass.Report(Position_List_Not_Degrees, line);
    Tile_Area view;
    if (!Background_World_Area(pass.View().Visible_Rect, pass.Map.Current_Map_Info, view)) return;
    QImage image;
    for (const User_Image_Entry& e : entries) {
        if (!(e.East >= view.West && e.North >= view.South && e.West <= view.East && e.South <= view.North)) continue;
        // Named in the list: only a file inside the folder, never one a link out of it leads to.
        const std::string file = File_Inside_Folder(folder, In_Folder(folder, e.File_Name));
        if (file.empty() || !Load_Background_File(file, image)) continue;
        Draw_Background_Picture_By_Rows(pass, image, e.North, e.West, e.South, e.East);
    }
}
