/*
 * Draws library pictures as marks and works out the scroll layout of a picture viewer. A mask
 * built once from the transparent colour is stored beside the bitmap; the turning step uses it
 * when it fits and otherwise compares colours itself. The mark routine sizes the picture, takes
 * either the stored bitmap or a turned, recoloured copy of it, and puts a frame on top. The scroll
 * layout is plain arithmetic that touches no picture.
 */
#include "draw/pictures.h"

#include <QTransform>
#include <algorithm>
#include <cmath>
#include <string>

#include "draw/tile_pattern.h"
#include "styles/style_presets.h"

namespace {

// Info and Fig are separate lists that may differ in length, so the index must lie inside both and
// the bitmap must not be null.
bool Valid_Index(const Picture_Store& pictures, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < pictures.Info.size() &&
           static_cast<size_t>(index) < pictures.Fig.size() && !pictures.Fig[index].isNull();
}

// The stored colour has red in its lowest byte, while QRgb has blue there, so the channels change
// places: 0xFF8010 gives red 0x10, green 0x80, blue 0xFF.
QRgb Rgb_of(int32_t c) { return qRgb(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff); }

}  // namespace

void Make_Gazo_Mask(Picture_Store& pictures, int32_t index) {
    if (!Valid_Index(pictures, index)) return;
    // Mask grows to the length of Fig here; masks already built for other pictures are kept.
    if (pictures.Mask.size() < pictures.Fig.size()) pictures.Mask.resize(pictures.Fig.size());
    // One 32-bit value per pixel lets the rows below be read as QRgb, whatever format the bitmap
    // was stored in.
    const QImage src = pictures.Fig[index].convertToFormat(QImage::Format_RGB32);
    QImage mask(src.size(), QImage::Format_Alpha8);
    // qRgb sets the alpha byte to 255, so it is cut off here and from each pixel below; otherwise
    // alpha would take part in the comparison.
    const QRgb key = Rgb_of(pictures.Info[index].Transparent_Color) & 0xffffff;
    for (int y = 0; y < src.height(); ++y) {
        const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        uchar* m = mask.scanLine(y);
        for (int x = 0; x < src.width(); ++x) m[x] = (s[x] & 0xffffff) == key ? 0 : 255;
    }
    pictures.Mask[index] = mask;
}

// The bitmap in the store stays unchanged: format change, recolouring and clearing work on a
// separate image. An index without a bitmap gives a null image.
QImage Make_Turned_Gazo(const Picture_Store& pictures, int32_t index, double angle, int16_t use_inner_colour,
                        int32_t colour) {
    if (!Valid_Index(pictures, index)) return QImage();
    const Picture_Info& info = pictures.Info[index];
    QImage img = pictures.Fig[index].convertToFormat(QImage::Format_ARGB32);
    const bool recolour = use_inner_colour == -1 && info.Inner_Color_On;
    const QRgb inner = Rgb_of(info.Inner_Color) & 0xffffff, key = Rgb_of(info.Transparent_Color) & 0xffffff;
    const QRgb paint = Rgb_of(colour);
    // A mask that was never built, or was built for a bitmap of another size, is passed over; the
    // pixel's own colour is then compared with the transparent colour.
    const bool have_mask =
        static_cast<size_t>(index) < pictures.Mask.size() && pictures.Mask[index].size() == img.size();
    for (int y = 0; y < img.height(); ++y) {
        QRgb* p = reinterpret_cast<QRgb*>(img.scanLine(y));
        const uchar* m = have_mask ? pictures.Mask[index].constScanLine(y) : nullptr;
        for (int x = 0; x < img.width(); ++x) {
            // The colour is taken before any repainting, so painting in the transparent colour
            // does not make inner pixels vanish.
            const QRgb rgb = p[x] & 0xffffff;
            bool clear = false;
            if (info.Transparent) clear = m ? m[x] == 0 : rgb == key;
            if (recolour && rgb == inner) p[x] = paint;
            // Clearing comes after painting, so a pixel that is both inner and transparent ends up
            // transparent.
            if (clear) p[x] = 0;
        }
    }
    // Qt turns clockwise on screen for positive angles, hence the minus sign. The fast mode does
    // not blend neighbouring pixels, so no mixed colours appear along the edges.
    if (angle != 0) img = img.transformed(QTransform().rotate(-angle), Qt::FastTransformation);
    return img;
}

