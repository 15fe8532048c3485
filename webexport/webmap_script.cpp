/*
 * Writes a web map as an HTML page, a data script and a copy of the viewer folder. Google_Map
 * refuses a map without a coordinate system, builds both texts in memory, copies the viewer and
 * only then commits script and page together. The data script holds the page settings and, for
 * each layer in the chosen order, its style, encoded paths, legends, classes and object values.
 * Much of this is tab-joined strings read by position, so the order of fields, entries and objects
 * has to agree between the arrays and with the viewer.
 */
#include "webexport/webmap_script.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "accessories/class_captions.h"
#include "accessories/legend_layout.h"
#include "attrdata/accessors.h"
#include "attrdata/layer_names.h"
#include "attrdata/layer_rows.h"
#include "common/file_util.h"
#include "common/numbers.h"
#include "common/program_module.h"
#include "draw/view_transform.h"
#include "webexport/encoded_paths.h"

// Names and keys run in parallel: the window lists the names, and row k switches the script
// property built from key k. A new type needs an entry at the same position in both arrays and a
// higher WebMap_Type_Count.
const char* const WebMap_Type_Names[WebMap_Type_Count] = {
    "地理院地図", "電子国土オルソ画像", "国土画像情報(1974-78年)", "国土画像情報(1988-90年)",
    "東日本大震災被災地直後オルソ画像", "東日本大震災復興オルソ画像", "地理院地図（色別標高地図）",
    "オープンストリートマップ"};
const char* const WebMap_Type_Keys[WebMap_Type_Count] = {"CJ4", "CJ4ORTHO", "NLII1", "NLII4",
                                                        "TOHO1", "TOHO2", "GSIMap", "OSMap"};

