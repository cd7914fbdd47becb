#include "storage/BaseData.h"

#include "engine/Base64.h"

namespace purchase {
namespace {

int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string BaseData::saveData(const char* data, unsigned len) {
    return eng::base64Encode(reinterpret_cast<const uint8_t*>(data), len);
}

std::string BaseData::parseData(const std::string& text) {
    std::string out;
    unsigned group = 0;
    int count = 0;
    for (char c : text) {
        const int s = sextet(c);
        if (s < 0) break;  // "=" or anything outside the alphabet ends the data
        group = (group << 6) | unsigned(s);
        if (++count == 4) {
            out += char((group >> 16) & 0xff);
            out += char((group >> 8) & 0xff);
            out += char(group & 0xff);
            group = 0;
            count = 0;
        }
    }
    // A trailing group of 2 or 3 characters carries 1 or 2 bytes; a lone
    // character carries none.
    if (count == 2) {
        out += char((group >> 4) & 0xff);
    } else if (count == 3) {
        out += char((group >> 10) & 0xff);
        out += char((group >> 2) & 0xff);
    }
    return out;
}

}  // namespace purchase
