/*
 * Exports the map as a PNG picture and an HTML page whose image map reacts to the objects in view.
 * Clickable_Map encodes the picture, settles the link addresses and copies local files if agreed,
 * lets Make_Clickable_Page build the page text, and writes page and picture as one set. The page's
 * script holds titles, units, values and links in arrays indexed by the object's number in the
 * layer. The event handlers of the areas pass that same number, so data and areas must go on
 * counting alike.
 */
#include "webexport/clickable_map.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>

#include "attrdata/accessors.h"
#include "attrdata/layer_rows.h"
#include "common/file_util.h"
#include "common/markup_escape.h"
#include "common/object_rings.h"
#include "common/text_encoding.h"
#include "draw/image_io.h"
#include "draw/view_transform.h"
#include "mapdata/polygon.h"

namespace {

// A count as a number item: a space before it when not negative, one after.
std::string Number_Item(double v) { return (v >= 0 ? " " : "") + Double_Text(v) + " "; }

// A text for the page's script strings: markup escaped (the page puts it
// into its boxes as HTML), then quoted for a double-quoted string.
std::string Page_Text(const std::string& s) { return Js_Double(Html_Escape(s)); }

// Only web, mail and relative or local addresses are linked; any other
// scheme (javascript: and the like) is left out.
bool Safe_Address(const std::string& a) {
    // Without a colon there is no scheme, so an address such as photo.html passes as relative.
    const std::size_t colon = a.find(':');
    if (colon == std::string::npos) return true;
    const std::size_t slash = a.find_first_of("/\\");
    if (slash != std::string::npos && slash < colon) return true;
    std::string scheme = a.substr(0, colon);
    // The cast matters because tolower is undefined for negative values, which bytes of Japanese
    // text have where char is signed.
    for (char& c : scheme) c = char(std::tolower(static_cast<unsigned char>(c)));
    return scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "file";
}

// Looks for the letters anywhere in the address and in either case, which covers https too.
// Clickable_Map does not offer to copy an address that matches.
bool Has_Http(const std::string& a) {
    std::string u = a;
    for (char& c : u) c = char(std::toupper(static_cast<unsigned char>(c)));
    return u.find("HTTP") != std::string::npos;
}

// Writes the page from its start to the declarations of the script's arrays and leaves the script
// element open. The caller has to add the assignments and then Script_Functions, whose last
// entries close the script and the head. L is -1 when the page has no links.
void Head_And_Functions(std::string& h, int32_t D, int32_t O, int32_t L) {
    auto line = [&h](const std::string& s) { (h += s) += CrLf; };
    const std::string Q = "\"";
    line("<HTML>");
    line("<HEAD>");
    // The charset must keep this spelling: Clickable_Map hands the same text to Page_Bytes as one
    // of the two to change when the page goes out as UTF-8.
    line("<meta http-equiv=" + Q + "Content-Type" + Q + " content=" + Q + "text/html; charset=shift_jis" + Q + ">");
    line("<STYLE TYPE=" + Q + "text/css" + Q + ">");
    line("<!-- ");
    line(".table1 { ");
    line("border-collapse: collapse; ");
    line("border: 1px #1C79C6 solid;");
    line("} ");
    line("-->");
    line("</STYLE> ");
    line("<SCRIPT language=" + Q + "JavaScript" + Q + ">");
    // The comment opened here is closed by the "//-->" entry near the end of Script_Functions.
    line("<!--");
    line("var DTNum = " + Number_Item(D) + ";");
    line("var ObJNum = " + Number_Item(O) + ";");
    line("var LinkNum = " + Number_Item(L) + ";");
    line("DataTitle=new Array(" + Number_Item(D) + ");");
    line("DataUnit=new Array(" + Number_Item(D) + ");");
    line("");
    line("objName=new Array(" + Number_Item(O) + ");");
    line("objData=new Array(" + Number_Item(O) + ");");
    line("objLinkName=new Array(" + Number_Item(O) + ");");
    line("objLinkAddress=new Array(" + Number_Item(O) + ");");
    // The inner arrays have to exist before the assignments that follow, since objData[3][0]=...
    // fails in the browser while objData[3] is undefined.
    line("for(n = 0; n < " + Number_Item(O) + "; ++n){");
    line("objData[n] = new Array(" + Number_Item(D) + ");");
    line("}");
    line("");
    // The browser makes this test, not the export. Without links the lines inside read new
    // Array(-1 ), which would throw if it ran; the test keeps it from running.
    line("if(LinkNum != -1){");
    line("for(n = 0; n < ObJNum ; ++n){");
    line("objLinkName[n] = new Array(" + Number_Item(L) + ");");
    line("objLinkAddress[n] = new Array(" + Number_Item(L) + ");");
    line("}");
    line("}");
    line("");
}

// The mouse position of an event, the same in Msg and Msg2 (the "@XY" lines).
const char* const Event_Position[] = {"var MSGC;", "var x = e.x;", "var y = e.y;", "if(x == undefined){",
                                      "x = e.pageX;", "y = e.pageY;", "}"};

// The script's fixed lines, one entry per line of the page; neighbouring literals without a comma
// between them form one line. Msg fills `box` for the mouse and Msg2 fills `box2` for a click,
// both with the rows from Set_Table, and index -1 empties the box. Msg2 clears the mouse box first
// so that the two do not overlap. CenterOpen writes the table of all objects into a new window.
const char* const Script_Functions[] = {
    "var new1,win1p;",
    "function CenterOpen () {",
    "if (win1p==\"on\") {",
    "if (new1.closed) {} else {new1.close();}",
    "}",
    "win1p = \"on\";",
    "new1=window.open(\"\", \"_blank\", \"resizable=1,scrollbars = yes,width=800,height=600\");",
    "if(navigator.appVersion.charAt(0)>=3){new1.focus()};",
    "new1.document.clear();",
    "new1.document.write(\"<html><head><meta http-equiv=Content-Type content=\\\"text/html charset=x-sjis\\\"><title>View "
    "Window</title></head><body bgcolor=#FFFFFF>\");",
    "new1.document.write(\"<STYLE TYPE=\\\"text/css\\\"><!--.table1 { border-collapse: collapse; border: 1px #1C79C6 "
    "solid;}\"); ",
    "new1.document.write(\".table1 TD { border: 1px #1C79C6 solid;}--></STYLE>\"); ",
    "new1.document.write(\"<table CLASS='table1'>\");",
    "new1.document.write(\"<tr><td></td>\");",
    "for(n = 0; n <  DTNum ; ++n){",
    "new1.document.write(\"<td>\" + DataTitle[n] + \"</td>\");",
    "}",
    "if(LinkNum != -1){",
    "for(n = 0; n < LinkNum; ++n){",
    "new1.document.write(\"<td>リンク</td>\")",
    "}",
    "}",
    "new1.document.write(\"</tr>\")",
    "new1.document.write(\"<tr><td></td>\");",
    "for(n = 0; n <  DTNum ; ++n){",
    "new1.document.write(\"<td>\" + DataUnit[n] + \"</td>\");",
    "}",
    "if(LinkNum != -1){",
    "for(n = 0; n < LinkNum; ++n){",
    "new1.document.write(\"<td></td>\");",
    "}",
    "}",
    "for(i = 0; i <  ObJNum ; ++i){",
    "new1.document.write(\"<tr>\");",
    "new1.document.write(\"<td>\" + objName[i] + \"</td>\");",
    "for(n = 0; n <  DTNum ; ++n){",
    "new1.document.write(\"<td>\" + objData[i][n] + \"</td>\");",
    "}",
    "if(LinkNum != -1){",
    "for(n = 0; n < LinkNum; ++n){",
    "if(objLinkAddress[i][n] != \"\"){",
    "new1.document.write(\"<td><a href = '\" + objLinkAddress[i][n] + \"' target='_blank'>\" +objLinkName[i][n] + "
    "\"</a></td>\");",
    "}}",
    "}",
    "new1.document.write(\"</tr>\");",
    "}",
    "new1.document.write(\"</table>\");",
    "new1.document.write(\"<center><form><input type=button value='このウインドウを閉じる' "
    "onClick='window.close()'></form></center>\");",
    "new1.document.write(\"</body></html>\");",
    "new1.document.close();",
    "}",
    "function Msg(e,index){",
    "@XY",
    "if(index==-1){",
    "MSGC=\"\" ;",
    "}else{",
    "MSGC=\"<TABLE border=0 bgcolor='#ffffcc'>\"+ Set_Table(index) +\"</TABLE>\" ;",
    "}",
    "\tbox.innerHTML = MSGC;",
    "\tbox.style.left=document.body.scrollLeft+x+10;",
    "\tbox.style.top=document.body.scrollTop+y+10;",
    "}",
    "function Msg2(e,index){",
    "@XY",
    "if(index==-1){",
    "MSGC=\"\" ;",
    "}else{",
    "Msg(e,-1);",
    "MSGC=\"<TABLE CLASS='table1' bgcolor='#ffffcc'>\"+ Set_Table(index) +\"<TR><TD ALIGN=CENTER><SMALL><A Href "
    "=\\\"#\\\" onClick=\\\"Msg2(event,-1)\\\">閉じる</A></SMALL></TD></TR></TABLE>\"",
    "}",
    "\tbox2.innerHTML = MSGC;",
    "\tbox2.style.left=document.body.scrollLeft+x+10;",
    "\tbox2.style.top=document.body.scrollTop+y+10;",
    "}",
    "function Set_Table(index){",
    "var table_v;",
    "table_v = \"<TR><TD>\" + objName[index] + \"</TD></TR>\"",
    "table_v = table_v +\"<TR><TD><SMALL>\";",
    "for(n = 0; n < DTNum; ++n){",
    "table_v = table_v + DataTitle[n] + \"： \"+ objData[index][n] + DataUnit[n] +\"<BR>\";",
    "}",
    "if(LinkNum != -1){",
    "for(n = 0; n < LinkNum; ++n){",
    "if(objLinkAddress[index][n] != \"\"){",
    "table_v = table_v + \"<a href = '\" + objLinkAddress[index][n] + \"' target='_blank'>\" +objLinkName[index][n] + "
    "\"</a><BR>\"}",
    "}",
    "}",
    "table_v = table_v + \"</SMALL></TD></TR>\";",
    "return table_v;",
    "}",
    "//-->",
    "</SCRIPT>",
    "</HEAD>",
};

// The number of different pixels of a ring.
std::size_t Distinct_Points(std::vector<Device_Point> ring) {
    // The ring comes by value because sorting destroys the order of its points, which the caller
    // still needs. Sorting brings equal pixels together, as std::unique drops neighbours only.
    std::sort(ring.begin(), ring.end(),
              [](const Device_Point& a, const Device_Point& b) { return a.X != b.X ? a.X < b.X : a.Y < b.Y; });
    return std::size_t(std::unique(ring.begin(), ring.end(),
                                   [](const Device_Point& a, const Device_Point& b) {
                                       return a.X == b.X && a.Y == b.Y;
                                   }) -
                       ring.begin());
}

// The areas of an object's rings (in pixels, `holes[k]` whether ring k is a
// hole), as the page shows them: a browser tests each area alone, so the
// rings go out as the simple rings of the object's even-odd fill
// (Object_Rings_As_Filled, in pixels, where rounding may have made rings
// cross or meet), its outer rings the areas.  A ring that keeps fewer than
// three distinct pixels (a small island at this scale) makes no area a
// browser could hit.
std::vector<std::vector<Device_Point>> Object_Areas(std::vector<std::vector<Point_Data>> pixels,
                                                    const std::vector<bool>& holes) {
    // Repeats go first, then the ring is closed by adding its first point at the end; a ring
    // reduced to a single point is not closed.
    for (std::vector<Point_Data>& ring : pixels) {
        Drop_Repeated_Points(ring);
        if (ring.size() > 1 && !Same_Point(ring.front(), ring.back())) ring.push_back(ring.front());
    }
    std::vector<std::vector<Device_Point>> areas;
    for (const Filled_Ring& filled : Object_Rings_As_Filled(pixels, holes)) {
        if (filled.Hole) continue;
        std::vector<Device_Point> ring;
        for (const Point_Data& p : filled.Points) {
            // The points are rounded to whole pixels again, and neighbours that fall together are
            // merged: x = 9.6 and x = 10.4 both become 10.
            const Device_Point d{int32_t(std::lround(p.X)), int32_t(std::lround(p.Y))};
            if (ring.empty() || d.X != ring.back().X || d.Y != ring.back().Y) ring.push_back(d);
        }
        // The size of the ring would not do as the test, because a closed ring holds its first
        // point twice: (0,0), (4,0), (0,0) has three entries but two distinct pixels.
        if (Distinct_Points(ring) >= 3) areas.push_back(std::move(ring));
    }
    return areas;
}

}  // namespace

