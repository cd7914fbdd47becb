// Base64 (RFC 4648 alphabet, "=" filler) for the economy's stored values.
#pragma once

#include <string>

namespace purchase {

class BaseData {
public:
    // Every 3 bytes give 4 characters; a final 1 or 2 bytes give 2 or 3
    // characters followed by "==" or "=".
    static std::string saveData(const char* data, unsigned len);
    // Decoding is our own: it must stay lenient for stored files. Stops at the first "=" or at the first character outside the
    // alphabet; a final group of 2 or 3 characters gives 1 or 2 bytes.
    static std::string parseData(const std::string& text);
};

}  // namespace purchase
