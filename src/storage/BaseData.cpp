#include "storage/BaseData.h"

namespace purchase {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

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
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    std::string out;
    out.reserve((len + 2) / 3 * 4);
    unsigned i = 0;
    for (; i + 3 <= len; i += 3) {
        const unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const unsigned rest = len - i;
    if (rest == 1) {
        const unsigned v = bytes[i] << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        const unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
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
