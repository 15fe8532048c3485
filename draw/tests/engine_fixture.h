// Small maps and data sets for the tests of the map drawing engine, built
// in memory: a 3 x 3 mesh of area objects (jittered inner nodes, a hole in
// the centre cell), a line network, point objects and an aggregated object
// of two cells, with one attribute layer over each.
//
// Map coordinates are canvas pixels: the view shows (0, 0)-(300, 550) on a
// 300 x 550 canvas at scale 1, and the base size is 100, so a size of p
// percent is p pixels.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <string>
#include <vector>

#include "attrdata/accessors.h"
#include "attrdata/attribute_data.h"
#include "attrdata/mode_styles.h"
#include "attrdata/tests/attr_fixture.h"
#include "draw/canvas.h"
#include "draw/draw_map.h"
#include "draw/map_pass.h"
#include "mapdata/dates.h"
#include "mapdata/map_build.h"
#include "mapdata/map_rect.h"
#include "styles/style_presets.h"
#include "test_support.h"

namespace engine_test {

constexpr int kW = 300, kH = 550;

// Colours of the classes a, b, c.
constexpr int32_t Class_Colours[3] = {RGB_Color(230, 60, 40), RGB_Color(40, 160, 60), RGB_Color(50, 80, 220)};

// The inner nodes of the mesh move by up to 12 map units.
inline Point_Data Mesh_Node(int i, int j) {
    const bool inner = i > 0 && i < 3 && j > 0 && j < 3;
    const float dx = inner ? static_cast<float>(((i * 7 + j * 3) % 5 - 2) * 6) : 0;
    const float dy = inner ? static_cast<float>(((i * 3 + j * 5) % 5 - 2) * 6) : 0;
    return {i * 100.0f + dx, j * 100.0f + dy};
}

// The hole of the centre cell.
inline std::vector<Point_Data> Hole_Ring() { return {{130, 130}, {170, 130}, {170, 170}, {130, 170}, {130, 130}}; }

struct Engine_Map {
    Map_Data map;
    std::vector<int32_t> cells;     // map objects, cell (i, j) at j * 3 + i
    std::vector<int32_t> roads;     // line objects
    std::vector<int32_t> stations;  // point objects
    int32_t prefecture = -1;        // aggregated object of cells (0, 0) and (1, 0)
    int32_t hole_line = -1;
    int32_t right_edge_22 = -1;  // the right edge of cell (2, 2)
    int32_t road_b = -1;         // the road line shared by roads 1 and 3
    std::vector<int32_t> mesh_lines;
};

inline int32_t Add_Line(Map_Data& m, const std::vector<Point_Data>& pts, int32_t kind) {
    Map_Info& info = m.Current_Map_Info;
    const int32_t n = info.Line_Num;
    Redim_Line_Data(m, n);
    Map_Line& l = m.Line_Data[n];
    Init_Line(l);
    l.Point_Num = static_cast<int32_t>(pts.size());
    l.Points = pts;
    l.Kind = {{kind, -1, -1}};
    l.Kind_Num = 1;
    info.Line_Num = n + 1;
    return n;
}

inline int32_t Add_Object(Map_Data& m, int32_t group, const std::string& name, int16_t shape,
                          const std::vector<Object_Element>& elements, Point_Data centre) {
    Map_Info& info = m.Current_Map_Info;
    const int32_t n = info.Object_Num;
    Redim_Object_Data(m, n);
    Map_Object& o = m.Object_Data[n];
    Init_Object(o);
    o.Kind = group;
    o.Shape = shape;
    o.Names[0].Name1 = name;
    o.Center[0].X = centre.X;
    o.Center[0].Y = centre.Y;
    o.Element = elements;
    o.Element_Num = static_cast<int32_t>(elements.size());
    info.Object_Num = n + 1;
    return n;
}

inline Object_Element Always(int32_t n) { return Object_Element{n, 0, {}}; }

// The right edge of cell (2, 2) is in use until the end of 1999 only.
inline Engine_Map Make_Engine_Map() {
    Engine_Map e;
    Map_Data& m = e.map;
    Clear_MapData(m);
    m.Current_Map_Info.Time_Mode = true;
    m.Current_Map_Info.Coordinate.System = System_None;
    Line_Pattern boundary;
    boundary.Main.Color = RGB_Color(0, 0, 0);
    Add_LineKind(m, "境界", boundary, -1);
    Line_Pattern road;
    road.Main.Color = RGB_Color(90, 90, 90);
    Add_LineKind(m, "道路", road, -1);
    const int32_t g_mesh = Add_ObjectKind(m, "メッシュ", Shape_Polygon, -1);
    const int32_t g_road = Add_ObjectKind(m, "道路", Shape_Line, -1);
    const int32_t g_station = Add_ObjectKind(m, "駅", Shape_Point, -1);
    const int32_t g_pref = Add_ObjectKind(m, "県", Shape_Polygon, -1);
    for (int32_t g = 0; g < 4; ++g) m.ObjectKind_Data[g].Use_LineKind.assign(2, true);
    m.ObjectKind_Data[g_pref].Type = ObjGroup_Aggregated;
    m.ObjectKind_Data[g_pref].Use_ObjGroup.assign(4, true);

    int32_t h[4][3], v[4][3];  // h[j][i]: edge from node (i, j) to (i + 1, j); v[i][j]: (i, j) to (i, j + 1)
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 3; ++i)
            e.mesh_lines.push_back(h[j][i] = Add_Line(m, {Mesh_Node(i, j), Mesh_Node(i + 1, j)}, 0));
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j)
            e.mesh_lines.push_back(v[i][j] = Add_Line(m, {Mesh_Node(i, j), Mesh_Node(i, j + 1)}, 0));
    e.hole_line = Add_Line(m, Hole_Ring(), 0);
    e.mesh_lines.push_back(e.hole_line);
    e.right_edge_22 = v[3][2];
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            std::vector<Object_Element> el = {Always(h[j][i]), Always(h[j + 1][i]), Always(v[i][j]),
                                              Always(v[i + 1][j])};
            if (i == 1 && j == 1) el.push_back(Always(e.hole_line));
            if (i == 2 && j == 2) el[3].Span_Num = 1, el[3].Span = {Time_Span{-1, Make_Date(1999, 12, 31)}};
            const Point_Data c{i * 100.0f + 50, j * 100.0f + (i == 1 && j == 1 ? 20.0f : 50.0f)};
            e.cells.push_back(Add_Object(m, g_mesh, "セル" + std::to_string(j * 3 + i + 1), Shape_Polygon, el, c));
        }
    const int32_t a = Add_Line(m, {{0, 350}, {150, 350}}, 1);
    e.road_b = Add_Line(m, {{150, 350}, {300, 350}}, 1);
    const int32_t c = Add_Line(m, {{150, 350}, {150, 450}}, 1);
    e.roads.push_back(Add_Object(m, g_road, "道路1", Shape_Line, {Always(a)}, {75, 350}));
    e.roads.push_back(Add_Object(m, g_road, "道路2", Shape_Line, {Always(e.road_b)}, {225, 350}));
    e.roads.push_back(Add_Object(m, g_road, "道路3", Shape_Line, {Always(c)}, {150, 400}));
    e.roads.push_back(Add_Object(m, g_road, "道路4", Shape_Line, {Always(e.road_b)}, {225, 350}));
    for (int k = 0; k < 3; ++k)
        e.stations.push_back(
            Add_Object(m, g_station, "駅" + std::to_string(k + 1), Shape_Point, {}, {50.0f + 100 * k, 500}));
    e.prefecture = Add_Object(m, g_pref, "県", Shape_Polygon, {Always(e.cells[0]), Always(e.cells[1])}, {100, 50});
    Set_All_Object_Rect(m);
    for (int32_t l = 0; l < m.Current_Map_Info.Line_Num; ++l) Set_Line_Rect(m, l);
    m.Current_Map_Info.Extent = {0, 0, kW, kH};
    return e;
}

