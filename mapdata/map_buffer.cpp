/*
 * Holds two whole maps side by side and merges the second into the first, converting points and
 * renumbering references on the way. Combine_MapData_Buffer first checks the counts, the
 * consistency of both slots and their coordinate systems, because its later steps index by those
 * counts and references directly. It builds the result in a local map and hands it over at the
 * end, so a refusal on the way leaves the current map and both slots as they were.
 * Transform_Buffer_Point reads the slot headers for each point, so both slots must stay filled
 * until the merge is done.
 */
#include "mapdata/map_buffer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/geometry.h"
#include "mapdata/datum.h"
#include "mapdata/map_build.h"
#include "mapdata/map_ops.h"
#include "mapdata/map_rect.h"
#include "mapdata/projection.h"

namespace {

const char* const Count_Overflow_Message = "結合後の地図データの数が扱える範囲を超えるため、地図を結合できません。";
const char* const LatLong_into_Plane_Message = "緯度経度座標系の地図を平面直角座標系の地図に結合することはできません。";
const char* const Plane_Zone_Message = "系番号または測地系の異なる平面直角座標系の地図は結合できません。";
const char* const Plane_No_Datum_Message = "測地系が設定されていない平面直角座標系の地図は結合できません。";
const char* const Bad_Zone_Message = "平面直角座標系の系番号が1～19の範囲にありません。";
const char* const Bad_Coordinate_Message = "地図の座標系または投影法の設定が正しくありません。";
const char* const Bad_Slot_Header = "結合する地図データに不整合があるため、地図を結合できません。";

// A negative slot number turns into a huge size_t in the cast, so at() throws for it just as it
// does for 2.
Map_Data& Slot_at(MapData_Buffer& buffer, int32_t slot) { return buffer.Slot.at(static_cast<std::size_t>(slot)); }
const Map_Data& Slot_at(const MapData_Buffer& buffer, int32_t slot) {
    return buffer.Slot.at(static_cast<std::size_t>(slot));
}

// Copies entries 0 .. count-1 of `from` over the first entries of `to`,
// growing `to` to at least `size` entries; entries `from` lacks stay blank.
template <typename T> void Copy_Entries(const std::vector<T>& from, int32_t count, std::vector<T>& to, std::size_t size) {
    // The vector is never shortened here, so a caller that needs an exact size must clear `to`
    // first. `size` must be at least the number of entries copied, or copy_n would write past the
    // end; callers meet this by deriving it from the same count.
    if (to.size() < size) to.resize(size);
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), from.size());
    std::copy_n(from.begin(), n, to.begin());
}

bool Known_Projection(const Coordinate_Info& c) { return Is_Map_Projection(c.Projection); }

// Shifts a latitude/longitude point from the datum `from` to the other one;
// an unset datum shifts nothing.
Coord_Status Shift_Datum(Geodetic_Datum from, double& latitude, double& longitude) {
    // The shift works on copies, which are written back only on success, so a failed conversion
    // leaves the caller's point as it was.
    double la = latitude, lo = longitude;
    Coord_Status s = Coord_Status::OK;
    if (from == Datum_Tokyo)
        s = Tokyo_to_JGD(latitude, longitude, la, lo);
    else if (from == Datum_JGD2000)
        s = JGD_to_Tokyo(latitude, longitude, la, lo);
    if (s == Coord_Status::OK) {
        latitude = la;
        longitude = lo;
    }
    return s;
}

// Widens before adding: 2147483647 + 1 gives 2147483648 here and can be compared with the limit,
// where a 32-bit sum would overflow.
int64_t Sum(int32_t a, int32_t b) { return int64_t(a) + int64_t(b); }

// Widens a group's flag vector to `size` entries: the first `keep` flags of
// the old vector go to positions from `offset` on, the rest are false.  A
// size of 0 keeps the vector as it is (a map without kinds or groups).
void Shift_Flags(std::vector<bool>& flags, int32_t keep, int32_t offset, int32_t size) {
    // With 3 line kinds in slot 0 and 2 in slot 1, a slot 1 group's flags {true, false} are called
    // with keep 2, offset 3, size 5 and become {false, false, false, true, false}. The caller must
    // keep offset + keep within size. A vector shorter than `keep` is read only to its end, and
    // the flags it lacks count as false.
    if (size <= 0) return;
    std::vector<bool> out(static_cast<std::size_t>(size), false);
    const int32_t n = std::min<int32_t>(keep, static_cast<int32_t>(flags.size()));
    for (int32_t i = 0; i < n; ++i) out[static_cast<std::size_t>(offset + i)] = flags[static_cast<std::size_t>(i)];
    flags = std::move(out);
}

}  // namespace

