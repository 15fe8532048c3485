/*
 * Builds a KML 2.1 document from the current data item of the layer in view and writes it to disk,
 * with a legend picture beside it when asked. The writer's constructor reads classes, missing
 * flags and heights once for the whole layer, and its other methods work from these arrays by row.
 * Document appends to one growing text: styles first, then folders of placemarks, then the legend
 * overlay. Each placemark names its style by an id built from the same class index, so the ids in
 * both places must stay alike. Geometry is worked out in map coordinates and turned into degrees
 * before it is written.
 */
#include "webexport/kml_document.h"

#include <algorithm>
#include <cmath>

#include "attrdata/accessors.h"
#include "attrdata/layer_rows.h"
#include "attrdata/search_condition.h"
#include "common/file_util.h"
#include "common/object_rings.h"
#include "draw/view_transform.h"
#include "mapdata/distance.h"
#include "mapdata/map_geometry.h"
#include "mapdata/polygon.h"
#include "mapdata/projection.h"

namespace {

// Indexed directly by the option Altitude_Mode, so that option must lie in 0 to 2. Index 0 is also
// the case in which no heights are read and no third coordinate is written.
const char* const Altitude_Modes[3] = {"clampToGround", "relativeToGround", "absolute"};

// Holds references to the source and the options, so both must outlive the writer. The members
// initialise in the order they are declared: s and o come first because ad, map, L, D, shape and
// kml are read through them and through each other. Moving one up would read a member that is not
// set yet.
struct Kml_Writer {
    const Web_Export_Source& s;
    const KML_Options& o;
    const Attribute_Data& ad = s.Attr;
    const Map_Data& map = s.Map;
    const int32_t L = s.Layer;
    const int32_t D = ad.Layers[L].Current_Item;
    const int32_t shape = ad.Layers[L].Shape;
    const Mode_Kml kml = Solo_Mode_Of(Get_Data_Mode(ad, D, L)).Kml;
    const bool class_styles = kml == Mode_Kml::Class_Styles;  // else plus and minus symbol styles
    // Class index per row. After the constructor, -1 is left only on rows that get no class, and
    // those appear in neither a class folder nor the name folder.
    std::vector<int32_t> classes;
    std::vector<bool> missing;
    std::vector<double> heights;
    double height_max = 0;
    // Number of class folders and styles, one more than the real classes when missing values get a
    // class of their own.
    int32_t class_count = 0;
    bool missing_class = false;
    std::string out;

    Kml_Writer(const Web_Export_Source& src, const KML_Options& options) : s(src), o(options) {
        classes = Get_All_Object_Class(ad, D, L);
        missing = Get_Missing_Flags(ad, D, L);
        class_count = Get_Data_ClassCount(ad, D, L);
        // Gives missing values a class behind the real ones when the legend shows them. With 5
        // real classes (0 to 4), rows at -1 become 5 and class_count becomes 6. The rows must be
        // renumbered before the count is raised, or they would get 6 and match no folder.
        if (shape != Layer_Line && Get_DataItem(ad, D, L).Missing_Num > 0 && s.Style.Missing_Legend.Show == -1) {
            missing_class = true;
            for (int32_t& c : classes)
                if (c == -1) c = class_count;
            ++class_count;
        }
        // Height_Item is read only in the modes that use heights. In mode 0 heights stays empty
        // and height_max 0, which makes Altitude return 0 for each row.
        if (o.Altitude_Mode != 0) {
            heights = Get_Data_Values(ad, o.Height_Item, L);
            height_max = Get_Data_Max(ad, o.Height_Item, L);
        }
    }

    void Line(const std::string& text) { (out += text) += CrLf; }
    static void Line(std::string& b, const std::string& text) { (b += text) += CrLf; }

    // Scales the row's height value so that the largest one reaches Max_Height: a value of 50 with
    // a maximum of 200 and Max_Height 10000 gives 2500. The test for a maximum of 0 keeps the
    // division defined. A row whose value of the item D is missing stands at 0.
    double Altitude(int32_t row) const {
        if (missing[std::size_t(row)] || height_max == 0 || heights.empty()) return 0;
        return heights[std::size_t(row)] / height_max * o.Max_Height;
    }
    std::string Alt_Line() const { return std::string("<altitudeMode>") + Altitude_Modes[o.Altitude_Mode] + "</altitudeMode>"; }
    std::string Extrude_Line() const { return std::string("<extrude>") + (o.Extrude ? "1" : "0") + "</extrude>"; }