namespace {

const char* TF(bool b) { return b ? "true" : "false"; }

// Gives title, kind and a closing tab, to which the caller may add "paint" or "mark": a painted
// category item ends up as title\tCAT\tpaint. The doubled backslash puts the two characters \t
// into the script, where they become a tab when the string is read.
std::string Item_Descriptor(const Attribute_Data& ad, int32_t item, int32_t layer) {
    std::string kind;
    switch (Get_Data_Kind(ad, item, layer)) {
        case Data_Category: kind = "CAT"; break;
        case Data_String: kind = "STR"; break;
        default: kind = Get_Data_Unit_Paren(ad, item, layer);
    }
    return Js_Single(Get_Data_Title(ad, item, layer)) + "\\t" + Js_Single(kind) + "\\t";
}

std::string Trimmed(std::string s) {
    const std::size_t a = s.find_first_not_of(' ');
    const std::size_t b = s.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Lists the colours of the n classes first, each followed by a tab, then the captions. Separated
// legends print the boundaries between classes, so five classes give five colours and four
// numbers; otherwise there is one caption per class.
std::string Paint_Legend(const Web_Export_Source& src, int32_t item, int32_t layer) {
    const Attribute_Data& ad = src.Attr;
    const int32_t first = Get_Data_ClassStart(ad, item, layer), n = Get_Data_ClassCount(ad, item, layer);
    std::string body;
    for (int32_t k = 0; k < n; ++k) body += Color_to_Html(ad.Classes[std::size_t(first + k)].Color) + "\\t";
    std::vector<std::string> captions;
    const int16_t comma = src.Style.Comma_Flag;
    if (Get_Data_Kind(ad, item, layer) == Data_Category) {
        for (int32_t k = 0; k < n; ++k) captions.push_back(ad.Classes[std::size_t(first + k)].Name);
    } else {
        int32_t digits = 1, decimals = 0;
        // The digits found here serve all the captions, so the numbers share one format. The max
        // keeps the count at 0 when the item has no classes.
        Common_Number_Format(ad, layer, item, std::max(n - 1, 0), digits, decimals);
        const bool separated = src.Style.Legend_Style.Class_Legend.Display_Method == 1;
        for (int32_t k = 0; k < (separated ? n - 1 : n); ++k)
            captions.push_back(separated
                                   ? Trimmed(Format_Number_Width(ad.Classes[std::size_t(first + k)].Lower_Value, digits,
                                                                 decimals, comma))
                                   : Make_Range_Caption(ad, first, k, n, digits, decimals,
                                                        src.Style.Legend_Style.Class_Legend.Separator_Words, comma));
    }
    for (std::size_t k = 0; k < captions.size(); ++k) body += (k ? "\\t" : "") + Js_Single(captions[k]);
    return body;
}

// The field order is fixed: largest value, symbol size, colour, whether negative values occur,
// colour for negatives, number of samples, samples. The count comes before the samples so a reader
// knows how many fields follow.
std::string Mark_Legend(const Web_Export_Source& src, int32_t item, int32_t layer) {
    const Attribute_Data& ad = src.Attr;
    const MarkSize_Setting& ms = Get_Item_Ref(ad, item, layer).Settings.Size_Settings;
    const bool line = ad.Layers[std::size_t(layer)].Shape == Layer_Line;
    std::string b = Double_Text(ms.Max_Value) + "\\t" + Single_Text(ms.Mark.Font.Size) + "\\t" +
                    Color_to_Html(line ? ms.Mark.Fill.Line.Main.Color : ms.Mark.Font.Color) + "\\t" +
                    TF(Get_Data_Min(ad, item, layer) < 0) + "\\t" + Color_to_Html(ms.Negative_Tile.Line.Main.Color) +
                    "\\t";
    std::vector<double> values;
    const int32_t n = Get_Legend_Sample_Values(ad, layer, item, values);
    b += std::to_string(n) + "\\t";
    for (int32_t k = 0; k < n; ++k)
        b += (k ? "\\t" : "") + Js_Single(Trimmed(Format_Number_Auto(values[std::size_t(k)], src.Style.Comma_Flag)));
    return b;
}

}  // namespace

// Gives every layer an entry with no item chosen. The flag lists are sized to the layer's items
// here and are not resized by the window, which handles only as many rows as there are flags.
WebMap_Settings Default_WebMap_Settings(const Attribute_Data& ad) {
    WebMap_Settings s;
    for (int32_t L = 0; L < ad.Data_Info.Layer_Num; ++L) {
        WebMap_Layer_Setting l;
        const std::size_t n = std::size_t(ad.Layers[std::size_t(L)].Item_Num);
        l.Paint.assign(n, false);
        l.Mark.assign(n, false);
        l.Click.assign(n, false);
        l.Outline_Width = ad.Layers[std::size_t(L)].Shape == Layer_Line ? 3 : 1;
        s.Layers.push_back(l);
    }
    return s;
}

// map.html gives map_data.js beside it. If nothing is left without the extension, the whole path
// is kept as the base, so the result is never just _data.js.
std::string WebMap_Data_Path(const std::string& page_path) {
    std::string base = Remove_Extension(page_path);
    if (base.empty()) base = page_path;
    return base + "_data.js";
}

// Each index in s.Order must be valid for both ad.Layers and s.Layers, as it is used directly. The
// text grows through the local line helper, which appends CR LF to whatever it is given.
std::string Make_WebMap_Data_Script(const Web_Export_Source& src, const WebMap_Settings& s) {
    const Attribute_Data& ad = src.Attr;
    std::string o = Utf8_Bom;
    auto line = [&o](const std::string& t) { (o += t) += CrLf; };
    line("var overMap = new overMapInfo;");
    line("overMap.layerNum = " + std::to_string(s.Order.size()) + ";");
    line("overMap.maxZoom = " + std::to_string(s.Max_Zoom) + ";");
    line("overMap.legendFont = \"13px 'メイリオ','ＭＳ Ｐゴシック'\";");
    line(std::string("overMap.latlngVisible = ") + TF(s.LatLon_Box) + ";");
    for (int k = 0; k < WebMap_Type_Count; ++k)
        line(std::string("overMap.addMapType") + WebMap_Type_Keys[k] + " = " + TF(s.Map_Types[std::size_t(k)]) + ";");
    line("overMap.mapWidth = " + std::to_string(Round_Half_Even(s.Width)) + ";");
    line("overMap.mapHeight = " + std::to_string(Round_Half_Even(s.Height)) + ";");
    line("overMap.top = 0;");
    line("overMap.left = 5;");
    line("overMap.titleHeight = 30;");
    line("overMap.sideBarWidth = 150;");
    line("overMap.screenLayerStrings ='レイヤ: ' ;");
    line("overMap.screenMissingValueStrings = '" + Js_Single(src.Style.Missing_Legend.Word) + "';");
    line("overMap.screenOpacityStrings = '透過度:';");
    line("overMap.screenOneLayerStrings = '表示/非表示';");
    line("overMap.screenLegendVisibilityStrings = '凡例表示';");
    line("overMap.circleMDplusText = '" + Js_Single(src.Style.Legend_Style.Symbol_Legend.Positive_Word) + "';");
    line("overMap.circleMDminusText = '" + Js_Single(src.Style.Legend_Style.Symbol_Legend.Negative_Word) + "';");
    line("layIniData = new Array();");
    // z is the place in the drawing order and L the layer in the data. With Order {2, 0},
    // layIniData[0] describes layer 2 and lies beneath layer 0.
    for (std::size_t z = 0; z < s.Order.size(); ++z) {
        const int32_t L = s.Order[z];
        const Layer_Data& ly = ad.Layers[std::size_t(L)];
        const WebMap_Layer_Setting& ls = s.Layers[std::size_t(L)];
        const std::string P = "layIniData[" + std::to_string(z) + "]";
        Web_Export_Source layer_src{src.Attr, src.Map, src.Ctx, src.Style, L};
        // Objects in view, by number. paths, objClass and objData all follow this list, so
        // position e means the same object in each and rows[e] leads back to the layer.
        std::vector<int32_t> rows;
        for (int32_t r = 0; r < ly.Object_Num; ++r)
            if (Check_LayerObject_in_View(ad, src.Map, src.Ctx.Map_View, r, L)) rows.push_back(r);
        std::vector<std::pair<int32_t, bool>> entries;  // item, paint
        std::vector<int32_t> clicks;
        for (int32_t i = 0; i < ly.Item_Num; ++i) {
            const bool paint = i < int32_t(ls.Paint.size()) && ls.Paint[std::size_t(i)];
            const bool mark = i < int32_t(ls.Mark.size()) && ls.Mark[std::size_t(i)];
            // An item flagged in both lists is exported once, as painted.
            if (paint || mark) entries.push_back({i, paint});
            if (i < int32_t(ls.Click.size()) && ls.Click[std::size_t(i)]) clicks.push_back(i);
        }
        line(P + " = new layIniInfo();");
        // A layer without a name is listed as the windows show it.
        line(P + ".name = '" + Js_Single(Get_Layer_Shown_Name(ad, L)) + "';");
        line(P + ".shape = " + (ly.Shape == Layer_Point ? "'point';" : ly.Shape == Layer_Line ? "'line';" : "'polygon';"));
        line(P + ".zindex = " + std::to_string(z) + ";");
        line(P + ".obj_Num = " + std::to_string(rows.size()) + ";");
        line(P + ".lineColor = '" + Color_to_Html(ls.Outline_Color) + "';");
        const float size = ly.Object_Mark.Font.Size;
        // An area takes the outline width chosen in the window, a line the pixel size of its
        // object mark in the output view, and a point a constant 1.
        const int32_t width = ly.Shape == Layer_Area ? ls.Outline_Width
                              : ly.Shape == Layer_Line ? Size_to_Pixel(src.Ctx, size)
                                                       : 1;
        line(P + ".lineWidth = " + std::to_string(width) + ";");
        line(P + ".pointObjectRadius = " + Single_Text(size) + ";");
        line(P + ".opacity = " + Double_Text(ls.Transparency / 10.0) + ";");
        line(P + ".visible = " + TF(ls.Layer_Visible) + ";");
        line(P + ".legendVisible = " + TF(ls.Legend_Visible) + ";");
        line(P + ".mappingData = 0;");
        // One pair per exported object, telling which entries of encodedPoints belong to it.
        // Encode_Object_Paths advances count by the paths it wrote: objects with 2 and 1 paths get
        // {0, 2} and {2, 1}.
        std::vector<std::pair<int32_t, int32_t>> paths;  // first, count
        if (ly.Shape != Layer_Point) {
            line(P + ".encodedPoints = [");
            int32_t count = 0;
            for (std::size_t e = 0; e < rows.size(); ++e) {
                const int32_t first = count;
                const std::string text = Encode_Object_Paths(layer_src, rows[e], count);
                paths.push_back({first, count - first});
                line(" " + text + (e + 1 < rows.size() ? "," : ""));
            }
            line("];");
        }
        // Entry k here is also entry k of legend and objClass and the k-th value field of each
        // object, so the four loops must walk entries in the same order.
        std::string sel = P + ".selectedMappingData = [";
        for (std::size_t k = 0; k < entries.size(); ++k)
            sel += (k ? "," : "") + std::string("'") + Item_Descriptor(ad, entries[k].first, L) +
                   (entries[k].second ? "paint" : "mark") + "'";
        line(sel + "];");
        line(P + ".legend = [");
        for (std::size_t k = 0; k < entries.size(); ++k) {
            const std::string body = entries[k].second ? Paint_Legend(layer_src, entries[k].first, L)
                                                       : Mark_Legend(layer_src, entries[k].first, L);
            if (k + 1 < entries.size())
                line(" '" + body + "',");
            else
                line(" '" + body + "'");
        }
        line("];");
        std::string info = P + ".selectedInfoData = [";
        for (std::size_t k = 0; k < clicks.size(); ++k)
            info += (k ? "," : "") + std::string("'") + Item_Descriptor(ad, clicks[k], L) + "'";
        line(info + "];");
        // The class of every exported object by each paint entry (tab-joined,
        // -1 for a missing value; empty for a mark entry), so that the viewer
        // paints exactly the classes of the drawn map.
        std::string classes = P + ".objClass = [";
        for (std::size_t k = 0; k < entries.size(); ++k) {
            classes += k ? ",'" : "'";
            if (entries[k].second) {
                // The returned list covers all objects of the layer, not just those in view, so it
                // is read through rows[e].
                const std::vector<int32_t> c = Get_All_Object_Class(ad, entries[k].first, L);
                for (std::size_t e = 0; e < rows.size(); ++e)
                    classes += (e ? "\\t" : "") + std::to_string(c[std::size_t(rows[e])]);
            }
            classes += "'";
        }
        line(classes + "];");
        line(P + ".objData = [");
        // Coordinates are needed to place symbols: always for points, and for areas only when an
        // entry is drawn as a symbol. Line layers never carry them. The number of leading fields
        // in a row thus depends on the shape and the entries.
        const bool position = ly.Shape == Layer_Point ||
                              (ly.Shape == Layer_Area &&
                               std::any_of(entries.begin(), entries.end(), [](auto& e) { return !e.second; }));
        // A row holds the name, then first path and path count unless the layer is of points, then
        // longitude and latitude if position is set, then one field per entry and one per click
        // item.
        for (std::size_t e = 0; e < rows.size(); ++e) {
            const int32_t r = rows[e];
            std::string row = "  '" + Js_Single(Get_LayerObject_StoredName(ad, r, L)) + "\\t";
            if (ly.Shape != Layer_Point)
                row += std::to_string(paths[e].first) + "\\t" + std::to_string(paths[e].second) + "\\t";
            if (position) {
                const Layer_Object& lo = ad.Layer_Objects[std::size_t(ly.First_Object + r)];
                float lon = 0, lat = 0;
                Map_to_World(src.Map, lo.Symbol_Point.X, lo.Symbol_Point.Y, lon, lat);
                row += Single_Text(lon) + "\\t" + Single_Text(lat) + "\\t";
            }
            // A missing value is written as a lone \n escape, which no number can produce, rather
            // than as 0.
            for (std::size_t k = 0; k < entries.size(); ++k)
                row += (k ? "\\t" : "") +
                       (Check_Missing_Value(ad, entries[k].first, r, L)
                            ? std::string("\\n")
                            : Double_Text(Get_Data_Value(ad, entries[k].first, r, L)));
            // The tab parts the click fields from the entry fields and is left out when there are
            // no click items, so a row does not end in an empty field.
            if (!clicks.empty()) {
                row += "\\t";
                for (std::size_t k = 0; k < clicks.size(); ++k) {
                    std::string text;
                    if (Check_Missing_Value(ad, clicks[k], r, L))
                        text = "\\n";
                    else if (Get_Data_Kind(ad, clicks[k], L) == Data_Numeric)
                        text = Double_Text(Get_Data_Value(ad, clicks[k], r, L));
                    else {
                        std::string unit;
                        text = Js_Single(Data_Variant_Text(Get_Data_Value_Text(ad, r, clicks[k], L, "", unit)));
                    }
                    row += (k ? "\\t" : "") + text;
                }
            }
            row += "'";
            if (e + 1 < rows.size()) row += ",";
            line(row);
        }
        line("];");
    }
    return o;
}

std::string Make_WebMap_Page(const std::string& title, const std::string& data_script_name) {
    const std::string t = Html_Escape(title);
    const std::string v = WebMap_Viewer_Subfolder;
    std::string o = Utf8_Bom;
    auto line = [&o](const std::string& s) { (o += s) += CrLf; };
    line("<!DOCTYPE html>");
    line("<html>");
    line("  <head>");
    line("    <title>" + t + "</title>");
    line("    <meta http-equiv='content-type' content='text/html; charset=UTF-8'/>");
    line("    <link rel='stylesheet' href='" + v + "/leaflet/leaflet.css'/>");
    line("    <script type='text/javascript' src='" + v + "/leaflet/leaflet.js'></script>");
    line("    <script type='text/javascript' src='" + v + "/viewer_settings.js'></script>");
    line("    <script src='" + v + "/zorvela_viewer.js'></script>");
    // The data script comes last because it runs on loading and at once creates overMapInfo and
    // layIniInfo objects, which the scripts above must have defined. initialize() waits for
    // onload, when the data is in place.
    line("    <script type='text/javascript' src='" + Html_Escape(data_script_name) + "'></script>");
    line("  </head>");
    line("  <body onload='initialize()'>");
    line("    <div id='box' style='z-index:30; visibility:hidden; border:solid; border-width:1px;border-radius:5px ; "
         "background-color:#ffffff;padding:3px; opacity:0.8; position: absolute'></div>");
    line("    <div id='leftside' style='z-index:5; font-size:14px; position: absolute; padding:0px;border:solid; "
         "border-width:1px;overflow-y: scroll'></div>");
    line("    <div id ='titlebox' style='font-size: 17px; text-align: center'>");
    line("      " + t + "<br>");
    line("    </div>");
    line("    <div id='mapcanvas' unselectable='on' style='z-index: 0;user-select: none;-moz-user-select: "
         "none;-ms-user-select: none; -webkit-user-select: none;border:solid; border-width:1px ; position: "
         "absolute'></div>");
    line("    <div id='overlayvisible' style='position: absolute; font-size: 15px'>");
    line("      <input type= 'button' value='表示' onclick='visiblePolygon(true)'> ");
    line("      <input type= 'button' value='非表示' onclick='visiblePolygon(false)'> ");
    line("    </div>");
    line("    <div id='latlngbox' style='position: absolute; font-size: 15px'>");
    line("      経度: <input type='text' value='' id='kedo' style='width:100px'/><br>");
    line("      緯度: <input type='text' value='' id='ido' style='width:100px'/><br>");
    line("      </div>");
    line("    <div id='notebox' style='position: absolute'>");
    line("      <!-- ここに地図下に表示される注記を追加できます。 -->");
    line("    </div>");
    line("  </body>");
    line("</html>");
    return o;
}

std::string WebMap_Viewer_Folder() { return Program_Share_File("viewer"); }

bool Google_Map(const Web_Export_Source& src, const WebMap_Settings& s, const std::string& path,
                const std::string& viewer_folder, std::string& message) {
    // Tested before anything is written, since no point could be turned into longitude and
    // latitude.
    if (src.Map.Current_Map_Info.Coordinate.System <= System_None) {
        message = "緯度経度の分からない地図（座標系なし）はWebマップに出力できません。";
        return false;
    }
    const std::string data_path = WebMap_Data_Path(path);
    const std::string data = Make_WebMap_Data_Script(src, s);
    // Only the file name goes into the page, so page, script and viewer folder can be moved
    // together.
    const std::string page = Make_WebMap_Page(s.Title, Get_File_Name(data_path));
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder = fs::path(path).parent_path();
    // Overwriting lets a later export into the same folder refresh the viewer. The copy comes
    // before the page is written, so a failure here returns with the old page and data still in
    // place.
    fs::copy(viewer_folder, folder / WebMap_Viewer_Subfolder,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    // The second test catches a copy that succeeded from a folder lacking the viewer script; then
    // ec is clear and the message says the files are missing.
    if (ec || !fs::exists(folder / WebMap_Viewer_Subfolder / "zorvela_viewer.js")) {
        message = (folder / WebMap_Viewer_Subfolder).string() + "\r\n" +
                  (ec ? File_Error_Text(ec.value()) : "ビューアのファイルがありません。");
        return false;
    }
    // The data script and its page as one set: a cut never leaves a page
    // beside another export's data.
    return Write_Export_Set({{data_path, data}, {path, page}}, message);
}
