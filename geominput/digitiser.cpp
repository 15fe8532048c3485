/*
 * Turns a two-level raster into map lines and point objects by rewriting two byte planes in place.
 * The state plane goes from 0 and 1 to 10 (white) and 11 (black) during thinning. The class plane
 * first holds the snapshot that a thinning pass compares against, then the pixel classes that
 * tracing erases as it uses them up. The steps therefore depend on the order in which
 * Convert_Scan_Image runs them. Traced points refer to an object group that does not exist until
 * Clean_Traced_Lines adds it, so the clean-up has to follow the tracing.
 */
#include "geominput/digitiser.h"

#include <QImage>
#include <cmath>
#include <cstdlib>

#include "common/spatial_index.h"
#include "common/text_file.h"
#include "mapdata/distance.h"
#include "mapdata/line_joining.h"
#include "mapdata/line_node.h"
#include "mapdata/line_topology.h"
#include "mapdata/map_build.h"
#include "mapdata/map_data.h"
#include "mapdata/map_rect.h"
#include "styles/style_presets.h"

namespace {

// The eight neighbours in ring order from the south, the first repeated.
constexpr int Ring_DX[9] = {0, -1, -1, -1, 0, 1, 1, 1, 0};
// Even positions are the four edge neighbours and odd ones the diagonals, which Connectivity
// relies on. The repeated entry lets k + 1 and k + 2 close the ring without a modulo.
constexpr int Ring_DY[9] = {1, 1, 0, -1, -1, -1, 0, 1, 1};

int Sign(int v) { return (v > 0) - (v < 0); }

// An unset function counts as not cancelled, so a raster can run without one.
bool Cancelled(const Scan_Raster& r) { return r.Cancelled && r.Cancelled(); }

void Show(ProgressLabel* p, const char* caption, int64_t maximum) {
    if (!p) return;
    p->Set_Visible(true);
    p->Start(caption, maximum);
}
void Value(ProgressLabel* p, int64_t v) {
    if (p) p->Set_Value(v);
}
void Hide(ProgressLabel* p) {
    if (p) p->Set_Visible(false);
}

// ---- thinning ----

// The connectivity number at (x, y) over the current states.
int Connectivity(const Scan_Raster& r, int32_t x, int32_t y) {
    int v[9];
    // White becomes 0 and everything else nonzero. A pixel deleted in the current pass (9) becomes
    // -1 and still counts as present.
    for (int k = 0; k < 9; ++k) v[k] = int(r.state_[r.Index(x + Ring_DX[k], y + Ring_DY[k])]) - 10;
    int c = 0;
    // Counts the white edge neighbours that have a black pixel within the next two ring steps.
    // With only west and east black, south and north both count, so the result is 2: deleting the
    // pixel would cut the stroke.
    for (int k = 0; k < 8; k += 2)
        if (v[k] == 0 && std::abs(v[k + 1]) + std::abs(v[k + 2]) != 0) ++c;
    return c;
}

// The deletion test of a pixel in state 11; true when it was deleted.
bool Thin_Pixel(Scan_Raster& r, int32_t x, int32_t y) {
    // A reads the states as they were when the pass began, S the live ones. The scan goes column
    // by column from the west and downwards, so west and north neighbours may already be 9.
    auto A = [&](int dx, int dy) { return r.class_[r.Index(x + dx, y + dy)]; };
    auto S = [&](int dx, int dy) -> uint8_t& { return r.state_[r.Index(x + dx, y + dy)]; };
    uint8_t& self = S(0, 0);
    // With all four edge neighbours black the pixel is inside the stroke and waits for a later
    // pass, so strokes shrink layer by layer.
    if (A(-1, 0) != 10 && A(0, -1) != 10 && A(0, 1) != 10 && A(1, 0) != 10) return false;
    int n = 0;
    for (int k = 0; k < 8; ++k) n += A(Ring_DX[k], Ring_DY[k]) != 10;
    // At most one neighbour means a line end or a lone pixel. State 12 keeps it for good, because
    // passes test only state 11; otherwise lines would shorten from their ends.
    if (n <= 1) {
        self = 12;
        return false;
    }
    // A sum of at most 28 needs two of the three deleted in this pass and the third deleted or
    // white, such as 9 + 9 + 10. With the other side white too, this pixel is what remains of a
    // thin stroke. It stays 11 and is tested again in the next pass.
    if (S(-1, 0) + S(-1, -1) + S(0, -1) <= 28 && S(1, -1) == 10 && S(1, 0) == 10 && S(1, 1) == 10 && S(0, 1) == 10)
        return false;
    if (S(-1, 0) + S(-1, -1) + S(-1, 1) <= 28 && S(1, -1) == 10 && S(1, 0) == 10 && S(0, 1) == 10) return false;
    if (Connectivity(r, x, y) != 1) {
        self = 12;
        return false;
    }
    for (auto [dx, dy] : {std::pair{-1, 0}, std::pair{0, -1}}) {
        uint8_t& nb = S(dx, dy);
        if (nb != 9) continue;
        // Since a 9 counts as present, deleting this pixel as well as its neighbour could still
        // break the stroke. The neighbour is made white for one trial count and then put back.
        nb = 10;
        const int c = Connectivity(r, x, y);
        nb = 9;
        if (c != 1) return false;
    }
    // With 9 instead of 10 the rest of the pass still sees the pixel; the start of the next pass
    // turns it into 10.
    self = 9;
    return true;
}

// ---- tracing ----

struct Tracer {
    Scan_Raster& r;
    Map_Data& map;
    int64_t L2;