    // Takes the points by value because a ring may have to be turned round. Rings, outer ones and
    // holes alike, are written in the direction for which Get_Loop_Direction returns 1; a line
    // keeps its own order. All points share one altitude.
    std::string Coordinates(std::vector<Point_Data> pts, double altitude, bool ring) const {
        if (ring && Get_Loop_Direction(int32_t(pts.size()), pts) != 1) std::reverse(pts.begin(), pts.end());
        std::string b;
        Line(b, "<coordinates>");
        for (const Point_Data& p : pts) {
            std::string l = Degree_Text(p.X) + "," + Degree_Text(p.Y);
            if (o.Altitude_Mode != 0) l += "," + Single_Text(altitude);
            Line(b, l);
        }
        Line(b, "</coordinates>");
        return b;
    }

    // Half the drawn width of a symbol of size percent, as kilometres on
    // the ground at the map point (X, Y).
    double Ground_Radius_Km(float size, float X, float Y) const {
        // View_Scale turns map units into pixels, so dividing the pixel size by it gives the width
        // in map units, and the half of that is the radius. A symbol of 40 pixels at scale 0.01 is
        // 4000 units wide, radius 2000; on a plane map that is returned as 2 km.
        const double scale = s.Ctx.Map_View.View_Scale;
        if (scale <= 0) return 0;
        const double r = Size_to_Pixel(s.Ctx, size) / scale / 2;
        const Map_Info& info = map.Current_Map_Info;
        if (info.Coordinate.System == System_Plane) return r / 1000;
        // On other maps the map unit counts as a kilometre, and the projection's local scale k is
        // divided out, since the same ground length is drawn longer where k is larger. Without a
        // known scale k is taken as 1.
        const double k = Get_Projection_Scale(X, Y, info).value_or(1);
        return k > 0 ? r / k : r;
    }

    // Outline of the symbol round the object's symbol point, as a finished coordinates element. It
    // is empty when the point has no position in degrees or a circle has no radius; Placemark then
    // writes no geometry.
    std::string Symbol_Ring(int32_t row, float size, double altitude) const {
        const Layer_Object& lo = ad.Layer_Objects[std::size_t(ad.Layers[L].First_Object + row)];
        float lon = 0, lat = 0;
        if (!Map_to_World(map, lo.Symbol_Point.X, lo.Symbol_Point.Y, lon, lat)) return {};
        float dlat = 0, dlon = 0;
        // The radius becomes separate steps in latitude and longitude, because a degree of
        // longitude covers less ground away from the equator. Using one step for both would
        // distort the symbol.
        Km_to_Degree(float(Ground_Radius_Km(size, lo.Symbol_Point.X, lo.Symbol_Point.Y)), lat, dlat, dlon);
        std::vector<Point_Data> pts;
        const float x = lon, y = lat;
        // 1 is a square, 2 a diamond, 3 a triangle pointing north and 4 one pointing south. Other
        // values give a circle.
        switch (o.Symbol_Shape) {
            case 1: pts = {{x - dlon, y - dlat}, {x + dlon, y - dlat}, {x + dlon, y + dlat}, {x - dlon, y + dlat}}; break;
            case 2: pts = {{x, y - dlat}, {x + dlon, y}, {x, y + dlat}, {x - dlon, y}}; break;
            case 3: pts = {{x, y + dlat}, {x + dlon, y - dlat}, {x - dlon, y - dlat}}; break;
            case 4: pts = {{x, y - dlat}, {x + dlon, y + dlat}, {x - dlon, y + dlat}}; break;
            default:
                if (dlon > 0 && dlat > 0) {
                    // The angle step shrinks as the circle grows, so that large circles stay
                    // smooth. Radii that sum to 0.02 degree give 1 / 0.2 = 5, cut to 0.2 and so 32
                    // points; a sum of 1 degree gives 0.1 and 63 points.
                    const double step = std::min(0.2, 1.0 / ((double(dlon) + dlat) * 10));
                    for (double t = 0; t <= 6.28 + 1e-9; t += step)
                        pts.push_back({float(x + dlon * std::cos(t)), float(y - dlat * std::sin(t))});
                }
        }
        if (pts.empty()) return {};
        // A LinearRing must end on its first point. The loop above stops just short of a full
        // turn, so this also draws the last edge of the circle. The ring stays closed if
        // Coordinates reverses it.
        pts.push_back(pts.front());
        return Coordinates(pts, altitude, true);
    }