// A layer over the given map objects, rows named as the objects, symbols at
// the objects' representative points.
inline int32_t Add_Engine_Layer(Attribute_Data& ad, const Map_Data& map, const std::string& name, int32_t kind,
                                const std::vector<int32_t>& objects, int32_t date = -1) {
    const int32_t L = attr_test::Add_Object_Layer(ad, map, name, kind, objects, date);
    for (size_t r = 0; r < objects.size(); ++r) {
        Layer_Object& o = ad.Layer_Objects[ad.Layers[L].First_Object + r];
        o.Symbol_Point = {map.Object_Data[objects[r]].Center[0].X, map.Object_Data[objects[r]].Center[0].Y};
        o.Label_Point = o.Symbol_Point;
    }
    ad.Layers[L].Object_Mark = Program_Style_Presets.Default_Mark_Info;
    return L;
}

// A category item "a"/"b"/"c" (empty: missing) drawn in the given mode, with
// the class colours above, plain class lines of width 1 in the class colour
// and solid class tiles of that colour.
inline int32_t Add_Class_Item(Attribute_Data& ad, const Map_Data& map, int32_t layer, const std::string& title,
                              const std::vector<std::string>& texts, Solo_Mode mode) {
    Attribute_Env env{&map, &Program_Style_Presets, 1};
    EXPECT_TRUE(Add_DataItem(ad, env, layer, title, "CAT", texts, true));
    const int32_t item = ad.Layers[layer].Item_Num - 1;
    Data_Item& it = Get_Item_Ref(ad, item, layer);
    it.Mapping_Mode = mode;
    for (int32_t c = 0; c < it.Class_Num; ++c) {
        Class_Data& cd = ad.Classes[it.First_Class + c];
        cd.Color = Class_Colours[c % 3];
        cd.Line = Set_LinePattern_Color_Width(Line_Pattern{}, cd.Color, 1);
        cd.Tile = Program_Style_Presets.Default_Tile_Pattern;
        cd.Tile.Kind = 8;
        cd.Tile.Line.Main.Color = cd.Color;
    }
    return item;
}