// Both differences are taken before X or Y is overwritten, since each result needs both old
// coordinates. For example, with X0 = Y0 = 1, Sine 1, Cosine 0, Scale 2, X1 = 10 and Y1 = 20, the
// point (3, 4) has differences 2 and 3 and becomes (4, 24).
void Transform_Zahyo(float& X, float& Y, const Zahyo_Transform& t) {
    const double dx = double(X) - t.X0, dy = double(Y) - t.Y0;
    const double x = (dx * t.Cosine - dy * t.Sine) * t.Scale + t.X1;
    const double y = (dx * t.Sine + dy * t.Cosine) * t.Scale + t.Y1;
    X = float(x);
    Y = float(y);
}

void Clear_MapData_Buffer(MapData_Buffer& buffer) {
    for (Map_Data& s : buffer.Slot) Clear_MapData(s);
}

void MapData_to_Buffer(const Map_Data& map, MapData_Buffer& buffer, int32_t slot) {
    Map_Data& s = Slot_at(buffer, slot);
    const Map_Info& h = map.Current_Map_Info;
    s.Current_Map_Info = h;
    s.Map_Compass = map.Map_Compass;
    s.Map_Precision = map.Map_Precision;
    // A lower bound for the slot's arrays, not their final size; a negative count asks for no
    // entries.
    auto need = [](int32_t count) { return static_cast<std::size_t>(std::max(count, 0)); };
    Copy_Entries(map.ObjectKind_Data, h.ObjectKind_Num, s.ObjectKind_Data, need(h.ObjectKind_Num));
    Copy_Entries(map.Object_Data, h.Object_Num, s.Object_Data, need(h.Object_Num));
    Copy_Entries(map.LineKind_Data, h.LineKind_Num, s.LineKind_Data, need(h.LineKind_Num));
    Copy_Entries(map.Line_Data, h.Line_Num, s.Line_Data, need(h.Line_Num));
}

void Buffer_to_MapData(const MapData_Buffer& buffer, int32_t slot, Map_Data& map) {
    const Map_Data& s = Slot_at(buffer, slot);
    const Map_Info& h = s.Current_Map_Info;
    map.Current_Map_Info = h;
    map.Map_Compass = s.Map_Compass;
    map.Map_Precision = s.Map_Precision;
    auto exact = [](int32_t count) { return static_cast<std::size_t>(std::max(count, 0)); };
    // Clearing first makes Copy_Entries build the array from blank entries at the exact size;
    // without it a longer old array would keep its tail. The same holds for the three arrays
    // below.
    map.LineKind_Data.clear();
    Copy_Entries(s.LineKind_Data, h.LineKind_Num, map.LineKind_Data, exact(h.LineKind_Num) + 1);
    map.Line_Data.clear();
    Copy_Entries(s.Line_Data, h.Line_Num, map.Line_Data, exact(h.Line_Num));
    map.Object_Data.clear();
    Copy_Entries(s.Object_Data, h.Object_Num, map.Object_Data, exact(h.Object_Num));
    map.ObjectKind_Data.clear();
    Copy_Entries(s.ObjectKind_Data, h.ObjectKind_Num, map.ObjectKind_Data, exact(h.ObjectKind_Num));
}

