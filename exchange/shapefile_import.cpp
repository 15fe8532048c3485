/*
 * Reads shapefile sets into a map, brings their coordinates into one chosen system and joins their
 * tables to the objects. Both imports check the options and then share Read_Shapefile_Sets, which
 * plans the conversion of the whole list before it reads the first file, appends set after set to
 * one map and finishes that map once. The tables come last, because they are joined through the
 * record numbers and object positions kept for each set. The map import works inside an
 * Import_Session and ends with its Commit; the data import builds new objects and moves them to
 * the caller at the very end.
 */
#include "exchange/shapefile_import.h"

#include <algorithm>
#include <limits>

#include <unordered_map>
#include "attrdata/accessors.h"
#include "attrdata/attribute_data.h"
#include "attrdata/tagged_text_reader.h"
#include "common/file_util.h"
#include "common/program_settings.h"
#include "common/run_stop.h"
#include "common/text_file.h"
#include "common/text_split.h"
#include "exchange/dbf.h"
#include "exchange/import_common.h"
#include "exchange/shapefile_reader.h"
#include "mapdata/area.h"
#include "mapdata/line_joining.h"
#include "mapdata/line_topology.h"
#include "mapdata/map_build.h"
#include "mapdata/map_data.h"
#include "mapdata/map_ops.h"
#include "mapdata/map_rect.h"
#include "mapdata/projection.h"
#include "mapdata/time_query.h"
#include "mapdata/topology_structure.h"
#include "mapops/import_session.h"
#include "styles/style_presets.h"

void Zahyo_convert(Map_Data& map, Geodetic_Datum datum, Coord_System system, int32_t zone, Map_Projection projection,
                   bool y_reverse) {
    Map_Info& info = map.Current_Map_Info;
    Coordinate_Info& c = info.Coordinate;
    c.Datum = datum;
    if (system == System_LatLong) {
        // The box starts inside out, so the first point sets all four limits. Points (139, 35) and
        // (141, 37) give 139 to 141 by 35 to 37 and thus the center (140, 36).
        double x1 = std::numeric_limits<double>::max(), y1 = x1, x2 = -x1, y2 = -x1;
        auto take = [&](float x, float y) {
            x1 = std::min<double>(x1, x);
            x2 = std::max<double>(x2, x);
            y1 = std::min<double>(y1, y);
            y2 = std::max<double>(y2, y);
        };
        // Point objects are asked for the box only in a map without lines.
        if (info.Line_Num > 0) {
            for (int32_t i = 0; i < info.Line_Num; ++i)
                for (int32_t k = 0; k < map.Line_Data[std::size_t(i)].Point_Num; ++k)
                    take(map.Line_Data[std::size_t(i)].Points[std::size_t(k)].X, map.Line_Data[std::size_t(i)].Points[std::size_t(k)].Y);
        } else {
            for (int32_t i = 0; i < info.Object_Num; ++i) {
                const Map_Object& o = map.Object_Data[std::size_t(i)];
                if (o.Shape == Shape_Point && !o.Center.empty()) take(o.Center[0].X, o.Center[0].Y);
            }
        }
        // The box is still inside out only when no point was taken; zeros keep the extreme start
        // values out of the center.
        if (x1 > x2) x1 = x2 = y1 = y2 = 0;  // nothing to take a box from
        c.System = System_LatLong;
        info.Scale_Value = 1.0f;
        info.Scale_Unit = "km";
        // Center, projection and scale must be stored before the loops below, because
        // IdoKedo_to_Zahyo is handed `info` and the center depends on the whole box, which the
        // loops overwrite.
        c.Center = Point_Data{float((x1 + x2) / 2), float((y1 + y2) / 2)};
        c.Projection = projection;
        for (int32_t i = 0; i < info.Line_Num; ++i) {
            Map_Line& l = map.Line_Data[std::size_t(i)];
            for (int32_t k = 0; k < l.Point_Num; ++k) {
                Point_Data& p = l.Points[std::size_t(k)];
                // X holds the longitude and Y the latitude; they are copied out because the
                // results are written into the same point.
                const float lon = p.X, lat = p.Y;
                IdoKedo_to_Zahyo(p.X, p.Y, lon, lat, info);
            }
        }
        // The center points of lines and polygons are projected too, although they took no part in
        // the box.
        for (int32_t i = 0; i < info.Object_Num; ++i)
            for (CenterPoint_Time& p : map.Object_Data[std::size_t(i)].Center) {
                const float lon = p.X, lat = p.Y;
                IdoKedo_to_Zahyo(p.X, p.Y, lon, lat, info);
            }
    } else if (system == System_Plane) {
        Reverse_Map_Y(map);
        c.System = System_Plane;
        // Plane coordinates are in metres, so 1000 of them make one km.
        info.Scale_Value = 1000;
        info.Scale_Unit = "km";
        c.Zone = int16_t(zone);
    } else {
        if (y_reverse) Reverse_Map_Y(map);
        c.System = System_None;
        info.Scale_Value = 1;
        info.Scale_Unit = "";
    }
}