    // Limits a placemark to a range of screen sizes: a viewer shows it while the box covers
    // between lod_min and lod_max pixels. The box comes from two opposite corners of the object's
    // rectangle, the first taken as north-west and the second as south-east.
    std::string Region(int32_t row, float lod_min, float lod_max) const {
        const Rect_Data r = Get_LayerObject_Rect(ad, map, row, L);
        float west = 0, north = 0, east = 0, south = 0;
        Map_to_World(map, r.X1, r.Y1, west, north);
        Map_to_World(map, r.X2, r.Y2, east, south);
        // An object of shape 0 has its box widened on all four sides by the ground radius of the
        // layer's mark. A box round a bare point would have no extent, and its size on the screen
        // could never reach a minimum.
        if (Get_LayerObject_Shape(ad, map, row, L) == 0) {
            const Layer_Object& lo = ad.Layer_Objects[std::size_t(ad.Layers[L].First_Object + row)];
            float lon = 0, lat = 0;
            if (Map_to_World(map, lo.Symbol_Point.X, lo.Symbol_Point.Y, lon, lat)) {
                float dlat = 0, dlon = 0;
                Km_to_Degree(float(Ground_Radius_Km(ad.Layers[L].Object_Mark.Font.Size, lo.Symbol_Point.X,
                                                    lo.Symbol_Point.Y)),
                             lat, dlat, dlon);
                north += dlat, south -= dlat, west -= dlon, east += dlon;
            }
        }
        std::string b;
        Line(b, "<Region>");
        Line(b, "<LatLonAltBox>");
        Line(b, "<north>" + Degree_Text(north) + "</north>");
        Line(b, "<west>" + Degree_Text(west) + "</west>");
        Line(b, "<south>" + Degree_Text(south) + "</south>");
        Line(b, "<east>" + Degree_Text(east) + "</east>");
        Line(b, "</LatLonAltBox>");
        Line(b, "<Lod>");
        Line(b, "<minLodPixels>" + Single_Text(lod_min) + "</minLodPixels>");
        Line(b, "<maxLodPixels>" + Single_Text(lod_max) + "</maxLodPixels>");
        Line(b, "</Lod>");
        Line(b, "</Region>");
        return b;
    }

    // Gives "title: value(unit)" followed by end, with the legend's word for missing values handed
    // to the lookup. The result is not escaped for XML, so it belongs inside a CDATA section,
    // where the break tag in end stays markup for the viewer.
    std::string Value_Line(int32_t row, int32_t item, const char* end) const {
        std::string unit;
        const std::string v =
            Data_Variant_Text(Get_Data_Value_Text(ad, row, item, L, s.Style.Missing_Legend.Word, unit));
        return Get_Data_Title(ad, item, L) + ": " + v + Get_Data_Unit_Paren(ad, item, L) + end;
    }

    // The height item is added only when heights are in use; in mode 0 Height_Item is not read.
    std::string Description(int32_t row) const {
        std::string t = Value_Line(row, D, "<br>");
        if (o.Altitude_Mode != 0) t += Value_Line(row, o.Height_Item, "<br>");
        return t;
    }

