/*
 * Writes the images of a series and, for two of the three methods, an HTML page that shows them.
 * Run_Series_Output names each step's file, has the caller's writer save it, and collects the
 * names in a Series_Page; a page builder turns that into markup and script, which
 * Write_Series_Page encodes and stores. Files and captions are matched by step index, so a step
 * with no title or a failed image still takes its place in its list.
 */
#include "output/series_output.h"

#include "attrdata/accessors.h"
#include "attrdata/attribute_data.h"
#include "common/file_util.h"
#include "common/markup_escape.h"
#include "common/numbers.h"
#include "common/text_encoding.h"

namespace {

// A file name inside a single-quoted script string and a single-quoted
// attribute: percent-encoded where it could end either.
std::string Url_Piece(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned bytes keep c >> 4 within the hex table and keep bytes from 0x80 up out of the
    // control range, so non-ASCII text passes unchanged. An apostrophe, 0x27, becomes %27. The
    // percent sign is encoded too, or a name containing %41 would be read back with an A.
    for (unsigned char c : s) {
        if (c == '\'' || c == '"' || c == '\\' || c == '<' || c == '>' || c == '&' || c == '%' || c == ' ' ||
            c < 0x20) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}

std::string Join_Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

// An empty folder gives the bare name; adding the slash would make it a path from the root.
std::string Join_Path(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

std::string Series_Image_Extension(Series_Image_Kind kind) {
    // The kind's number picks its three letters: EMF is 1, so the text from position 3. A new kind
    // needs its letters at the matching place.
    return std::string("pngemfbmp").substr(std::size_t(kind) * 3, 3);
}

std::string Series_Image_FileName(const std::string& base, int32_t i, int32_t n, Series_Image_Kind kind) {
    std::string digits = std::to_string(i);
    // The width comes from the step count, not the last index: 10 steps run from 00 to 09, so
    // names sort in step order. The size test below also keeps the subtraction from wrapping
    // round.
    const std::size_t width = std::to_string(n).size();
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return base + "_" + digits + "." + Series_Image_Extension(kind);
}

std::string Series_Html_Name(const std::string& text) {
    // Only the last extension is replaced: "a.b.htm" becomes "a.b.html", and "map" becomes
    // "map.html".
    const std::size_t dot = text.rfind('.');
    return dot == std::string::npos ? text + ".html" : text.substr(0, dot + 1) + "html";
}

std::string Series_Name_Problem(const std::string& name) {
    if (name == "." || name == "..") return "ファイル名に使えない名前です。";
    // Testing single bytes suits UTF-8, where the bytes of a multibyte character are all 0x80 or
    // above and match none of these.
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return "ファイル名に使えない文字が含まれています。";
    return {};
}

std::vector<std::string> Series_Step_Captions(const Attribute_Data& ad, int32_t set) {
    std::vector<std::string> out;
    if (set < 0 || std::size_t(set) >= ad.Series_Sets.size()) return out;
    const Series_Set& s = ad.Series_Sets[std::size_t(set)];
    for (int32_t j = 0; j < s.Num; ++j) {
        // Steps of all sets share one stack, and a set owns Num entries from First. A set reaching
        // past the stack's end yields fewer captions.
        const std::size_t k = std::size_t(s.First + j);
        if (k >= ad.Series_Stack.size()) break;
        const SeriesDataSet& e = ad.Series_Stack[k];
        std::string caption;
        // Item counts from the layer's block: First 4 and Item 2 read entry 6. A negative sum
        // turns into a huge index, fails the bounds test and gives an empty title.
        auto title_of = [&](const auto& list, const DataSet_Block& block) {
            const std::size_t i = std::size_t(block.First + e.Item);
            return i < list.size() ? list[i].Title : std::string();
        };
        if (e.Kind == Total_Display::Overlay) {
            if (std::size_t(e.Item) < ad.OverLay_Sets.size()) caption = ad.OverLay_Sets[std::size_t(e.Item)].Title;
        } else if (e.Layer >= 0 && std::size_t(e.Layer) < ad.Layers.size()) {
            const Layer_Data& L = ad.Layers[std::size_t(e.Layer)];
            switch (e.Display_Type) {
            case Display_Single_Item: caption = Get_Data_Title(ad, e.Item, e.Layer); break;
            case Display_Graph: caption = title_of(ad.Graph_DataSets, L.Graph); break;
            case Display_Label: caption = title_of(ad.Label_DataSets, L.Label); break;
            default: caption = title_of(ad.Trip_DataSets, L.Trip); break;
            }
        }
        // Pushed even when empty, or later captions would slide onto the wrong step.
        out.push_back(caption);
    }
    return out;
}

std::string Series_Animation_Page(const Series_Page& p) {
    const std::string N = std::to_string(p.Files.size());
    const std::string ms = General_Number_Text(p.Seconds * 1000);
    // The charset text has to match the one Write_Series_Page passes to Page_Bytes, which depends
    // on finding it when the page becomes UTF-8.
    std::vector<std::string> l = {"<HTML>",
                                  "<HEAD>",
                                  "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=shift_jis\">",
                                  "<SCRIPT language='JavaScript'>",
                                  "<!--",
                                  "",
                                  "a1=new Array();w1=new Array();c1=0;for(i=0;i<" + N + ";i++){a1[i]=new Image()}"};
    for (std::size_t i = 0; i < p.Files.size(); ++i)
        l.push_back("a1[" + std::to_string(i) + "].src='" + Url_Piece(p.Files[i]) + "';w1[" + std::to_string(i) +
                    "]=" + ms + ";");
    // fa1 shows frame c1 and reads its delay before moving on, then wraps to 0: three files play
    // 0, 1, 2, 0. It finds the picture by the name anm1, which the img tag below must carry.
    for (const char* s :
         {"function fa1(){document.anm1.src=a1[c1].src;setTimeout('fa1()',w1[c1]);c1++;if(c1>=a1.length)c1=0;}",
          "//-->", "</SCRIPT>", "</HEAD>", "<BODY onLoad='fa1()'>", "<TABLE>", "<TR>", "<TD>"})
        l.push_back(s);
    l.push_back("<img src='" + (p.Files.empty() ? std::string() : Url_Piece(p.Files[0])) +
                "' name='anm1' width=" + std::to_string(p.Width) + " height=" + std::to_string(p.Height) + ">");
    for (const char* s : {"</TD>", "</TR>", "<TR>", "<TD ALIGN=CENTER>"}) l.push_back(s);
    // The title is page text, so it gets HTML escaping, not the percent-encoding used for file
    // names.
    l.push_back(Html_Escape(p.Title));
    for (const char* s : {"</TD>", "</TR>", "<BR>", "</TABLE>", "</BODY>", "</HTML>"}) l.push_back(s);
    return Join_Lines(l);
}

std::string Series_MouseOver_Page(const Series_Page& p) {
    const std::string N = std::to_string(p.Files.size());
    std::vector<std::string> l = {"<HTML>",
                                  "<HEAD>",
                                  "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=shift_jis\">",
                                  "<SCRIPT language='JavaScript'>",
                                  "<!--",
                                  "",
                                  "a1=new Array();for(i=0;i<" + N + ";i++){a1[i]=new Image()}"};
    for (std::size_t i = 0; i < p.Files.size(); ++i)
        l.push_back("a1[" + std::to_string(i) + "].src='" + Url_Piece(p.Files[i]) + "';");
    // cngImage takes an index into a1 and sets the picture named img01, so that name must agree
    // with the img tag.
    for (const char* s :
         {"function cngImage(num){document.img01.src=a1[num].src;}", "//-->", "</SCRIPT>", "<STYLE type=text/css>",
          "A:link{ color : blue}", "A:active{ color : blue}", "A:visited{ color : blue}", "A:hover{color: red}",
          "</STYLE>", "</HEAD>", "<BODY>", "<TABLE>", "<TR>", "<TD>"})
        l.push_back(s);
    l.push_back("<img src='" + (p.Files.empty() ? std::string() : Url_Piece(p.Files[0])) +
                "' name='img01' width=" + std::to_string(p.Width) + " height=" + std::to_string(p.Height) + ">");
    l.push_back("</TD>");
    l.push_back("<TD>");
    // Links follow the files, not the captions: a file without a caption gets an empty link, and
    // surplus captions are dropped.
    for (std::size_t j = 0; j < p.Files.size(); ++j)
        l.push_back("<A href='javascript:void(0)' onmouseover=cngImage(" + std::to_string(j) + ")>" +
                    Html_Escape(j < p.Captions.size() ? p.Captions[j] : std::string()) + "</A><BR>");
    for (const char* s : {"</TD>", "</TR>", "<TR>", "<TD COLSPAN=2 ALIGN=CENTER>"}) l.push_back(s);
    l.push_back(Html_Escape(p.Title));
    for (const char* s : {"</TD>", "</TR>", "</TABLE>", "</BODY>", "</HTML>"}) l.push_back(s);
    return Join_Lines(l);
}

bool Write_Series_Page(const std::string& path, const std::string& text) {
    // Shift_JIS where it holds every text, else UTF-8 as the meta tag then
    // says: a title keeps every character.
    return Replace_File(path, Page_Bytes(text, {"charset=shift_jis"}));
}

std::vector<std::string> Series_Output_Files(const Series_Output_Request& r) {
    // Page methods use PNG whatever kind was asked for. Run_Series_Output makes the same choice;
    // the two must agree, or this list would name other files than the run writes.
    const Series_Image_Kind kind = r.Method == Series_Method::Images ? r.Kind : Series_Image_Kind::PNG;
    std::vector<std::string> files;
    for (int32_t i = 0; i < r.Steps; ++i)
        files.push_back(Join_Path(r.Folder, Series_Image_FileName(r.Base, i, r.Steps, kind)));
    if (r.Method != Series_Method::Images) files.push_back(Join_Path(r.Folder, r.Html));
    return files;
}

Series_Output_Result Run_Series_Output(const Series_Output_Request& r, const Series_Step_Writer& write) {
    Series_Output_Result out;
    const Series_Image_Kind kind = r.Method == Series_Method::Images ? r.Kind : Series_Image_Kind::PNG;
    Series_Page page;
    page.Title = r.Title;
    page.Captions = r.Captions;
    page.Seconds = r.Seconds;
    for (int32_t i = 0; i < r.Steps; ++i) {
        const std::string name = Series_Image_FileName(r.Base, i, r.Steps, kind);
        // The page gets bare names because it lies in the same folder as its images.
        page.Files.push_back(name);
        // A failed step clears Ok but does not stop the run, and adds no message because the
        // writer has shown its own. The writer also fills in the page size, so the last step's
        // size is the one the page uses.
        if (!write(i, Join_Path(r.Folder, name), kind, page.Width, page.Height)) out.Ok = false;
    }
    if (r.Method == Series_Method::Images) return out;
    out.Page_Path = Join_Path(r.Folder, r.Html);
    const std::string text =
        r.Method == Series_Method::Animation ? Series_Animation_Page(page) : Series_MouseOver_Page(page);
    if (!Write_Series_Page(out.Page_Path, text)) {
        out.Ok = false;
        // The message needs the path, so it is built before Page_Path is cleared to show that no
        // page was written.
        out.Messages.push_back(out.Page_Path + "が作成できませんでした。");
        out.Page_Path.clear();
    }
    return out;
}