// Finish_Imported_Map runs twice with opposite halves of its steps switched off: the line steps
// first, then the representative points are set here from the projected lines, and the object
// steps follow. The order matters, since the points depend on the converted lines.
void Finish_Converted_Import(Map_Data& map, const Shapefile_Import_Options& options, const Program_Option_Info& program,
                             const Style_Presets& presets, bool merging, ProgressLabel* progress) {
    Map_Info& info = map.Current_Map_Info;
    // At least one flag is kept even without a line kind. resize leaves the flags a group already
    // has and fills only the added ones with false.
    const std::size_t flags = std::size_t(std::max(1, info.LineKind_Num));
    for (int32_t g = 0; g < info.ObjectKind_Num; ++g) map.ObjectKind_Data[std::size_t(g)].Use_LineKind.resize(flags, false);
    if (progress) {
        progress->Set_Visible(true);
        progress->Start("データ変換中", 3);
    }
    Zahyo_convert(map, options.Datum, options.System, options.Zone, options.Projection, options.Y_Reverse);
    if (progress) progress->Set_Value(1);
    Import_Finish_Options lines_only;
    lines_only.Object_Rects = lines_only.Extent_And_Compass = false;
    Finish_Imported_Map(map, lines_only, program, presets, progress);
    if (progress) progress->Set_Value(2);
    for (int32_t i = 0; i < info.Object_Num; ++i) {
        Map_Object& o = map.Object_Data[std::size_t(i)];
        // Objects without lines keep the center they were read with, as converted above.
        if (o.Element_Num == 0 || o.Center.empty()) continue;
        float x = o.Center[0].X, y = o.Center[0].Y;
        if (o.Shape == Shape_Line) {
            Get_Object_LinePoint(map, i, x, y);
        } else if (o.Shape == Shape_Polygon) {
            // A negative result means that no inner point was obtained; a point on the polygon's
            // lines is then taken instead.
            if (Get_Object_InnerPoint(map, i, x, y, -1) < 0) Get_Object_LinePoint(map, i, x, y);
        }
        o.Center[0].X = x;
        o.Center[0].Y = y;
    }
    // The objects' rectangles and the extent once every representative point is in place.
    Import_Finish_Options objects_only;
    objects_only.Line_Rects = objects_only.Line_Connection = false;
    Finish_Imported_Map(map, objects_only, program, presets, progress);
    if (progress) progress->Set_Visible(false);
    // Point files alone bring no line kind, so a new map can arrive here with none. When merging,
    // none is added. With the one kind in place, each group gets exactly one flag.
    if (info.LineKind_Num == 0 && !merging) {
        Add_LineKind(map, "線種1", presets.Default_Line_Pattern, -1);
        for (int32_t g = 0; g < info.ObjectKind_Num; ++g) map.ObjectKind_Data[std::size_t(g)].Use_LineKind.assign(1, false);
    }
}

