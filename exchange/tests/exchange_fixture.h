// Shapefile sets made by GDAL's ogr2ogr for the exchange tests, and GDAL's
// own reading of a set (ogr_dump.py) in a form the tests compare with ours.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/run_stop.h"
#include "common/text_file.h"
#include "mapdata/map_data.h"
#include "styles/tests/stamped_presets.h"
#include "tests/support/gdal_batch.h"
#include "tests/support/shell.h"

// An import with stamped presets gave its first group the line kind `name`
// with the presets' default line, not the program's.
inline void Expect_Stamped_Group_Line_Kind(const Map_Data& map, const std::string& name) {
    ASSERT_GE(map.Current_Map_Info.LineKind_Num, 1);
    const Line_Kind& kind = map.LineKind_Data[0];
    EXPECT_EQ(kind.Name, name);
    ASSERT_FALSE(kind.Pattern.empty());
    EXPECT_EQ(kind.Pattern[0].Edge.Miter_Limit, Stamp_Default_Line);
}

// A fresh folder under the temporary folder, removed at the end.
struct Temp_Folder {
    std::string Path;
    Temp_Folder() {
        std::string t = Temp_Dir() + "/zv_exchange_XXXXXX";
        std::vector<char> buf(t.begin(), t.end());
        buf.push_back('\0');
        Path = mkdtemp(buf.data());
    }
    ~Temp_Folder() {
        std::error_code ec;
        std::filesystem::remove_all(Path, ec);
    }
    std::string operator/(const std::string& name) const { return Path + "/" + name; }
};

inline void Write_Bytes(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary);
    f << bytes;
}
inline std::string Read_Bytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

inline std::string Quote(const std::string& s) { return "'" + s + "'"; }

// The options by which ogr2ogr takes a CSV source's WKT column as its shapes.
inline const std::string Csv_Wkt_Options = "-oo GEOM_POSSIBLE_NAMES=WKT -oo KEEP_GEOM_COLUMNS=NO ";

// Makes <folder>/<name>.shp from CSV text with a WKT column by ogr2ogr;
// `options` are added to the command (-nlt, -lco ENCODING=…, -dim …).
inline void Make_Shapefile(const std::string& folder, const std::string& name, const std::string& csv,
                           const std::string& options) {
    const std::string src = folder + "/" + name + "_src.csv";
    Write_Bytes(src, csv);
    const std::string cmd = "ogr2ogr -f 'ESRI Shapefile' " + Quote(folder + "/" + name + ".shp") + " " + Quote(src) +
                            " " + Csv_Wkt_Options + options + " 2>&1";
    const std::string out = Run_Command(cmd);
    ASSERT_TRUE(std::filesystem::exists(folder + "/" + name + ".shp")) << cmd << "\n" << out;
}

// GDAL's reading of the first field of a table in a code page, a value a
// record ("" for a null, a number as "%f").
inline std::vector<std::string> Gdal_Field_Values(const std::string& dbf, const std::string& encoding) {
    const std::string out =
        Run_Command("/usr/bin/python3 " + Quote(std::string(ZV_SOURCE_DIR) + "/exchange/tests/dbf_values.py") + " " +
                    Quote(dbf) + " " + encoding + " 2>&1");
    std::vector<std::string> values;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) values.push_back(line);
    return values;
}

// A set GDAL writes in `encoding` from `csv`, its .cpg removed and its
// language byte set to 0 (as many tools leave a table): nothing names the
// code page.  Returns the .dbf's path.
inline std::string Unnamed_Code_Page_Set(const std::string& folder, const std::string& name, const std::string& csv,
                                         const std::string& encoding) {
    Make_Shapefile(folder, name, csv, "-nlt POINT -lco ENCODING=" + encoding);
    std::filesystem::remove(folder + "/" + name + ".cpg");
    std::string b = Read_Bytes(folder + "/" + name + ".dbf");
    b[29] = '\0';
    Write_Bytes(folder + "/" + name + ".dbf", b);
    return folder + "/" + name + ".dbf";
}

// GDAL's reading of a set as ogr_dump.py prints it, the doubles as read.
// With `types` first "T field type" (String, Integer, Real, Date) per field.
inline std::string Ogr_Dump_Raw(const std::string& shp, bool types = false) {
    return Run_Command("/usr/bin/python3 " + Quote(std::string(ZV_SOURCE_DIR) + "/exchange/tests/ogr_dump.py") + " " +
                       Quote(shp) + (types ? " --types" : ""));
}

