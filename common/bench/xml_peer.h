// The peers of the XML readers' benchmarks, both converting the numbers of
// every text as the readers convert theirs (Xml_Number_Value, with its
// fast path for plain decimals, on each blank- or comma-separated word
// that starts like a number) and taking every attribute value; each returns the nodes, values and numbers seen, so
// that the work is not optimised away (0 when the file is not read whole).
//
// Xml_Sax2_Peer_Read: libxml2's SAX2 push parser, the parser under
// Xml_Reader, fed the file 256 kB at a time; its callbacks gather each
// element's text (from its last start or end) and convert its numbers at
// the element's end.  Xml_Text_Reader_Peer_Read: libxml2's streaming
// xmlTextReader walking every node of the file.
#pragma once

#include <fcntl.h>
#include <libxml/parser.h>
#include <libxml/xmlreader.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "common/xml_numbers.h"

namespace xml_peer_detail {

// The numbers of the text added to sum; their count.
inline std::size_t Numbers(const char* t, const char* end, double& sum) {
    std::size_t n = 0;
    while (t < end) {
        while (t < end && (*t == ' ' || *t == '\t' || *t == '\r' || *t == '\n' || *t == ',')) ++t;
        const char* word = t;
        while (t < end && *t != ' ' && *t != '\t' && *t != '\r' && *t != '\n' && *t != ',') ++t;
        if (word < t && ((*word >= '0' && *word <= '9') || *word == '-' || *word == '.'))
            sum += Xml_Number_Value(std::string_view(word, std::size_t(t - word))), ++n;
    }
    return n;
}

struct Sax2_Peer {
    std::string Text;
    std::size_t Seen = 0;
    double Sum = 0;
    bool Failed = false;

    static void On_Start(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**,
                         int nb_attributes, int, const xmlChar** attributes) {
        Sax2_Peer& p = *static_cast<Sax2_Peer*>(ctx);
        ++p.Seen;
        p.Text.clear();
        for (int a = 0; a < nb_attributes; ++a)
            if (attributes[5 * a + 4] >= attributes[5 * a + 3]) ++p.Seen;
    }
    static void On_End(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
        Sax2_Peer& p = *static_cast<Sax2_Peer*>(ctx);
        ++p.Seen;
        p.Seen += Numbers(p.Text.data(), p.Text.data() + p.Text.size(), p.Sum);
        p.Text.clear();
    }
    static void On_Text(void* ctx, const xmlChar* text, int length) {
        static_cast<Sax2_Peer*>(ctx)->Text.append(reinterpret_cast<const char*>(text), std::size_t(length));
    }
    static void On_Error(void* ctx, xmlErrorPtr error) {
        if (error && error->level >= XML_ERR_ERROR && error->domain != XML_FROM_NAMESPACE)
            static_cast<Sax2_Peer*>(ctx)->Failed = true;
    }
};

}  // namespace xml_peer_detail

inline std::size_t Xml_Sax2_Peer_Read(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    xml_peer_detail::Sax2_Peer p;
    xmlSAXHandler sax{};
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = &xml_peer_detail::Sax2_Peer::On_Start;
    sax.endElementNs = &xml_peer_detail::Sax2_Peer::On_End;
    sax.characters = &xml_peer_detail::Sax2_Peer::On_Text;
    sax.cdataBlock = &xml_peer_detail::Sax2_Peer::On_Text;
    sax.serror = &xml_peer_detail::Sax2_Peer::On_Error;
    xmlParserCtxtPtr ctxt = xmlCreatePushParserCtxt(&sax, &p, nullptr, 0, path.c_str());
    if (!ctxt) {
        ::close(fd);
        return 0;
    }
    xmlCtxtUseOptions(ctxt, XML_PARSE_NONET);
    std::vector<char> buffer(256 * 1024);
    while (!p.Failed) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            p.Failed |= got < 0;
            break;
        }
        xmlParseChunk(ctxt, buffer.data(), int(got), 0);
    }
    if (!p.Failed) xmlParseChunk(ctxt, nullptr, 0, 1);
    const bool whole = !p.Failed && ctxt->wellFormed;
    xmlFreeParserCtxt(ctxt);
    ::close(fd);
    return whole ? p.Seen + (p.Sum > 0 ? 1 : 0) : 0;
}

// The files one after another; 0 when one of them is not read whole.
inline std::size_t Xml_Sax2_Peer_Read(const std::vector<std::string>& paths) {
    std::size_t seen = 0;
    for (const std::string& path : paths) {
        const std::size_t n = Xml_Sax2_Peer_Read(path);
        if (n == 0) return 0;
        seen += n;
    }
    return seen;
}

inline std::size_t Xml_Text_Reader_Peer_Read(const std::string& path) {
    xmlTextReaderPtr r = xmlReaderForFile(path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_HUGE);
    if (!r) return 0;
    std::size_t seen = 0;
    double sum = 0;
    while (xmlTextReaderRead(r) == 1) {
        ++seen;
        const int type = xmlTextReaderNodeType(r);
        if (type == XML_READER_TYPE_TEXT) {
            const char* t = reinterpret_cast<const char*>(xmlTextReaderConstValue(r));
            seen += xml_peer_detail::Numbers(t, t + std::strlen(t), sum);
        } else if (type == XML_READER_TYPE_ELEMENT && xmlTextReaderHasAttributes(r)) {
            while (xmlTextReaderMoveToNextAttribute(r) == 1)
                if (xmlTextReaderConstValue(r)) ++seen;
        }
    }
    xmlFreeTextReader(r);
    return seen + (sum > 0 ? 1 : 0);
}
