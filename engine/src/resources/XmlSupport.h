// Shared by the XML readers: parses a document held in memory and turns
// pugixml offsets into "source:line" for error messages.
#pragma once

#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace eng {

class XmlSource {
public:
    XmlSource(std::string name, std::string_view text) : m_name(std::move(name)), m_text(text) {}

    // False with "name:line: reason" when the text is not well-formed XML.
    bool parse(std::string& error);
    const pugi::xml_document& document() const { return m_document; }
    const std::string& name() const { return m_name; }

    // "name:line" for a node of the parsed document ("name" alone when the
    // position is unknown).
    std::string where(const pugi::xml_node& node) const;
    std::string whereOffset(ptrdiff_t offset) const;

private:
    std::string m_name;
    std::string_view m_text;
    pugi::xml_document m_document;
};

// Finds a file through FileUtils and reads it whole. On failure `error` says
// why and one log line (prefixed by `reader`) names the file.
bool readResourceText(const std::string& filename, const char* reader, std::string& path, std::string& text,
                      std::string& error);

}  // namespace eng
