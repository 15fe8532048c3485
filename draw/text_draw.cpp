#include "draw/text_draw.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPointer>
#include <QRawFont>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

#include "draw/tile_pattern.h"

namespace {

// Faces the data files name, with the installed face drawn in their place.
struct Face_Substitute {
    const char* stored;
    const char* installed;
};
constexpr Face_Substitute kFaceTable[] = {
    {"ＭＳ ゴシック", "IPAGothic"},
    {"MS Gothic", "IPAGothic"},
    {"ＭＳ Ｐゴシック", "IPAPGothic"},
    {"MS PGothic", "IPAPGothic"},
    {"MS UI Gothic", "IPAPGothic"},
    {"メイリオ", "IPAPGothic"},
    {"Meiryo", "IPAPGothic"},
    {"Meiryo UI", "IPAPGothic"},
    {"游ゴシック", "IPAPGothic"},
    {"Yu Gothic", "IPAPGothic"},
    {"ＭＳ 明朝", "IPAMincho"},
    {"MS Mincho", "IPAMincho"},
    {"ＭＳ Ｐ明朝", "IPAPMincho"},
    {"MS PMincho", "IPAPMincho"},
    {"游明朝", "IPAPMincho"},
    {"Yu Mincho", "IPAPMincho"},
    {"HG丸ｺﾞｼｯｸM-PRO", "IPAPGothic"},
    {"HG正楷書体-PRO", "IPAPMincho"},
    {"Arial", "Nimbus Sans"},
    {"Helvetica", "Nimbus Sans"},
    {"Times New Roman", "Nimbus Roman"},
    {"Century", "C059"},
    {"Courier New", "Nimbus Mono PS"},
    {"Tahoma", "DejaVu Sans"},
    {"Verdana", "DejaVu Sans"},
};
constexpr const char* kFallbackFace = "IPAGothic";

bool Installed(const QString& family) {
    static std::once_flag once;
    static QStringList families;
    std::call_once(once, [] { families = QFontDatabase::families(); });
    return families.contains(family, Qt::CaseInsensitive);
}

// A whole number worked out once per face, style and size and kept for the
// process (any thread may ask): the cells by pixel size, the calibrated
// pixel sizes by cell height.
class Face_Size_Cache {
public:
    template <class Make> int Get(const QFont& base, int size, Make make) {
        const Key key{base.family(), size, base.bold(), base.italic()};
        {
            std::lock_guard<std::mutex> lock(mutex_);
            auto it = values_.find(key);
            if (it != values_.end()) return it->second;
        }
        const int value = make();
        std::lock_guard<std::mutex> lock(mutex_);
        values_.emplace(key, value);
        return value;
    }

private:
    using Key = std::tuple<QString, int, bool, bool>;
    std::map<Key, int> values_;
    std::mutex mutex_;
};

// ascent + descent by face, style and pixel size.
Face_Size_Cache cell_cache;

int Fresh_Cell(const QFont& base, int px) {
    QFont f(base);
    f.setPixelSize(px);
    const QFontMetrics fm(f);
    return fm.ascent() + fm.descent();
}

// The face a font matches, as a raw font that other pixel sizes are taken
// from without matching again.  The main thread keeps one per face and
// style for as long as the application lives; another thread matches the
// face once per search, into `local`.
class Raw_Face_Store : public QObject {
public:
    using QObject::QObject;
    std::map<std::tuple<QString, bool, bool>, QRawFont> Faces;
};

const QRawFont* Raw_Face(const QFont& base, int px, QRawFont& local) {
    auto match = [&] {
        // The face and style of the application's font come from the
        // engine its windows' text has matched already.
        const QFont app = QGuiApplication::font();
        if (app.family() == base.family() && app.weight() == base.weight() && app.italic() == base.italic())
            return QRawFont::fromFont(app);
        QFont f(base);
        f.setPixelSize(px);
        return QRawFont::fromFont(f);
    };
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        local = match();
        return &local;
    }
    static QPointer<Raw_Face_Store> store;
    if (!store) store = new Raw_Face_Store(app);
    auto [it, added] = store->Faces.try_emplace({base.family(), base.bold(), base.italic()});
    if (added) it->second = match();
    return &it->second;
}