// `message` is written only on refusal. The order of the tests matters: a slot 1 without a system
// passes before slot 0 is looked at, since its points then need no common system.
bool Check_Buffer_Conversion(const MapData_Buffer& buffer, std::string& message) {
    const Coordinate_Info& c0 = buffer.Slot[0].Current_Map_Info.Coordinate;
    const Coordinate_Info& c1 = buffer.Slot[1].Current_Map_Info.Coordinate;
    auto refuse = [&](const char* text) {
        message = text;
        return false;
    };
    if (c1.System == System_None) return true;
    if (c1.System != System_LatLong && c1.System != System_Plane) return refuse(Bad_Coordinate_Message);
    if (c0.System == System_None) return true;
    if (c0.System != System_LatLong && c0.System != System_Plane) return refuse(Bad_Coordinate_Message);
    if (c1.System == System_LatLong && !Known_Projection(c1)) return refuse(Bad_Coordinate_Message);
    if (c0.System == System_LatLong && !Known_Projection(c0)) return refuse(Bad_Coordinate_Message);
    if (c1.System == System_LatLong) return c0.System == System_LatLong ? true : refuse(LatLong_into_Plane_Message);
    // Slot 1 is plane rectangular.
    if (c1.Zone < 1 || c1.Zone > 19) return refuse(Bad_Zone_Message);
    // The zone range was tested above, so two plane maps that both carry zone 0 are refused even
    // though their zones are equal. Two plane maps of the same zone pass here before the datum
    // test below, so they may both be without a datum.
    if (c0.System == System_Plane)
        return c0.Zone == c1.Zone && c0.Datum == c1.Datum ? true : refuse(Plane_Zone_Message);
    // Only a plane slot 1 going into latitude/longitude gets this far; the datum decides which
    // ellipsoid Transform_Buffer_Point uses.
    if (c1.Datum != Datum_Tokyo && c1.Datum != Datum_JGD2000) return refuse(Plane_No_Datum_Message);
    return true;
}

bool Transform_Buffer_Point(const MapData_Buffer& buffer, float& X, float& Y, const Zahyo_Transform& t,
                            std::string& message) {
    const Map_Info& h0 = buffer.Slot[0].Current_Map_Info;
    const Map_Info& h1 = buffer.Slot[1].Current_Map_Info;
    const Coordinate_Info& c0 = h0.Coordinate;
    const Coordinate_Info& c1 = h1.Coordinate;
    // The similarity transform is used in this branch alone; in the other cases `t` has no effect
    // on the point.
    if (c1.System == System_None) {
        Transform_Zahyo(X, Y, t);
        return true;
    }
    // Repeated for each point so that the function can be called on its own, outside
    // Combine_MapData_Buffer.
    if (!Check_Buffer_Conversion(buffer, message)) return false;
    // Into a map without a system the points keep the coordinates they have.
    if (c0.System == System_None) return true;

    // From here the point is held as lon/lat in slot 1's terms, shifted to slot 0's datum where
    // needed, and projected again with slot 0's header. X and Y are not written until the last
    // step, so a failure returns the point unchanged.
    double lon = X, lat = Y;
    Zahyo_to_IdoKedo(lon, lat, double(X), double(Y), h1);
    Coord_Status status = Coord_Status::OK;
    if (c1.System == System_LatLong) {
        if (c0.Datum != c1.Datum) status = Shift_Datum(c1.Datum, lat, lon);
    } else if (c0.System == System_LatLong) {
        // Plane rectangular: the "latitude" is the northing, the "longitude"
        // the easting.
        const int16_t ellipsoid = c1.Datum == Datum_Tokyo ? 1 : 2;
        // Separate outputs keep the northing and easting intact until the conversion is known to
        // have worked.
        double la = 0, lo = 0;
        status = Heimen_to_IdoKedo(ellipsoid, c1.Zone, lat, lon, la, lo);
        if (status == Coord_Status::OK) {
            lat = la;
            lon = lo;
            if (c0.Datum != c1.Datum) status = Shift_Datum(c1.Datum, lat, lon);
        }
    }
    if (status != Coord_Status::OK) {
        message = Coord_Status_Message(status);
        return false;
    }
    double x = X, y = Y;
    IdoKedo_to_Zahyo(x, y, lon, lat, h0);
    // Catches a projection result that is infinite or not a number before it reaches the map.
    if (!std::isfinite(x) || !std::isfinite(y)) {
        message = Coord_Status_Message(Coord_Status::Bad_Value);
        return false;
    }
    X = float(x);
    Y = float(y);
    return true;
}