namespace {

// The system one listed file's .prj names, and how its coordinates reach
// the system of the run.
struct File_System {
    // Unstated covers a file without a .prj, one whose .prj could not be read and one whose .prj
    // names no system.
    enum Kind_Code { Unstated, LatLong, Plane, Other_Projection } Kind = Unstated;
    Geodetic_Datum Datum = Datum_None;
    int16_t Zone = 0;
    // The conversion: from a plane zone on the ellipsoid (1 Bessel, 2 GRS80)
    // to degrees, then +1 Tokyo datum to JGD2000 or -1 the other way, then
    // into the run's zone on the ellipsoid of the run's datum.
    bool From_Plane = false;
    int16_t Ellipsoid = 0;
    int Shift = 0;
    bool To_Plane = false;
    int16_t To_Zone = 0, To_Ellipsoid = 0;
};

File_System Read_File_System(const std::string& shp_path) {
    File_System f;
    const std::string prj = Shapefile_Companion(shp_path, ".prj");
    Prj_Info p;
    if (prj.empty() || !Get_Prj_File(prj, p)) return f;
    // The datum is kept even if the kind stays Unstated, but Plan_File_System accepts such a file
    // before it looks at the datum, so no shift follows.
    f.Datum = p.Map_Datum().value_or(Datum_None);
    // Plane is tested before Projected, so that a projection recognised as a plane zone is not
    // taken for another projection and refused.
    if (p.Plane) {
        f.Kind = File_System::Plane;
        f.Zone = p.Zone;
    } else if (p.Projected) {
        f.Kind = File_System::Other_Projection;
    } else if (p.Map_System()) {
        f.Kind = File_System::LatLong;
    }
    return f;
}

// Words a file's system as well as the target of the run, for which System_None is passed as
// Unstated and reads "その他". Without a datum the text is the system alone.
std::string System_Text(File_System::Kind_Code kind, Geodetic_Datum datum, int32_t zone) {
    const std::string system = kind == File_System::LatLong            ? "緯度経度"
                               : kind == File_System::Plane            ? "平面直角座標系" + std::to_string(zone)
                               : kind == File_System::Other_Projection ? "平面直角座標系以外の投影座標系"
                                                                       : "その他";
    return datum == Datum_None ? system : Get_Datum_Name(datum) + " " + system;
}

// Settles the conversion of the file into the options' system; false when
// there is none.
bool Plan_File_System(File_System& f, const Shapefile_Import_Options& o) {
    const Geodetic_Datum datum = o.Datum;
    // A datum left open on either side counts as no difference, so a shift needs two stated
    // datums.
    const bool datums_differ = f.Datum != Datum_None && datum != Datum_None && f.Datum != datum;
    switch (f.Kind) {
    case File_System::Unstated: return true;
    // The coordinates of another projection can only be kept as numbers, which is what System_None
    // does with them.
    case File_System::Other_Projection: return o.System == System_None;
    case File_System::Plane: {
        // A plane file enters a plane run only unchanged: same zone and no differing datum. No
        // conversion flag is set, so Convert_File_System leaves it alone.
        if (o.System == System_Plane) return f.Zone == o.Zone && !datums_differ;
        // The degrees are computed on the ellipsoid of the file's own datum; the run's datum
        // serves only when the file names none. With neither, the ellipsoid is unknown and the
        // file is refused.
        const Geodetic_Datum on = f.Datum != Datum_None ? f.Datum : datum;
        if (o.System != System_LatLong || on == Datum_None) return false;
        f.From_Plane = true;
        f.Ellipsoid = on == Datum_Tokyo ? 1 : 2;
        break;
    }
    case File_System::LatLong: {
        if (o.System == System_None) return false;
        if (o.System == System_LatLong) break;
        // The order is the reverse of the plane case: the result has to lie on the run's datum, so
        // that one comes first and the file's own is used only when the run states none.
        const Geodetic_Datum on = datum != Datum_None ? datum : f.Datum;
        if (on == Datum_None) return false;
        f.To_Plane = true;
        f.To_Zone = int16_t(o.Zone);
        f.To_Ellipsoid = on == Datum_Tokyo ? 1 : 2;
        break;
    }
    }
    // Reached by files in degrees and by plane files going to degrees. A Tokyo file in degrees,
    // taken into a JGD2000 plane run, gets Shift 1 and To_Ellipsoid 2: shifted first, then
    // projected on the new ellipsoid.
    if (datums_differ) f.Shift = f.Datum == Datum_Tokyo ? 1 : -1;
    return true;
}

// Tries each file even after a refusal, so that the message can name all refused ones. An empty
// return means that the whole list fits.
std::string Plan_Shapefile_Systems(const Shapefile_Import_Options& o, std::vector<File_System>& plans) {
    plans.clear();
    std::string refused;
    bool other_projection = false;
    for (const std::string& path : o.Files) {
        File_System f = Read_File_System(path);
        if (!Plan_File_System(f, o)) {
            refused += "\n" + path + "（" + System_Text(f.Kind, f.Datum, f.Zone) + "）";
            // One refused file of this kind is enough to add the hint about "その他" to the message.
            other_projection = other_projection || f.Kind == File_System::Other_Projection;
        }
        // A refused file gets its entry too, so that plans[i] belongs to o.Files[i];
        // Read_Shapefile_Sets picks the plan by that position.
        plans.push_back(f);
    }
    if (refused.empty()) return "";
    const File_System::Kind_Code target = o.System == System_LatLong ? File_System::LatLong
                                          : o.System == System_Plane ? File_System::Plane
                                                                     : File_System::Unstated;
    return "座標系の異なるファイルが含まれています。次のファイルは「" + System_Text(target, o.Datum, o.Zone) +
           "」に変換できません。" + refused +
           (other_projection
                ? "\n平面直角座標系以外の投影座標系は、座標系に「その他」を選ぶと座標の値のまま読み込みます。"
                : "");
}

// The coordinates a file appended (lines from first_line, point objects
// from first_object) taken into the run's system by its plan.
bool Convert_File_System(Map_Data& map, const File_System& f, int32_t first_line, int32_t first_object,
                         const std::string& path, std::string& message) {
    // A file that needs no step keeps its exact values, without a round trip through double.
    if (!f.From_Plane && f.Shift == 0 && !f.To_Plane) return true;
    Coord_Status status = Coord_Status::OK;
    // The first failure is kept in `status` and turns the remaining calls into no-ops. Points
    // converted before it stay converted, so the caller has to give up the map, as
    // Read_Shapefile_Sets does by ending the run.
    auto convert = [&](float& x, float& y) {
        if (status != Coord_Status::OK) return;
        double latitude = y, longitude = x;
        // The plane functions put northing before easting, while the map holds easting in X and
        // northing in Y; hence y comes before x here and the results are crossed over again below.
        if (f.From_Plane) status = Heimen_to_IdoKedo(f.Ellipsoid, f.Zone, y, x, latitude, longitude);
        if (status == Coord_Status::OK && f.Shift > 0)
            status = Tokyo_to_JGD(latitude, longitude, latitude, longitude);
        else if (status == Coord_Status::OK && f.Shift < 0)
            status = JGD_to_Tokyo(latitude, longitude, latitude, longitude);
        if (status != Coord_Status::OK) return;
        if (f.To_Plane) {
            double northing = 0, easting = 0;
            status = IdoKedo_to_Heimen(f.To_Ellipsoid, f.To_Zone, latitude, longitude, northing, easting);
            if (status != Coord_Status::OK) return;
            x = float(easting);
            y = float(northing);
            return;
        }
        x = float(longitude);
        y = float(latitude);
    };
    const Map_Info& info = map.Current_Map_Info;
    // Starts at the file's own first line: earlier files are already in the run's system and a
    // second pass would convert them twice.
    for (int32_t i = first_line; i < info.Line_Num; ++i) {
        Map_Line& l = map.Line_Data[std::size_t(i)];
        for (int32_t k = 0; k < l.Point_Num; ++k) convert(l.Points[std::size_t(k)].X, l.Points[std::size_t(k)].Y);
    }
    for (int32_t i = first_object; i < info.Object_Num; ++i) {
        Map_Object& o = map.Object_Data[std::size_t(i)];
        // The centers of lines and polygons are skipped; Finish_Converted_Import sets them anew
        // from the converted lines where an object has lines.
        if (o.Shape != Shape_Point) continue;
        for (CenterPoint_Time& p : o.Center) convert(p.X, p.Y);
    }
    if (status == Coord_Status::OK) return true;
    message = path + "\n" + Coord_Status_Message(status);
    return false;
}

}  // namespace

