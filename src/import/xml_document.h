// What the GPX and TCX readers share of XML: the root element's name before any parse, a
// parse that loads nothing beyond the bytes given, and elements by their local names.
#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace sm {

// The local name (no prefix) of the root element, read from the prolog alone; empty when
// the bytes do not open as an XML document.
std::string_view rootElementName(std::string_view bytes);

// Recognises and parses a document whose root element is `rootName`, and gives that root; an
// empty node, with `fault` set ("not a GPX file" for `kind` GPX, or the parse's fault),
// otherwise. The recognition comes first because pugixml forgives what it does not (text or a
// second prolog before the root): a reader takes only what it would be chosen for.
pugi::xml_node loadRoot(std::string_view bytes, std::string_view rootName, std::string_view kind,
                        pugi::xml_document& document, std::string& fault);

// The element's name without its namespace prefix.
std::string_view localName(const pugi::xml_node& node);

// The child elements with the given local name, in order.
std::vector<pugi::xml_node> childElements(const pugi::xml_node& node, std::string_view name);

// The first child element with the given local name (an empty node when there is none).
pugi::xml_node childElement(const pugi::xml_node& node, std::string_view name);

}  // namespace sm
