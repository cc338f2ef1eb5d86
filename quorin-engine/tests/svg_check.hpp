// Whether a text is one well-formed XML document whose root is <svg>, read by libxml2 without
// the network: the first check every drawn figure must pass, in every test program.
#pragma once

#include <libxml/parser.h>

#include <string>

inline bool well_formed_svg(const std::string& text) {
    xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "figure.svg", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) return false;
    const xmlNode* root = xmlDocGetRootElement(doc);
    const bool ok = root && std::string(reinterpret_cast<const char*>(root->name)) == "svg";
    xmlFreeDoc(doc);
    return ok;
}
