// The outlines of an aggregated object across periods against GEOS: at
// each related date the outline lines equal the boundary of the union of
// the members' polygons at that date, and the outline over all periods is
// the union of those line sets.
#include <geos_c.h>

#include <set>

#include "editpanel/aggr_outline.h"
#include "mapdata/time_query.h"
#include "session_fixture.h"

namespace {

struct Outline_Geos {
    GEOSContextHandle_t h = GEOS_init_r();
    ~Outline_Geos() { GEOS_finish_r(h); }
    GEOSGeometry* Square(float x, float y) {
        GEOSCoordSequence* s = GEOSCoordSeq_create_r(h, 5, 2);
        const float px[5] = {x, x + 10, x + 10, x, x}, py[5] = {y, y, y + 10, y + 10, y};
        for (unsigned i = 0; i < 5; ++i) GEOSCoordSeq_setXY_r(h, s, i, px[i], py[i]);
        return GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, s), nullptr, 0);
    }
    GEOSGeometry* Lines(const Map_Data& m, const std::vector<int32_t>& lines) {
        std::vector<GEOSGeometry*> parts;
        for (int32_t l : lines) {
            const Map_Line& ml = m.Line_Data[size_t(l)];
            GEOSCoordSequence* s = GEOSCoordSeq_create_r(h, unsigned(ml.Point_Num), 2);
            for (int32_t i = 0; i < ml.Point_Num; ++i) GEOSCoordSeq_setXY_r(h, s, unsigned(i), ml.Points[size_t(i)].X, ml.Points[size_t(i)].Y);
            parts.push_back(GEOSGeom_createLineString_r(h, s));
        }
        return GEOSGeom_createCollection_r(h, GEOS_MULTILINESTRING, parts.data(), unsigned(parts.size()));
    }
};

}  // namespace

TEST_F(Session_Test, AggregatedOutlineEqualsTheUnionBoundaryAtEveryDate) {
    Grid_Map();
    m.Current_Map_Info.Time_Mode = true;
    // Squares: 0 lower left (Grid_Map), 1 lower right, 2 upper left.
    Add_Test_Object(m, 0, "右下", {1, 3, 8, 10});
    Add_Test_Object(m, 0, "左上", {2, 4, 7, 9});
    Add_ObjectKind(m, "県", Shape_Polygon, -1);
    m.ObjectKind_Data[2].Type = ObjGroup_Aggregated;
    for (Object_Kind& k : m.ObjectKind_Data) k.Use_ObjGroup = {true, false, false};
    const int32_t a = Add_Test_Object(m, 2, "全体", {0, 1, 2});
    // The lower right member until the end of 2000, the upper left one from
    // the next day: one date for both changes; another change in 2005.
    Map_Object& o = m.Object_Data[size_t(a)];
    o.Element[1].Span = {{-1, Make_Date(2000, 12, 31)}};
    o.Element[1].Span_Num = 1;
    o.Element[2].Span = {{Make_Date(2001, 1, 1), Make_Date(2004, 12, 31)}};
    o.Element[2].Span_Num = 1;
    Settle(m);

    Edit_Object_State st;
    std::vector<int32_t> dates;
    ASSERT_GT(Get_AggrObject_relatedTime(m, st, a, dates), 0);
    const float origin[3][2] = {{0, 0}, {10, 0}, {0, 10}};
    Outline_Geos g;
    std::set<int32_t> all;
    for (int32_t d : dates) {
        SCOPED_TRACE(d);
        std::vector<GEOSGeometry*> members;
        for (int k = 0; k < 3; ++k) {
            const Object_Element& e = o.Element[size_t(k)];
            const bool in = e.Span_Num == 0 || ((e.Span[0].Start == -1 || e.Span[0].Start <= d) &&
                                                (e.Span[0].End == -1 || d <= e.Span[0].End));
            if (in) members.push_back(g.Square(origin[k][0], origin[k][1]));
        }
        GEOSGeometry* coll = GEOSGeom_createCollection_r(g.h, GEOS_MULTIPOLYGON, members.data(), unsigned(members.size()));
        GEOSGeometry* un = GEOSUnaryUnion_r(g.h, coll);
        GEOSGeometry* want = GEOSBoundary_r(g.h, un);
        std::vector<Object_Line_Item> items;
        const int32_t n = Get_Object_Lines_at_Time(m, a, d, items, false);
        std::vector<int32_t> lines;
        for (int32_t i = 0; i < n; ++i) lines.push_back(items[size_t(i)].Line);
        all.insert(lines.begin(), lines.end());
        GEOSGeometry* got = g.Lines(m, lines);
        EXPECT_EQ(GEOSEquals_r(g.h, got, want), 1);
        for (GEOSGeometry* x : {coll, un, want, got}) GEOSGeom_destroy_r(g.h, x);
    }
    // The dates of the shared change collapse into one.
    EXPECT_EQ(std::count(dates.begin(), dates.end(), Make_Date(2001, 1, 1)), 0);
    const std::vector<int32_t> outline = Get_AggrOuterLine_AllTime(m, st, a);
    EXPECT_EQ(outline, std::vector<int32_t>(all.begin(), all.end()));
    // Line 8 lies between the two lower squares until 2000 and on the
    // border later; line 2 the other way round: both are in.
    EXPECT_EQ(outline, (std::vector<int32_t>{0, 1, 2, 3, 4, 6, 7, 8, 9, 10}));
    // Outside time-space mode: the lines without periods, shared ones
    // dropped (area group).
    m.Current_Map_Info.Time_Mode = false;
    EXPECT_EQ(Get_AggrOuterLine_AllTime(m, st, a).size(), 8u);
}
