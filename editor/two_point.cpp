/*
 * Derives a scale, a degree rectangle and a placement transform from pairs of points, and parses
 * pasted point rows. No state is kept between calls; the functions that return bool write their
 * output parameter only on success, so a refused input leaves the caller's old value in place. The
 * rows Read_PointObject_List returns can go to Make_Capture_Transform, whose placed points refer
 * to them by Index, counted over the list passed in.
 */
#include "editor/two_point.h"

#include <cmath>

#include "common/numbers.h"

bool Scale_From_Two_Points(double d, double real, float& scale) {
    // Written as !(x > 0) so that NaN is refused too.
    if (!(d > 0) || !(real > 0) || !std::isfinite(d) || !std::isfinite(real)) return false;
    const double s = d / real;
    // A finite double can still overflow to infinity or shrink to 0 as a float.
    if (!std::isfinite(float(s)) || float(s) <= 0) return false;
    scale = float(s);
    return true;
}

bool IdoKedo_Rect_From_Two_Points(const TwoPoint_RefPoint& A, const TwoPoint_RefPoint& B, double lonA, double latA,
                                  double lonB, double latB, const Rect_Data& e, Rect_Data& rect) {
    const double dx = std::fabs(double(A.X) - B.X), dy = std::fabs(double(A.Y) - B.Y);
    if (!(dx > 0) || !(dy > 0)) return false;
    const double u = std::fabs(lonB - lonA) / dx;
    const double t = std::fabs(latB - latA) / dy;
    // u and t have no sign; the direction comes from the plus or minus in each line, as longitude
    // grows eastward and latitude shrinks with growing Y.
    rect.X1 = float(lonA - (A.X - e.X1) * u);
    rect.Y1 = float(latA + (A.Y - e.Y1) * t);
    rect.X2 = float(lonB + (e.X2 - B.X) * u);
    rect.Y2 = float(latB - (e.Y2 - B.Y) * t);
    return true;
}

namespace {

std::string Trim_Blanks(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\r')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\r')) --b;
    return s.substr(a, b - a);
}

}  // namespace

std::vector<PointObject_Item> Read_PointObject_List(const std::string& clip, std::string& warning) {
    warning.clear();
    // Every line break becomes a field separator, so all rows form one line.
    std::vector<std::string> fields;
    std::string field;
    bool any = false;
    // Runs one step past the end with a tab made up there, which closes the last field.
    for (size_t i = 0; i <= clip.size(); ++i) {
        const char c = i < clip.size() ? clip[i] : '\t';
        if (c == '\r' && i + 1 < clip.size() && clip[i + 1] == '\n') continue;
        if (c == '\t' || c == '\n') {
            fields.push_back(Trim_Blanks(field));
            if (!fields.back().empty()) any = true;
            field.clear();
        } else {
            field += c;
        }
    }
    std::vector<PointObject_Item> items;
    if (!any) {
        warning = "クリップボードにデータがありません。";
        return items;
    }
    while (!fields.empty() && fields.back().empty()) fields.pop_back();
    // Two rows of three fields; the empty fields after the last line break are already gone.
    if (fields.size() < 6) {
        warning = "２地点以上のデータを使用してください。";
        return items;
    }
    for (size_t i = 0; i + 2 < fields.size(); i += 3) {
        if (fields[i].empty()) continue;
        items.push_back({fields[i], float(Lenient_Number_Value(fields[i + 1])), float(Lenient_Number_Value(fields[i + 2]))});
    }
    return items;
}

bool Make_Capture_Transform(const std::vector<PointObject_Item>& items, const TwoPoint_RefPoints& p,
                            Capture_Transform& t) {
    if (p[0].Index < 0 || p[1].Index < 0 || size_t(p[0].Index) >= items.size() || size_t(p[1].Index) >= items.size())
        return false;
    const PointObject_Item& a = items[size_t(p[0].Index)];
    const PointObject_Item& b = items[size_t(p[1].Index)];
    const double ix = double(b.X) - a.X, iy = double(b.Y) - a.Y;
    const double mx = double(p[1].X) - p[0].X, my = double(p[1].Y) - p[0].Y;
    if (ix == 0 || iy == 0 || mx == 0 || my == 0) return false;
    t.Scale_X = mx / ix;
    t.Scale_Y = my / iy;
    // Solved from the first point: items at 100 and 300 placed at 10 and 30 give scale 0.1 and
    // offset 10 - 0.1 * 100 = 0.
    t.Offset_X = p[0].X - t.Scale_X * a.X;
    t.Offset_Y = p[0].Y - t.Scale_Y * a.Y;
    return true;
}