bool Shapefile_Systems_Mixed(const std::vector<std::string>& files) {
    bool seen = false;
    File_System first;
    for (const std::string& path : files) {
        const File_System f = Read_File_System(path);
        if (f.Kind == File_System::Unstated) continue;
        if (!seen) {
            first = f;
            // Comparing with the first stated file is enough, since files that all equal it equal
            // each other. Zone is 0 for kinds other than Plane. The datum is not compared, so
            // degrees on two datums do not count as mixed.
            seen = true;
        } else if (f.Kind != first.Kind || f.Zone != first.Zone) {
            return true;
        }
    }
    return false;
}

// Runs the same planning as the import and drops the plans, so that dialog and run follow one
// rule.
std::string Check_Shapefile_Systems(const Shapefile_Import_Options& options) {
    std::vector<File_System> plans;
    return Plan_Shapefile_Systems(options, plans);
}

std::string Check_Shapefile_Import_Options(const Shapefile_Import_Options& options) {
    if (options.Files.empty()) return "シェープファイルを選択してください。";
    // The default Zone 0, meaning none chosen, is refused here, before the .prj files are opened.
    if (options.System == System_Plane && (options.Zone < 1 || options.Zone > 19))
        return "平面直角座標系の系番号を指定してください。";
    return Check_Shapefile_Systems(options);
}

