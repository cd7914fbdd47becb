/*
 * Parses XML held in memory, turns byte offsets into line numbers for error messages, and reads
 * resource files into text. The text behind an XmlSource is only viewed, so it has to outlive the
 * object.
 */
#include "resources/XmlSupport.h"

#include <algorithm>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace eng {

bool XmlSource::parse(std::string& error) {
    // The extra flag keeps blank text that is an element's only child, as in <a> </a>, which the
    // defaults drop.
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    const pugi::xml_parse_result result = m_document.load_buffer(m_text.data(), m_text.size(), options,
                                                                 pugi::encoding_utf8);
    if (result) return true;
    error = whereOffset(result.offset) + ": " + result.description();
    return false;
}

std::string XmlSource::whereOffset(ptrdiff_t offset) const {
    if (offset < 0) return m_name;
    const size_t end = std::min(size_t(offset), m_text.size());
    const auto lines = std::count(m_text.begin(), m_text.begin() + ptrdiff_t(end), '\n');
    return m_name + ":" + std::to_string(lines + 1);
}

std::string XmlSource::where(const pugi::xml_node& node) const { return whereOffset(node.offset_debug()); }

bool readResourceText(const std::string& filename, const char* reader, std::string& path, std::string& text,
                      std::string& error) {
    // fullPathForFilename logs the missing name itself.
    path = FileUtils::getInstance().fullPathForFilename(filename);
    if (path.empty()) {
        error = filename + ": file not found";
        return false;
    }
    std::vector<uint8_t> bytes;
    if (!FileUtils::readFile(path, bytes)) {
        error = path + ": cannot be read";
        log("%s: %s", reader, error.c_str());
        return false;
    }
    text.assign(bytes.begin(), bytes.end());
    return true;
}

}  // namespace eng