// The pixel size in [guess - 3, guess + 3] whose ascent + descent comes
// closest to the cell height, the smaller size on a tie, where the guess
// scales the cell by the face's cell at the cell's own pixel size.  The cell
// grows with the pixel size (scaled font metrics, rounded), so the search
// walks from the guess to the first size that reaches the cell and compares
// it with the run of equal cells just below, measuring two to four sizes
// instead of all seven.  The sizes are measured on the face as matched
// once (a raw font taken to each pixel size), so the search adds no font
// configuration match of its own.
int Search_Pixel_Size(const QFont& base, int cell) {
    const int first_px = std::max(cell, 1);
    QRawFont local;
    const QRawFont* raw = nullptr;
    auto cell_of = [&](int px) {
        return cell_cache.Get(base, px, [&] {
            if (!raw) raw = Raw_Face(base, first_px, local);
            if (!raw->isValid()) return Fresh_Cell(base, px);
            QRawFont sized(*raw);
            sized.setPixelSize(px);
            return static_cast<int>(std::lround(sized.ascent())) + static_cast<int>(std::lround(sized.descent()));
        });
    };
    const int c0 = std::max(1, cell_of(first_px));
    const int guess = std::max(1, static_cast<int>(std::lround(double(cell) * cell / c0)));
    const int lo = std::max(1, guess - 3), hi = guess + 3;
    // The first size of the range whose cell reaches the cell height (hi + 1
    // when none does).
    int first = guess;
    if (cell_of(first) >= cell) {
        while (first > lo && cell_of(first - 1) >= cell) --first;
    } else {
        while (first <= hi && cell_of(first) < cell) ++first;
    }
    int best = first, best_err = 1 << 30;
    if (first <= hi) best_err = cell_of(first) - cell;
    if (first > lo) {
        // Below it the cells fall short; the largest of them is closest, and
        // where it comes as close as the first, the smaller size wins: the
        // smallest size of its run of equal cells.
        int below = first - 1;
        const int c = cell_of(below);
        if (cell - c <= best_err) {
            while (below > lo && cell_of(below - 1) == c) --below;
            best = below;
        }
    }
    return best;
}

}  // namespace

// ascent + descent of a face at a pixel size.  Each pixel size measured costs
// a font engine of its own (a font configuration match and a face set-up,
// the larger part of a first drawing's text), so a size is measured once per
// face and style.
int Font_Cell_At_Pixel_Size(const QFont& base, int px) {
    return cell_cache.Get(base, px, [&] { return Fresh_Cell(base, px); });
}

// Searched once per face, style and cell height.
int Calibrated_Pixel_Size(const QFont& base, int cell) {
    static Face_Size_Cache sizes;
    return sizes.Get(base, cell, [&] { return Search_Pixel_Size(base, cell); });
}

namespace {

std::vector<QString> Split_Lines(const std::string& text) {
    std::vector<QString> lines;
    const QString all = QString::fromStdString(text);
    QString cur;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all[i] == u'\r' && i + 1 < all.size() && all[i + 1] == u'\n') {
            lines.push_back(cur);
            cur.clear();
            ++i;
        } else if (all[i] == u'\n') {
            lines.push_back(cur);
            cur.clear();
        } else {
            cur += all[i];
        }
    }
    lines.push_back(cur);
    return lines;
}

}  // namespace

QString Map_Font_Face(const std::string& face) {
    const QString name = QString::fromStdString(face);
    if (!name.isEmpty() && Installed(name)) return name;
    for (const Face_Substitute& s : kFaceTable)
        if (face == s.stored) return QString::fromUtf8(s.installed);
    return QString::fromUtf8(kFallbackFace);
}

int32_t Font_Height_by_Mode(const Draw_Context& c, float size, int size_mode) {
    switch (size_mode) {
    case 0: return Size_to_Pixel(c, size);
    case 1: return Size_to_Pixel_Sample(c, size);
    case 2: return Round_Long(size);
    default: return 0;
    }
}

QFont Make_Draw_Font(const Font_Info& font, int32_t cell_height) {
    QFont f(Map_Font_Face(font.Face));
    // The style hint a painter would take from the application's font: the
    // font measured is then the very font drawn, one font engine (and one
    // font configuration match) for both.
    f.setStyleHint(QGuiApplication::font().styleHint());
    f.setStyleStrategy(QFont::NoAntialias);
    f.setWeight(font.Bold != 0 ? QFont::ExtraBold : QFont::Normal);
    f.setItalic(font.Italic != 0);
    f.setUnderline(font.Underline != 0);
    f.setKerning(false);
    // Beyond 32768 pixels a glyph is larger than any page; the cap keeps a
    // label at extreme zoom from exhausting the glyph cache.
    if (cell_height > 0) f.setPixelSize(Calibrated_Pixel_Size(f, std::min(cell_height, 1 << 15)));
    return f;
}

int32_t Get_Font_CharSet(const std::string& face) {
    for (unsigned char c : face)
        if (c == 0 || c >= 128 || c == '\\') return 128;
    return 0;
}

void Draw_Text_Line(int32_t x, int32_t y, const QString& line, const QFont& qfont, int32_t colour, double angle,
                    Draw_Canvas& dc, int outline_mode, const Device_Pen& outline_pen, bool draw_text,
                    bool draw_outline) {
    if (outline_mode > 0 && draw_outline) dc.Text_Outline(x - 1, y - 1, line, qfont, angle, outline_pen);
    if (draw_text) dc.Text(x, y, line, qfont, colour, angle);
}