    // Collects the object's loops, marks holes by nesting depth, lets Object_Rings_As_Filled
    // rebuild the rings, and then writes one Polygon per outer ring. An object without loops gives
    // an empty text, and its placemark has no geometry.
    std::string Polygon_Geometry(int32_t row) const {
        Loop_Table table;
        std::vector<Loop_Line> loop_lines;
        const int32_t n = Get_LayerObject_Loops(ad, map, row, L, table, loop_lines);
        if (n <= 0) return {};
        std::vector<int32_t> depth;
        Get_Loop_Depth(map, n, table, loop_lines, depth);
        std::vector<std::vector<Point_Data>> loops(static_cast<std::size_t>(n));
        std::vector<bool> holes;
        for (int32_t k = 0; k < n; ++k) {
            std::vector<Point_Data>& pts = loops[std::size_t(k)];
            const int32_t c = Get_Loop_Points(map, k, 0, table, loop_lines, pts, false);
            // The returned count decides how many points are kept; a negative count is treated as
            // 0, since a negative size would turn into a huge one.
            pts.resize(std::size_t(std::max(c, 0)));
            // Depth counts the loops around this one, so odd depths are holes: a lake in an island
            // is 1, an islet in that lake is 2 and is filled again.
            holes.push_back(depth[std::size_t(k)] % 2 == 1);
        }
        // Rings other programs take as a valid polygon, filled as the map
        // fills them (Object_Rings_As_Filled, in the map's coordinates,
        // where its rings meet), then in degrees: a polygon of each outer
        // ring, with the holes that lie in it.
        struct Polygon_Rings {
            std::vector<Point_Data> Outer;
            std::vector<std::vector<Point_Data>> Holes;
        };
        std::vector<Filled_Ring> rings = Object_Rings_As_Filled(loops, holes);
        for (Filled_Ring& r : rings) {
            for (Point_Data& p : r.Points) p = Get_Point_of_Kind(map.Current_Map_Info, p, 2);
            // Done after the conversion, so that neighbours which fall on the same position only
            // in degrees are dropped too.
            Drop_Repeated_Points(r.Points);
        }
        // Must run before the points are moved out of rings below, as it needs them to find the
        // outer ring of each hole. The result is an index into rings, or negative for a hole
        // without an owner.
        const std::vector<int> owners = Hole_Owners(rings);
        std::vector<Polygon_Rings> polygons;
        // Translates an index in rings to one in polygons. With the rings outer, hole, outer, the
        // entry of ring 2 is 1. The outer rings are all placed first, so a hole listed ahead of
        // its owner still finds it.
        std::vector<std::size_t> polygon_of(rings.size(), 0);
        for (std::size_t k = 0; k < rings.size(); ++k) {
            if (rings[k].Hole) continue;
            polygon_of[k] = polygons.size();
            polygons.push_back({std::move(rings[k].Points), {}});
        }
        // A hole no outer ring holds has nothing to be cut from.
        for (std::size_t k = 0; k < rings.size(); ++k)
            if (rings[k].Hole && owners[k] >= 0)
                polygons[polygon_of[std::size_t(owners[k])]].Holes.push_back(std::move(rings[k].Points));
        // Every ring of the object stands at the object's height.
        const double altitude = Altitude(row);
        std::string b;
        // A placemark takes a single geometry, so several polygons need the wrapper. The same test
        // must close it after the loop.
        if (polygons.size() > 1) Line(b, "<MultiGeometry>");
        for (const Polygon_Rings& poly : polygons) {
            Line(b, "<Polygon>");
            Line(b, Alt_Line());
            Line(b, Extrude_Line());
            Line(b, "<outerBoundaryIs>");
            Line(b, "<LinearRing>");
            b += Coordinates(poly.Outer, altitude, true);
            Line(b, "</LinearRing>");
            Line(b, "</outerBoundaryIs>");
            // One boundary per hole: a boundary holds a single ring, and
            // readers keep only one ring of a boundary that holds more.
            for (const auto& h : poly.Holes) {
                Line(b, "<innerBoundaryIs>");
                Line(b, "<LinearRing>");
                b += Coordinates(h, altitude, true);
                Line(b, "</LinearRing>");
                Line(b, "</innerBoundaryIs>");
            }
            Line(b, "</Polygon>");
        }
        if (polygons.size() > 1) Line(b, "</MultiGeometry>");
        return b;
    }