bool Combine_MapData_Buffer(Map_Data& map, MapData_Buffer& buffer, bool join_same_names, const Zahyo_Transform& t,
                            bool clear_buffer, std::string& message) {
    const Map_Data& s0 = buffer.Slot[0];
    const Map_Data& s1 = buffer.Slot[1];
    const Map_Info& h0 = s0.Current_Map_Info;
    const Map_Info& h1 = s1.Current_Map_Info;
    // G, O, K and L stand for groups, objects, line kinds and lines. Slot 0's counts are also the
    // offsets added to slot 1's numbers below.
    const int32_t G0 = h0.ObjectKind_Num, O0 = h0.Object_Num, K0 = h0.LineKind_Num, L0 = h0.Line_Num;
    const int32_t G1 = h1.ObjectKind_Num, O1 = h1.Object_Num, K1 = h1.LineKind_Num, L1 = h1.Line_Num;
    constexpr int64_t Limit = std::numeric_limits<int32_t>::max();
    // The objects are tested a second time with one more, because the merged object array gets an
    // extra blank entry behind the last object.
    if (Sum(G0, G1) > Limit || Sum(O0, O1) > Limit || Sum(K0, K1) > Limit || Sum(L0, L1) > Limit ||
        Sum(O0, O1) + 1 > Limit) {
        message = Count_Overflow_Message;
        return false;
    }
    // The copies and renumbering below use counts and references as indices without checking them,
    // so both slots have to pass first. At most five problems are listed in the message.
    for (const Map_Data* s : {&s0, &s1}) {
        const std::vector<std::string> problems = Validate_MapData(*s);
        if (problems.empty()) continue;
        message = Bad_Slot_Header;
        for (std::size_t i = 0; i < problems.size() && i < 5; ++i) message += "\r\n" + problems[i];
        return false;
    }
    if (!Check_Buffer_Conversion(buffer, message)) return false;

    Map_Data out;
    Map_Info& h = out.Current_Map_Info;
    // Header fields not reassigned below, such as the scale and the coordinate block, stay slot
    // 0's.
    h = h0;
    h.ObjectKind_Num = G0 + G1;
    h.Object_Num = O0 + O1;
    h.LineKind_Num = K0 + K1;
    h.Line_Num = L0 + L1;
    h.Time_Mode = h0.Time_Mode || h1.Time_Mode;
    h.Comment = h0.Comment + "\r\n" + h1.Comment;
    out.Map_Compass = s0.Map_Compass;
    out.Map_Precision = s0.Map_Precision;

    // Line kinds.
    out.LineKind_Data.assign(static_cast<std::size_t>(K0 + K1), Line_Kind{});
    std::copy_n(s0.LineKind_Data.begin(), K0, out.LineKind_Data.begin());
    for (int32_t i = 0; i < K1; ++i) {
        Line_Kind& k = out.LineKind_Data[static_cast<std::size_t>(K0 + i)];
        k = s1.LineKind_Data[static_cast<std::size_t>(i)];
        // Pattern links name object groups, so slot 1's move by G0: with 4 groups in slot 0, group
        // 1 becomes 5. Link 0 is copied as it is.
        for (int32_t p = 1; p < k.Pattern_Num; ++p) k.Pattern_Link[static_cast<std::size_t>(p)].ObjGroup += G0;
    }

    // Object groups: each one's flags widened to the merged kinds and groups,
    // slot 1's moved behind slot 0's.
    out.ObjectKind_Data.assign(static_cast<std::size_t>(G0 + G1), Object_Kind{});
    for (int32_t g = 0; g < G0 + G1; ++g) {
        const bool first = g < G0;
        Object_Kind& k = out.ObjectKind_Data[static_cast<std::size_t>(g)];
        k = first ? s0.ObjectKind_Data[static_cast<std::size_t>(g)] : s1.ObjectKind_Data[static_cast<std::size_t>(g - G0)];
        Shift_Flags(k.Use_LineKind, first ? K0 : K1, first ? 0 : K0, K0 + K1);
        // Only aggregated groups have their group flags widened; a normal group's Use_ObjGroup is
        // copied unchanged.
        if (k.Type == ObjGroup_Aggregated) Shift_Flags(k.Use_ObjGroup, first ? G0 : G1, first ? 0 : G0, G0 + G1);
    }

    // Objects.
    out.Object_Data.assign(static_cast<std::size_t>(O0 + O1) + 1, Map_Object{});
    std::copy_n(s0.Object_Data.begin(), O0, out.Object_Data.begin());
    for (int32_t i = 0; i < O1; ++i) {
        Map_Object& o = out.Object_Data[static_cast<std::size_t>(O0 + i)];
        o = s1.Object_Data[static_cast<std::size_t>(i)];
        // Must come before the type lookup below, which indexes the merged group array.
        o.Kind += G0;
        for (int32_t c = 0; c < o.Center_Num; ++c)
            if (!Transform_Buffer_Point(buffer, o.Center[c].X, o.Center[c].Y, t, message)) return false;
        const bool aggregated = out.ObjectKind_Data[static_cast<std::size_t>(o.Kind)].Type == ObjGroup_Aggregated;
        // An aggregated object's elements are object numbers, a normal object's are line numbers.
        // With 10 objects and 50 lines in slot 0, element 3 becomes 13 or 53.
        for (int32_t e = 0; e < o.Element_Num; ++e) o.Element[e].Number += aggregated ? O0 : L0;
        for (int32_t s = 0; s < o.Succession_Num; ++s)
            if (o.Succession[s].Number != -1) o.Succession[s].Number += O0;
    }

    // Lines.
    out.Line_Data.assign(static_cast<std::size_t>(std::max(L0 + L1, 1)), Map_Line{});
    std::copy_n(s0.Line_Data.begin(), L0, out.Line_Data.begin());
    for (int32_t i = 0; i < L1; ++i) {
        Map_Line& l = out.Line_Data[static_cast<std::size_t>(L0 + i)];
        l = s1.Line_Data[static_cast<std::size_t>(i)];
        // A line carries one kind per time entry, and each of them has to be renumbered.
        for (int32_t k = 0; k < l.Kind_Num; ++k) l.Kind[k].Kind += K0;
        for (int32_t p = 0; p < l.Point_Num; ++p)
            if (!Transform_Buffer_Point(buffer, l.Points[p].X, l.Points[p].Y, t, message)) return false;
    }

    // Rectangles of the new entries (normal objects before the aggregated
    // ones that take their rectangles) and the extent.
    for (int32_t l = L0; l < L0 + L1; ++l) Set_Line_Rect(out, l);
    for (int pass = 0; pass < 2; ++pass)
        for (int32_t o = O0; o < O0 + O1; ++o) {
            const bool aggregated =
                out.ObjectKind_Data[static_cast<std::size_t>(out.Object_Data[o].Kind)].Type == ObjGroup_Aggregated;
            if (aggregated == (pass == 1)) Set_Object_Rect(out, o);
        }
    // When no rectangle can be found, slot 0's extent, copied with the header, remains.
    Rect_Data extent;
    if (Get_Map_Rect(out, extent)) h.Extent = extent;

    // Runs on the finished local map, after renumbering, so the current map never shows the
    // unjoined state.
    Join_Same_LineKinds_ObjGroups(out, join_same_names);

    Replace_MapData(map, std::move(out));
    // The slots are emptied last because s0, s1, h0 and h1 refer into them.
    if (clear_buffer) Clear_MapData_Buffer(buffer);
    return true;
}

