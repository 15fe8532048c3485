// FG-GML files of fundamental geospatial data written for the tests in the
// product's layout: a Dataset of features, each element on a line of its
// own in the first column, points as "<gml:pos>lat lon</gml:pos>", curves
// and rings as a posList of one "lat lon" per line.  The files are
// well-formed GML 3.2, so GDAL's GML driver and xmllint read them too.
#pragma once

#include <string>
#include <vector>

#include "importers/tests/importer_fixtures.h"  // Join

namespace fgd_test {

inline std::string Document(const std::vector<std::string>& body, const std::string& encoding = "UTF-8") {
    std::string s = "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>\n";
    s += "<Dataset xsi:schemaLocation=\"http://fgd.gsi.go.jp/spec/2008/FGD_GMLSchema FGD_GMLSchema.xsd\" "
         "xmlns:gml=\"http://www.opengis.net/gml/3.2\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xmlns:xlink=\"http://www.w3.org/1999/xlink\" xmlns=\"http://fgd.gsi.go.jp/spec/2008/FGD_GMLSchema\" "
         "gml:id=\"Dataset1\">\n";
    s += "<description>test</description>\n";
    for (const std::string& l : body) s += l + "\n";
    return s + "</Dataset>\n";
}

// Text elements of a feature: {"type", "軽車道"} becomes "<type>軽車道</type>".
using Values = std::vector<std::pair<std::string, std::string>>;

inline void Add_Values(std::vector<std::string>& out, const Values& values) {
    for (const auto& [tag, value] : values) out.push_back("<" + tag + ">" + value + "</" + tag + ">");
}

inline void Add_Pos_List(std::vector<std::string>& out, const std::vector<std::string>& coords) {
    out.push_back("<gml:posList>");
    out.insert(out.end(), coords.begin(), coords.end());
    out.push_back("</gml:posList>");
}

// The start of a feature with its fid, "fgoid:" + id.
inline std::vector<std::string> Feature_Start(const std::string& element, const std::string& id) {
    return {"<" + element + " gml:id=\"" + id + "\">", "<fid>fgoid:" + id + "</fid>"};
}

inline void Add_Lines(std::vector<std::string>& out, std::initializer_list<std::string> lines) {
    out.insert(out.end(), lines.begin(), lines.end());
}

// A gml:Curve of one segment; the srsName only on a free-standing curve.
inline void Add_Curve(std::vector<std::string>& out, const std::string& id, const std::string& srs,
                      const std::vector<std::string>& coords) {
    Add_Lines(out, {"<gml:Curve gml:id=\"" + id + "\"" + srs + ">", "<gml:segments>", "<gml:LineStringSegment>"});
    Add_Pos_List(out, coords);
    Add_Lines(out, {"</gml:LineStringSegment>", "</gml:segments>", "</gml:Curve>"});
}

inline constexpr const char* Srs = " srsName=\"fguuid:jgd2000.bl\"";

inline std::vector<std::string> Point_Feature(const std::string& element, const std::string& id,
                                              const std::string& pos, const Values& values) {
    std::vector<std::string> out = Feature_Start(element, id);
    Add_Lines(out, {"<pos>", "<gml:Point gml:id=\"" + id + "-p\"" + Srs + ">", "<gml:pos>" + pos + "</gml:pos>",
                    "</gml:Point>", "</pos>"});
    Add_Values(out, values);
    out.push_back("</" + element + ">");
    return out;
}

inline std::vector<std::string> Line_Feature(const std::string& element, const std::string& id,
                                             const std::vector<std::string>& coords, const Values& values) {
    std::vector<std::string> out = Feature_Start(element, id);
    out.push_back("<loc>");
    Add_Curve(out, id + "-c", Srs, coords);
    out.push_back("</loc>");
    Add_Values(out, values);
    out.push_back("</" + element + ">");
    return out;
}

// An area feature: the first ring the exterior, the others holes.
inline std::vector<std::string> Area_Feature(const std::string& element, const std::string& id,
                                             const std::vector<std::vector<std::string>>& rings, const Values& values) {
    std::vector<std::string> out = Feature_Start(element, id);
    Add_Lines(out, {"<area>", "<gml:Surface gml:id=\"" + id + "-s\"" + Srs + ">", "<gml:patches>", "<gml:PolygonPatch>"});
    for (std::size_t r = 0; r < rings.size(); ++r) {
        const std::string side = r == 0 ? "exterior" : "interior";
        Add_Lines(out, {"<gml:" + side + ">", "<gml:Ring>", "<gml:curveMember>"});
        Add_Curve(out, id + "-c" + std::to_string(r), "", rings[r]);
        Add_Lines(out, {"</gml:curveMember>", "</gml:Ring>", "</gml:" + side + ">"});
    }
    Add_Lines(out, {"</gml:PolygonPatch>", "</gml:patches>", "</gml:Surface>", "</area>"});
    Add_Values(out, values);
    out.push_back("</" + element + ">");
    return out;
}

// A square ring about (lat, lon) of half side d, closed.
inline std::vector<std::string> Square(double lat, double lon, double d) {
    auto p = [](double a, double b) { return std::to_string(a) + " " + std::to_string(b); };
    return {p(lat - d, lon - d), p(lat - d, lon + d), p(lat + d, lon + d), p(lat + d, lon - d), p(lat - d, lon - d)};
}

// The name of a file of the kind and mesh.
inline std::string File_Name(const std::string& kind, const std::string& mesh) {
    return "FG-GML-" + mesh + "-" + kind + "-20160101-0001.xml";
}

}  // namespace fgd_test
