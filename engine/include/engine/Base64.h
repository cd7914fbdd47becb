// Standard base64 (RFC 4648 alphabet, '=' padding).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

std::string base64Encode(const uint8_t* data, size_t size);
inline std::string base64Encode(std::string_view text) {
    return base64Encode(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}
// White space is skipped; padding is optional. False for any other
// character or a dangling final symbol.
bool base64Decode(std::string_view text, std::vector<uint8_t>& out);

}  // namespace eng