void Join_Same_LineKinds_ObjGroups(Map_Data& map, bool join_same_names) {
    Map_Info& h = map.Current_Map_Info;
    // `h` refers to the map's own header, so the loop bound and the size of `chosen` follow the
    // count as joins change it.
    for (int32_t i = 0; i < h.LineKind_Num; ++i) {
        const Line_Kind& ki = map.LineKind_Data[static_cast<std::size_t>(i)];
        if (ki.Pattern_Num != 1) continue;
        std::vector<bool> chosen(static_cast<std::size_t>(h.LineKind_Num), false);
        chosen[static_cast<std::size_t>(i)] = true;
        int32_t n = 1;
        for (int32_t j = i + 1; j < h.LineKind_Num; ++j) {
            const Line_Kind& kj = map.LineKind_Data[static_cast<std::size_t>(j)];
            // Candidates are compared with kind i alone, not with each other. If i has name A and
            // mesh 1, the next A and mesh 2, and a third B and mesh 2, the third is not chosen
            // with i. A mesh of -1 matches nothing, and a later kind may be joined even if it has
            // several patterns.
            if ((join_same_names && kj.Name == ki.Name) || (ki.Mesh != -1 && kj.Mesh == ki.Mesh)) {
                chosen[static_cast<std::size_t>(j)] = true;
                ++n;
            }
        }
        if (n < 2) continue;
        // Copied because `ki` refers into the array that Combine_LineKinds is about to change.
        const std::string name = ki.Name;
        const Line_Pattern pattern = ki.Pattern[0];
        Combine_LineKinds(map, chosen, name, pattern);
    }
    for (int32_t j = 0; j < h.ObjectKind_Num; ++j) {
        const Object_Kind& gj = map.ObjectKind_Data[static_cast<std::size_t>(j)];
        std::vector<bool> chosen(static_cast<std::size_t>(h.ObjectKind_Num), false);
        chosen[static_cast<std::size_t>(j)] = true;
        int32_t n = 1;
        for (int32_t k = j + 1; k < h.ObjectKind_Num; ++k) {
            const Object_Kind& gk = map.ObjectKind_Data[static_cast<std::size_t>(k)];
            // The type has to agree only for a match by name; an equal mesh level is enough by
            // itself.
            if ((join_same_names && gk.Name == gj.Name && gk.Type == gj.Type) || (gj.Mesh != -1 && gk.Mesh == gj.Mesh)) {
                chosen[static_cast<std::size_t>(k)] = true;
                ++n;
            }
        }
        if (n < 2) continue;
        const std::string name = gj.Name;
        Combine_ObjGroups(map, chosen, name);
    }
}