namespace {

// Two parts of one area that lie apart by less than the map's single
// precision holds touch along an edge once read: the edge's line is then
// used twice by the area and lies inside it.  Such lines leave the areas
// from `first_object` on (of an odd count one use stays; an area is never
// left without lines), and the lines from `first_line` on that no object
// uses any more are deleted, so that each area keeps its outline alone.
void Drop_Inner_Lines(Map_Data& map, int32_t first_object, int32_t first_line) {
    Map_Info& info = map.Current_Map_Info;
    const int32_t lines = info.Line_Num;
    // Nothing was appended. The return also keeps the subtraction below from going negative and
    // asking for a huge vector.
    if (lines <= first_line) return;
    std::vector<int32_t> uses(std::size_t(lines - first_line), 0);
    for (int32_t o = first_object; o < info.Object_Num; ++o) {
        Map_Object& ob = map.Object_Data[std::size_t(o)];
        const int32_t n = std::max(0, std::min(ob.Element_Num, int32_t(ob.Element.size())));
        // Counted per object: a boundary that two neighbours use once each has count 1 in both and
        // stays.
        std::unordered_map<int32_t, int32_t> count;
        for (int32_t e = 0; e < n; ++e) ++count[ob.Element[std::size_t(e)].Number];
        std::vector<Object_Element> kept;
        kept.reserve(std::size_t(n));
        for (int32_t e = 0; e < n; ++e) {
            // Each line is decided at its first element. An even count drops all its elements; an
            // odd one keeps this element and sets the count to 0, so that later ones drop out.
            // Elements 5, 7, 5, 8, 8, 8 have counts 2, 1 and 3 and leave 7, 8.
            int32_t& c = count[ob.Element[std::size_t(e)].Number];
            if (c % 2 == 0) continue;
            c = 0;
            kept.push_back(ob.Element[std::size_t(e)]);
        }
        if (int32_t(kept.size()) < n && !kept.empty()) {
            ob.Element = std::move(kept);
            ob.Element_Num = int32_t(ob.Element.size());
        }
        for (int32_t e = 0; e < ob.Element_Num; ++e) {
            const int32_t line = ob.Element[std::size_t(e)].Number;
            if (line >= first_line && line < lines) ++uses[std::size_t(line - first_line)];
        }
    }
    // Collected only after all objects are counted, since a line dropped by one area may still be
    // used by another. Numbers below first_line belong to earlier files and are not looked at.
    std::vector<int32_t> unused;
    for (int32_t l = first_line; l < lines; ++l)
        if (uses[std::size_t(l - first_line)] == 0) unused.push_back(l);
    if (!unused.empty()) Delete_Lines(map, int32_t(unused.size()), unused, true, false);
}

}  // namespace

std::string Shape_Read_Notes(const Shp_Read_Result& r) {
    std::string t;
    auto note = [&](int32_t n, const std::string& before, const std::string& after) {
        if (n > 0) t += "\n" + before + std::to_string(n) + after;
    };
    note(r.Null_Shapes, "図形のないレコードが", "件あります（属性だけのオブジェクトになります）。");
    // Dropped_Parts counts rings for polygons and lines otherwise, so the wording and the smallest
    // number of points follow the shape kind.
    if (r.Shape_Kind == Shape_Polygon)
        note(r.Dropped_Parts, "3点に満たない輪", "個は面にならないため読み込みませんでした。");
    else
        note(r.Dropped_Parts, "2点に満たない線", "本は線にならないため読み込みませんでした。");
    note(r.Flat_Rings, "面積のない輪", "個は面にならないため読み込みませんでした。");
    // This text begins with "therefore" and refers back to the parts left out above, so it has to
    // stay behind those notes.
    note(r.Emptied_Shapes, "そのため図形のなくなったレコードが", "件あります（属性だけのオブジェクトになります）。");
    note(r.Closed_Rings, "終点が始点と一致しない輪", "個は始点に戻して閉じました。");
    note(r.Split_Rings, "自分自身と交差する輪", "個は交点で分けた単純な輪として読み込みました。");
    note(r.Z_Records, "Z値（高さ）のあるレコード", "件のZ値は読み込みませんでした。");
    note(r.M_Records, "M値（計測値）のあるレコード", "件のM値は読み込みませんでした。");
    return t;
}

