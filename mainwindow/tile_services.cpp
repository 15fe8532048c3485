/*
 * Turns the text of the tile server configuration into endpoints and old map rows, then joins
 * those with fixed service data to form the tables. Reading a file checks its encoding and hands
 * the text to the parser, which skips a bad line with a numbered message and carries on. The table
 * builder takes the resulting configuration and does no checking of its own, so it relies on the
 * parser having removed final slashes and refused unfit ids. A service without an endpoint still
 * gets its row, but with an empty base address.
 */
#include "mainwindow/tile_services.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "common/file_util.h"
#include "common/text_encoding.h"

namespace {

// One national service. The two credit parts are joined by CR LF, and Path begins and ends with
// "/" because it is appended directly to an endpoint that has lost its own final "/".
struct Fixed_Row {
    const char* Menu;
    const char* Credit1;
    const char* Credit2;
    const char* Path;
    int16_t Min_Zoom;
    int16_t Max_Zoom;
    const char* Extension;
};

// Keep the size in step with the rows: with fewer than 16, the rest would hold null pointers,
// which cannot become std::string. Menu names must stay distinct because cache file names are made
// from them.
const Fixed_Row GSI_Rows[16] = {
    {"国土地理院：地理院地図（標準地図）", "国土地理院", "地理院地図(標準地図)", "/xyz/std/", 2, 17, ".png"},
    {"国土地理院：地理院地図（淡色地図）", "国土地理院", "地理院地図（淡色地図）", "/xyz/pale/", 12, 17, ".png"},
    {"国土地理院：地理院地図（白地図）", "国土地理院", "地理院地図（白地図）", "/xyz/blank/", 5, 14, ".png"},
    {"国土地理院：地理院地図（English）", "国土地理院", "地理院地図（English）", "/xyz/english/", 5, 11, ".png"},
    {"国土地理院：地理院地図（色別標高図）", "国土地理院：地理院地図（色別標高図）",
     " 海域部は海上保安庁海洋情報部の資料を使用して作成", "/xyz/relief/", 5, 15, ".png"},
    {"国土地理院：電子国土基本図（オルソ画像）", "国土地理院", "電子国土基本図（オルソ画像）", "/xyz/ort/", 13, 18,
     ".jpg"},
    {"国土地理院：空中写真（1945～1950年）", "国土地理院", "空中写真（1945～1950年））", "/xyz/ort_USA10/", 15, 17,
     ".png"},
    {"国土地理院：空中写真（1961～1964年）", "国土地理院", "空中写真（1961～1964年）", "/xyz/ort_old10/", 15, 17,
     ".png"},
    {"国土地理院：国土画像情報（第一期：1974～1978年撮影）", "国土地理院", "国土画像情報（第一期：1974～1978年撮影）",
     "/xyz/gazo1/", 10, 17, ".jpg"},
    {"国土地理院：国土画像情報（第二期：1979～1983年撮影）", "国土地理院", "国土画像情報（第二期：1979～1983年撮影）",
     "/xyz/gazo2/", 15, 17, ".jpg"},
    {"国土地理院：国土画像情報（第三期：1984～1986年撮影）", "国土地理院", "国土画像情報（第三期：1984～1986年撮影）",
     "/xyz/gazo3/", 15, 17, ".jpg"},
    {"国土地理院：国土画像情報（第四期：1988～1990年撮影）", "国土地理院", "国土画像情報（第四期：1988～1990年撮影）",
     "/xyz/gazo4/", 15, 17, ".jpg"},
    {"国土地理院：東日本大震災被災地震災直後オルソ画像（2011年3月～2011年4月撮影）", "国土地理院",
     "東日本大震災被災地震災直後オルソ画像（2011年3月～2011年4月撮影）", "/xyz/toho1/", 15, 17, ".jpg"},
    {"国土地理院：東日本大震災被災地震災後オルソ画像（2011年5月～2012年4月撮影）", "国土地理院",
     "東日本大震災被災地震災後オルソ画像（2011年5月～2012年4月撮影）", "/xyz/toho2/", 15, 18, ".jpg"},
    {"国土地理院：東日本大震災被災地震災後オルソ画像（2012年10月～2013年5月撮影）", "国土地理院",
     "東日本大震災被災地震災後オルソ画像（2012年10月～2013年5月撮影）", "/xyz/toho3/", 15, 18, ".jpg"},
    {"国土地理院：東日本大震災被災地震災後オルソ画像（2013年9月～2013年12月撮影）", "国土地理院",
     "東日本大震災被災地震災後オルソ画像（2013年9月～2013年12月撮影）", "/xyz/toho4/", 15, 18, ".jpg"},
};

// Strips blanks and tabs only; a carriage return has to be removed by the caller. Text of nothing
// but blanks gives an empty string.
std::string Trim(std::string s) {
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

// An http(s) address without blanks, quotes or a final "/"; empty when refused.
bool Accept_Endpoint(std::string value, std::string& out) {
    while (!value.empty() && value.back() == '/') value.pop_back();
    // Cleared before the checks, so a refused line also wipes an endpoint accepted earlier for the
    // same key.
    out.clear();
    // An empty value is a valid way to switch a server off and is not reported.
    if (value.empty()) return true;
    // Since final slashes are already gone, a bare scheme without a host no longer matches here
    // and is refused.
    if (value.rfind("https://", 0) != 0 && value.rfind("http://", 0) != 0) return false;
    // The unsigned type keeps UTF-8 bytes above 0x7F from comparing as negative and being refused
    // as control characters. "?" and "#" are excluded because a path is appended later and would
    // land in the query or fragment.
    for (unsigned char c : value)
        if (c <= 0x20 || c == 0x7F || c == '"' || c == '\\' || c == '?' || c == '#') return false;
    out = value;
    return true;
}

// An identifier that stays one path segment.
bool Path_Segment(const std::string& id) {
    if (id.empty()) return false;
    // Without "." and "/" an id cannot climb or add levels when it is placed between slashes in
    // the base address.
    for (unsigned char c : id)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

Tile_Service Service(const std::string& menu, const std::string& credit, const std::string& endpoint,
                     const std::string& path, int16_t tms, int16_t min_zoom, int16_t max_zoom, const char* ext) {
    Tile_Service s;
    s.Menu_Name = menu;
    s.Credit = credit;
    // Left empty rather than reduced to the bare path, so that a missing server can be recognised
    // and no address is made.
    s.Base_Address = endpoint.empty() ? std::string() : endpoint + path;
    s.TMS = tms;
    s.Min_Zoom = min_zoom;
    s.Max_Zoom = max_zoom;
    s.Extension = ext;
    return s;
}

}  // namespace

Tile_Endpoint_Config Parse_Tile_Endpoint_Config(const std::string& text, std::string* problems) {
    Tile_Endpoint_Config c;
    std::istringstream in(text);
    std::string line;
    int line_no = 0;
    // Appends to the caller's text and reads line_no by reference, so the message carries the
    // number of the line being handled.
    auto problem = [&](const std::string& what) {
        if (problems) *problems += std::to_string(line_no) + "行目: " + what + "\r\n";
    };
    while (std::getline(in, line)) {
        ++line_no;
        // Files with CR LF endings keep the CR after getline, and Trim would not remove it.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string t = Trim(line);
        if (t.empty() || t[0] == '#') continue;
        // Only the first "=" separates; further ones stay in the value.
        const size_t eq = t.find('=');
        if (eq == std::string::npos) {
            problem("「=」がありません。");
            continue;
        }
        const std::string key = Trim(t.substr(0, eq)), value = Trim(t.substr(eq + 1));
        // Points at the member to fill, so a repeated key replaces the earlier endpoint, whereas
        // oldmap_set lines accumulate.
        std::string* endpoint = key == "gsi"           ? &c.GSI
                                : key == "osm"         ? &c.OSM
                                : key == "agriculture" ? &c.Agriculture
                                : key == "oldmap"      ? &c.OldMap
                                                       : nullptr;
        if (endpoint) {
            if (!Accept_Endpoint(value, *endpoint)) problem("サーバのアドレスが正しくありません。");
            continue;
        }
        if (key != "oldmap_set") {
            problem("「" + key + "」は設定項目ではありません。");
            continue;
        }
        std::vector<std::string> f;
        std::istringstream fields(value);
        // An empty field in the middle is kept, but one after a final comma is not: "a,b,c,d,"
        // gives four fields and is refused.
        for (std::string x; std::getline(fields, x, ',');) f.push_back(Trim(x));
        int zoom = 0;
        // Text that is no number or is too large makes stoi throw, and "16x" is caught because
        // only two of three characters were used. Both end as 0, which the range check below
        // refuses.
        if (f.size() == 5) try {
                size_t used = 0;
                zoom = std::stoi(f[4], &used);
                if (used != f[4].size()) zoom = 0;
            } catch (...) {
                zoom = 0;
            }
        // The size test comes first so that the fields are indexed only when all five exist. The
        // lower limit 8 equals the minimum zoom given to old map rows, so their range is never
        // empty. Empty years are accepted.
        if (f.size() != 5 || !Path_Segment(f[0]) || !Path_Segment(f[1]) || f[2].empty() || zoom < 8 || zoom > 30) {
            problem("地図の行が正しくありません。");
            continue;
        }
        c.OldMap_Sets.push_back({f[0], f[1], f[2], f[3], static_cast<int16_t>(zoom)});
    }
    return c;
}

bool Read_Tile_Endpoint_Config(const std::string& path, Tile_Endpoint_Config& config, std::string* problems) {
    File_Bytes bytes;
    std::string reason;
    if (!Read_File_Bytes(path, bytes, &reason)) {
        // Endpoints already held by the caller do not survive a failed read. The message here
        // replaces the problem text, while the parser adds to it.
        config = {};
        if (problems) *problems = "背景地図の設定ファイル「" + path + "」を読み込めません。" + reason + "\r\n";
        return false;
    }
    std::string text(bytes.View());
    // A byte order mark would otherwise stick to the first key and make it unknown.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    if (!Is_Valid_Utf8(text)) {
        config = {};
        if (problems) *problems = "背景地図の設定ファイル「" + path + "」が UTF-8 ではありません。\r\n";
        return false;
    }
    // The result is true even if lines were refused; only the problem text tells.
    config = Parse_Tile_Endpoint_Config(text, problems);
    return true;
}

Tile_Service_Tables Build_Tile_Services(const Tile_Endpoint_Config& c) {
    Tile_Service_Tables t;
    t.Tile_Service_List.reserve(16);
    for (const Fixed_Row& r : GSI_Rows)
        t.Tile_Service_List.push_back(Service(r.Menu, std::string(r.Credit1) + "\r\n" + r.Credit2, c.GSI, r.Path, 0,
                                              r.Min_Zoom, r.Max_Zoom, r.Extension));
    t.Tile_Service_OSM =
        Service("オープンストリートマップ", "(C)OpenStreetMap contributors", c.OSM, "/", 0, 2, 18, ".png");
    const std::string kanto = "歴史的農業環境WMS配信サービス(関東平野)";
    t.Tile_Service_Kanto = Service(kanto, kanto + "\r\n独立行政法人農業環境技術研究所/農業・食品産業技術研究機構",
                                   c.Agriculture, "/ws/tmc/1.0.0/Kanto_Rapid-900913-L/", 0, 0, 18, ".jpg");
    const std::string kiban = "基盤地図情報WMS配信サービス";
    t.Tile_Service_Kiban = Service(kiban, kiban + "\r\n独立行政法人農業・食品産業技術研究機構", c.Agriculture,
                                   "/ws/tmc/1.0.0/KBN25000ANF-900913-L/", 0, 14, 18, ".png");
    // Ids form the path and names form the texts: "kanto" and "2man" give "/kanto/2man/", while
    // edition and years give the label shared by menu name and credit. The -1 marks rows counted
    // from the south.
    for (const OldMap_Set_Row& r : c.OldMap_Sets) {
        const std::string edition = r.Edition_Name + "（" + r.Years + "）";
        t.Tile_Service_OldMap_List.push_back(
            Service("Raveloマップ：" + edition, "Raveloマップ on the web\r\n" + edition, c.OldMap,
                    "/" + r.Edition_Id + "/" + r.Period_Id + "/", -1, 8, r.Max_Zoom, ".png"));
    }
    return t;
}
