// Every import run draws its new line kinds with the style presets its
// caller hands it, not with the program's.
#include <gtest/gtest.h>

#include <functional>

#include "common/program_settings.h"
#include "importers/boundary_mesh.h"
#include "importers/land_use.h"
#include "importers/small_scale_map.h"
#include "importers/spatial_data_25000_import.h"
#include "importers/tests/importer_fixtures.h"
#include "importers/tests/land_fixtures.h"
#include "importers/tests/spatial_25000_fixtures.h"
#include "mapdata/map_build.h"
#include "mapdata/tests/map_fixtures.h"
#include "mapops/import_session.h"
#include "styles/tests/stamped_presets.h"

namespace {

// One import run as a row of the table below. Run takes the folder, the environment and the
// message by reference, so a single loop can drive importers whose request types differ.
struct Preset_Case {
    const char* What;
    // Writes the run's files into the folder and runs the import.
    std::function<bool(const Temp_Folder&, const Map_Import_Env&, std::string&)> Run;
    // A line kind that takes a numbered preset, and the preset's number.
    const char* Preset_Kind;
    // Read only when Preset_Kind is not null; the land use row names no kind and puts -1 here as a
    // filler.
    int Preset;
};

// Finds a line kind by exact name and returns its first pattern, or null when no kind has that
// name. With duplicate names the first wins. The pointer refers into the map, so it is good only
// while the map lives and its line kinds stay in place.
const Line_Pattern* Kind_Pattern(const Map_Data& map, const std::string& name) {
    for (int32_t k = 0; k < map.Current_Map_Info.LineKind_Num; ++k)
        if (map.LineKind_Data[std::size_t(k)].Name == name) return &map.LineKind_Data[std::size_t(k)].Pattern[0];
    return nullptr;
}

}  // namespace

// Runs each importer with stamped presets and looks for the stamp in the line kinds it made. The
// stamp shows which set of presets a pattern was copied from, and for a numbered preset also which
// entry.
TEST(ImportPresets, NewLineKindsTakeThePatternsOfThePresetsPassed) {
    const Preset_Case cases[] = {
        {"small-scale map",
         [](const Temp_Folder& dir, const Map_Import_Env& env, std::string& message) {
             Write_Product(dir);
             SmallScale_Import_Request r{dir.Path.string(), {}};
             const auto found = Find_Layer_Files(dir.Path.string());
             // Only slots 0 and 8 are handed over, so the run reads just these two of the layer
             // files found.
             r.Files[0] = found[0];
             r.Files[8] = found[8];
             return Import_SmallScale_Map(env, r, nullptr, message);
         },
         "国界", 2},
        {"boundary mesh",
         [](const Temp_Folder& dir, const Map_Import_Env& env, std::string& message) {
             // The file is written with its extension, while the request names it by the bare code
             // 5339.
             Write_Sjis_File(dir / "5339.mby", Crlf(Mesh_Lines({{0, 0, {Square_Section("13101", "千代田区", 1)}}})));
             return Import_Boundary_Mesh(env, {dir.Path.string(), 0, {"5339"}, {false, true, false, false}}, nullptr,
                                         message);
         },
         "都府県界", 6},
        {"spatial data 25000",
         [](const Temp_Folder& dir, const Map_Import_Env& env, std::string& message) {
             spatial25000::Write_Set(dir);
             Spatial_25000_Request r;
             r.Folder = dir.Path.string();
             r.Files = {"13101.xml"};
             r.Rail = r.Water = r.Road = r.Control_Points = r.Facilities = r.Place_Names = true;
             std::string warnings;
             return Import_Spatial_25000(env, r, nullptr, message, warnings);
         },
         "普通鉄道JR", 13},
        {"land use",
         [](const Temp_Folder& dir, const Map_Import_Env& env, std::string& message) {
             Write_Sjis_File(dir / "S2000_lu0512.XML", LandUse_Lines().Text());
             LandUse_Request r;
             r.Folder = dir.Path.string();
             r.Mesh = Make_LandUse_Mesh(0, r.Folder);
             // The cell is chosen after r.Mesh is assigned, because that assignment replaces the
             // whole mesh and would drop an earlier choice.
             r.Mesh.Cell(5, 11).Chosen = true;
             r.Classes.fill(true);
             return Import_LandUse(env, r, nullptr, message);
         },
         nullptr, -1},
    };
    const Style_Presets stamped = Stamped_Style_Presets();
    // The program's presets carry no stamp: a run given them fails below.
    ASSERT_FALSE(Has_Line_Stamp(Program_Style_Presets.Default_Line_Pattern));
    for (const Line_Pattern& l : Program_Style_Presets.LinePattern_Preset) ASSERT_FALSE(Has_Line_Stamp(l));
    for (const Preset_Case& c : cases) {
        // Folder, settings and map are new for each case, so no file or line kind from one
        // importer can satisfy the checks of the next.
        Temp_Folder dir;
        Program_Settings settings;
        Map_Data map = Empty_Map();
        std::string message;
        ASSERT_TRUE(c.Run(dir, {&map, &settings, &stamped}, message)) << c.What << ": " << message;
        const Map_Info& info = map.Current_Map_Info;
        // Without this check a run that added no line kinds would pass, as the loop below would
        // have nothing to test.
        ASSERT_GT(info.LineKind_Num, 0) << c.What;
        for (int32_t k = 0; k < info.LineKind_Num; ++k)
            EXPECT_TRUE(Has_Line_Stamp(map.LineKind_Data[std::size_t(k)].Pattern[0]))
                << c.What << ": " << map.LineKind_Data[std::size_t(k)].Name;
        if (c.Preset_Kind) {
            const Line_Pattern* p = Kind_Pattern(map, c.Preset_Kind);
            ASSERT_NE(p, nullptr) << c.What << ": " << c.Preset_Kind;
            // The stamp sits in the miter limit and counts up with the preset number: 国界, with
            // preset 2, must carry Stamp_First_Preset + 2. A pattern taken from another entry has
            // a stamp too, but fails here.
            EXPECT_EQ(p->Edge.Miter_Limit, Stamp_First_Preset + float(c.Preset)) << c.What;
        }
    }
}