    uint8_t& C(int32_t x, int32_t y) { return r.class_[r.Index(x, y)]; }
    void Neighbours(int32_t x, int32_t y, int v[9]) {
        for (int k = 0; k < 9; ++k) v[k] = int(C(x + Ring_DX[k], y + Ring_DY[k])) - 10;
    }
    int Count(int32_t x, int32_t y) {
        int m = 0;
        for (int k = 0; k < 8; ++k) m += Sign(int(C(x + Ring_DX[k], y + Ring_DY[k])) - 10);
        return m;
    }
    Map_Line& Line() { return map.Line_Data[size_t(map.Current_Map_Info.Line_Num)]; }
    void Start_Line(int32_t x, int32_t y) {
        // The line goes into the slot behind the last counted one. Only Walk raises Line_Num, once
        // the line is finished, so an abandoned line is overwritten by the next Start_Line.
        Redim_Line_Data(map, map.Current_Map_Info.Line_Num);
        Map_Line& l = Line();
        Init_Line(l);
        l.Point_Num = 0;
        l.Points.clear();
        Add_Vertex(x, y);
    }
    void Add_Vertex(int32_t x, int32_t y) {
        Map_Line& l = Line();
        l.Points.push_back({float(x), float(y)});
        l.Point_Num = int32_t(l.Points.size());
    }
    void Add_Point(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        Map_Info& info = map.Current_Map_Info;
        const int32_t n = info.Object_Num;
        Redim_Object_Data(map, n);
        Map_Object& o = map.Object_Data[size_t(n)];
        Init_Object(o);
        const float X = float(x1 + x2) / 2, Y = float(y1 + y2) / 2;
        o.Shape = Shape_Point;
        // This is the index of the group that Clean_Traced_Lines will add, so no other group may
        // be added in between.
        o.Kind = info.ObjectKind_Num;
        o.Center[0].X = X;
        o.Center[0].Y = Y;
        o.Rect = Rect_Data{X, Y, X, Y};
        o.Names[0].Name1 = std::to_string(info.ObjectKind_Num + 1) + "-" + std::to_string(n);
        info.Object_Num = n + 1;
    }
    // Follows the stretch that leaves the node (nx, ny) through (x, y), erasing its inner pixels
    // so that it is not traced again from the other end.
    void Walk(int32_t nx, int32_t ny, int32_t x, int32_t y, int dir, int prev_dir) {
        int32_t px = 0, py = 0;
        bool first = true;
        for (;;) {
            int c = C(x, y);
            if (c == 10) c = 11;
            if (c == 11) {
                C(x, y) = 10;
                const int64_t dx = x - nx, dy = y - ny;
                // Both ends are free and the span is short, so a point at the middle replaces the
                // line. With a maximum of 3 (L2 = 9), a span of 2 columns gives 4 + 0 + 1 = 5 and
                // becomes a point; a span of 3 gives 10 and stays a line.
                if (C(nx, ny) == 11 && dx * dx + dy * dy + 1 <= L2) {
                    Line().Points.clear();
                    Line().Point_Num = 0;
                    Add_Point(nx, ny, x, y);
                    return;
                }
                break;
            }
            // The node keeps its class, because its other branches are still to be walked.
            if (c == 13 || c == 14) break;
            C(x, y) = 10;
            const int m = Count(x, y);
            int v[9];
            Neighbours(x, y, v);
            // With several pixels to choose from, the one just left and, on the first step, those
            // touching the start node are ruled out, or the walk would turn back.
            if (m > 1) {
                bool node = false;
                for (int k = 0; k < 8; ++k) {
                    if (v[k] <= 0) continue;
                    const int32_t qx = x + Ring_DX[k], qy = y + Ring_DY[k];
                    if (qx == px && qy == py) v[k] = 0;
                    if (first && std::abs(qx - nx) <= 1 && std::abs(qy - ny) <= 1) v[k] = 0;
                    if (v[k] >= 3) node = true;
                }
                // A node beside the pixel wins over inner pixels, which may belong to the node's
                // other branches; otherwise the walk could pass the node by.
                if (node)
                    for (int k = 0; k < 8; ++k)
                        if (v[k] == 2) v[k] = 0;
            }
            for (int k = 0; k < 8; ++k)
                if (v[k] != 0) {
                    dir = k;
                    break;
                }
            // The pixels (1,1), (2,1), (3,2), (4,3) give the vertices (1,1), (2,1) and (4,3).
            if (dir != prev_dir) Add_Vertex(x, y);
            px = x;
            py = y;
            x += Ring_DX[dir];
            y += Ring_DY[dir];
            prev_dir = dir;
            first = false;
            // The walk cannot leave the raster: its outermost pixels are
            // background and end it.
            if (x <= 0 || y <= 0 || x >= r.w_ - 1 || y >= r.h_ - 1) {
                x = std::max(0, std::min(r.w_ - 1, x));
                y = std::max(0, std::min(r.h_ - 1, y));
            }
        }
        Add_Vertex(x, y);
        Line().Points.shrink_to_fit();
        ++map.Current_Map_Info.Line_Num;
    }
    void From_Node(int32_t x, int32_t y) {
        if (C(x, y) == 9) {
            Add_Point(x, y, x, y);
            C(x, y) = 10;
            return;
        }
        if (Count(x, y) == 0) return;
        int v[9];
        Neighbours(x, y, v);
        int t = 0;
        // Each run of remaining neighbours makes two changes of sign around the ring, so half the
        // changes is the number of branches.
        for (int k = 0; k < 8; ++k) t += std::abs(Sign(v[k]) - Sign(v[k + 1]));
        const int n = t / 2;
        bool visited[9] = {};
        for (int b = 0; b < n; ++b) {
            Start_Line(x, y);
            // Read again for every branch, because the walk before may have erased more than one
            // of them: a closed loop uses up both, and the second round then finds no direction.
            Neighbours(x, y, v);
            int dir = -1;
            for (int k = 0; k < 8 && dir < 0; ++k)
                if (v[k] != 0 && !visited[k]) dir = k;
            if (dir < 0) break;
            visited[dir] = true;
            Walk(x, y, x + Ring_DX[dir], y + Ring_DY[dir], dir, dir);
        }
        C(x, y) = 10;
    }
};

// End-to-end joining of the image's lines until their number stays.
void Join_Until_Stable(Map_Data& map, int32_t first_line, ProgressLabel* progress) {
    for (;;) {
        const int32_t before = map.Current_Map_Info.Line_Num;
        Connect_Lines_in_Range(map, first_line, before - 1, false, progress);
        Check_Line_Connection(map, progress);
        if (map.Current_Map_Info.Line_Num == before) break;
    }
}

}  // namespace

