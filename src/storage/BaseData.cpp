#include "storage/BaseData.h"

#include <cstring>
#include <vector>

#include "engine/Base64.h"

namespace purchase {

std::string BaseData::saveData(const char* data, unsigned len) {
    return eng::base64Encode(reinterpret_cast<const uint8_t*>(data), len);
}

std::string BaseData::parseData(const std::string& text) {
    static constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // The data ends at "=" or at the first character outside the alphabet; a
    // lone trailing character carries no byte.
    size_t end = 0;
    while (end < text.size() && text[end] != '\0' && std::strchr(kAlphabet, text[end])) ++end;
    if (end % 4 == 1) --end;
    std::vector<uint8_t> bytes;
    if (!eng::base64Decode(std::string_view(text).substr(0, end), bytes)) return std::string();
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace purchase
