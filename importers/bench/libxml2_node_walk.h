// The peer of the XML readers' benchmarks: libxml2's streaming reader
// walking every node of a file.  Returns the number of nodes.
#pragma once

#include <libxml/xmlreader.h>

#include <cstddef>
#include <string>

inline std::size_t Walk_XML_Nodes(const std::string& path) {
    xmlTextReaderPtr r = xmlReaderForFile(path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_HUGE);
    std::size_t nodes = 0;
    while (xmlTextReaderRead(r) == 1) ++nodes;
    xmlFreeTextReader(r);
    return nodes;
}