// Negative sizes become 0. Members are initialised in the order of their declaration, so state_
// computes its size from the parameters, class_ copies it, and w_ and h_ come last.
Scan_Raster::Scan_Raster(int32_t width, int32_t height)
    : state_(std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0)), 0),
      class_(state_.size(), 0),
      w_(std::max(width, 0)),
      h_(std::max(height, 0)) {}

Scan_Raster Scan_Raster_from_Image(const QImage& image, ProgressLabel* progress) {
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    Scan_Raster r(img.width(), img.height());
    Show(progress, "画像取得中", r.h_);
    for (int32_t y = 0; y < r.h_; ++y) {
        if (y % 100 == 0) Value(progress, y);
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int32_t x = 0; x < r.w_; ++x)
            if ((row[x] & 0xFFFFFFu) == 0) r.state_[r.Index(x, y)] = 1;
    }
    Hide(progress);
    return r;
}

bool Is_Black_White(const QImage& image) {
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = row[x] & 0xFFFFFFu;
            if (c != 0 && c != 0xFFFFFFu) return false;
        }
    }
    return true;
}

QImage Threshold_Image(const QImage& image, int32_t threshold) {
    QImage img = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            // The integer mean rounds down: (127, 127, 129) gives 127 and turns black at a
            // threshold of 128.
            const int grey = (qRed(row[x]) + qGreen(row[x]) + qBlue(row[x])) / 3;
            row[x] = grey < threshold ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        }
    }
    return img;
}