// A numeric item from number texts (empty: missing).
inline int32_t Add_Value_Item(Attribute_Data& ad, const Map_Data& map, int32_t layer, const std::string& title,
                              const std::vector<std::string>& texts, Solo_Mode mode) {
    Attribute_Env env{&map, &Program_Style_Presets, 1};
    EXPECT_TRUE(Add_DataItem(ad, env, layer, title, "", texts, true));
    const int32_t item = ad.Layers[layer].Item_Num - 1;
    Get_Item_Ref(ad, item, layer).Mapping_Mode = mode;
    return item;
}

// A solid tile of the colour.
inline Tile_Pattern Solid_Tile(int32_t colour) {
    Tile_Pattern t = Program_Style_Presets.Default_Tile_Pattern;
    t.Kind = 8;
    t.Line.Main.Color = colour;
    return t;
}

// Appends a graph dataset of the items (0-based, one solid colour each) to
// the layer's block (the layer's graph datasets must be the last ones):
// a pie 40 pixels across at a full total of 16, a value chart 60 x 40 with
// an axis 0 .. 10 by 5 and a green line.
inline GraphDataSet& Add_Graph_DataSet(Attribute_Data& ad, int32_t layer, Graph_Type kind,
                                       const std::vector<int32_t>& items, const std::vector<int32_t>& colours) {
    Layer_Data& ly = ad.Layers[layer];
    if (ly.Graph.Num == 0) ly.Graph.First = static_cast<int32_t>(ad.Graph_DataSets.size());
    GraphDataSet g;
    g.Title = "グラフ" + std::to_string(ly.Graph.Num);
    g.Graph_Kind = kind;
    g.Item_Num = static_cast<int16_t>(items.size());
    for (size_t k = 0; k < items.size(); ++k) {
        g.Item[k] = items[k] + 1;
        g.Item_Tile[k] = Solid_Tile(colours[k]);
    }
    g.Share_Line = Program_Style_Presets.Default_Line_Pattern;
    g.Max_Size = 40;
    g.Max_Value = 16;
    g.Band_Ratio = 0.5f;
    g.Value_Size = 60;
    g.Value_Ratio = 1.5f;
    g.Axis_Max = 10;
    g.Axis_Interval = 5;
    g.Value_Line = Set_LinePattern_Color_Width(Line_Pattern{}, RGB_Color(20, 150, 40), 1);
    g.Frame_Tile = Solid_Tile(RGB_Color(255, 255, 255));
    g.Frame_Line = Program_Style_Presets.Default_Line_Pattern;
    ad.Graph_DataSets.push_back(g);
    ly.Graph.Num += 1;
    ad.Data_Count.Graph_DataSet_Num = static_cast<int32_t>(ad.Graph_DataSets.size());
    return ad.Graph_DataSets.back();
}

// A view style that draws nothing of its own: no frame, no backgrounds,
// missing values hidden, paint order by rows.
inline Accessory_Setting Plain_Style() {
    Accessory_Setting s;
    s.Map_Frame.Frame_Line.Main.Style = -1;
    s.Map_Frame.Background.Kind = 7;
    s.Map_Frame.Object_Inner.Kind = 7;
    s.Point_Paint_Order = 0;
    s.Missing_Legend.Show = 0;
    s.Missing_Legend.Paint_Fill = Program_Style_Presets.Default_Tile_Pattern;
    s.Missing_Legend.Paint_Fill.Line.Main.Color = RGB_Color(128, 128, 128);
    s.Missing_Legend.Hatch_Fill = s.Missing_Legend.Paint_Fill;
    for (Mark_Info& m : s.Missing_Legend.Marks) m = Program_Style_Presets.Default_Mark_Info;
    s.Missing_Legend.Line = Set_LinePattern_Color_Width(Line_Pattern{}, RGB_Color(128, 128, 128), 1);
    return s;
}

