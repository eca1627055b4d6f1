// The XML layer of the activity readers, over pugixml.
#include "import/xml_document.h"

#include <new>

namespace sm {
namespace {

bool isXmlBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool startsWith(std::string_view text, std::size_t at, std::string_view head) {
    return text.substr(at, head.size()) == head;
}

// The position just past the end of the markup `<!DOCTYPE ...>` opening at `at`: its
// internal subset in brackets, its quoted texts and its comments may hold '>' of their own.
std::size_t pastDoctype(std::string_view text, std::size_t at) {
    int depth = 0;
    char quote = 0;
    for (std::size_t i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (startsWith(text, i, "<!--")) {
            const auto end = text.find("-->", i + 4);
            if (end == std::string_view::npos) return std::string_view::npos;
            i = end + 2;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '[') {
            ++depth;
        } else if (c == ']') {
            --depth;
        } else if (c == '>' && depth <= 0) {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

}  // namespace

std::string_view rootElementName(std::string_view bytes) {
    std::size_t at = startsWith(bytes, 0, "\xEF\xBB\xBF") ? 3 : 0;
    while (at < bytes.size()) {
        if (isXmlBlank(bytes[at])) {
            ++at;
        } else if (startsWith(bytes, at, "<?")) {
            const auto end = bytes.find("?>", at + 2);
            if (end == std::string_view::npos) return {};
            at = end + 2;
        } else if (startsWith(bytes, at, "<!--")) {
            const auto end = bytes.find("-->", at + 4);
            if (end == std::string_view::npos) return {};
            at = end + 3;
        } else if (startsWith(bytes, at, "<!DOCTYPE")) {
            at = pastDoctype(bytes, at);
            if (at == std::string_view::npos) return {};
        } else if (bytes[at] == '<') {
            const std::size_t first = at + 1;
            std::size_t last = first;
            while (last < bytes.size() && !isXmlBlank(bytes[last]) && bytes[last] != '>' &&
                   bytes[last] != '/') {
                ++last;
            }
            std::string_view name = bytes.substr(first, last - first);
            const auto colon = name.rfind(':');
            if (colon != std::string_view::npos) name.remove_prefix(colon + 1);
            return name;
        } else {
            return {};
        }
    }
    return {};
}

namespace {

// Parses `bytes` into `document`; on failure sets `fault` and gives false.
bool loadXml(std::string_view bytes, pugi::xml_document& document, std::string& fault) {
    // The default options without parse_doctype: a DOCTYPE is passed over, its entities are
    // never defined, and a reference to one stays as the text "&name;". pugixml reads only
    // the buffer it is given, so an external entity can neither read a file nor fetch one.
    const pugi::xml_parse_result result =
        document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default & ~pugi::parse_doctype,
                             pugi::encoding_auto);
    if (result) return true;
    // Not a fault of the file: the importer refuses it for want of memory, as it does when a
    // reader's own allocation fails.
    if (result.status == pugi::status_out_of_memory) throw std::bad_alloc();
    fault = "not well-formed XML at byte " + std::to_string(result.offset) + ": " +
            result.description();
    return false;
}

}  // namespace

pugi::xml_node loadRoot(std::string_view bytes, std::string_view rootName, std::string_view kind,
                        pugi::xml_document& document, std::string& fault) {
    const std::string notIt = "not a " + std::string(kind) + " file";
    if (rootElementName(bytes) != rootName) {
        fault = notIt;
        return {};
    }
    if (!loadXml(bytes, document, fault)) return {};
    const pugi::xml_node root = document.document_element();
    if (localName(root) != rootName) {
        fault = notIt;
        return {};
    }
    return root;
}

std::string_view localName(const pugi::xml_node& node) {
    std::string_view name = node.name();
    const auto colon = name.rfind(':');
    if (colon != std::string_view::npos) name.remove_prefix(colon + 1);
    return name;
}

std::vector<pugi::xml_node> childElements(const pugi::xml_node& node, std::string_view name) {
    std::vector<pugi::xml_node> found;
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() == pugi::node_element && localName(child) == name) {
            found.push_back(child);
        }
    }
    return found;
}

pugi::xml_node childElement(const pugi::xml_node& node, std::string_view name) {
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() == pugi::node_element && localName(child) == name) return child;
    }
    return {};
}

}  // namespace sm
