/*
 * Moves display points between the rows of a layer, and from rows into data items. Each command
 * walks rows 0 to Object_Num - 1 of one layer and, where it needs the row's object, gets it
 * through Row. A point comes from Get_LayerObject_Point, from Get_Object_InnerPoint or from what
 * the row already stores. A row that yields no point is skipped and the loop goes on with the
 * next. Only Get_Positions_As_Data converts coordinates; the other commands store map coordinates
 * as they are.
 */
#include "mainwindow/position_commands.h"

#include <cmath>
#include <vector>

#include "attrdata/accessors.h"
#include "attrdata/layer_rows.h"
#include "common/numbers.h"
#include "mapdata/area.h"
#include "mapdata/projection.h"

namespace {

// Returns a reference, so callers can read the point or assign to it. Anything but Label selects
// Symbol_Point, which is why Get_Positions_As_Data handles Representative before it calls this.
Point_Data& Row_Position(Layer_Object& o, Row_Point which) {
    return which == Row_Point::Label ? o.Label_Point : o.Symbol_Point;
}

// Layer_Objects is one array shared by the layers, so r counts from the layer's First_Object: with
// First_Object 40, row 3 is element 43. Neither index is checked.
Layer_Object& Row(Attribute_Data& ad, int32_t layer, int32_t r) {
    return ad.Layer_Objects[static_cast<size_t>(ad.Layers[static_cast<size_t>(layer)].First_Object + r)];
}

}  // namespace

std::array<std::string, 2> Position_Item_Titles(Coord_System system, Row_Point which) {
    static const char* const heads[] = {"代表点", "記号表示位置", "ラベル表示位置"};
    const std::string h = heads[static_cast<int>(which)];
    if (system == System_LatLong) return {h + "経度", h + "緯度"};
    // Plane rectangular coordinates call the easting Y and the northing X, so the first item, the
    // easting, is titled Ｙ.
    if (system == System_Plane) return {h + "Ｙ", h + "Ｘ"};
    return {h + "Ｘ", h + "Ｙ"};
}

std::string Get_Positions_As_Data(Attribute_Data& ad, const Attribute_Env& env, const Map_Data& map, int32_t layer,
                                  Row_Point which) {
    const Layer_Data& ly = ad.Layers[static_cast<size_t>(layer)];
    std::vector<std::string> first(static_cast<size_t>(ly.Object_Num)), second(first.size());
    for (int32_t r = 0; r < ly.Object_Num; ++r) {
        float x = 0, y = 0;
        if (which == Row_Point::Representative) {
            // Both strings of this row stay empty, and r still advances, so later rows keep their
            // own index.
            if (!Get_LayerObject_Point(ad, map, x, y, r, layer)) continue;  // stays missing
        } else {
            const Point_Data p = Row_Position(Row(ad, layer, r), which);
            x = p.X;
            y = p.Y;
        }
        float a = x, b = y;
        Zahyo_to_IdoKedo(a, b, x, y, map.Current_Map_Info);
        first[static_cast<size_t>(r)] = General_Number_Text(a);
        second[static_cast<size_t>(r)] = General_Number_Text(b);
    }
    const auto titles = Position_Item_Titles(map.Current_Map_Info.Coordinate.System, which);
    Add_DataItem(ad, env, layer, titles[0], "", first, true);
    Add_DataItem(ad, env, layer, titles[1], "", second, true);
    static const char* const done[] = {"代表点を取得しました。", "記号表示位置を取得しました。",
                                       "ラベル表示位置を取得しました。"};
    return done[static_cast<int>(which)];
}

bool Inner_Points_To_Positions(Attribute_Data& ad, const Map_Data& map, int32_t layer, Row_Point which) {
    const Layer_Data& ly = ad.Layers[static_cast<size_t>(layer)];
    if (ly.Shape != Layer_Area) return false;
    for (int32_t r = 0; r < ly.Object_Num; ++r) {
        Layer_Object& o = Row(ad, layer, r);
        float x = 0, y = 0;
        if (o.Kind == Layer_Object_Kind::Synthetic_Object) {
            // A synthetic object has no outline of its own: its stored point.
            if (!Get_LayerObject_Point(ad, map, x, y, r, layer)) continue;
        } else if (Get_Object_InnerPoint(map, o.Object_Number, x, y, ly.Date) < 0) {
            // A negative result means no inner point; going on here keeps x and y from overwriting
            // the stored position.
            continue;
        }
        Row_Position(o, which) = {x, y};
    }
    return true;
}

void Representative_Points_To_Positions(Attribute_Data& ad, const Map_Data& map, int32_t layer, Row_Point which) {
    const Layer_Data& ly = ad.Layers[static_cast<size_t>(layer)];
    for (int32_t r = 0; r < ly.Object_Num; ++r) {
        float x = 0, y = 0;
        if (Get_LayerObject_Point(ad, map, x, y, r, layer)) Row_Position(Row(ad, layer, r), which) = {x, y};
    }
}

void Symbol_To_Label_Positions(Attribute_Data& ad, const Map_Data& map, int32_t layer, float percent) {
    const Rect_Data& e = map.Current_Map_Info.Extent;
    // fabs keeps the root real when one pair of extent corners is swapped.
    const double size_reference = std::sqrt(std::fabs(double(e.X2 - e.X1) * double(e.Y2 - e.Y1)));
    const Layer_Data& ly = ad.Layers[static_cast<size_t>(layer)];
    for (int32_t r = 0; r < ly.Object_Num; ++r) {
        Layer_Object& o = Row(ad, layer, r);
        o.Label_Point.X = o.Symbol_Point.X;
        // An extent of 400 by 100 gives a reference of 200, so 5 percent adds 10 to Y.
        o.Label_Point.Y = static_cast<float>(o.Symbol_Point.Y + percent * size_reference / 100);
    }
}