// A drawing context showing (0, 0)-(300, 550) at scale 1, with one mark
// shape: a filled circle (shape 0), and a bar from the centre to the right
// (shape 1).
inline Draw_Context Engine_Context() {
    Build_Test_Defaults();
    Draw_Context c{Program_Style_Presets};
    Reset_View(c, 1, 100);
    c.Map_View.View_Rect = {0, 0, kW, kH};
    c.Map_View.Visible_Rect = c.Map_View.View_Rect;
    c.Map_View.Map_Extent = c.Map_View.View_Rect;
    c.Map_View.Device_Rect = {0, 0, kW, kH};
    c.Draw_MinLineWidth = 1;
    c.Mark_Shape_Table = {1, 0, 0, 0, 100, 100, 1,                          // circle
                          1, 1, 1, 4, 0,   -15, 100, -15, 100, 15, 0, 15};  // bar
    c.Mark_Shape_Index = {0, 7};
    return c;
}

inline QRgb Rgb_Of(int32_t c) { return qRgb(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff); }
inline bool Is_Colour(const QImage& img, int x, int y, int32_t c) {
    return (img.pixel(x, y) & 0xffffff) == (Rgb_Of(c) & 0xffffff);
}
inline bool Is_White(const QImage& img, int x, int y) { return (img.pixel(x, y) & 0xffffff) == 0xffffff; }

// A point inside cell k (away from its edges and the hole).
inline Point_Data Cell_Inner_Point(int k) {
    const int i = k % 3, j = k / 3;
    return {i * 100.0f + 50, i == 1 && j == 1 ? 122.0f : j * 100.0f + 50};
}

// The data set over the engine map: layer 0 the mesh, 1 the roads, 2 the
// stations, 3 the prefecture.
struct Engine_Data {
    Engine_Map em = Make_Engine_Map();
    Attribute_Data ad;
    Accessory_Setting style = Plain_Style();
    Draw_Context ctx = Engine_Context();
    Map_Draw_Record record;
    Engine_Data() {
        Redim_HAIRETU_Majar(ad, false);
        Add_Engine_Layer(ad, em.map, "メッシュ", Layer_Area, em.cells, Make_Date(2010, 1, 1));
        Add_Engine_Layer(ad, em.map, "道路", Layer_Line, em.roads);
        Add_Engine_Layer(ad, em.map, "駅", Layer_Point, em.stations);
        Add_Engine_Layer(ad, em.map, "県", Layer_Area, {em.prefecture});
        ad.ObjectKind_Mark.assign(4, Program_Style_Presets.Default_Mark_Info);
    }
};

// The mesh painted in three classes on its layer dated 1 January 1990, with a
// thick black frame, figures and a legend position: the map that the
// driver's tests and the output tests draw whole.
struct Class_Map_Data : Engine_Data {
    int32_t item = 0;
    Figure_Lists figures;
    std::vector<Point_Data> positions{Point_Data{}};
    Class_Map_Data() {
        ad.Layers[0].Date = Make_Date(1990, 1, 1);
        item = Add_Class_Item(ad, em.map, 0, "区分", {"a", "b", "c", "a", "b", "c", "a", "b", "c"}, Solo_Mode::Paint);
        ad.Data_Info.Current_Layer = 0;
        ad.Layers[0].Current_Item = item;
        style.Map_Frame.Frame_Line = Set_LinePattern_Color_Width(Line_Pattern{}, RGB_Color(0, 0, 0), 2);
    }
    Map_Draw_Data Data() {
        Map_Draw_Data d{ad, em.map, style};
        d.Figures = &figures;
        d.Legend_Positions = &positions;
        return d;
    }
};

// Draws onto a white image through a pass made for the call.
template <class F> QImage Render(Engine_Data& d, F&& draw, std::vector<Draw_Message>* messages = nullptr) {
    QImage img = White_Image(kW, kH);
    QPainter p(&img);
    Draw_Canvas dc(p, d.ctx);
    Map_Draw_Pass pass(dc, d.ad, d.em.map, d.style, d.record);
    pass.Begin_Data();
    draw(pass);
    if (messages) *messages = pass.All_Messages();
    return img;
}

inline std::string Keep_Dir() {
    const char* k = std::getenv("ZV_KEEP");
    return k ? k : "";
}
inline void Keep_Image(const QImage& img, const std::string& name) {
    if (!Keep_Dir().empty()) img.save(QString::fromStdString(Keep_Dir() + "/" + name + ".png"));
}

}  // namespace engine_test
