// Building the background tile-service tables at start-up: fixed rows of
// menu names, credits, paths, zoom ranges and extensions, joined with the
// server endpoints of the bundled configuration "tile_services.ini".
//
// The configuration is UTF-8 text of "key=value" lines ("#" starts a
// comment):
//   gsi=<endpoint of the national mapping agency's tile server>
//   osm=<endpoint of the OpenStreetMap standard tile server>
//   agriculture=<endpoint of the agricultural research tile cache server>
//   oldmap=<endpoint of the historical topographic map tile server>
//   oldmap_set=<edition id>,<period id>,<edition name>,<years>,<maximum zoom>
// An endpoint is an http or https address without a final "/"; an empty or
// refused endpoint leaves its services without a server (nothing is
// fetched for them).  Each oldmap_set line adds one row to the historical
// catalogue, in file order.
#pragma once

#include <string>
#include <vector>

#include "viewrecords/tile_service.h"

struct OldMap_Set_Row {
    std::string Edition_Id;
    std::string Period_Id;
    std::string Edition_Name;
    std::string Years;
    int16_t Max_Zoom = 16;
};

struct Tile_Endpoint_Config {
    std::string GSI;
    std::string OSM;
    std::string Agriculture;
    std::string OldMap;
    std::vector<OldMap_Set_Row> OldMap_Sets;
};

// Reads the configuration text; lines that are not understood are skipped
// and described, one Japanese line each, in `problems`.
Tile_Endpoint_Config Parse_Tile_Endpoint_Config(const std::string& text, std::string* problems = nullptr);
// Reads the configuration file; a missing file gives no endpoints and false.
bool Read_Tile_Endpoint_Config(const std::string& path, Tile_Endpoint_Config& config, std::string* problems = nullptr);

// The tables for the endpoints.
Tile_Service_Tables Build_Tile_Services(const Tile_Endpoint_Config& config);