// Only the last extension is replaced: out/map.v2.html gives out/map.v2_map.png. When
// Get_Folder_Name hands back the path itself, the page is taken to have no folder and none is put
// in front.
std::string Clickable_Picture_Path(const std::string& page_path) {
    const std::string name = Get_File_Name(page_path);
    const std::size_t dot = name.rfind('.');
    const std::string base = dot == std::string::npos ? "" : name.substr(0, dot);
    const std::string folder = Get_Folder_Name(page_path);
    return (folder == page_path ? std::string() : folder + "/") + base + "_map.png";
}

// Builds the page in memory and writes no file. The order is fixed by the script: array
// declarations, then titles, units and object data, then the functions that close the script, then
// the body. With o.Links set, every column of `links` needs an entry for each object of the layer,
// as the columns are indexed without a check; otherwise `links` is ignored.
std::string Make_Clickable_Page(const Web_Export_Source& src, const Clickable_Options& o,
                                const std::string& picture_name,
                                const std::vector<std::vector<std::pair<std::string, std::string>>>& links) {
    const Attribute_Data& ad = src.Attr;
    const int32_t layer = src.Layer;
    const int32_t D = int32_t(o.Items.size());
    const int32_t O = ad.Layers[std::size_t(layer)].Object_Num;
    // -1 stands for no links at all and differs from 0 columns: the script tests LinkNum against
    // -1, and the link loop below does not run for either value.
    const int32_t L = o.Links ? int32_t(links.size()) : -1;
    std::string h;
    auto line = [&h](const std::string& s) { (h += s) += CrLf; };
    Head_And_Functions(h, D, O, L);
    for (int32_t k = 0; k < D; ++k)
        line("DataTitle[" + std::to_string(k) + "]=\"" + Page_Text(Get_Data_Title(ad, o.Items[std::size_t(k)], layer)) + "\";");
    line("");
    for (int32_t k = 0; k < D; ++k)
        line("DataUnit[" + std::to_string(k) + "]=\"" +
             Page_Text(Get_Data_Unit_Paren(ad, o.Items[std::size_t(k)], layer)) + "\";");
    line("");
    std::vector<bool> in_view(static_cast<std::size_t>(O));
    // Worked out once for both the data and the areas, so an object that gets an area also has its
    // data in the script.
    for (int32_t l = 0; l < O; ++l) in_view[std::size_t(l)] = Check_LayerObject_in_View(ad, src.Map, src.Ctx.Map_View, l, layer);
    for (int32_t l = 0; l < O; ++l) {
        // CenterOpen goes through all objects, so the table needs the data of those out of view
        // too. Without the table they are skipped, but the others keep their numbers and the
        // arrays simply have gaps.
        if (!o.Table_Out_F && !in_view[std::size_t(l)]) continue;
        const std::string ls = std::to_string(l);
        line("objName[" + ls + "]=\"" + Page_Text(Get_LayerObject_StoredName(ad, l, layer)) + "\";");
        for (int32_t k = 0; k < D; ++k) {
            const int32_t item = o.Items[std::size_t(k)];
            std::string text;
            // The missing test comes first; otherwise a missing value of a numeric item would be
            // printed as a number instead of the legend's word.
            if (Check_Missing_Value(ad, item, l, layer))
                text = src.Style.Missing_Legend.Word;
            else if (Get_Data_Kind(ad, item, layer) == Data_Numeric)
                text = Number_Item(Get_Data_Value(ad, item, l, layer));
            else {
                // Required by the call but not used further: the units are already in DataUnit.
                std::string unit;
                text = Data_Variant_Text(Get_Data_Value_Text(ad, l, item, layer, src.Style.Missing_Legend.Word, unit));
            }
            line("objData[" + ls + "][" + std::to_string(k) + "]=\"" + Page_Text(text) + "\";");
        }
        for (int32_t i = 0; i < L; ++i) {
            const auto& link = links[std::size_t(i)][std::size_t(l)];
            line("objLinkName[" + ls + "][" + std::to_string(i) + "]=\"" + Page_Text(link.first) + "\";");
            line("objLinkAddress[" + ls + "][" + std::to_string(i) + "]=\"" + Page_Text(link.second) + "\";");
        }
        line("");
    }
    for (const char* s : Script_Functions) {
        // The string_view makes this a comparison of characters; == on two char pointers would
        // compare addresses.
        if (std::string_view(s) == "@XY")
            for (const char* p : Event_Position) line(p);
        else
            line(s);
    }
    line("<BODY>");
    // The script reaches both elements directly by their ids, so box and box2 must match the names
    // used in Msg and Msg2.
    line("<DIV id=box style=\"position: absolute\"></DIV>");
    line("<DIV id=box2 style=\"position: absolute\"></DIV>");
    // The name after # must be that of the MAP element below, or the areas have no effect on the
    // picture.
    line("<IMG SRC=\"" + Html_Escape(picture_name) + "\" USEMAP=\"#mapdata\" > ");
    if (o.Table_Out_F)
        line("<center><form><input type=button value='データ一覧表示' onClick='CenterOpen()'></form></center>");
    line("<MAP NAME=mapdata>");
    const Layer_Data& ly = ad.Layers[std::size_t(layer)];
    for (int32_t j = 0; j < O; ++j) {
        if (!in_view[std::size_t(j)]) continue;
        const std::string name = Get_LayerObject_StoredName(ad, j, layer);
        std::string H;
        if (o.Cursor_f)
            H = "onMouseOver=\"Msg(event," + std::to_string(j) + ")\" onMouseOut=\"Msg(event,-1)\"";
        if (o.Click_f) H += " onClick=\"Msg2(event," + std::to_string(j) + ")\"";
        // The browser's own tooltip is given only when the mouse box is off, so that the name does
        // not appear twice.
        const std::string TT = o.Cursor_f ? "" : " TITLE=\"" + Html_Escape(name) + "\"";
        if (ly.Shape == Layer_Point) {
            float x = 0, y = 0;
            if (!Get_LayerObject_Point(ad, src.Map, x, y, j, layer)) continue;
            const Device_Point p = MapPoint_to_ScrPoint(src.Ctx, x, y);
            // The extra pixel keeps an area to hit even where the mark's radius comes out as 0.
            const int32_t r = Get_Circle_Radius(src.Ctx, ly.Object_Mark.Font.Size, 1, 1) + 1;
            // A name containing the end mark of a comment would cut this comment short, so it goes
            // through Html_Comment_Safe and not Html_Escape.
            line("<!--" + Html_Comment_Safe(name) + "-->");
            line("<AREA " + H + " SHAPE=circle COORDS=" + std::to_string(p.X) + "," + std::to_string(p.Y) + "," +
                 std::to_string(r) + TT + " >");
            continue;
        }
        Loop_Table table;
        std::vector<Loop_Line> loop_lines;
        const int32_t n = Get_LayerObject_Loops(ad, src.Map, j, layer, table, loop_lines);
        // An object without any loop gets no area, though its data stays in the script.
        if (n <= 0) continue;
        std::vector<int32_t> depth;
        Get_Loop_Depth(src.Map, n, table, loop_lines, depth);
        std::vector<std::vector<Point_Data>> loops(static_cast<std::size_t>(n));
        std::vector<bool> holes;
        for (int32_t k = 0; k < n; ++k) {
            std::vector<Point_Data> pts;
            const int32_t c = Get_Loop_Points(src.Map, k, 0, table, loop_lines, pts, false);
            for (int32_t i = 0; i < c; ++i) {
                // Points become pixels before the rings are resolved, so Object_Areas sees the
                // crossings that rounding creates. Entry k of `loops` and entry k of `holes` must
                // describe the same ring.
                const Device_Point p = MapPoint_to_ScrPoint(src.Ctx, pts[std::size_t(i)].X, pts[std::size_t(i)].Y);
                loops[std::size_t(k)].push_back(Point_Data{float(p.X), float(p.Y)});
            }
            // Odd depth is a hole: 0 is an outline, 1 a hole in it, 2 an island inside that hole.
            holes.push_back(depth[std::size_t(k)] % 2 != 0);
        }
        // An object of several parts gets one AREA for each ring, all with the same handlers and
        // number j, so its islands react as one object.
        for (const std::vector<Device_Point>& ring : Object_Areas(std::move(loops), holes)) {
            std::string coords;
            for (const Device_Point& p : ring) {
                if (!coords.empty()) coords += ",";
                coords += std::to_string(p.X) + "," + std::to_string(p.Y);
            }
            line("<!--" + Html_Comment_Safe(name) + "-->");
            line("<AREA " + H + " SHAPE=polygon COORDS=" + coords + TT + ">");
        }
    }
    line("</MAP>");
    line("</BODY>");
    line("</HTML>");
    return h;
}