    // Writes one LineString per line of the object, all at the height of the row. When no line is
    // left the text is empty.
    std::string Line_Geometry(int32_t row) const {
        std::vector<Object_Line_Item> lines;
        const int32_t n = Get_LayerObject_Lines(ad, map, lines, row, L);
        // Repeated vertices dropped; a line without length left out.
        std::vector<std::vector<Point_Data>> kept;
        for (int32_t k = 0; k < n; ++k) {
            std::vector<Point_Data> pts;
            Get_Line_Points(map, lines[std::size_t(k)].Line, 2, 1, pts);
            Drop_Repeated_Points(pts);
            if (pts.size() >= 2) kept.push_back(std::move(pts));
        }
        std::string b;
        if (kept.size() > 1) Line(b, "<MultiGeometry>");
        for (const std::vector<Point_Data>& pts : kept) {
            Line(b, "<LineString>");
            Line(b, Alt_Line());
            Line(b, Extrude_Line());
            b += Coordinates(pts, Altitude(row), false);
            Line(b, "</LineString>");
        }
        if (kept.size() > 1) Line(b, "</MultiGeometry>");
        return b;
    }

    // The size of the row's symbol in percent of the base size.
    float Symbol_Size(int32_t row) const {
        // Outside the sized-symbol mode each symbol has the size of the layer's mark.
        if (kml != Mode_Kml::Sized_Symbols) return ad.Layers[L].Object_Mark.Font.Size;
        const MarkSize_Setting& ms = Get_Item_Ref(ad, D, L).Settings.Size_Settings;
        if (ms.Max_Value == 0) return 0;
        // The square root makes the symbol's area, not its width, proportional to the value: with
        // a full size of 10 at 100, a value of 25 gives 5. The sign is dropped here; Placemark
        // shows it through the plus or minus style.
        return float(ms.Mark.Font.Size * std::sqrt(std::abs(Get_Data_Value(ad, D, row, L))) / std::sqrt(ms.Max_Value));
    }

    // Builds either the object itself or, with name_flag, a point that carries its name and the
    // extra data items. An object outside the map view gives an empty text, so callers can append
    // the result unchecked. k is the class index used in the style id.
    std::string Placemark(int32_t row, int32_t k, bool name_flag) const {
        if (!Check_LayerObject_in_View(ad, map, s.Ctx.Map_View, row, L)) return {};
        const std::string name = Xml_Escape(Get_LayerObject_StoredName(ad, row, L));
        std::string b;
        Line(b, "<Placemark>");
        Line(b, "<name>" + name + "</name>");
        if (name_flag) {
            std::string t = Description(row) + "<br>";
            for (int32_t j : o.Name_Items) t += Value_Line(row, j, "<BR>");
            Line(b, "<description><![CDATA[" + Cdata_Safe(t) + "]]></description>");
            if (o.Name_Region) b += Region(row, o.Name_Min, o.Name_Max);
            float lon = 0, lat = 0;
            const Layer_Object& lo = ad.Layer_Objects[std::size_t(ad.Layers[L].First_Object + row)];
            Map_to_World(map, lo.Symbol_Point.X, lo.Symbol_Point.Y, lon, lat);
            Line(b, "<Point>");
            Line(b, Alt_Line());
            Line(b, "<extrude>0</extrude>");
            b += Coordinates({{lon, lat}}, Altitude(row), false);
            Line(b, "</Point>");
            Line(b, "</Placemark>");
            return b;
        }
        Line(b, "<description><![CDATA[" + Cdata_Safe(Description(row)) + "]]>");
        Line(b, "</description>");
        // These ids must match the ones Document defines. PolyColMinus is defined there only if
        // the item's minimum is below 0, which is the case whenever a row comes to use it here.
        if (shape == Layer_Line)
            Line(b, "<styleUrl>#LineCol" + std::to_string(k) + "</styleUrl>");
        else if (class_styles)
            Line(b, "<styleUrl>#PolyCol" + std::to_string(k) + "</styleUrl>");
        else
            Line(b, Get_Data_Value(ad, D, row, L) < 0 ? "<styleUrl>#PolyColMinus</styleUrl>"
                                                      : "<styleUrl>#PolyColPlus</styleUrl>");
        if (o.Region) b += Region(row, o.Region_Min, o.Region_Max);
        if (shape == Layer_Line) {
            b += Line_Geometry(row);
        } else if (shape == Layer_Area && class_styles) {
            // Only areas coloured by class are drawn with their own boundaries. Points, and areas
            // shown by sized symbols, get a symbol outline at the symbol point instead.
            b += Polygon_Geometry(row);
        } else {
            // A symbol of size 0 has no outline: the placemark keeps its
            // name and description without a geometry.
            const float size = Symbol_Size(row);
            const std::string ring = size != 0 ? Symbol_Ring(row, size, Altitude(row)) : std::string();
            if (!ring.empty()) {
                Line(b, "<Polygon>");
                Line(b, Alt_Line());
                Line(b, Extrude_Line());
                Line(b, "<outerBoundaryIs>");
                Line(b, "<LinearRing>");
                b += ring;
                Line(b, "</LinearRing>");
                Line(b, "</outerBoundaryIs>");
                Line(b, "</Polygon>");
            }
        }
        Line(b, "</Placemark>");
        return b;
    }

