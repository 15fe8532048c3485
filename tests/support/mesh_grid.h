// What the benchmarks of 100,000 rows and more draw and classify: the grid
// of square area objects over shared edges (cols x rows cells of 10 map
// units, every edge a line of its own shared by the two cells beside it),
// a layer of the cells, and a map of scattered point objects.
#pragma once

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "attrdata/accessors.h"
#include "attrdata/attribute_data.h"
#include "attrdata/attribute_env.h"
#include "mapdata/map_build.h"
#include "mapdata/map_rect.h"
#include "styles/style_presets.h"

// Where node (i, j) of the grid lies, and the points of the edge between two
// nodes (both ends included).
using Mesh_Node = std::function<Point_Data(int i, int j)>;
using Mesh_Edge = std::function<std::vector<Point_Data>(Point_Data a, Point_Data b)>;

inline Point_Data Straight_Node(int i, int j) { return {i * 10.0f, j * 10.0f}; }
inline std::vector<Point_Data> Straight_Edge(Point_Data a, Point_Data b) { return {a, b}; }

// Clears the map and makes the grid: the line kind "境界", the object group
// "メッシュ", cell (i, j) as object j * cols + i named "c<n>" with its centre
// (i * 10 + 5, j * 10 + 5) as representative point.  The extent is left to
// the caller.
inline void Make_Mesh_Grid(Map_Data& m, int cols, int rows, const Mesh_Node& node = Straight_Node,
                           const Mesh_Edge& edge = Straight_Edge) {
    Clear_MapData(m);
    Add_LineKind(m, "境界", Line_Pattern{}, -1);
    Add_ObjectKind(m, "メッシュ", Shape_Polygon, -1);
    m.ObjectKind_Data[0].Use_LineKind.assign(1, true);
    m.Line_Data.resize(size_t((rows + 1) * cols + (cols + 1) * rows) + 1);
    auto line = [&](Point_Data a, Point_Data b) {
        const int32_t n = m.Current_Map_Info.Line_Num++;
        Map_Line& l = m.Line_Data[size_t(n)];
        Init_Line(l);
        l.Points = edge(a, b);
        l.Point_Num = static_cast<int32_t>(l.Points.size());
        return n;
    };
    std::vector<int32_t> across(size_t((rows + 1) * cols)), down(size_t((cols + 1) * rows));
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i < cols; ++i) across[size_t(j * cols + i)] = line(node(i, j), node(i + 1, j));
    for (int i = 0; i <= cols; ++i)
        for (int j = 0; j < rows; ++j) down[size_t(i * rows + j)] = line(node(i, j), node(i, j + 1));
    m.Object_Data.resize(size_t(cols * rows) + 1);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            const int32_t n = m.Current_Map_Info.Object_Num++;
            Map_Object& o = m.Object_Data[size_t(n)];
            Init_Object(o);
            o.Kind = 0;
            o.Shape = Shape_Polygon;
            o.Names[0].Name1 = "c" + std::to_string(n);
            o.Center[0] = {i * 10.0f + 5, j * 10.0f + 5};
            for (int32_t l : {across[size_t(j * cols + i)], down[size_t((i + 1) * rows + j)],
                              across[size_t((j + 1) * cols + i)], down[size_t(i * rows + j)]})
                o.Element.push_back(Object_Element{l, 0, {}});
            o.Element_Num = 4;
        }
    Set_All_Object_Rect(m);
    for (int32_t l = 0; l < m.Current_Map_Info.Line_Num; ++l) Set_Line_Rect(m, l);
}

// Starts the attribute data with the layer "メッシュ" of every object of the
// map, a row per object in order, named as the object, its symbol and label
// at the object's representative point; then the data item `title` (unit
// `unit`) of the values text(row).  The layer is an area layer unless
// `layer_kind` says otherwise.
inline void Add_Mesh_Layer(Attribute_Data& ad, const Map_Data& m, const std::string& title, const std::string& unit,
                           const std::function<std::string(int32_t row)>& text, int32_t layer_kind = Layer_Area) {
    Redim_HAIRETU_Majar(ad, false);
    Attribute_Env env{&m, &Program_Style_Presets, 1};
    const int32_t n = m.Current_Map_Info.Object_Num;
    Add_Layer(ad, env, "メッシュ", layer_kind, -1, n, 0);
    std::vector<std::string> texts(static_cast<size_t>(n));
    for (int32_t r = 0; r < n; ++r) {
        Layer_Object& o = ad.Layer_Objects[size_t(r)];
        const Map_Object& mo = m.Object_Data[size_t(r)];
        o.Object_Number = r;
        o.Name = mo.Names[0].Name1;
        o.Symbol_Point = o.Label_Point = {mo.Center[0].X, mo.Center[0].Y};
        texts[size_t(r)] = text(r);
    }
    Add_DataItem(ad, env, 0, title, unit, texts, true);
}

// Clears the map and makes n point objects of the group "地点", named
// "地点<n>", scattered uniformly over the box (seeded, so the same every
// time); the map's extent is the box.
inline void Make_Point_Map(Map_Data& m, int32_t n, const Rect_Data& box, unsigned seed) {
    Clear_MapData(m);
    Add_ObjectKind(m, "地点", Shape_Point, -1);
    m.Object_Data.resize(size_t(n) + 1);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> x(box.X1, box.X2), y(box.Y1, box.Y2);
    for (int32_t i = 0; i < n; ++i) {
        Map_Object& o = m.Object_Data[size_t(i)];
        Init_Object(o);
        o.Kind = 0;
        o.Shape = Shape_Point;
        o.Names[0].Name1 = "地点" + std::to_string(i);
        o.Center[0].X = x(rng);
        o.Center[0].Y = y(rng);
        o.Rect = {o.Center[0].X, o.Center[0].Y, o.Center[0].X, o.Center[0].Y};
    }
    m.Current_Map_Info.Object_Num = n;
    m.Current_Map_Info.Extent = box;
}