// Returns false with `message` set when the picture cannot be encoded, and passes on the result of
// writing the set. A link file that cannot be copied only calls `warn` and the export goes on.
// Such copies are made before the page is written and are not part of the set. An empty `ask`
// means that nothing is copied, and an empty `replace` leaves the overwrite questions to `ask`.
bool Clickable_Map(const Web_Export_Source& src, const Clickable_Options& options, const QImage& canvas,
                   const std::string& path, const std::function<bool(const std::string& question)>& ask,
                   const std::function<void(const std::string& warning)>& warn, std::string& message,
                   const std::function<bool(const std::string& question)>& replace) {
    const std::string picture = Clickable_Picture_Path(path);
    std::string png;
    // The picture is encoded into memory first, so a failure here ends the export before any
    // question is asked or file copied.
    if (!Encode_PNG(canvas, picture, png).Ok()) {
        message = "保存できませんでした。";
        return false;
    }
    std::vector<std::vector<std::pair<std::string, std::string>>> links;
    if (options.Links) {
        std::vector<std::vector<URL_Link>> table;
        const int32_t width = Get_Layer_URL_Data(src.Attr, src.Layer, table);
        // The folder serves only as the target of copies; a page path without a folder means the
        // current one.
        const std::string folder = Get_Folder_Name(path) == path ? "." : Get_Folder_Name(path);
        // Local files named by links are copied beside the page only when
        // the user agrees, once for all of them.
        std::vector<std::string> local;
        for (int32_t i = 0; i < width; ++i)
            for (const URL_Link& u : table[std::size_t(i)])
                if (!u.Address.empty() && !Has_Http(u.Address) && File_Exist(u.Address)) local.push_back(u.Address);
        bool copy = false;
        if (!local.empty()) {
            std::string q = "リンク先の次のファイルをページと同じフォルダにコピーしますか？";
            // The question names at most 20 files, but the answer holds for the whole list: with
            // 25 files it shows 20 and an ellipsis, and a yes covers the other 5 too.
            for (std::size_t k = 0; k < local.size() && k < 20; ++k) q += "\r\n" + local[k];
            if (local.size() > 20) q += "\r\n…";
            copy = ask && ask(q);
        }
        for (int32_t i = 0; i < width; ++i) {
            links.emplace_back();
            for (const URL_Link& u : table[std::size_t(i)]) {
                // A refused address becomes empty rather than dropping the entry. The script shows
                // no link for an empty address, and the entries stay in step with the object
                // numbers.
                std::string address = Safe_Address(u.Address) ? u.Address : std::string();
                if (copy && !address.empty() && !Has_Http(address) && File_Exist(address)) {
                    const std::string file = Get_File_Name(address);
                    const std::string target = folder + "/" + file;
                    std::error_code ec;
                    // True when the file already lies beside the page; it is then neither asked
                    // about nor copied onto itself. A target that does not exist gives false, with
                    // the error put into `ec` instead of thrown.
                    const bool same = std::filesystem::equivalent(address, target, ec);
                    if (same || Check_OverWrite(target, replace ? replace : ask)) {
                        if (!same && !std::filesystem::copy_file(address, target,
                                                                 std::filesystem::copy_options::overwrite_existing, ec)) {
                            // A folder of that name is told as such, not as the
                            // invalid argument the copy reports for it.
                            const int err = Folder_Exist(target) ? EISDIR : ec.value();
                            if (warn) warn(target + "\r\n" + File_Error_Text(err));
                        } else {
                            // The copy lies beside the page, so its bare file name is enough.
                            // After a refused overwrite or a failed copy the link keeps its
                            // original address.
                            address = file;
                        }
                    }
                }
                links.back().push_back({u.Name, address});
            }
        }
    }
    // Page and picture share a folder, so the page names the picture without its path and the pair
    // can be moved together.
    const std::string page =
        Make_Clickable_Page(src, options, Get_File_Name(picture), links);
    // Shift_JIS as before where it holds every text, else UTF-8 as the
    // meta tags then say: no character of a name becomes "?".
    const std::string bytes = Page_Bytes(page, {"charset=shift_jis", "charset=x-sjis"});
    // The picture and its page as one set: a cut leaves the old pair, a
    // picture without a page, or the new pair; never a page whose areas
    // lie over another picture.
    return Write_Export_Set({{picture, png}, {path, bytes}}, message);
}