void Draw_Gazo_Mark(int32_t index, double x, double y, double size, double angle, int16_t use_inner_colour,
                    int32_t colour, const Line_Pattern& frame, Draw_Canvas& dc, int size_mode) {
    const Picture_Store& pictures = dc.Context().Draw_Pictures;
    if (index == -1) return;
    if (!Valid_Index(pictures, index)) {
        const bool listed = index >= 0 && static_cast<size_t>(index) < pictures.Info.size();
        dc.Report("画像" + std::to_string(index) +
                  (listed ? "の画像データがないため描けませんでした。" : "が画像の一覧にないため描けませんでした。"));
        return;
    }
    const Picture_Info& info = pictures.Info[index];
    // A size recorded in Info takes precedence over the bitmap's own; 0 or less means none is
    // recorded.
    const double w0 = info.Width > 0 ? info.Width : pictures.Fig[index].width();
    const double h0 = info.Height > 0 ? info.Height : pictures.Fig[index].height();
    if (!(w0 > 0) || !(h0 > 0)) return;
    double W, H;
    // The longer side becomes 2 * size and the other keeps the proportion: size 10 with a 40 x 20
    // picture gives W = 20 and H = 10.
    if (w0 < h0) {
        H = 2 * size;
        W = H * w0 / h0;
    } else {
        W = 2 * size;
        H = W * h0 / w0;
    }
    const bool recolour = use_inner_colour == -1 && info.Inner_Color_On;
    if (angle != 0 || info.Transparent || recolour) {
        const QImage img = Make_Turned_Gazo(pictures, index, angle, use_inner_colour, colour);
        if (angle != 0 || info.Transparent) {
            // Turning enlarges the image's bounding box, so the drawn box grows at the same scale.
            // The 40 x 20 picture with W = 20, turned by 90 degrees, is 20 x 40 pixels, giving w2
            // = 10 and h2 = 20.
            const int32_t w2 = Round_Long(W * img.width() / w0);
            const int32_t h2 = img.width() > 0 ? Round_Long(double(img.height()) / img.width() * w2) : 0;
            dc.Image(Round_Long(x - w2 / 2.0), Round_Long(y - h2 / 2.0), w2, h2, img, true);
        } else {
            dc.Image(Round_Long(x - Round_Long(W) / 2.0), Round_Long(y - Round_Long(H) / 2.0), Round_Long(W),
                     Round_Long(H), img, true);
        }
    } else {
        dc.Image(Round_Long(x - Round_Long(W) / 2.0), Round_Long(y - Round_Long(H) / 2.0), Round_Long(W), Round_Long(H),
                 pictures.Fig[index], true);
    }
    // A local copy, so changing Kind does not alter the shared style.
    Tile_Pattern none = Context_Styles(dc.Context()).Blank_Tile_Pattern;
    none.Kind = 7;
    // The frame gets the unturned W x H box together with the angle, not the enlarged box of the
    // turned image. It comes after the picture so that it lies over it.
    Draw_Tile_Box(Round_Long(x - W / 2), Round_Long(y - H / 2), Round_Long(x + W / 2), Round_Long(y + H / 2),
                  Round_Long(angle), frame, none, dc, size_mode);
}

namespace {
// Limiting the value before the cast keeps it from wrapping in 16 bits: 40000 becomes 32767.
int16_t Scroll_Value(double v, int16_t least) {
    const int32_t r = Round_Long(v);
    return static_cast<int16_t>(std::clamp<int32_t>(r, least, 32767));
}
}  // namespace

Gazo_Scroll_Layout Set_Gazo_ScrollBars(int32_t image_width, int32_t image_height, int32_t container_width,
                                       int32_t container_height, int32_t hscroll_height, int32_t vscroll_width,
                                       int32_t viewport_border) {
    Gazo_Scroll_Layout g;
    g.HScroll_Top = container_height - hscroll_height;
    g.VScroll_Left = container_width - vscroll_width;
    g.Viewport_Width = container_width - vscroll_width;
    g.Viewport_Height = container_height - hscroll_height;
    g.HScroll_Width = g.Viewport_Width;
    g.VScroll_Height = g.Viewport_Height;
    const double inner_w = double(g.Viewport_Width) - viewport_border;
    const double inner_h = double(g.Viewport_Height) - viewport_border;
    // When the image fits, the defaults stay: range 0 and changes of 1. Otherwise, a 1000 wide
    // image in an inner width of 400 gives a maximum of 600, a large change of 200 and a small one
    // of 40.
    if (image_width > inner_w) {
        g.HScroll_Max = Scroll_Value(image_width - inner_w, 0);
        // The lower limit of 1 also covers a container smaller than its scroll bars, where the
        // inner size is negative.
        g.HScroll_LargeChange = Scroll_Value(inner_w / 2, 1);
        g.HScroll_SmallChange = Scroll_Value(inner_w / 10, 1);
    }
    if (image_height > inner_h) {
        g.VScroll_Max = Scroll_Value(image_height - inner_h, 0);
        g.VScroll_LargeChange = Scroll_Value(inner_h / 2, 1);
        g.VScroll_SmallChange = Scroll_Value(inner_h / 10, 1);
    }
    return g;
}