// A reading as ogr_dump.py prints it with the coordinates rounded to
// single precision.
inline std::string Single_Precision_Dump(const std::string& raw) {
    std::istringstream in(raw);
    std::string line, out;
    while (std::getline(in, line)) {
        if (line.rfind("P ", 0) == 0) {
            std::istringstream ps(line.substr(2));
            std::string t = "P";
            double v;
            char buf[64];
            while (ps >> v) {
                std::snprintf(buf, sizeof buf, " %.9g", double(float(v)));
                t += buf;
            }
            out += t + "\n";
        } else {
            out += line + "\n";
        }
    }
    return out;
}

// GDAL's reading of a set: "F fid parts", "P x y …" with the coordinates
// rounded to single precision, "A field=value".
inline std::string Ogr_Dump(const std::string& shp, bool types = false) {
    return Single_Precision_Dump(Ogr_Dump_Raw(shp, types));
}

// The points of a reading as ogr_dump.py prints it, in order (double).
inline std::vector<std::pair<double, double>> Dumped_Points(const std::string& dump_text) {
    std::vector<std::pair<double, double>> points;
    std::istringstream dump(dump_text);
    std::string line;
    while (std::getline(dump, line)) {
        if (line.rfind("P ", 0) != 0) continue;
        std::istringstream ps(line.substr(2));
        double x = 0, y = 0;
        while (ps >> x >> y) points.emplace_back(x, y);
    }
    return points;
}

// The points OGR reads from a set, in order, as GDAL reads them (double).
inline std::vector<std::pair<double, double>> Ogr_Points(const std::string& shp) {
    return Dumped_Points(Ogr_Dump_Raw(shp));
}

// The points of a set converted by PROJ (ogr2ogr into `out`) from `from`
// (the set's own .prj when empty) to `to`.
inline std::vector<std::pair<double, double>> Ogr_Converted_Points(const std::string& shp, const std::string& out,
                                                                   const std::string& from, const std::string& to) {
    std::filesystem::remove(out);
    const std::string cmd = "ogr2ogr -f 'ESRI Shapefile' " + Quote(out) + " " + Quote(shp) +
                            (from.empty() ? "" : " -s_srs " + Quote(from)) + " -t_srs " + Quote(to) + " 2>&1";
    const std::string said = Run_Command(cmd);
    EXPECT_TRUE(std::filesystem::exists(out)) << cmd << "\n" << said;
    return Ogr_Points(out);
}

// Questions to GDAL/OGR asked of one python process (ogr_batch.py): a
// request is its fields ("make", "dump", "convert", "srs" and their
// arguments).
inline std::vector<Gdal_Answer> Ogr_Batch(const std::vector<std::vector<std::string>>& requests) {
    return Gdal_Batch("exchange/tests/ogr_batch.py", requests);
}

// A set Make_Shapefiles makes: <name>.shp from CSV text with a WKT column,
// `Options` as Make_Shapefile takes them.
struct Shapefile_Source {
    std::string Name, Csv, Options;
};

// Make_Shapefile for many sets, by one process.
inline void Make_Shapefiles(const std::string& folder, const std::vector<Shapefile_Source>& sets) {
    std::vector<std::vector<std::string>> requests;
    for (const Shapefile_Source& s : sets) {
        const std::string src = folder + "/" + s.Name + "_src.csv";
        Write_Bytes(src, s.Csv);
        requests.push_back({"make", folder + "/" + s.Name + ".shp", src, Csv_Wkt_Options + s.Options});
    }
    const std::vector<Gdal_Answer> answers = Ogr_Batch(requests);
    for (std::size_t i = 0; i < sets.size(); ++i)
        ASSERT_TRUE(answers[i].Done && std::filesystem::exists(folder + "/" + sets[i].Name + ".shp"))
            << sets[i].Name << " " << sets[i].Options << "\n"
            << answers[i].Text;
}

// A reading Ogr_Readings makes: the points of `Shp` as OGR reads them, or
// with `To` those of the set converted by PROJ (ogr2ogr) from `From` (the
// set's own .prj when empty) to `To`.
struct Ogr_Reading {
    std::string Shp, From, To;
};

