// The XML reader: elements by namespace and local name whatever prefix a
// file gives them, attributes in either quotes, attributes and texts with
// entity and character references decoded as xmllint decodes them, the
// declared encodings (Shift_JIS decoded across chunk boundaries), and the
// faults: markup that is not well formed and files cut before their root
// element closes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "common/numbers.h"
#include "common/text_encoding.h"
#include "common/xml_numbers.h"
#include "common/xml_reader.h"
#include "tests/support/shell.h"

namespace {

// Gives each test its own temporary directory, removed with its contents afterwards. mkdtemp
// replaces the X's in place, so from SetUp on `dir` holds the real name, which the expected error
// messages are built from.
struct Xml_Reader_Test : ::testing::Test {
    std::string dir;
    void SetUp() override {
        dir = (std::filesystem::temp_directory_path() / "zv_xml_reader_XXXXXX").string();
        ASSERT_NE(mkdtemp(dir.data()), nullptr);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Every call overwrites the same f.xml, so one document exists at a time. The stream is a
    // temporary: it is flushed and closed at the end of its statement, before a reader opens the
    // path. Binary mode keeps CR-LF and broken bytes exactly as the test wrote them.
    std::string Write(const std::string& bytes) {
        const std::string path = dir + "/f.xml";
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // "start ns|local [attr]" and "end local text" lines of the file, or
    // "failed <message>"; "atoms differ" after an event whose atoms are not
    // those of its names.
    std::vector<std::string> Events(const std::string& bytes, Xml_Reader::Encoding assumed = Xml_Reader::Encoding::Utf8) {
        Xml_Reader in;
        std::string message;
        if (!in.Open(Write(bytes), message, assumed)) return {"failed " + message};
        std::vector<std::string> out;
        // The loop ends at Done, or by the break after a failure, so a failure is the last line of
        // the list and callers can look at back().
        for (Xml_Reader::Event e; (e = in.Next()) != Xml_Reader::Event::Done;) {
            if (e == Xml_Reader::Event::Failed) {
                out.push_back("failed " + in.Error());
                break;
            }
            // Interning the same name again must give the atom the reader already holds for the
            // current element; otherwise comparing atoms could not stand in for comparing names.
            if (in.Local_Atom() != in.Intern(in.Local()) || in.Namespace_Atom() != in.Intern(in.Namespace()) ||
                !in.At(in.Intern(in.Local())))
                out.push_back("atoms differ");
            if (e == Xml_Reader::Event::Start)
                out.push_back("start " + std::string(in.Namespace()) + "|" + std::string(in.Local()) + " " +
                              std::string(in.Attribute("id")));
            else {
                // Blanks are trimmed at both ends so that line breaks between child elements do
                // not show: a root holding nothing but layout gives "end r " whether or not the
                // file is indented. Blanks inside the text stay.
                std::string_view t = in.Text();
                while (!t.empty() && (t.front() == ' ' || t.front() == '\n' || t.front() == '\r')) t.remove_prefix(1);
                while (!t.empty() && (t.back() == ' ' || t.back() == '\n' || t.back() == '\r')) t.remove_suffix(1);
                out.push_back("end " + std::string(in.Local()) + " " + std::string(t));
            }
        }
        return out;
    }
};

}  // namespace

TEST_F(Xml_Reader_Test, ElementsByNamespaceAndLocalNameInEveryLayout) {
    // One list serves all the layouts. The text shows &lt; because &amp;lt; is decoded once, not
    // twice, and the CDATA section in the last case holds the same characters literally. `q` has
    // no namespace, since no default one is in force where it stands, and the short form <q/>
    // gives an end event just as <q></q> does.
    const std::vector<std::string> want = {"start u:a|r ", "start u:a|p x", "end p 1 &lt; 2", "start |q y", "end q ",
                                           "end r "};
    struct Case {
        const char* What;
        std::string Text;
    } cases[] = {
        {"as written", "<?xml version=\"1.0\"?>\n<a:r xmlns:a=\"u:a\">\n<a:p id=\"x\">1 &amp;lt; 2</a:p>\n<q id=\"y\"/>\n</a:r>\n"},
        {"no blanks", "<a:r xmlns:a=\"u:a\"><a:p id=\"x\">1 &amp;lt; 2</a:p><q id=\"y\"/></a:r>"},
        {"single quotes, a tag over two lines", "<a:r xmlns:a='u:a'><a:p\r\n  id='x'>1 &amp;lt; 2</a:p><q\n id='y'></q></a:r>"},
        {"another prefix", "<a:r xmlns:a=\"u:a\" xmlns:b=\"u:a\"><b:p id=\"x\">1 &amp;lt; 2</b:p><q id=\"y\"/></a:r>"},
        {"bound inside", "<z:r xmlns:z=\"u:a\"><p xmlns=\"u:a\" id=\"x\">1 <![CDATA[&lt;]]> 2</p><q id=\"y\"/></z:r>"},
    };
    for (const Case& c : cases) EXPECT_EQ(Events(c.Text), want) << c.What;
}

TEST_F(Xml_Reader_Test, ReferencesInAttributesAndTextsReadAsXmllintReadsThemAlsoAcrossChunks) {
    // Every predefined entity and character references of every kind, in
    // both quotes and in texts.
    const std::vector<std::string> written = {
        "東&amp;西",
        "&lt;&gt;&quot;&apos;",
        "&#38;&#x26;&#60;&#x3c;&#62;&#34;&#39;&#x3E;",
        "&#x6771;&#35199;&#x1F600;&#xFFFD;&#65;",
        "tab&#9;lf&#10;cr&#13;end",
        "&amp;#38; &amp;amp; &amp;lt;",
        "a\tb\nc  d",
        "&amp;",
        "plain",
    };
    // Each value is written three times: in double quotes, in single quotes and as text. This
    // works because none of the values contains a raw quote or a raw <.
    std::string elements;
    for (const std::string& v : written) elements += "<e a=\"" + v + "\" b='" + v + "'>" + v + "</e>";
    // The comment of `pad` characters moves the elements along the file byte by byte without
    // changing the values read from them.
    auto document = [&](std::size_t pad) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r><!--" + std::string(pad, 'x') + "-->" + elements +
               "</r>\n";
    };
    // xmllint's values: a, b and the text of each element.
    const std::string path = Write(document(0));
    std::vector<std::string> want;
    // XPath counts elements from 1, hence written[i - 1] belongs to e[i]. The mark |@| occurs in
    // none of the values, so it keeps the three parts apart in one string.
    for (std::size_t i = 1; i <= written.size(); ++i) {
        const std::string e = "/r/e[" + std::to_string(i) + "]";
        std::string got =
            Run_Command("xmllint --xpath 'concat(" + e + "/@a,\"|@|\"," + e + "/@b,\"|@|\"," + e + ")' '" + path + "'");
        ASSERT_FALSE(got.empty()) << i;
        got.pop_back();  // the line end xmllint adds
        want.push_back(got);
    }
    // These fixed values check xmllint's side of the comparison, so that a command that went wrong
    // cannot set the standard. A tab or line feed given as a character reference survives in an
    // attribute, while one typed directly becomes a space.
    EXPECT_EQ(want[0], "東&西|@|東&西|@|東&西");
    EXPECT_EQ(want[4], "tab\tlf\ncr\rend|@|tab\tlf\ncr\rend|@|tab\tlf\ncr\rend");
    EXPECT_EQ(want[6], "a b c  d|@|a b c  d|@|a\tb\nc  d") << "blanks written in a value are spaces";
    // Gives the same joined form as the xmllint command. The attributes are collected at the start
    // event and the text at the end event, so `attributes` carries the first half across; the `e`
    // elements do not nest, so one string is enough.
    auto ours = [&](const std::string& bytes) {
        Xml_Reader in;
        std::string message;
        std::vector<std::string> out;
        if (!in.Open(Write(bytes), message)) return std::vector<std::string>{"failed " + message};
        std::string attributes;
        for (Xml_Reader::Event ev; (ev = in.Next()) != Xml_Reader::Event::Done;) {
            if (ev == Xml_Reader::Event::Failed) return std::vector<std::string>{"failed " + in.Error()};
            if (in.Local() != "e") continue;
            if (ev == Xml_Reader::Event::Start)
                attributes = std::string(in.Attribute("a")) + "|@|" + std::string(in.Attribute("b")) + "|@|";
            else
                out.push_back(attributes + std::string(in.Text()));
        }
        return out;
    };
    EXPECT_EQ(ours(document(0)), want);
    // The reader's chunk boundary at every byte of the elements.
    const std::size_t chunk = Xml_Reader::Chunk_Bytes, before = document(0).size() - elements.size() - 5;
    for (std::size_t at = 0; at <= elements.size(); ++at) {
        const std::vector<std::string> got = ours(document(chunk - before - at));
        ASSERT_EQ(got, want) << "the chunk ends " << at << " bytes into the elements";
    }
}

TEST_F(Xml_Reader_Test, NamesAsTheProductsWriteThemResolveAtTheRoot) {
    Xml_Reader in;
    std::string message;
    ASSERT_TRUE(in.Open(Write("<k:D xmlns:k=\"u:k\" xmlns=\"u:d\"><k:E/><E/><x:E xmlns:x=\"u:k\"/><F/></k:D>"), message));
    ASSERT_EQ(in.Next(), Xml_Reader::Event::Start);
    // The names are set while the reader stands on the root's start event, because that is where
    // their prefixes are looked up.
    Xml_Name prefixed, plain, unbound;
    // The bracket and the blank around the name are not part of it: this stands for E in the
    // namespace u:k. It therefore also matches x:E below, whose prefix differs but is bound to the
    // same namespace.
    prefixed.Set(in, "<k:E ");
    plain.Set(in, "E");
    // The root does not bind m, so this name goes by its local part alone and matches F although F
    // is in u:d.
    unbound.Set(in, "m:F");
    std::vector<std::string> seen;
    // The loop also ends on a failure, which is why the empty Error() is checked after it.
    for (Xml_Reader::Event e; (e = in.Next()) == Xml_Reader::Event::Start || e == Xml_Reader::Event::End;)
        if (e == Xml_Reader::Event::Start)
            seen.push_back(std::string(prefixed(in) ? "k" : "") + (plain(in) ? "d" : "") + (unbound(in) ? "any" : ""));
    EXPECT_EQ(seen, (std::vector<std::string>{"k", "d", "k", "any"}));
    EXPECT_EQ(in.Error(), "");

    // A root that binds its namespace to a prefix, no default namespace:
    // a name written without a prefix goes by its local name.
    Xml_Reader prefixed_root;
    ASSERT_TRUE(prefixed_root.Open(Write("<d:D xmlns:d=\"u:d\"><d:E/><F/></d:D>"), message));
    ASSERT_EQ(prefixed_root.Next(), Xml_Reader::Event::Start);
    // E is in u:d and F in no namespace at all, yet both names match, as neither was written with
    // a prefix.
    Xml_Name e, f;
    e.Set(prefixed_root, "E");
    f.Set(prefixed_root, "F");
    seen.clear();
    for (Xml_Reader::Event ev; (ev = prefixed_root.Next()) == Xml_Reader::Event::Start || ev == Xml_Reader::Event::End;)
        if (ev == Xml_Reader::Event::Start)
            seen.push_back(std::string(e(prefixed_root) ? "E" : "") + (f(prefixed_root) ? "F" : ""));
    EXPECT_EQ(seen, (std::vector<std::string>{"E", "F"}));
}

TEST_F(Xml_Reader_Test, TheWalkInsideAnElementSeesItsDescendantsAndStopsAtItsEnd) {
    const std::string doc = "<r xmlns='u:r'><a><b>1</b><c><d>2</d></c></a><e>3</e></r>";
    struct Case {
        const char* What;
        std::string Text;
        // Counts start handlers from 0: with 1 the second one, for `c`, returns false. As `starts`
        // begins at 0 and only rises, -1 is never met and the walk runs through.
        int Stop_After;  // the handler that returns false (-1 none)
        bool Walked;
        std::vector<std::string> Seen;
        std::string Next;  // the event after the walk
    } cases[] = {
        {"whole", doc, -1, true, {"start b", "end b 1", "start c", "start d", "end d 2", "end c"}, "start e"},
        {"stopped at the second start", doc, 1, false, {"start b", "end b 1", "start c"}, "start d"},
        {"cut inside", "<r xmlns='u:r'><a><b>1</b><c>", -1, false, {"start b", "end b 1", "start c"}, "failed"},
    };
    for (const Case& c : cases) {
        Xml_Reader in;
        std::string message;
        ASSERT_TRUE(in.Open(Write(c.Text), message));
        // The first event is the root's start, the second that of `a`. The walk covers the element
        // whose start was read last, so the reader has to stand here before it begins.
        ASSERT_EQ(in.Next(), Xml_Reader::Event::Start);
        ASSERT_EQ(in.Next(), Xml_Reader::Event::Start);
        ASSERT_EQ(in.Local(), "a");
        const Xml_Reader::Atom b = in.Intern("b"), ns = in.Intern("u:r");
        std::vector<std::string> seen;
        int starts = 0;
        bool b_in_namespace = false;
        // The end of `a` itself is consumed but not passed to the end handler, so after a whole
        // walk the next event is the start of `e`. A start handler that returns false leaves the
        // reader just behind that start, and reading goes on with `d`. In the cut file the walk
        // returns false on the failure, and Next() reports it once more.
        const bool walked = in.Walk_Inside(
            [&] {
                seen.push_back("start " + std::string(in.Local()));
                // Collected with |= because `b` is just one of the elements visited. Its namespace
                // comes from the default declared on the root, not from a prefix.
                b_in_namespace |= in.At(b) && in.Namespace_Atom() == ns;
                return starts++ != c.Stop_After;
            },
            [&] { seen.push_back("end " + std::string(in.Local()) + (in.Text().empty() ? "" : " ") + std::string(in.Text())); });
        EXPECT_EQ(walked, c.Walked) << c.What;
        EXPECT_EQ(seen, c.Seen) << c.What;
        EXPECT_TRUE(b_in_namespace) << c.What;
        const Xml_Reader::Event next = in.Next();
        EXPECT_EQ(next == Xml_Reader::Event::Failed ? "failed" : (next == Xml_Reader::Event::Start ? "start " : "end ") +
                                                                     std::string(in.Local()),
                  c.Next)
            << c.What;
    }
}

TEST_F(Xml_Reader_Test, ShiftJisAcrossChunkBoundariesAndTheOtherEncodings) {
    // Texts of double-byte characters long enough that the reader's chunks
    // end inside characters, at each of two offsets.
    for (int pad = 0; pad < 2; ++pad) {
        // One added blank moves every later byte by one, so a chunk end that falls between two
        // double-byte characters for one `pad` falls inside a character for the other. The text is
        // built in UTF-8 and converted as a whole, after which the declaration is true of the
        // bytes.
        std::string utf8 = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<r>" + std::string(std::size_t(pad), ' ');
        std::vector<std::string> want;
        for (int i = 0; i < 60000; ++i) {
            const std::string text = "表示" + std::to_string(i) + "①～";
            utf8 += "<t>" + text + "</t>";
            want.push_back("end t " + text);
        }
        utf8 += "</r>\n";
        std::string sjis;
        ASSERT_TRUE(Utf8_to_Sjis(utf8, sjis).ok);
        // 786432 bytes. Each element takes about 20 bytes in Shift_JIS, so 60000 of them come to
        // well over a million.
        ASSERT_GT(sjis.size(), std::size_t(3) << 18);
        std::vector<std::string> got;
        for (const std::string& e : Events(sjis))
            if (e.rfind("end t ", 0) == 0) got.push_back(e);
        EXPECT_EQ(got, want) << pad;
    }
    // 0x81 opens a double-byte character, and a blank cannot be its second byte. The document
    // declares no encoding, so the assumed one applies.
    EXPECT_EQ(Events("<r>\x81 </r>", Xml_Reader::Encoding::Shift_JIS).back(), "failed " + dir + "/f.xmlの1行目: Shift_JISの文字として読めません。");
    // The line of a bad byte chunks after the start, lines of every length
    // before it (line feeds counted across each chunk, sixteen bytes at a
    // time and the rest one by one).
    for (const int bad_line : {3, 4001, 9000, 13579}) {
        std::string sjis = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<r>\n";
        for (int line = 3; line < bad_line; ++line) sjis += "<t>" + std::string(std::size_t(line % 37), 'x') + "</t>\n";
        sjis += "<t>\x81 </t>\n</r>\n";
        if (bad_line == 13579) {
            ASSERT_GT(sjis.size(), 3 * Xml_Reader::Chunk_Bytes);
        }
        EXPECT_EQ(Events(sjis).back(),
                  "failed " + dir + "/f.xmlの" + std::to_string(bad_line) + "行目: Shift_JISの文字として読めません。");
    }
    // The message is the first entry: an encoding that cannot be read is refused before any
    // element is reported.
    EXPECT_EQ(Events("<?xml version=\"1.0\" encoding=\"EUC-JP\"?><r/>")[0],
              "failed " + dir + "/f.xmlの文字コード「EUC-JP」は読み込めません（UTF-8かShift_JISのファイルが必要です）。");
    // With Declared there is no encoding to fall back on, so a file without a declaration is
    // refused, even one that is plain ASCII.
    EXPECT_EQ(Events("<r/>", Xml_Reader::Encoding::Declared)[0],
              "failed " + dir + "/f.xmlの1行目: 文字コードがUTF-8でもShift_JISでもないため読み込めません。");
    // The byte 0xFF occurs nowhere in UTF-8. The root's start has been reported by then, so the
    // failure is the last entry and not the first.
    EXPECT_EQ(Events("<r>\n\xff</r>").back(), "failed " + dir + "/f.xmlの2行目: UTF-8の文字として読めません。文字コードを確かめてください。");
}

TEST_F(Xml_Reader_Test, BrokenMarkupAndCutFilesAreRefused) {
    const std::string cut = "ファイルが壊れているか、途中までしかありません。";
    // Message is a part to be found in the failure. For cut files it names the innermost element
    // still open: a cut inside the text of `a` names `a`, but a cut inside the tag of `a` names
    // `r`, because `a` had not started yet.
    struct Case {
        const char* What;
        std::string Text, Message;
    } cases[] = {
        {"empty", "", dir + "/f.xmlにXMLの要素がありません。" + cut},
        {"between two elements", "<r><a/>", dir + "/f.xmlは「r」の要素の途中で終わっています。" + cut},
        {"inside a text", "<r><a>12", dir + "/f.xmlは「a」の要素の途中で終わっています。" + cut},
        {"inside a tag", "<r><a id=\"", dir + "/f.xmlは「r」の要素の途中で終わっています。" + cut},
        {"mismatched end", "<r><a></r>", "XMLとして読めません"},
        {"two roots", "<r/><r/>", "XMLとして読めません"},
        {"an unknown entity", "<r>&x;</r>", "XMLとして読めません"},
    };
    for (const Case& c : cases) {
        const std::string last = Events(c.Text).back();
        EXPECT_EQ(last.rfind("failed ", 0), 0u) << c.What << ": " << last;
        EXPECT_NE(last.find(c.Message), std::string::npos) << c.What << ": " << last;
    }
    // After the root closes, blanks and comments may follow.
    EXPECT_EQ(Events("<r/>\n<!-- end -->\n\n").back(), "end r ");
}

TEST_F(Xml_Reader_Test, TablesGrowAheadOfTheFileWithTheirElementsKept) {
    std::string doc = "<r>";
    for (int i = 0; i < 40000; ++i) doc += "<e>" + std::to_string(i) + "</e>";
    doc += "</r>";
    Xml_Reader in;
    std::string message;
    ASSERT_TRUE(in.Open(Write(doc), message));
    // Five elements stand in the table before the file is read; the growth is reckoned from the
    // file's own part, and these five must survive every move of the storage.
    std::vector<std::string> texts(5, "before the file");
    std::vector<int64_t> numbers;
    for (Xml_Reader::Event e; (e = in.Next()) != Xml_Reader::Event::Done;) {
        ASSERT_NE(e, Xml_Reader::Event::Failed) << in.Error();
        if (e != Xml_Reader::Event::End || in.Local() != "e") continue;
        // Taken before the call, since the call may change the capacity and the checks compare
        // with what was there. With 1005 elements in a full table, the new capacity must lie
        // between 5 + 1250 and 5 + 4000 + 64.
        const std::size_t size = texts.size(), capacity = texts.capacity();
        in.Grow_Ahead(texts, 1, 5);
        // Grown only when full: by a quarter of the file's part at the least,
        // to four times it at the most.
        if (size == capacity) {
            EXPECT_GE(texts.capacity(), 5 + (size - 5) * 5 / 4);
            EXPECT_LE(texts.capacity(), 5 + 4 * (size - 5) + 64);
        } else {
            EXPECT_EQ(texts.capacity(), capacity);
        }
        texts.emplace_back(in.Text());
        // Append is called without a Grow_Ahead of its own; the 40000 numbers must come out in
        // order just like the texts.
        in.Append(numbers, std::stoll(std::string(in.Text())));
    }
    ASSERT_EQ(texts.size(), 40005u);
    ASSERT_EQ(numbers.size(), 40000u);
    EXPECT_EQ(texts[4], "before the file");
    for (int i = 0; i < 40000; ++i) {
        ASSERT_EQ(texts[std::size_t(5 + i)], std::to_string(i));
        ASSERT_EQ(numbers[std::size_t(i)], i);
    }
}

TEST(XmlNumbers, EveryWordConvertsAsTheLenientConversionDoes) {
    // The bits are compared because == would take -0 and 0 for equal. Two NaN results count as the
    // same whatever their bits.
    auto same = [](std::string_view word) {
        const double fast = Xml_Number_Value(word), lenient = Lenient_Number_Value(word);
        return std::memcmp(&fast, &lenient, sizeof fast) == 0 || (std::isnan(fast) && std::isnan(lenient));
    };
    // Besides the usual forms these are the edges: signs or points without digits, trailing
    // letters, 2^53 and the integer after it, which a double cannot hold, 2^64, which no longer
    // fits 64 bits, and exponents too large or too small for a double.
    const char* words[] = {"35.6812",  "-139.5",   "+12",      "139.",      ".5",        "-.25",     "0",
                           "-0",       "-0.0",     "007.50",   "1.5x",      "1.2.3",     "12abc",    "",
                           "-",        ".",        "+.",       "abc",       " 12",       "1e5",      "1E-3",
                           "1e",       "2.5e+2x",  "9007199254740992", "9007199254740993", "12345678901234567890",
                           "0.1234567890123456789", "1234567890.123456789", "0.0000000000000000000001",
                           "99999999999999999999.5", "1e400", "-1e-400", "18446744073709551616"};
    for (const char* w : words) EXPECT_TRUE(same(w)) << w;
    // Decimals of every length and place of the point, as the files write them.
    std::mt19937_64 random(7);
    for (int i = 0; i < 200000; ++i) {
        std::string w = random() % 4 == 0 ? "-" : "";
        // 1 to 21 digits, which goes past the 20 digits of the largest 64-bit integer. A point at
        // 0 or at `digits` is not written, giving a whole number; digits = 3 with point = 1 gives
        // the form 1.23.
        const int digits = 1 + int(random() % 21), point = int(random() % (digits + 1));
        for (int d = 0; d < digits; ++d) {
            if (d == point && d > 0) w += '.';
            w += char('0' + random() % 10);
        }
        ASSERT_TRUE(same(w)) << w;
    }
}

// Attributes are found by their whole local name, whatever their prefix:
// a name that begins or extends another is not it, and `found` tells an
// empty value from a missing one.
TEST_F(Xml_Reader_Test, AttributesByTheirWholeLocalName) {
    Xml_Reader in;
    std::string message;
    // `idref` and `i` stand before x:id on purpose: a search by beginning or by part of a name
    // would stop at one of them when asked for "id".
    ASSERT_TRUE(in.Open(Write("<r xmlns:x='urn:x'><e idref='R' i='I' x:id='D' ids='S' empty=''/></r>"), message)) << message;
    ASSERT_EQ(in.Next(), Xml_Reader::Event::Start);
    ASSERT_EQ(in.Next(), Xml_Reader::Event::Start);
    EXPECT_EQ(in.Attribute_Count(), 5u);
    // A name is looked up without its prefix, so "id" finds x:id while "x:id" finds nothing. The
    // empty name finds nothing either.
    const struct {
        const char* Name;
        bool Found;
        const char* Value;
    } cases[] = {{"id", true, "D"}, {"idref", true, "R"}, {"i", true, "I"},    {"ids", true, "S"},
                 {"empty", true, ""}, {"idre", false, ""}, {"idrefs", false, ""}, {"", false, ""},
                 {"e", false, ""},   {"x:id", false, ""}};
    for (const auto& c : cases) {
        // Set to the opposite of what is expected, so the check below passes only if Attribute
        // writes the flag itself, for a missing name as well as for one it finds.
        bool found = !c.Found;
        EXPECT_EQ(in.Attribute(c.Name, &found), c.Value) << c.Name;
        EXPECT_EQ(found, c.Found) << c.Name;
    }
}
