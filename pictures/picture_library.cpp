/*
 * Keeps the picture entries of the data set and the bitmaps of the drawing store in step, index by
 * index. Adding and updating write an entry to both sides, and deleting closes the gap in both and
 * then shifts the numbers held elsewhere. The used count, not the length of the entry list, says
 * how many pictures there are. The functions at the end are plain arithmetic and text for the
 * library window: thumbnail places, scrolling and details.
 */
#include "pictures/picture_library.h"

#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <cctype>
#include <cmath>

#include "draw/pictures.h"

Picture_Library Current_Picture_Library{{&Current_Attribute_Data, nullptr, &Current_Map},
                                        &Current_Draw_Context.Draw_Pictures};

const char* const Picture_File_Filter = "画像ファイル|*.bmp;*.dib;*.GIF;*.JPG;*.ico;*.png";

namespace {

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int32_t Nearest(double v) { return int32_t(std::nearbyint(v)); }

// A path shorter than n is taken whole. The cast matters because toupper is undefined for negative
// values, which bytes of non-ASCII names can be.
std::string Upper_Tail(const std::string& path, std::size_t n) {
    std::string t = path.size() >= n ? path.substr(path.size() - n) : path;
    for (char& c : t) c = char(std::toupper(static_cast<unsigned char>(c)));
    return t;
}

// The store and the entry list as long as the used count needs.
void Fit_Store(Picture_Library& lib) {
    // The size comes from the used count, so the count must be right before this is called; a
    // smaller count cuts bitmaps off.
    const std::size_t n = std::size_t(Picture_Count(lib));
    Picture_Store& s = *lib.Store;
    s.Info.resize(n);
    s.Fig.resize(n);
    s.Mask.resize(n);
}

}  // namespace

Image_Result Load_Picture_File(const std::string& path, QImage& image) {
    if (Upper_Tail(path, 3) == "PNG") return Load_PNG(path, image);
    QFile file;
    std::string reason;
    if (!Open_Image_File(path, file, reason)) return {"画像ファイル「" + path + "」を読み込めません。（" + reason + "）"};
    QImageReader reader(&file);
    // Names the bitmap format outright instead of leaving it to detection.
    if (Upper_Tail(path, 4) == ".DIB") reader.setFormat("bmp");
    QImage img;
    if (!reader.read(&img) || img.isNull())
        return {"画像ファイル「" + path + "」を読み込めません。（" + reader.errorString().toStdString() + "）"};
    // Assigned only after a good read, so a failure leaves the caller's image as it was.
    image = img;
    return {};
}

int32_t Picture_Count(const Picture_Library& lib) { return lib.Places.Attr->Data_Count.Picture_Num; }

Picture_Info& Picture_Entry(Picture_Library& lib, int32_t n) { return lib.Places.Attr->Picture_List[n]; }

int32_t Add_Picture(Picture_Library& lib, const QImage& image) {
    Attribute_Data& ad = *lib.Places.Attr;
    const int32_t n = Picture_Count(lib);
    // The list may be longer than the count after a deletion; the leftover slot is then reused and
    // overwritten.
    if (ad.Picture_List.size() < std::size_t(n) + 1) ad.Picture_List.resize(std::size_t(n) + 1);
    Picture_Info info;
    info.Width = image.width();
    info.Height = image.height();
    info.Transparent_Color = 0xFFFFFF;
    info.Inner_Color = 0xFFFFFF;
    ad.Picture_List[n] = info;
    // Must precede Fit_Store, or the store would have no element n to write to.
    ad.Data_Count.Picture_Num = n + 1;
    Fit_Store(lib);
    lib.Store->Info[n] = info;
    lib.Store->Fig[n] = image.convertToFormat(QImage::Format_RGB32);
    lib.Store->Mask[n] = QImage();
    return n;
}

// While the picture stays transparent, its old mask is kept unless rebuild_mask is set, so a
// caller that changes the transparent colour has to set it.
void Update_Picture_Entry(Picture_Library& lib, int32_t n, const Picture_Info& info, bool rebuild_mask) {
    Picture_Entry(lib, n) = info;
    Fit_Store(lib);
    lib.Store->Info[n] = info;
    if (!info.Transparent)
        lib.Store->Mask[n] = QImage();
    else if (rebuild_mask)
        Make_Gazo_Mask(*lib.Store, n);
}

// On false, a filled uses means the picture is in use, and an empty one that n is out of range.
bool Delete_Picture(Picture_Library& lib, int32_t n, std::string& uses) {
    uses = Get_Picture_Uses(lib.Places, n);
    if (!uses.empty()) return false;
    Attribute_Data& ad = *lib.Places.Attr;
    const int32_t count = Picture_Count(lib);
    if (n < 0 || n >= count) return false;
    Fit_Store(lib);
    // The entry list keeps its length; the store holds one bitmap per picture.
    std::move(ad.Picture_List.begin() + n + 1, ad.Picture_List.begin() + count, ad.Picture_List.begin() + n);
    // Deleting 2 of 5 moves entries 3 and 4 to 2 and 3, and the count of 4 puts the last slot out
    // of use.
    ad.Data_Count.Picture_Num = count - 1;
    Picture_Store& s = *lib.Store;
    s.Info.erase(s.Info.begin() + n);
    s.Fig.erase(s.Fig.begin() + n);
    s.Mask.erase(s.Mask.begin() + n);
    Renumber_Picture_Uses(lib.Places, n);
    Picture_Uses_Follower::Renumber_All(n);
    return true;
}

// Fits the longer side to s and centres the other. 300 by 100 in 90 gives a height of 30 at y =
// 30. The first check also keeps h = 0 from the division.
QRect Thumbnail_Rect(int32_t w, int32_t h, int32_t s) {
    if (w <= 0 || h <= 0) return QRect(0, 0, 0, 0);
    const double a = double(w) / h;
    if (a > 1) {
        const int32_t hh = Nearest(s / a);
        return QRect(0, Nearest((s - hh) / 2.0), s, hh);
    }
    const int32_t ww = Nearest(s * a);
    return QRect(Nearest((s - ww) / 2.0), 0, ww, s);
}

// Three to a row with gaps of 8: with w = 90, picture 4 is in column 1 of row 1, at (106, 106).
QPoint Thumbnail_Position(int32_t i, int32_t w) { return QPoint((w + 8) * (i % 3) + 8, (w + 8) * (i / 3) + 8); }

// Up to six pictures fit into two rows, and -1 then means no scrolling.
int32_t Thumbnail_Scroll_Max(int32_t count) { return count < 7 ? -1 : count / 3 - 1; }

// Moves only as far as needed to bring the row into the two visible ones. From position 0, picture
// 8 in row 2 gives 1, while picture 5 in row 1 changes nothing.
int32_t Thumbnail_Scroll_After_Select(int32_t selected, int32_t value, int32_t count) {
    const int32_t r = selected < 0 ? 0 : selected / 3;
    if (r >= value + 2) return r - 1;
    if (r < value) return count > 6 ? r : 0;
    return value;
}

std::string Picture_Details_Text(int32_t width, int32_t height, const std::string& uses) {
    std::string t = "幅:" + std::to_string(width) + "ピクセル\r\n高さ:" + std::to_string(height) + "ピクセル";
    if (!uses.empty()) t += "\r\nこの画像は以下の図形で使用されています\r\n" + uses;
    return t;
}