// Ogr_Points and Ogr_Converted_Points for many sets, by one process.
inline std::vector<std::vector<std::pair<double, double>>> Ogr_Readings(const std::vector<Ogr_Reading>& readings) {
    std::vector<std::vector<std::string>> requests;
    for (const Ogr_Reading& r : readings)
        requests.push_back(r.To.empty() ? std::vector<std::string>{"dump", r.Shp}
                                        : std::vector<std::string>{"convert", r.Shp, r.From, r.To});
    const std::vector<Gdal_Answer> answers = Ogr_Batch(requests);
    std::vector<std::vector<std::pair<double, double>>> points;
    for (std::size_t i = 0; i < readings.size(); ++i) {
        EXPECT_TRUE(answers[i].Done) << readings[i].Shp << " " << readings[i].To << "\n" << answers[i].Text;
        points.push_back(Dumped_Points(answers[i].Text));
    }
    return points;
}

// E00 coverages in the export format's fixed columns.
namespace e00_test {

inline std::string F(const char* fmt, auto... v) {
    char buf[256];
    std::snprintf(buf, sizeof buf, fmt, v...);
    return buf;
}

inline std::string Arc_Record(int n, const std::vector<std::pair<double, double>>& p) {
    std::string s = F("%10d%10d%10d%10d%10d%10d%10d\n", n, n, 1, 1, 1, 2, int(p.size()));
    for (std::size_t i = 0; i < p.size(); i += 2) {
        for (std::size_t k = i; k < i + 2 && k < p.size(); ++k) s += F("%14.7E%14.7E", p[k].first, p[k].second);
        s += "\n";
    }
    return s;
}
inline const std::string End7 = "        -1         0         0         0         0         0         0\n";

inline std::string Arcs() {
    return "ARC  2\n" + Arc_Record(1, {{0, 0}, {0, 10}, {10, 10}}) + Arc_Record(2, {{10, 10}, {10, 0}, {0, 0}}) + End7;
}

// A polygon coverage: two arcs, the universe polygon and one polygon, a
// label, and its .PAT with a NAME item `name_width` wide: `name_sjis` the
// polygon's, `universe_name` the universe polygon's (its bytes as given).
inline std::string Polygon_Coverage(int name_width, const std::string& name_sjis,
                                    const std::string& universe_name = "") {
    std::string e = "EXP  0 /TMP/TEST.E00\n" + Arcs();
    e += "LAB  2\n" + F("%10d%10d%14.7E%14.7E\n", 7, 2, 5.0, 5.0) +
         F("%14.7E%14.7E%14.7E%14.7E\n", 5.0, 5.0, 5.0, 5.0) + F("%10d%10d%14.7E%14.7E\n", -1, 0, 0.0, 0.0);
    e += "PAL  2\n";
    e += F("%10d%14.7E%14.7E%14.7E%14.7E\n", 2, 0.0, 0.0, 10.0, 10.0) +
         F("%10d%10d%10d%10d%10d%10d\n", -1, 1, 2, -2, 1, 2);
    e += F("%10d%14.7E%14.7E%14.7E%14.7E\n", 2, 0.0, 0.0, 10.0, 10.0) +
         F("%10d%10d%10d%10d%10d%10d\n", 1, 1, 1, 2, 1, 1);
    e += End7;
    e += "IFO  2\n" + F("%-32sXX%4d%4d%4d%10d\n", "TEST.PAT", 5, 5, 50 + name_width, 2);
    e += "AREA              4-1   14-1  12 3 60-1  -1  -1-1                   1-\n";
    e += "PERIMETER         4-1   54-1  12 3 60-1  -1  -1-1                   2-\n";
    e += "TEST#             4-1   94-1   5-1 50-1  -1  -1-1                   3-\n";
    e += "TEST-ID           4-1  134-1   5-1 50-1  -1  -1-1                   4-\n";
    e += F("NAME            %3d-1  174-1%4d-1 20-1  -1  -1-1                   5-\n", name_width, name_width);
    auto record = [&](double area, int id, int user, const std::string& name) {
        std::string r = F("%14.7E%14.7E%11d%11d", area, 40.0, id, user) + name;
        r.append(std::size_t(50 + name_width) - r.size(), ' ');
        std::string out;
        for (std::size_t i = 0; i < r.size(); i += 80) out += r.substr(i, 80) + "\n";
        return out;
    };
    e += record(-100, 1, 0, universe_name) + record(100, 2, 7, name_sjis);
    return e + "EOI\nEOS\n";
}

}  // namespace e00_test
