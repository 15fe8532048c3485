// Land-price XML files made here, laid out as the published JPGIS files
// are: one element per line, positions (jps:GM_Point) first, then the
// records (ksj:DA01 for L01, ksj:DB01 for L02) pointing at them by id.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace land_price_test {

// Builds the text of a land-price XML file in memory from a list of records. The defaults make a
// complete record, so a test sets the Id and just the fields it is about. Xml_Text goes over the
// list twice, and the Id joins the two passes: it becomes "_p" + Id on the position and in the
// record's reference to it. Most values are plain text copied in without escaping, so a field may
// hold something that is no number, but a "<" or "&" in it would break the XML.
struct Record {
    std::string Id;  // position id, also the record's own number
    double Latitude = 35.0, Longitude = 139.0;
    std::string Price = "100000";
    std::string Admin_Code = "13101";
    std::string Address = "東京都千代田区1";
    std::string Area = "100";
    std::string Use = "住宅";
    std::string Structure = "W2";
    std::string Water = "true", Gas = "true", Sewerage = "false";
    std::string Distance = "500";
    std::string Zoning = "商業";
    std::string Coverage = "80";
    std::string Floor_Ratio = "400";
};

// Every line, the last included, ends with eol. An empty list gives a dataset with only its
// description.
inline std::string Xml_Text(const std::vector<Record>& records, bool l01 = true, const char* eol = "\r\n") {
    const std::string rec = l01 ? "ksj:DA01" : "ksj:DB01";
    // Picks the tag by data kind; tags written without it, such as AAC or RCL, are the same in
    // both.
    auto t = [&](const char* tag1, const char* tag2) { return l01 ? tag1 : tag2; };
    std::string x;
    auto line = [&](const std::string& s) { x += s + eol; };
    line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    line("<ksj:Dataset xmlns:ksj=\"http://nlftp.mlit.go.jp/ksj/schemas/ksj-app\" "
         "xmlns:jps=\"http://www.gsi.go.jp/GIS/jpgis/standardSchemas\" id=\"L01Dataset\">");
    line("<ksj:description>地価公示</ksj:description>");
    for (const Record& r : records) {
        line("<jps:GM_Point id=\"_p" + r.Id + "\">");
        line("<jps:GM_Point.position>");
        line("<jps:DirectPosition>");
        char coord[80];
        // Latitude comes first, then a space: the defaults give "35 139". Two numbers of 15
        // significant digits fit well within the 80 bytes, even with sign and exponent.
        std::snprintf(coord, sizeof coord, "%.15g %.15g", r.Latitude, r.Longitude);
        line(std::string("<DirectPosition.coordinate>") + coord + "</DirectPosition.coordinate>");
        line("<DirectPosition.dimension>2</DirectPosition.dimension>");
        line("</jps:DirectPosition>");
        line("</jps:GM_Point.position>");
        line("</jps:GM_Point>");
    }
    for (const Record& r : records) {
        line("<" + rec + " id=\"_a" + r.Id + "\">");
        line("<ksj:POS idref=\"_p" + r.Id + "\"/>");
        // The std::string is needed because two plain C strings cannot be joined with +.
        line(std::string("<ksj:") + t("PLP", "REP") + ">" + r.Price + "</ksj:" + t("PLP", "REP") + ">");
        line("<ksj:AAC>" + r.Admin_Code + "</ksj:AAC>");
        line(std::string("<ksj:") + t("AS1", "AS2") + ">" + r.Address + "</ksj:" + t("AS1", "AS2") + ">");
        line("<ksj:AC1>" + r.Area + "</ksj:AC1>");
        line("<ksj:PU1>" + r.Use + "</ksj:PU1>");
        line(std::string("<ksj:") + t("BS1", "BS2") + ">" + r.Structure + "</ksj:" + t("BS1", "BS2") + ">");
        line("<ksj:WAF>" + r.Water + "</ksj:WAF>");
        line("<ksj:GAF>" + r.Gas + "</ksj:GAF>");
        line("<ksj:SEF>" + r.Sewerage + "</ksj:SEF>");
        line(std::string("<ksj:") + t("DS1", "DS2") + ">" + r.Distance + "</ksj:" + t("DS1", "DS2") + ">");
        line("<ksj:RCL>" + r.Zoning + "</ksj:RCL>");
        line(std::string("<ksj:") + t("BC1", "BC2") + ">" + r.Coverage + "</ksj:" + t("BC1", "BC2") + ">");
        line(std::string("<ksj:") + t("FR1", "FR2") + ">" + r.Floor_Ratio + "</ksj:" + t("FR1", "FR2") + ">");
        line("</" + rec + ">");
    }
    line("</ksj:Dataset>");
    return x;
}

}  // namespace land_price_test