namespace {

// One set that was read: its path, which leads to the table later, the index of its object group,
// and the read result with the record numbers for the join.
struct Read_Shapefile {
    std::string Path;
    int32_t Group;
    Shp_Read_Result Shapes;
};

// The map part of both imports, into an emptied map: every readable set
// becomes a group (and a line kind), the coordinates are converted and the
// map is finished.  False when no set could be read, or (Stopped_Run) when
// the progress asked a stop, which each set's reading asks per record and
// the run between sets.
bool Read_Shapefile_Sets(Map_Data& map, const Shapefile_Import_Options& options, const Program_Option_Info& program,
                         const Style_Presets& presets, bool merging, ProgressLabel* progress, std::string& message,
                         std::vector<std::string>& warnings, std::vector<Read_Shapefile>& read,
                         Dbf_Questions* questions) {
    const Run_Stop* stop = Run_Stop_Of(progress);
    std::vector<File_System> systems;
    // Planning comes before any reading, so a list with a file that cannot be converted is refused
    // while the map is still empty.
    message = Plan_Shapefile_Systems(options, systems);
    if (!message.empty()) return false;
    Map_Info& info = map.Current_Map_Info;
    info.Comment = "シェープファイル\r\n\r\n";
    const bool several = options.Files.size() > 1;
    for (std::size_t file = 0; file < options.Files.size(); ++file) {
        const std::string& path = options.Files[file];
        // The counts before reading are the indexes of what this file adds. With 2 groups and 120
        // lines present, it gets group 2 and its lines start at 120. Get_Shp_File is told group
        // and kind before Add_Import_Group appends them, so no other group or kind may be added in
        // between.
        const int32_t group = info.ObjectKind_Num;
        const int32_t kind = info.LineKind_Num;
        const int32_t first_line = info.Line_Num;
        const int32_t first_object = info.Object_Num;
        Shp_Read_Result shapes;
        std::string why;
        if (Stop_Asked(stop)) return Stopped_Run(message, questions);
        if (!Get_Shp_File(map, path, group, kind, several, options.File_Name_Header, shapes, progress, why)) {
            // A stop also comes back as a failed read and has to be told apart here; otherwise it
            // would be noted as an unreadable file and the run would go on.
            if (shapes.Stopped) return Stopped_Run(message, questions);
            warnings.push_back(why);
            continue;
        }
        // The plan is taken by position in the list, not in `read`, which lacks the skipped files.
        // Unlike an unreadable file, a failed conversion ends the whole run.
        if (!Convert_File_System(map, systems[file], first_line, first_object, path, message)) return false;
        const std::string name = Get_File_Name(path);
        info.Comment += name + "\r\n";
        Add_Import_Group(map, name, shapes.Shape_Kind, presets);
        // Boundary stretches that neighbouring polygons of the file share
        // become single lines used by both.
        if (options.Topology && shapes.Shape_Kind == Shape_Polygon && info.Line_Num > first_line) {
            for (int32_t i = first_line; i < info.Line_Num; ++i) Set_Line_Rect(map, i);
            // Lines of earlier files are marked as no target: with first_line 120 the flags 0 to
            // 119 stay Topology_Not_Target, and only this file's lines are marked for joining.
            std::vector<int16_t> flags(std::size_t(info.Line_Num), Topology_Not_Target);
            std::fill(flags.begin() + first_line, flags.end(), Topology_Target);
            TopologyStructure_SameLine(map, flags, progress);
            Drop_Inner_Lines(map, first_object, first_line);
        }
        const std::string notes = Shape_Read_Notes(shapes);
        if (!notes.empty()) warnings.push_back(path + notes);
        // The move empties `shapes`, so the notes and the shape kind must be taken from it before.
        read.push_back({path, group, std::move(shapes)});
    }
    // Catches a stop asked during the last file's work, before the finishing steps start.
    if (Stop_Asked(stop)) return Stopped_Run(message, questions);
    if (read.empty()) {
        message = "読み込めるシェープファイルがありませんでした。";
        return false;
    }
    // Done once for the whole list, because latitude/longitude data are projected about the middle
    // of the box of all files.
    Finish_Converted_Import(map, options, program, presets, merging, progress);
    return true;
}

// The table of a set read for the data import as a layer of `ad`: its rows
// joined with their shapes by record number (a row without a shape left out
// and counted in `warnings`), one item per field typed as the field says.
void Add_Table_Layer(Attribute_Data& ad, const Attribute_Env& env, const Map_Data& map, const Read_Shapefile& f,
                     const DBF& table, std::vector<std::string>& warnings) {
    // Rows join their shapes by record number; a row without a shape is left out.
    std::unordered_map<int32_t, int32_t> by_record;
    // Shape i is object First_Object + i. With First_Object 10 and record numbers 1 and 3, record
    // 3 leads to object 11. If a number occurs twice, emplace keeps the first.
    for (std::size_t i = 0; i < f.Shapes.Record_Numbers.size(); ++i)
        by_record.emplace(f.Shapes.Record_Numbers[i], f.Shapes.First_Object + int32_t(i));
    std::vector<int32_t> rows, objects;
    for (int32_t r = 0; r < table.RecordNumber(); ++r) {
        // Table rows count from 0 and records from 1: row 2 asks for record 3, while row 1 is left
        // out if record 2 has no shape.
        auto it = by_record.find(r + 1);
        if (it == by_record.end()) continue;
        rows.push_back(r);
        objects.push_back(it->second);
    }
    if (int32_t(rows.size()) < table.RecordNumber())
        warnings.push_back(f.Path + "\n属性テーブルのうち" +
                           std::to_string(table.RecordNumber() - int32_t(rows.size())) +
                           "行は対応する図形がないため読み込みませんでした。");
    if (rows.empty()) {
        warnings.push_back(f.Path + "\n属性テーブルに図形と対応する行がありません。");
        return;
    }
    // The layer count before Add_Layer is the index of the new layer.
    const int32_t L = ad.Data_Info.Layer_Num;
    const int32_t m = int32_t(rows.size());
    Add_Layer(ad, env, map.ObjectKind_Data[std::size_t(f.Group)].Name, f.Shapes.Shape_Kind, -1, m, 0);
    const int32_t first = ad.Layers[std::size_t(L)].First_Object;
    for (int32_t r = 0; r < m; ++r) {
        Layer_Object& lo = ad.Layer_Objects[std::size_t(first + r)];
        lo = Layer_Object{};
        lo.Object_Number = objects[std::size_t(r)];
        // Requires each joined object to have at least one name entry.
        lo.Name = map.Object_Data[std::size_t(objects[std::size_t(r)])].Names[0].Name1;
        float x = 0, y = 0;
        // The map is already projected and finished, so the symbol and its label start at the
        // object's final representative point.
        Get_CenterPoint_at_Time(map, objects[std::size_t(r)], -1, x, y);
        lo.Symbol_Point = {x, y};
        lo.Label_Point = lo.Symbol_Point;
    }
    // A table without fields still leaves a layer with its objects, only without items.
    const int32_t F = table.FieldNumber();
    std::vector<std::string> titles, units;
    std::vector<std::vector<std::string>> columns(static_cast<std::size_t>(F));
    for (int32_t c = 0; c < F; ++c) {
        // The field types say what an item is (Dbf_Type_Counter).
        Column_Type_Counter kind = Dbf_Type_Counter(table.Field(c));
        // The type is judged over the rows of the whole table, joined or not, until it is settled;
        // the values below come from the joined rows alone.
        for (int32_t r = 0; r < table.RecordNumber() && !kind.Settled(); ++r) kind.Add(table.DataValue(c, r));
        titles.push_back(table.FieldName(c));
        units.push_back(kind.Type());
        columns[std::size_t(c)].reserve(rows.size());
        // Follows the order of `rows`, as the layer objects above do, so that value r belongs to
        // object r.
        for (int32_t r : rows) columns[std::size_t(c)].push_back(table.DataValue(c, r));
    }
    // A blank field is dBase's empty value: a missing value, not 0.
    if (F > 0) Set_STRData_To_Cell(ad, env, L, F, m, true, titles, units, columns);
}

}  // namespace

