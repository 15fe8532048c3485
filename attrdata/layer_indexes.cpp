/*
 * Builds two lookups from the layers' rows and the map. Make_Layer_SpatialIndex enters the shape
 * of every row, tagged with its row number, into one index per layer. Make_LineKind_ObjGroup_Table
 * works out per layer which pattern of its kind a line takes, from the objects that use the line
 * at the layer's date. The two functions fill separate members of Layer_Indexes and don't depend
 * on each other, but both must run again when rows, layers or map lines change.
 */
#include "attrdata/layer_indexes.h"

#include "attrdata/accessors.h"
#include "attrdata/layer_rows.h"
#include "mapdata/time_query.h"

void Make_Layer_SpatialIndex(Layer_Indexes& ix, const Attribute_Data& ad, const Map_Data& map, const Rect_Data& e) {
    const int32_t layers = ad.Data_Info.Layer_Num;
    // Clearing before the resize gives each layer a new index; a resize alone would keep the old
    // entries.
    ix.Layer_SpatialIndex.clear();
    ix.Layer_SpatialIndex.resize(static_cast<size_t>(std::max(layers, 0)));
    // A margin of a twentieth of the extent's width for points and lines: 50 for a width of 1000.
    // Area layers pass 0.
    const float extra = (e.X2 - e.X1) / 20;
    std::vector<Object_Line_Item> lines;
    for (int32_t L = 0; L < layers; ++L) {
        clsSpatialIndexSearch& s = ix.Layer_SpatialIndex[static_cast<size_t>(L)];
        const Layer_Data& layer = ad.Layers[L];
        switch (layer.Shape) {
        case Layer_Point:
            s.Init(clsSpatialIndexSearch::Kind_Point, true, e.X1, e.Y1, e.X2, e.Y2, extra);
            s.Reserve(layer.Object_Num, layer.Object_Num);
            for (int32_t k = 0; k < layer.Object_Num; ++k) {
                Point_Data p;
                // A row for which no point is found is left out, while the tags of the others stay
                // their row numbers.
                if (Get_LayerObject_Point(ad, map, p.X, p.Y, k, L)) s.AddPoint(p, k);
            }
            break;
        case Layer_Line:
            s.Init(clsSpatialIndexSearch::Kind_Line, true, e.X1, e.Y1, e.X2, e.Y2, extra);
            for (int32_t k = 0; k < layer.Object_Num; ++k) {
                const int32_t n = Get_LayerObject_Lines(ad, map, lines, k, L);
                for (int32_t j = 0; j < n; ++j) {
                    const int32_t line = lines[static_cast<size_t>(j)].Line;
                    if (line < 0 || line >= map.Current_Map_Info.Line_Num) continue;
                    const Map_Line& ml = map.Line_Data[static_cast<size_t>(line)];
                    // All lines of a row carry the same tag k, so a hit on one of them leads back
                    // to the row.
                    if (ml.Point_Num > 0) s.AddLine(ml.Point_Num, ml.Points.data(), k);
                }
            }
            break;
        case Layer_Area:
            s.Init(clsSpatialIndexSearch::Kind_Rect, false, e.X1, e.Y1, e.X2, e.Y2, 0);
            for (int32_t k = 0; k < layer.Object_Num; ++k) s.AddRect(Get_LayerObject_Rect(ad, map, k, L), k);
            break;
        // Skips AddEnd as well, because Init was not called for this index.
        default: continue;  // movement layers: an empty index at their place
        }
        s.AddEnd();
    }
}

// Tries the patterns of each line kind in rising order and lets the first claim on a line stand.
// The table is a flat array of layers times lines, filled with 0 at the start, so unclaimed lines
// keep 0.
void Make_LineKind_ObjGroup_Table(Layer_Indexes& ix, const Attribute_Data& ad, const Map_Data& map) {
    const int32_t layers = std::max(ad.Data_Info.Layer_Num, 0);
    const int32_t line_num = std::max(map.Current_Map_Info.Line_Num, 0);
    ix.Line_Num = line_num;
    ix.Layer_LineKind_Table.assign(static_cast<size_t>(layers) * static_cast<size_t>(line_num), 0);
    const int32_t objects = std::min<int32_t>(map.Current_Map_Info.Object_Num, int32_t(map.Object_Data.size()));
    std::vector<char> marked(static_cast<size_t>(line_num));
    std::vector<int32_t> chosen;
    std::vector<Object_Line_Item> lines;
    for (int32_t L = 0; L < layers; ++L) {
        const Layer_Data& layer = ad.Layers[L];
        int32_t* row = ix.Layer_LineKind_Table.data() + static_cast<size_t>(L) * static_cast<size_t>(line_num);
        for (int32_t j = 0; j < map.Current_Map_Info.LineKind_Num; ++j) {
            const Line_Kind& kind = map.LineKind_Data[static_cast<size_t>(j)];
            // Starts at 1 because 0 in the table means the kind's own pattern.
            for (int32_t k = 1; k < kind.Pattern_Num && k < int32_t(kind.Pattern_Link.size()); ++k) {
                const int32_t g = kind.Pattern_Link[static_cast<size_t>(k)].ObjGroup;
                const bool layer_only = kind.Pattern_Link[static_cast<size_t>(k)].Layer_Only;
                const bool dummy_group =
                    g >= 0 && g < int32_t(layer.Dummy_Group.size()) && layer.Dummy_Group[static_cast<size_t>(g)];
                chosen.clear();
                // A Layer_Only pattern looks just at objects shown as rows of this layer, unless
                // the layer lists the group as a dummy group; then, as for other patterns, all map
                // objects of the group count.
                if (layer_only && !dummy_group) {
                    // The objects of the layer's own rows in the group.
                    for (int32_t r = 0; r < layer.Object_Num; ++r) {
                        if (Get_LayerObject_Kind(ad, r, L) != Layer_Object_Kind::Map_Object) continue;
                        const int32_t o = Get_LayerObject_Code(ad, r, L);
                        if (o >= 0 && o < objects && map.Object_Data[static_cast<size_t>(o)].Kind == g)
                            chosen.push_back(o);
                    }
                } else {
                    for (int32_t o = 0; o < objects; ++o)
                        if (map.Object_Data[static_cast<size_t>(o)].Kind == g) chosen.push_back(o);
                }
                // The marks belong to one pattern and have to be cleared before the next. An
                // object chosen twice does no harm, since a mark is only set.
                std::fill(marked.begin(), marked.end(), 0);
                for (int32_t o : chosen) {
                    const int32_t n = Get_Object_Lines_at_Time(map, o, layer.Date, lines);
                    for (int32_t m = 0; m < n; ++m) {
                        const Object_Line_Item& it = lines[static_cast<size_t>(m)];
                        if (it.Kind == j && it.Line >= 0 && it.Line < line_num)
                            marked[static_cast<size_t>(it.Line)] = 1;
                    }
                }
                // A line already given a pattern is left alone: if patterns 1 and 3 both claim it,
                // it keeps 1.
                for (int32_t l = 0; l < line_num; ++l)
                    if (marked[static_cast<size_t>(l)] && row[l] == 0) row[l] = k;
            }
        }
    }
}
