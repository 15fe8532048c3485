// The peer of the XML readers' benchmarks: libxml2's streaming reader
// (xmlTextReader) walking every node of a file, taking every attribute
// value, and converting the numbers of every text as the readers convert
// theirs (std::from_chars on each blank-separated word that starts like a
// number, where it stands).  Returns the nodes, values and numbers seen,
// so the work is not optimised away.
#pragma once

#include <libxml/xmlreader.h>

#include <charconv>
#include <cstddef>
#include <cstring>
#include <string>

inline std::size_t Xml_Peer_Read(const std::string& path) {
    xmlTextReaderPtr r = xmlReaderForFile(path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_HUGE);
    if (!r) return 0;
    std::size_t seen = 0;
    double sum = 0;
    while (xmlTextReaderRead(r) == 1) {
        ++seen;
        const int type = xmlTextReaderNodeType(r);
        if (type == XML_READER_TYPE_TEXT) {
            const char* t = reinterpret_cast<const char*>(xmlTextReaderConstValue(r));
            const char* end = t + std::strlen(t);
            while (t < end) {
                while (t < end && (*t == ' ' || *t == '\t' || *t == '\r' || *t == '\n' || *t == ',')) ++t;
                const char* word = t;
                while (t < end && *t != ' ' && *t != '\t' && *t != '\r' && *t != '\n' && *t != ',') ++t;
                if (word < t && ((*word >= '0' && *word <= '9') || *word == '-' || *word == '.')) {
                    double v = 0;
                    if (std::from_chars(word, t, v).ec == std::errc()) sum += v, ++seen;
                }
            }
        } else if (type == XML_READER_TYPE_ELEMENT && xmlTextReaderHasAttributes(r)) {
            while (xmlTextReaderMoveToNextAttribute(r) == 1)
                if (xmlTextReaderConstValue(r)) ++seen;
        }
    }
    xmlFreeTextReader(r);
    return seen + (sum > 0 ? 1 : 0);
}