void Prepare_Mask(Scan_Raster& r) {
    // Without pixels the last row and column would have indices outside the vector. The white
    // frame lets later steps read eight neighbours of any black pixel and ends walks at the edge.
    if (r.w_ == 0 || r.h_ == 0) return;
    for (int32_t x = 0; x < r.w_; ++x) r.state_[r.Index(x, 0)] = r.state_[r.Index(x, r.h_ - 1)] = 0;
    for (int32_t y = 0; y < r.h_; ++y) r.state_[r.Index(0, y)] = r.state_[r.Index(r.w_ - 1, y)] = 0;
}

void Fill_Small_Blanks(Scan_Raster& r, const Digitiser_Options& options, ProgressLabel* progress) {
    const int32_t W = r.w_, H = r.h_;
    // The sums below rely on states of 0 and 1, so filling has to come before Thin_Image.
    auto m = [&](int32_t x, int32_t y) -> uint8_t& { return r.state_[r.Index(x, y)]; };
    if (options.Fill_1_Pixel) {
        Show(progress, "小領域消去１", W);
        for (int32_t x = 1; x <= W - 2; ++x) {
            Value(progress, x);
            for (int32_t y = 1; y <= H - 3; ++y)
                if (m(x, y) == 1 && m(x, y + 1) == 0 && m(x - 1, y + 1) + m(x + 1, y + 1) + m(x, y + 2) == 3) {
                    m(x, y + 1) = 1;
                    ++y;
                }
        }
    }
    if (options.Fill_2_Pixels) {
        Show(progress, "小領域消去２", H);
        for (int32_t y = 1; y <= H - 2; ++y) {
            Value(progress, y);
            for (int32_t x = 1; x <= W - 4; ++x)
                if (m(x, y) == 1 && m(x + 1, y) + m(x + 2, y) == 0 &&
                    m(x + 1, y - 1) + m(x + 2, y - 1) + m(x + 1, y + 1) + m(x + 2, y + 1) + m(x + 3, y) == 5) {
                    m(x + 1, y) = m(x + 2, y) = 1;
                    // With the loop's own step this goes on at x + 3, the black pixel that closed
                    // the pair and may open the next one.
                    x += 2;
                }
        }
        Show(progress, "小領域消去３", H);
        for (int32_t x = 1; x <= W - 2; ++x) {
            Value(progress, x);
            for (int32_t y = 1; y <= H - 4; ++y)
                if (m(x, y) == 1 && m(x, y + 1) + m(x, y + 2) == 0 &&
                    m(x - 1, y + 1) + m(x - 1, y + 2) + m(x + 1, y + 1) + m(x + 1, y + 2) + m(x, y + 3) == 5) {
                    m(x, y + 1) = m(x, y + 2) = 1;
                    y += 2;
                }
        }
    }
    Hide(progress);
}

int32_t Thin_Image(Scan_Raster& r, ProgressLabel* progress) {
    const int32_t W = r.w_, H = r.h_;
    // Column by column (a column is a run of the raster), with its progress.
    const auto columns = [&](const char* caption, const auto& column) {
        Show(progress, caption, W - 1);
        for (int32_t x = 0; x < W; ++x) {
            if (x % 64 == 0) Value(progress, x);
            const std::size_t first = r.Index(x, 0);
            column(r.state_.data() + first, r.class_.data() + first);
        }
    };
    columns("細線化準備", [H](uint8_t* state, uint8_t*) {
        for (int32_t y = 0; y < H; ++y) state[y] = state[y] == 1 ? 11 : 10;
    });
    Show(progress, "細線化処理中－削り込み", 100);
    int32_t passes = 0;
    if (W >= 3 && H >= 3)
        for (;;) {
            ++passes;
            // Pixels deleted in the last pass become white, then the class plane takes the
            // snapshot for Thin_Pixel. Kept pixels (12) pass through unchanged.
            for (std::size_t i = 0; i < r.state_.size(); ++i) {
                if (r.state_[i] < 10) r.state_[i] = 10;
                r.class_[i] = r.state_[i];
            }
            int64_t deleted = 0;
            for (int32_t x = 1; x <= W - 2; ++x) {
                for (int32_t y = 1; y <= H - 2; ++y)
                    if (r.state_[r.Index(x, y)] == 11) deleted += Thin_Pixel(r, x, y);
                // An early return leaves mixed states behind, so the raster must not go on to
                // classification.
                if (x % 256 == 0 && Cancelled(r)) return passes;
            }
            Value(progress, std::min(passes, 100));
            if (deleted == 0) break;
        }
    // Kept (12) and untouched (11) pixels become one value, since the classification looks for 11
    // alone.
    columns("細線化後処理１", [H](uint8_t* state, uint8_t*) {
        for (int32_t y = 0; y < H; ++y) state[y] = state[y] < 11 ? 10 : 11;
    });
    columns("細線化後処理２", [H](uint8_t*, uint8_t* cls) { std::fill(cls, cls + H, uint8_t(10)); });
    Hide(progress);
    return passes;
}

