// Series file output: the file names, the page names, and the pages played
// in headless Chromium: the animation frame at a given time and the image
// each mouse-over link shows.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <regex>

#include "animation_probe.h"
#include "common/text_encoding.h"
#include "draw/tests/test_support.h"
#include "output/series_output.h"
#include "tests/support/outside_tool.h"

namespace {

using output_test::Animation_Frames_At;

std::string Fresh_Folder(const std::string& name) {
    const std::string d = Process_Temp_Folder() + "/series_" + name;
    // Clears what an earlier run left, so a file found later was written by this run.
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

std::string Chromium() { return output_test::Chromium_Command(); }

// The DOM after `ms` of virtual time.
std::string Dump_Dom(const std::string& page, int ms) {
    // Virtual time lets the page's timers run without waiting for real time. File access between
    // file URLs is needed by the mouse-over test, whose probe page reads the document inside its
    // iframe.
    return Run_Command(Chromium() +
                       " --headless --no-sandbox --disable-gpu --allow-file-access-from-files "
                       "--virtual-time-budget=" +
                       std::to_string(ms) + " --dump-dom 'file://" + page + "' 2>/dev/null");
}

TEST(SeriesOutput, FileNames) {
    struct Case {
        int32_t i, n;
        Series_Image_Kind kind;
        const char* name;
    };
    // The padding follows the digits of the count n and not of the highest index: with n = 10 the
    // indices end at 9 but still get two digits, and with n = 100 index 99 becomes 099.
    const Case table[] = {
        {3, 12, Series_Image_Kind::PNG, "map_03.png"},   {3, 9, Series_Image_Kind::PNG, "map_3.png"},
        {0, 10, Series_Image_Kind::EMF, "map_00.emf"},   {9, 10, Series_Image_Kind::BMP, "map_09.bmp"},
        {10, 11, Series_Image_Kind::PNG, "map_10.png"},  {0, 100, Series_Image_Kind::PNG, "map_000.png"},
        {99, 100, Series_Image_Kind::PNG, "map_099.png"}};
    for (const Case& k : table) EXPECT_EQ(Series_Image_FileName("map", k.i, k.n, k.kind), k.name);
    EXPECT_EQ(Series_Html_Name("anim.htm"), "anim.html");
    // Only the last extension is replaced; a name without one gets .html added.
    EXPECT_EQ(Series_Html_Name("a.b.c"), "a.b.html");
    EXPECT_EQ(Series_Html_Name("page"), "page.html");
    // An empty string means the name is accepted. Japanese letters pass, while a path that leaves
    // the folder is refused.
    EXPECT_EQ(Series_Name_Problem("人口_2020"), "");
    EXPECT_NE(Series_Name_Problem("../up"), "");
    EXPECT_NE(Series_Name_Problem(".."), "");
}

// Three steps written as W x H PNGs; the run's image names and the page.
Series_Output_Result Run_Steps(const std::string& folder, Series_Method method,
                               const std::vector<std::string>& captions, double seconds, int w, int h) {
    Series_Output_Request r;
    r.Method = method;
    r.Kind = Series_Image_Kind::BMP;  // pages always write PNG
    r.Folder = folder;
    r.Base = "図";
    r.Html = "index.html";
    r.Seconds = seconds;
    r.Steps = int32_t(captions.size());
    r.Title = "人口<推移>";
    r.Captions = captions;
    // The run calls this once for a step with the path and format to write. The size set in W and
    // H ends up in the page's img tag, and a false return marks the whole run as failed.
    return Run_Series_Output(
        r, [&](int32_t step, const std::string& path, Series_Image_Kind kind, int32_t& W, int32_t& H) {
            EXPECT_EQ(kind, method == Series_Method::Images ? Series_Image_Kind::BMP : Series_Image_Kind::PNG);
            QImage img(w, h, QImage::Format_RGB32);
            // A different red for each step: 0, 80 and 160 for the three steps used here.
            img.fill(QColor(step * 80, 0, 0));
            W = w, H = h;
            return img.save(QString::fromStdString(path), kind == Series_Image_Kind::PNG ? "PNG" : "BMP");
        });
}

TEST(SeriesOutput, PagesAreShiftJisAndEscaped) {
    const std::string d = Fresh_Folder("pages");
    auto r = Run_Steps(d, Series_Method::Animation, {"a", "b", "c"}, 1, 40, 30);
    ASSERT_TRUE(r.Ok);
    // Binary mode keeps the CR LF pairs that the checks below look for. The bytes are then decoded
    // to UTF-8, the encoding the search strings are written in.
    std::ifstream in(r.Page_Path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const std::string text = Sjis_to_Utf8_Lenient(bytes);
    // The step time goes into the script in milliseconds, so 1 second becomes 1000.
    EXPECT_NE(text.find("a1[2].src='図_2.png';w1[2]=1000;\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("<img src='図_0.png' name='anm1' width=40 height=30>\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n人口&lt;推移&gt;\r\n"), std::string::npos);
    EXPECT_EQ(text.substr(0, 14), "<HTML>\r\n<HEAD>");
    EXPECT_TRUE(std::filesystem::exists(d + "/図_2.png"));
    // Images only: no page; a failed image makes the run fail.
    Series_Output_Request q;
    q.Folder = d;
    q.Base = "b";
    q.Steps = 2;
    // The callback fails at step 1, the second of two.
    auto bad = Run_Series_Output(
        q, [](int32_t s, const std::string&, Series_Image_Kind, int32_t&, int32_t&) { return s != 1; });
    EXPECT_FALSE(bad.Ok);
    EXPECT_EQ(bad.Page_Path, "");
    q.Method = Series_Method::Mouse_Over;
    // The callback reports success without writing anything, so the failure can only come from
    // creating the page in a folder that does not exist.
    q.Folder = d + "/missing";
    bad = Run_Series_Output(q, [](int32_t, const std::string&, Series_Image_Kind, int32_t&, int32_t&) { return true; });
    EXPECT_FALSE(bad.Ok);
    ASSERT_EQ(bad.Messages.size(), 1u);
    EXPECT_EQ(bad.Messages[0], d + "/missing/index.htmlが作成できませんでした。");
}

TEST(SeriesOutput, AnimationFrameInChromium) {
    if (Chromium().empty()) ZV_SKIP_WITHOUT_TOOL("chromium missing");
    const std::string d = Fresh_Folder("anim");
    auto r = Run_Steps(d, Series_Method::Animation, {"a", "b", "c"}, 0.5, 64, 48);
    ASSERT_TRUE(r.Ok);
    // The picture as the page shows it.
    const std::regex src("<img src=\"([^\"]*)\" name=\"anm1\" width=\"64\" height=\"48\">");
    // 250 ms lies before the first change at 500 ms, so the page must still show image 0.
    const std::string dom = Dump_Dom(r.Page_Path, 250);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(dom, m, src)) << dom;
    EXPECT_TRUE(m[1].str().ends_with("_0.png")) << m[1];
    // Frame k shows from k x 500 ms on (frame 0 at the load), on the
    // probe's clock.
    const std::vector<std::pair<int, int>> expected = {{250, 0}, {1250, 2}, {1750, 0}, {2250, 1}};
    std::vector<int> times;
    for (auto [ms, frame] : expected) times.push_back(ms);
    const std::vector<std::string> frames = Animation_Frames_At(r.Page_Path, "anm1", times);
    ASSERT_EQ(frames.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(frames[i].ends_with("_" + std::to_string(expected[i].second) + ".png"))
            << expected[i].first << " ms: " << frames[i];
    // Every image has the asked size.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Run_Command("identify -format '%m %wx%h' '" + d + "/図_" + std::to_string(i) + ".png'"), "PNG 64x48");
}

TEST(SeriesOutput, MouseOverLinksInChromium) {
    if (Chromium().empty()) ZV_SKIP_WITHOUT_TOOL("chromium missing");
    const std::string d = Fresh_Folder("over");
    // The caption with tags must appear as plain text. Were it not escaped, textContent would lose
    // the <b> and the comparison below would fail.
    auto r = Run_Steps(d, Series_Method::Mouse_Over, {"一九九〇年", "<b>二〇〇〇年</b>", "二〇一〇年"}, 0.5, 32, 24);
    ASSERT_TRUE(r.Ok);
    // A page beside it hovers each link in turn and notes what the image shows.
    const std::string probe = d + "/probe.html";
    std::ofstream(probe) << "<html><body><iframe id=f src='index.html'></iframe><div id=out></div><script>\n"
                            "document.getElementById('f').onload=function(){\n"
                            " var w=this.contentWindow.document, a=w.getElementsByTagName('A'), o='';\n"
                            " for(var j=0;j<a.length;j++){a[j].dispatchEvent(new MouseEvent('mouseover'));\n"
                            "  o+='['+a[j].textContent+'='+w.images['img01'].src.split('/').pop()+']';}\n"
                            " document.getElementById('out').textContent=o;};\n"
                            "</script></body></html>\n";
    const std::string dom = Dump_Dom(probe, 1000);
    // The browser reports 図 in the image address as percent-encoded UTF-8, whatever encoding the
    // page is in. The dump escapes the probe's text again, hence &lt;b&gt;.
    EXPECT_NE(
        dom.find(
            "[一九九〇年=%E5%9B%B3_0.png][&lt;b&gt;二〇〇〇年&lt;/b&gt;=%E5%9B%B3_1.png][二〇一〇年=%E5%9B%B3_2.png]"),
        std::string::npos)
        << dom;
}

// Captions Shift_JIS cannot hold ("东莞市" with a simplified character, an
// emoji) are kept: the page is then written in UTF-8 and says so, and
// Chromium shows every caption as it was.
TEST(SeriesOutput, CaptionsBeyondShiftJisAreKeptInUtf8) {
    if (Chromium().empty()) ZV_SKIP_WITHOUT_TOOL("chromium missing");
    const std::string d = Fresh_Folder("utf8");
    auto r = Run_Steps(d, Series_Method::Mouse_Over, {"东莞市", "湘桥区😀", "東京"}, 0.5, 32, 24);
    ASSERT_TRUE(r.Ok);
    std::ifstream in(r.Page_Path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // Both charset names are ASCII, so the raw bytes can be searched without decoding.
    EXPECT_NE(bytes.find("charset=UTF-8"), std::string::npos);
    EXPECT_EQ(bytes.find("charset=shift_jis"), std::string::npos);
    const std::string dom = Dump_Dom(r.Page_Path, 500);
    // The surrounding > and < require the caption to be the whole text of its element, so a
    // replaced or dropped character fails. 東京 and the title would also fit Shift_JIS, but they
    // share the page and must survive the change of encoding too.
    for (const char* caption : {">东莞市<", ">湘桥区😀<", ">東京<", "人口&lt;推移&gt;"})
        EXPECT_NE(dom.find(caption), std::string::npos) << caption << "\n" << dom;
}

}  // namespace
