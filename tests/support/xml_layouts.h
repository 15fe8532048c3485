// The same XML document laid out otherwise, for the tests of the XML
// readers: through `xmllint --noblanks` and `xmllint --format`, with
// single-quoted attributes, with every start tag that has attributes over
// two lines, with another prefix bound to each namespace the root element
// declares (the default namespace too), and with every one of those
// namespaces bound to a prefix of its own instead, the root's own name
// prefixed and no default namespace left.  Each reader must give the
// same result for every layout; and a file cut anywhere before its root
// element closes must be refused.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/shell.h"

namespace xml_layouts {

inline std::string Read_Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void Write_Bytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// The root element's start tag: [begin, end) of the text.
inline std::pair<std::size_t, std::size_t> Root_Tag(const std::string& text) {
    std::size_t at = 0;
    while ((at = text.find('<', at)) != std::string::npos) {
        if (at + 1 < text.size() && text[at + 1] != '?' && text[at + 1] != '!') break;
        ++at;
    }
    if (at == std::string::npos) return {0, 0};
    return {at, text.find('>', at) + 1};
}

// Another prefix for every namespace the root binds: "<p:" becomes
// "<p_2:" after the root tag, which binds p_2 to p's namespace beside p;
// a default namespace gets "dflt_2" on every element without a prefix.
inline std::string Other_Prefixes(const std::string& text) {
    const auto [begin, end] = Root_Tag(text);
    if (end <= begin) return text;
    // The root's own end tag keeps its name.
    const std::size_t root_end = text.rfind("</");
    if (root_end == std::string::npos || root_end < end) return text;
    std::string root = text.substr(begin, end - begin), body = text.substr(end, root_end - end);
    const std::regex binding("xmlns(:([A-Za-z_][A-Za-z0-9_.-]*))?=\"([^\"]*)\"");
    std::string added;
    for (std::sregex_iterator m(root.begin(), root.end(), binding), stop; m != stop; ++m) {
        const std::string prefix = (*m)[2], uri = (*m)[3];
        if (prefix == "xlink" || prefix == "xsi") continue;  // attribute prefixes
        if (prefix.empty()) {
            added += " xmlns:dflt_2=\"" + uri + "\"";
            body = std::regex_replace(body, std::regex("<([^\\s/>!?:]+)([\\s/>])"), "<dflt_2:$1$2");
            body = std::regex_replace(body, std::regex("</([^\\s>:]+)>"), "</dflt_2:$1>");
        } else {
            added += " xmlns:" + prefix + "_2=\"" + uri + "\"";
            body = std::regex_replace(body, std::regex("<(/?)" + prefix + ":"), "<$1" + prefix + "_2:");
        }
    }
    const std::size_t close = root.size() - (root.size() >= 2 && root[root.size() - 2] == '/' ? 2 : 1);
    root.insert(close, added);
    return text.substr(0, begin) + root + body + text.substr(root_end);
}

// Every namespace the root binds under a new prefix in place of its own:
// p becomes p_3 in the bindings and in element and attribute names, and
// the default namespace becomes the prefix dflt_3 on every element without
// one, the root included, so that no default namespace is left.
inline std::string Prefixed_Root(const std::string& text) {
    const auto [begin, end] = Root_Tag(text);
    if (end <= begin) return text;
    const std::string root_tag = text.substr(begin, end - begin);
    std::string body = text.substr(begin);
    const std::regex binding("xmlns(:([A-Za-z_][A-Za-z0-9_.-]*))?=\"([^\"]*)\"");
    for (std::sregex_iterator m(root_tag.begin(), root_tag.end(), binding), stop; m != stop; ++m) {
        const std::string prefix = (*m)[2], uri = (*m)[3];
        if (prefix == "xlink" || prefix == "xsi") continue;  // attribute prefixes
        if (prefix.empty()) {
            body = std::regex_replace(body, std::regex("<([^\\s/>!?:]+)([\\s/>])"), "<dflt_3:$1$2");
            body = std::regex_replace(body, std::regex("</([^\\s>:]+)>"), "</dflt_3:$1>");
            const std::string old_binding = "xmlns=\"" + uri + "\"";
            body.replace(body.find(old_binding), old_binding.size(), "xmlns:dflt_3=\"" + uri + "\"");
        } else {
            body = std::regex_replace(body, std::regex("<(/?)" + prefix + ":"), "<$1" + prefix + "_3:");
            body = std::regex_replace(body, std::regex("(\\s)" + prefix + ":([A-Za-z_][A-Za-z0-9_.-]*\\s*=)"),
                                      "$1" + prefix + "_3:$2");
            body = std::regex_replace(body, std::regex("(\\s)xmlns:" + prefix + "="), "$1xmlns:" + prefix + "_3=");
        }
    }
    return text.substr(0, begin) + body;
}

// (name, bytes) of every layout of the file's text.
inline std::vector<std::pair<std::string, std::string>> Layouts(const std::string& path) {
    const std::string text = Read_Bytes(path);
    std::vector<std::pair<std::string, std::string>> out;
    out.emplace_back("xmllint --noblanks", Run_Command("xmllint --noblanks '" + path + "' 2>/dev/null"));
    out.emplace_back("xmllint --format", Run_Command("xmllint --format '" + path + "' 2>/dev/null"));
    out.emplace_back("single quotes", std::regex_replace(text, std::regex("=\"([^\"<>']*)\""), "='$1'"));
    // Only start tags with attributes: "<name attr" becomes "<name\r\n  attr".
    out.emplace_back("start tags over two lines",
                     std::regex_replace(text, std::regex("<([^\\s/>!?]+) ([^\\s=>]+=)"), "<$1\r\n    $2"));
    // Only for a root that binds a namespace.
    if (std::string other = Other_Prefixes(text); other != text) out.emplace_back("other prefixes", std::move(other));
    if (std::string prefixed = Prefixed_Root(text); prefixed != text)
        out.emplace_back("prefixed root", std::move(prefixed));
    return out;
}

// For every layout: the files rewritten in it, run() gives what it gave
// for the files as written (and the files are put back).
inline void Expect_Same_In_Every_Layout(const std::vector<std::string>& paths,
                                        const std::function<std::string()>& run) {
    const std::string as_written = run();
    ASSERT_FALSE(as_written.empty());
    std::vector<std::string> originals;
    for (const std::string& p : paths) originals.push_back(Read_Bytes(p));
    std::vector<std::vector<std::pair<std::string, std::string>>> layouts;
    for (const std::string& p : paths) layouts.push_back(Layouts(p));
    for (std::size_t l = 0; l < layouts[0].size(); ++l) {
        for (std::size_t f = 0; f < paths.size(); ++f) {
            if (l >= layouts[f].size() || layouts[f][l].first != layouts[0][l].first) continue;
            ASSERT_FALSE(layouts[f][l].second.empty()) << layouts[f][l].first << " of " << paths[f];
            EXPECT_NE(layouts[f][l].second, originals[f]) << layouts[f][l].first << " changes nothing in " << paths[f];
            Write_Bytes(paths[f], layouts[f][l].second);
        }
        EXPECT_TRUE(run() == as_written) << layouts[0][l].first;
        for (std::size_t f = 0; f < paths.size(); ++f) Write_Bytes(paths[f], originals[f]);
    }
}

// The file cut after every element end and every start tag before its
// root element closes (and every `step` bytes besides): refuse(), which
// reads the cut file and returns its message ("" when it read it), must
// refuse it as incomplete.  The file is put back.
inline void Expect_Every_Cut_Refused(const std::string& path, const std::function<std::string()>& refuse,
                                     std::size_t step = 53) {
    const std::string whole = Read_Bytes(path);
    std::size_t root_end = whole.rfind("</");
    ASSERT_NE(root_end, std::string::npos);
    int cuts = 0;
    for (std::size_t n = 0; n <= root_end; ++n) {
        if (!(n > 0 && whole[n - 1] == '>') && n % step != 0) continue;
        Write_Bytes(path, whole.substr(0, n));
        const std::string message = refuse();
        EXPECT_NE(message.find("途中までしかありません"), std::string::npos) << "cut at " << n << ": " << message;
        ++cuts;
    }
    EXPECT_GT(cuts, 3);
    Write_Bytes(path, whole);
}

}  // namespace xml_layouts