bool Set_IdoKedo_by_Rect(Map_Data& map, const Rect_Data& L, const Rect_Data& R) {
    const double rw = double(R.X2) - R.X1, rh = double(R.Y2) - R.Y1;
    // All values are tested before the map is touched. The zero test below would let a NaN width
    // through, and the width and height are divisors in `convert`.
    for (float v : {L.X1, L.Y1, L.X2, L.Y2, R.X1, R.Y1, R.X2, R.Y2})
        if (!std::isfinite(v)) return false;
    if (rw == 0 || rh == 0) return false;
    // The system, centre and projection must be set before the first call of `convert`, which
    // projects with this header.
    Map_Info& h = map.Current_Map_Info;
    h.Coordinate.System = System_LatLong;
    h.Coordinate.Center = Get_Rect_Center(L);
    h.Coordinate.Projection = Map_Projection::Sanson;
    auto convert = [&](float& X, float& Y) {
        // Linear interpolation: with R from 0 to 200 and L from 139 to 140 in X, the value 50
        // gives 1 * 50 / 200 + 139 = 139.25. Both results are computed before X or Y is
        // overwritten.
        const double lon = (double(L.X2) - L.X1) * (double(X) - R.X1) / rw + L.X1;
        const double lat = (double(L.Y2) - L.Y1) * (double(Y) - R.Y1) / rh + L.Y1;
        double x = X, y = Y;
        IdoKedo_to_Zahyo(x, y, lon, lat, h);
        X = float(x);
        Y = float(y);
    };
    // Counts beyond their arrays (a damaged map) convert what is there.
    auto upto = [](int32_t count, std::size_t size) {
        return static_cast<std::size_t>(std::clamp<int64_t>(count, 0, static_cast<int64_t>(size)));
    };
    for (std::size_t i = 0; i < upto(h.Line_Num, map.Line_Data.size()); ++i) {
        Map_Line& l = map.Line_Data[i];
        for (std::size_t p = 0; p < upto(l.Point_Num, l.Points.size()); ++p) convert(l.Points[p].X, l.Points[p].Y);
    }
    for (std::size_t i = 0; i < upto(h.Object_Num, map.Object_Data.size()); ++i) {
        Map_Object& o = map.Object_Data[i];
        for (std::size_t c = 0; c < upto(o.Center_Num, o.Center.size()); ++c) convert(o.Center[c].X, o.Center[c].Y);
    }
    h.Scale_Value = 1;
    h.Scale_Unit = "km";
    return true;
}