    // One shared style for polygons. fill 0 leaves only the outline, so fill_color has no effect
    // then; an outline width of 0 switches the outline off as well.
    void Poly_Style(const std::string& id, int fill, int32_t fill_color) {
        const int32_t w = o.Outline_Width;
        Line("<Style id=\"" + id + "\">");
        Line("<LineStyle>");
        Line("<color>" + Kml_Color(o.Outline_Color, o.Alpha) + "</color>");
        Line("<width>" + std::to_string(w) + "</width>");
        Line("</LineStyle>");
        Line("<PolyStyle>");
        Line("<color>" + Kml_Color(fill_color, o.Alpha) + "</color>");
        Line("<fill>" + std::to_string(fill) + "</fill>");
        Line(std::string("<outline>") + (w == 0 ? "0" : "1") + "</outline>");
        Line("</PolyStyle>");
        Line("</Style>");
    }

    // Applied in the object folders and the name folder alike, so a row that fails the condition
    // gets neither a shape nor a name.
    bool Row_Taken(int32_t row) const { return Check_Object_Condition(ad, row, L); }

    // Starts the text afresh and moves it out at the end, so the member out is not to be read
    // afterwards.
    std::string Document(const std::string& legend_href) {
        out = Utf8_Bom;
        Line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
        Line("<kml xmlns=\"http://earth.google.com/kml/2.1\">");
        Line("<Document>");
        Line("<name>" + Xml_Escape(Get_Data_Title(ad, D, L)) + "</name>");
        const int32_t first = Get_Data_ClassStart(ad, D, L);
        // Asked for again because class_count may include the class of missing values, which has
        // no entry in ad.Classes. Indexing with it would read past the item's classes.
        const int32_t real_classes = Get_Data_ClassCount(ad, D, L);
        if (shape == Layer_Line) {
            for (int32_t k = 0; k < class_count; ++k) {
                Line("<Style id=\"LineCol" + std::to_string(k) + "\">");
                Line("<LineStyle>");
                Line("<color>" + Kml_Color(ad.Classes[std::size_t(first + k)].Color, o.Alpha) + "</color>");
                Line("<width>" + std::to_string(o.Outline_Width) + "</width>");
                Line("</LineStyle>");
                Line("</Style>");
            }
        } else if (class_styles) {
            for (int32_t k = 0; k < class_count; ++k) {
                // The extra class has no colour of its own and is drawn unfilled, by its outline
                // alone.
                if (k < real_classes)
                    Poly_Style("PolyCol" + std::to_string(k), 1, ad.Classes[std::size_t(first + k)].Color);
                else
                    Poly_Style("PolyCol" + std::to_string(k), 0, 0);
            }
        } else {
            const MarkSize_Setting& ms = Get_Item_Ref(ad, D, L).Settings.Size_Settings;
            Poly_Style("PolyColPlus", 1, ms.Mark.Fill.Line.Main.Color);
            if (Get_Data_Min(ad, D, L) < 0) Poly_Style("PolyColMinus", 1, ms.Negative_Tile.Line.Main.Color);
        }
        const int32_t rows = ad.Layers[L].Object_Num;
        if (class_styles) {
            const std::vector<std::string> captions = Get_Class_Captions(ad, D, L, 0);
            for (int32_t k = 0; k < class_count; ++k) {
                Line("<Folder>");
                // The class of missing values gets the fixed caption; the size test also falls
                // back to it rather than read past the end of captions.
                const std::string caption =
                    k < real_classes && std::size_t(k) < captions.size() ? captions[std::size_t(k)] : "欠損値";
                Line("<name>" + Xml_Escape(caption) + "</name>");
                // Goes through all rows for each class, so placemarks are grouped by class and
                // keep the row order within it. A row has one class and so lands in one folder at
                // most.
                for (int32_t i = 0; i < rows; ++i)
                    if (classes[std::size_t(i)] == k && Row_Taken(i)) out += Placemark(i, k, false);
                Line("</Folder>");
            }
        } else {
            Line("<Folder>");
            Line(std::string("<name>") + Solo_Mode_Of(Solo_Mode::Symbol_Size).Caption + "</name>");
            for (int32_t i = 0; i < rows; ++i)
                if (Row_Taken(i)) out += Placemark(i, 0, false);
            Line("</Folder>");
        }
        if (o.Object_Name) {
            Line("<Folder>");
            Line("<name>オブジェクト名</name>");
            // The -1 test leaves out rows without a class. Missing values that were given a class
            // in the constructor do get their names here.
            for (int32_t i = 0; i < rows; ++i)
                if (classes[std::size_t(i)] != -1 && Row_Taken(i)) out += Placemark(i, classes[std::size_t(i)], true);
            Line("</Folder>");
        }
        if (o.Legend) {
            char alpha[4];
            // The mask keeps the number to two hex digits, which fit the buffer with their
            // terminator: 128 gives "80" and the colour 80FFFFFF. KML puts alpha first, and white
            // leaves the picture's own colours unchanged.
            std::snprintf(alpha, sizeof alpha, "%02X", o.Alpha & 0xff);
            Line("<Folder>");
            Line("<name>凡例</name>");
            Line("<ScreenOverlay>");
            Line("<Icon>");
            Line("<href>" + Xml_Escape(legend_href) + "</href>");
            Line("</Icon>");
            Line(std::string("<color>") + alpha + "FFFFFF</color>");
            // Fractions count from the lower left, so (0, 1) is the upper left corner. Setting it
            // for both the picture and the screen pins the legend to the upper left of the view.
            Line("<overlayXY x=\"0\" y=\"1\" xunits=\"fraction\" yunits=\"fraction\"/>");
            Line("<screenXY x=\"0\" y=\"1\" xunits=\"fraction\" yunits=\"fraction\"/>");
            Line("</ScreenOverlay>");
            Line("</Folder>");
        }
        Line("</Document>");
        Line("</kml>");
        return std::move(out);
    }
};

}  // namespace