bool Run_Shapefile_Map_Import(Map_Data& map, const Shapefile_Import_Options& options,
                              const Program_Option_Info& program, const Style_Presets& presets, ProgressLabel* progress,
                              std::string& message, std::vector<std::string>& warnings, Dbf_Questions* questions) {
    message = Check_Shapefile_Import_Options(options);
    if (!message.empty()) return false;
    if (!Check_Data_Addable(map, message)) return false;
    Import_Session session(map);
    std::vector<Read_Shapefile> read;
    // Had_Data tells the finishing step that the result will be merged, which keeps it from adding
    // a default line kind.
    if (!Read_Shapefile_Sets(map, options, program, presets, session.Had_Data(), progress, message, warnings, read,
                             questions))
        return false;
    const Run_Stop* stop = Run_Stop_Of(progress);
    if (questions) questions->Stop = stop;  // asked at each row too
    for (const Read_Shapefile& f : read) {
        int32_t surplus = 0;
        std::string why, note;
        if (Stop_Asked(stop)) return Stopped_Run(message, questions);
        // An unreadable table costs only the attributes: the objects stay in the map and the
        // reason becomes a warning. A stop during the table is told apart by `Stopped`.
        if (!Get_Dbf_File_Map(map, f.Path, f.Group, f.Shapes, surplus, why, &note, questions)) {
            if (questions && questions->Stopped) return Stopped_Run(message, questions);
            warnings.push_back(why);
        } else if (surplus > 0)
            warnings.push_back(f.Path + "\n属性テーブルのうち" + std::to_string(surplus) +
                               "行は対応する図形がないため読み込みませんでした。");
        if (!note.empty()) warnings.push_back(note);
    }
    // The failure paths above return before this call, so nothing is committed for them.
    return session.Commit(message);
}