void Classify_Line_Pixels(Scan_Raster& r, ProgressLabel* progress) {
    const int32_t W = r.w_, H = r.h_;
    std::fill(r.class_.begin(), r.class_.end(), uint8_t(10));
    Show(progress, "特徴点抽出処理中", W);
    for (int32_t x = 1; x <= W - 2; ++x) {
        if (x % 64 == 0) Value(progress, x);
        for (int32_t y = 1; y <= H - 2; ++y) {
            if (r.state_[r.Index(x, y)] != 11) continue;
            int v[9];
            for (int k = 0; k < 9; ++k) v[k] = int(r.state_[r.Index(x + Ring_DX[k], y + Ring_DY[k])]) - 10;
            int t = 0;
            // Each black run around the pixel adds 2. West and east alone give four changes, so
            // crossing number 2 and class 12.
            for (int k = 0; k < 8; ++k) t += std::abs(v[k] - v[k + 1]);
            const int crossing = t / 2;
            r.class_[r.Index(x, y)] = uint8_t(crossing == 0 ? 9 : 10 + crossing);
        }
    }
    Hide(progress);
}

void Trace_Lines(Scan_Raster& r, Map_Data& map, const Digitiser_Options& options, ProgressLabel* progress) {
    const int64_t L = options.Maximum_Object_Line_Length;
    Tracer t{r, map, L * L};
    const int32_t W = r.w_, H = r.h_;
    Show(progress, "ベクトル化処理中", 4);
    Value(progress, 1);
    // Crossings start first, then ends, branches and lone pixels. What is left for the third pass
    // are closed loops, which have neither end nor node.
    for (int pass = 1; pass <= 3; ++pass) {
        for (int32_t x = 1; x <= W - 2; ++x)
            for (int32_t y = 1; y <= H - 2; ++y) {
                const uint8_t c = t.C(x, y);
                if (pass == 1 && c == 14) t.From_Node(x, y);
                if (pass == 2 && c != 10 && c != 12) t.From_Node(x, y);
                if (pass == 3 && c == 12) {
                    // Class 13 makes the start a node, so the walk round the loop stops there and
                    // the line closes on its first vertex.
                    t.C(x, y) = 13;
                    t.From_Node(x, y);
                }
            }
        Value(progress, pass + 1);
    }
    Hide(progress);
}

// A stair is a one-pixel step followed by a step of the other kind (diagonal against straight),
// repeated unchanged. The points (0,0), (1,1), (3,1), (4,2), (6,2), (7,3), (9,3) become (0,0),
// (6,2), (7,3), (9,3). The first and last points stay, so ends still meet other lines.
void Simplify_Staircase(std::vector<Point_Data>& p) {
    const int32_t n = int32_t(p.size());
    if (n < 5) return;
    auto step = [&](int32_t i) { return Point_Data{p[size_t(i) + 1].X - p[size_t(i)].X, p[size_t(i) + 1].Y - p[size_t(i)].Y}; };
    auto same = [](const Point_Data& a, const Point_Data& b) { return a.X == b.X && a.Y == b.Y; };
    std::vector<Point_Data> out;
    int32_t c = 0;
    while (c <= n - 5) {
        out.push_back(p[size_t(c)]);
        const Point_Data a = step(c), b = step(c + 1);
        const bool diagonal = std::abs(a.X) == 1 && std::abs(a.Y) == 1 && (b.X == 0 || b.Y == 0);
        const bool straight = std::abs(a.X) + std::abs(a.Y) == 1 && b.X != 0 && b.Y != 0;
        if (diagonal || straight) {
            int32_t k = -1, i = c;
            Point_Data a2, b2;
            do {
                a2 = step(i + 2);
                b2 = step(i + 3);
                i += 2;
                ++k;
            } while (same(a2, a) && same(b2, b) && i < n - 4);
            // Goes back to the last pair compared. If its first step still matched, the next point
            // kept is i + 2, otherwise i + 1; here c is one less because of the increment below.
            i -= 2;
            if (same(a2, a))
                c = i + 1;
            else if (k >= 1)
                c = i;
        }
        ++c;
    }
    for (int32_t i = c; i < n; ++i) out.push_back(p[size_t(i)]);
    p = std::move(out);
}