// F/B.kml gives F/B_legend.png. If nothing is left without the extension, the whole path serves as
// the base, so the name never shrinks to the suffix alone.
std::string KML_Legend_Path(const std::string& path) {
    std::string base = Remove_Extension(path);
    if (base.empty()) base = path;
    return base + "_legend.png";
}

// Makes the text only and writes no file. legend_href goes into the overlay as it is given, apart
// from XML escaping.
std::string Make_KML_Document(const Web_Export_Source& src, const KML_Options& options,
                              const std::string& legend_href) {
    Kml_Writer w(src, options);
    return w.Document(legend_href);
}

// The document refers to the legend by file name alone, which viewers resolve against the
// document's own folder, so the two files must stay together. legend_png receives the picture's
// path and hands back its bytes; false from it ends the export with a message.
bool KML_Map(const Web_Export_Source& src, const KML_Options& options, const std::string& path,
             const std::function<bool(const std::string& legend_path, std::string& png)>& legend_png,
             std::string& message) {
    const std::string legend = KML_Legend_Path(path);
    const std::string text = Make_KML_Document(src, options, Get_File_Name(legend));
    if (!options.Legend || !legend_png) return Write_Export_File(path, text, message);
    std::string png;
    // The picture is made before anything is written here, so a failure at this point has not yet
    // replaced an existing document.
    if (!legend_png(legend, png)) {
        message = legend + "\r\n" + "凡例画像を保存できませんでした。";
        return false;
    }
    // Both files go to one call, so a single result and message cover the pair.
    return Write_Export_Set({{legend, png}, {path, text}}, message);
}