bool Draw_Text_Lines(double x, double y, const std::string& text, int h_align, int v_align, const Font_Info& font,
                     const QFont& qfont, const Device_Pen& outline_pen, Draw_Canvas& dc, int size_mode,
                     int outline_mode) {
    const std::vector<QString> lines = Split_Lines(text);
    const QFontMetrics fm(qfont, dc.Painter().device());
    const int n = static_cast<int>(lines.size());
    double W = 0;
    for (const QString& l : lines) W = std::max<double>(W, fm.horizontalAdvance(l));
    const double H = fm.ascent() + fm.descent();
    if (h_align == 1)
        x -= W / 2;
    else if (h_align == 2)
        x -= W;
    if (v_align == 1)
        y -= n * H / 2;
    else if (v_align == 2)
        y -= n * H;

    if (size_mode == 0) {
        const Rect_Long_Data box{Round_Long(x), Round_Long(y), Round_Long(x + W), Round_Long(y + n * H)};
        if (Check_Rect_Relation_Long(box, dc.Context().Map_View.Device_Rect) == -1) return false;
    }
    const int32_t s = Font_Height_by_Mode(dc.Context(), font.Size, size_mode);
    int32_t f = 0;
    switch (outline_mode) {
    case 0: f = 1; break;
    case 1: f = std::max(Round_Long(s / 20.0), 3); break;
    case 2: f = std::max(Round_Long(s / 10.0), 3); break;
    default: f = 0; break;
    }
    const int32_t g = font.Italic == -1 ? Round_Long(s / 5.0) : 0;
    Draw_Tile_Box(Round_Long(x - f), Round_Long(y - f), Round_Long(x + W + f - 1 + g), Round_Long(y + n * H + f - 1),
                  font.Angle, font.Frame, font.Background, dc, size_mode);

    std::vector<Device_Point> anchors(n);
    double dx = Round_Long(-W / 2), dy = Round_Long(-H / 2);
    Rotate_Point(dx, dy, -static_cast<double>(font.Angle));
    const int32_t idx = Round_Long(dx), idy = Round_Long(dy);
    for (int i = 0; i < n; ++i) anchors[i] = {Round_Long(x + W / 2 + idx), Round_Long(y + i * H + H / 2 + idy)};
    if (n >= 1 && outline_mode >= 1) {
        for (int i = 0; i < n; ++i)
            Draw_Text_Line(anchors[i].X, anchors[i].Y, lines[i], qfont, font.Color, font.Angle, dc, outline_mode,
                           outline_pen, false, true);
        for (int i = 0; i < n; ++i)
            Draw_Text_Line(anchors[i].X, anchors[i].Y, lines[i], qfont, font.Color, font.Angle, dc, outline_mode,
                           outline_pen, true, false);
    } else {
        for (int i = 0; i < n; ++i)
            Draw_Text_Line(anchors[i].X, anchors[i].Y, lines[i], qfont, font.Color, font.Angle, dc, outline_mode,
                           outline_pen, true, true);
    }
    return true;
}

bool Draw_Text(double x, double y, const std::string& text, int h_align, int v_align, const Font_Info& font,
               Draw_Canvas& dc, int size_mode, int outline_mode, int32_t outline_colour) {
    const int32_t h = Font_Height_by_Mode(dc.Context(), font.Size, size_mode);
    const QFont qfont = Make_Draw_Font(font, h);
    Device_Pen pen = Device_Pen::None();
    if (outline_mode > 0) {
        int32_t w = 0;
        if (outline_mode == 1)
            w = std::max(Round_Long(h / 10.0), 3);
        else if (outline_mode == 2)
            w = std::max(Round_Long(h / 5.0), 3);
        pen = Device_Pen::Solid(outline_colour, w);
    }
    return Draw_Text_Lines(x, y, text, h_align, v_align, font, qfont, pen, dc, size_mode, outline_mode);
}

int32_t Get_Text_Width(const std::string& text, const Font_Info& font, Draw_Canvas& dc) {
    const QFont qfont = Make_Draw_Font(font, Font_Height_by_Mode(dc.Context(), font.Size, 0));
    return QFontMetrics(qfont, dc.Painter().device()).horizontalAdvance(QString::fromStdString(text));
}

int32_t Get_Text_Height(const std::string& text, const Font_Info& font, Draw_Canvas& dc) {
    const QFont qfont = Make_Draw_Font(font, Font_Height_by_Mode(dc.Context(), font.Size, 0));
    const QFontMetrics fm(qfont, dc.Painter().device());
    return fm.ascent() + fm.descent();
}

void Draw_Sample_Caption(Draw_Canvas& dc, const std::string& text) {
    QFont f(Map_Font_Face(dc.Context().Draw_Base_Font));
    f.setPointSize(9);
    f.setStyleStrategy(QFont::NoAntialias);
    QPainter& p = dc.Painter();
    p.save();
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, dc.Width(), dc.Height()), Qt::AlignCenter, QString::fromStdString(text));
    p.restore();
}