bool Run_Shapefile_Data_Import(const Shapefile_Import_Options& options, const Program_Option_Info& program,
                               const Attribute_Env& env_in, Map_Data& map, Attribute_Data& ad, ProgressLabel* progress,
                               std::string& message, std::vector<std::string>& warnings, Dbf_Questions* questions) {
    message = Check_Shapefile_Import_Options(options);
    if (!message.empty()) return false;
    // Map and attributes are built in local objects. The caller's are first touched by the two
    // moves at the end, after the last possible failure.
    Map_Data new_map;
    Clear_MapData(new_map);
    std::vector<Read_Shapefile> read;
    if (!Read_Shapefile_Sets(new_map, options, program, env_in.Styles ? *env_in.Styles : Blank_Style_Presets(), false,
                             progress, message, warnings, read, questions))
        return false;
    const Run_Stop* stop = Run_Stop_Of(progress);
    Attribute_Data new_ad;
    Attribute_Env env = env_in;
    // `env` is a copy, so the caller's keeps its own map. The pointer leads to a local object and
    // is used only while the layers are added, before new_map is moved away.
    env.Map = &new_map;
    std::string comment;
    if (progress) {
        progress->Set_Visible(true);
        progress->Start("DBFファイル取得データ中", int64_t(read.size()) + 1);
    }
    for (std::size_t k = 0; k < read.size(); ++k) {
        const Read_Shapefile& f = read[k];
        // The name is noted before the table is tried, so the comment also lists sets that end up
        // without a layer.
        comment += Get_File_Name(f.Path) + "\r\n";
        if (progress) progress->Set_Value(int64_t(k) + 1);
        if (Stop_Asked(stop)) {
            // Leaving from inside the loop passes by the hiding after it, so each stop hides the
            // progress itself.
            if (progress) progress->Set_Visible(false);
            return Stopped_Run(message, questions);
        }
        const std::string dbf_path = Shapefile_Companion(f.Path, ".dbf");
        DBF table;
        if (questions) table.Ask_Encoding = questions->Encoding;
        // The encoding question and the stop must be set before LoadDBF, which works with them
        // while loading.
        table.Stop = stop;  // asked at each row
        std::string why;
        // A set without a table stays in the new map; it only gets no layer.
        if (dbf_path.empty()) {
            warnings.push_back(Remove_Extension(f.Path) + ".dbfが見つかりません。");
            continue;
        }
        if (!table.LoadDBF(dbf_path, &why)) {
            if (table.Stopped) {
                if (progress) progress->Set_Visible(false);
                return Stopped_Run(message, questions);
            }
            warnings.push_back(why);
            continue;
        }
        if (!table.Encoding_Note.empty()) warnings.push_back(table.Encoding_Note);
        Add_Table_Layer(new_ad, env, new_map, f, table, warnings);
    }
    if (progress) progress->Set_Visible(false);
    // Missing or unreadable tables lead here, and so do tables without a row that matches a shape,
    // since Add_Table_Layer adds no layer for them. The new map is then dropped as well.
    if (new_ad.Data_Info.Layer_Num == 0) {
        message = "属性データとして読み込めるdBaseファイルがありませんでした。";
        return false;
    }
    new_ad.Data_Info.Comment = comment;
    new_ad.Data_Source_State = Source_Shapefile;
    map = std::move(new_map);
    ad = std::move(new_ad);
    return true;
}