void Clean_Traced_Lines(Map_Data& map, const Style_Presets& presets, int32_t first_line, int32_t first_object,
                        const Digitiser_Options& options, ProgressLabel* progress) {
    Map_Info& info = map.Current_Map_Info;
    for (int32_t i = first_line; i < info.Line_Num; ++i) {
        Map_Line& l = map.Line_Data[size_t(i)];
        Simplify_Staircase(l.Points);
        l.Point_Num = int32_t(l.Points.size());
    }
    Check_Line_Connection(map, progress);
    const bool has_lines = info.Line_Num > first_line;
    for (int32_t i = first_line; i < info.Line_Num; ++i) {
        // The kind with this index is added below, after the loop, so no other kind may be added
        // in between.
        map.Line_Data[size_t(i)].Kind[0].Kind = info.LineKind_Num;
        Set_Line_Rect(map, i);
    }
    if (has_lines) Add_LineKind(map, "線種" + std::to_string(info.LineKind_Num + 1), presets.Default_Line_Pattern, -1);
    if (info.Object_Num > first_object)
        Add_ObjectKind(map, "オブジェクト" + std::to_string(info.ObjectKind_Num + 1), Shape_Unspecified, -1);
    if (!has_lines) return;
    // Gap joining: this image's free ends onto the nearest line.
    for (int32_t i = 0; i < info.Line_Num; ++i) map.Line_Data[size_t(i)].Edit_Target = i >= first_line;
    clsSpatialIndexSearch index;
    Make_Line_Node_Index(map, float(options.Connect_Space), index,
                         [&](int32_t i) { return map.Line_Data[size_t(i)].Edit_Target; });
    for (int32_t i = first_line; i < info.Line_Num; ++i) {
        Map_Line& l = map.Line_Data[size_t(i)];
        if (l.End_Connect > 1) continue;
        // Earlier rounds may have connected this line meanwhile, so its state is determined again
        // before anything is divided.
        l.End_Connect = int16_t(Get_Line_Connect_Type(map, i, 0));
        if (l.End_Connect > 1) continue;
        LineDivide_and_Node(map, i, float(options.Connect_Space), index);
    }
    Check_Line_Connection(map, progress);
    Join_Until_Stable(map, first_line, progress);
    // Short branches: one end free, no longer than the cut length, deleted
    // together (the objects' lines renumbered once, not once a branch).
    std::vector<int32_t> branches;
    for (int32_t i = first_line; i < info.Line_Num; ++i) {
        const Map_Line& l = map.Line_Data[size_t(i)];
        if (l.End_Connect != 1) continue;
        float length = 0;
        for (int32_t v = 0; v + 1 < l.Point_Num; ++v)
            length += float(Get_Distance_Point(l.Points[size_t(v)], l.Points[size_t(v) + 1]));
        if (length <= float(options.Cut_Line_Length)) branches.push_back(i);
    }
    Delete_Lines(map, int32_t(branches.size()), branches, true, false);
    Check_Line_Connection(map, progress);
    // A node that lost its branch may have just two lines left, which can now become one.
    Join_Until_Stable(map, first_line, progress);
}

bool Convert_Scan_Image(Scan_Raster& r, Map_Data& map, const Style_Presets& presets, const Digitiser_Options& options,
                        ProgressLabel* progress) {
    // Taken before tracing, these counts mark where this image's lines and objects begin.
    const int32_t first_line = map.Current_Map_Info.Line_Num, first_object = map.Current_Map_Info.Object_Num;
    Prepare_Mask(r);
    Fill_Small_Blanks(r, options, progress);
    if (Cancelled(r)) return false;
    Thin_Image(r, progress);
    if (Cancelled(r)) return false;
    Classify_Line_Pixels(r, progress);
    Trace_Lines(r, map, options, progress);
    // From here on, a false return leaves the traced lines and points in the map.
    if (Cancelled(r)) return false;
    Clean_Traced_Lines(map, presets, first_line, first_object, options, progress);
    return !Cancelled(r);
}
