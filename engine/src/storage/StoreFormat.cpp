/*
 * Turns a map of typed entries into sealed XML text and back, without touching files. parseStore
 * checks the checksum over the raw bytes first, then has pugixml parse them, and accepts the
 * result only when its entries are complete, valid and free of repeated keys. serialiseStore
 * writes in the map's key order, so equal stores give equal bytes, and appends the checksum last.
 * appendField makes the percent escapes and decodeField undoes them, so a change to one needs the
 * other. salvageStore reuses parseStore on single lines of a text that was refused as a whole.
 */
#include "storage/StoreFormat.h"

#include <pugixml.hpp>
#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>

namespace eng {
namespace {

using Type = UserDefault::Entry::Type;

constexpr const char* kRoot = "userDefault";
constexpr const char* kVersion = "1";
constexpr std::string_view kSealStart = "<!-- crc32 ";
constexpr std::string_view kSealEnd = " -->\n";
constexpr size_t kSealDigits = 8;

// The running CRC goes back into each crc32() call, so the result is the same as for one pass over
// the whole text.
uint32_t crcOf(std::string_view bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes lengths as uInt; stores are far smaller, but stay exact.
    while (!bytes.empty()) {
        const size_t n = std::min<size_t>(bytes.size(), 1u << 30);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), uInt(n));
        bytes.remove_prefix(n);
    }
    return uint32_t(crc);
}

std::string sealFor(std::string_view body) {
    static constexpr char kHex[] = "0123456789abcdef";
    const uint32_t crc = crcOf(body);
    std::string seal(kSealStart);
    // Eight hex digits, highest first, leading zeros kept: 0x1a2b3c4d gives "1" at shift 28 and
    // "d" at shift 0. The fixed width is what lets sealHolds check the length.
    for (int shift = 28; shift >= 0; shift -= 4) seal += kHex[(crc >> shift) & 15];
    seal += kSealEnd;
    return seal;
}

// A sealed file must end in the seal of everything before it. Answers false
// for a seal that is there but broken or does not match.
bool sealHolds(std::string_view text, std::string& error) {
    // Searching from the end finds the last seal. Keys and values cannot imitate one in written
    // files, because appendField turns "<" into "&lt;".
    const size_t at = text.rfind(kSealStart);
    if (at == std::string_view::npos) return true;  // written before seals existed
    // The seal must reach exactly to the end of the text: 11 + 8 + 5 = 24 bytes. Even one extra
    // blank line after it fails here, before the CRC is worked out.
    if (text.size() - at != kSealStart.size() + kSealDigits + kSealEnd.size() ||
        text.substr(at) != sealFor(text.substr(0, at))) {
        error = "line " + std::to_string(1 + std::count(text.begin(), text.begin() + ptrdiff_t(at), '\n')) +
                ": the checksum does not match the content";
        return false;
    }
    return true;
}

const char* typeName(Type t) {
    switch (t) {
        case Type::Bool: return "bool";
        case Type::Int: return "int";
        case Type::Float: return "float";
        case Type::Double: return "double";
        case Type::String: return "string";
    }
    return "string";
}

bool typeFromName(std::string_view name, Type& out) {
    static constexpr std::pair<const char*, Type> kTypes[] = {
        {"bool", Type::Bool}, {"int", Type::Int}, {"float", Type::Float},
        {"double", Type::Double}, {"string", Type::String}};
    for (const auto& [n, t] : kTypes) {
        if (name == n) {
            out = t;
            return true;
        }
    }
    return false;
}

// Length of the valid UTF-8 sequence starting at s[i] that XML may carry, or
// 0 (overlong forms, surrogates, beyond U+10FFFF, U+FFFE/U+FFFF).
size_t xmlSafeSequence(std::string_view s, size_t i) {
    const auto c0 = static_cast<unsigned char>(s[i]);
    // Control characters, tab and newline included, count as not safe, and so does "%": a literal
    // percent sign must become "%25" or decodeField would take it for an escape.
    if (c0 < 0x80) return (c0 >= 0x20 && c0 != 0x7f && c0 != '%') ? 1 : 0;
    size_t len;
    uint32_t cp;
    // The lead byte gives the length and the top bits of the code point. 0xc0 and 0xc1 could start
    // only overlong forms, and 0xf5 upwards lies beyond U+10FFFF, so they fall to the last branch.
    if (c0 >= 0xc2 && c0 <= 0xdf) { len = 2; cp = c0 & 0x1f; }
    else if (c0 >= 0xe0 && c0 <= 0xef) { len = 3; cp = c0 & 0x0f; }
    else if (c0 >= 0xf0 && c0 <= 0xf4) { len = 4; cp = c0 & 0x07; }
    else return 0;
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xc0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the euro
        // sign.
        cp = (cp << 6) | (c & 0x3f);
    }
    // The lead byte alone cannot rule these out: E0 80 80 decodes to 0, which is overlong, and ED
    // A0 80 to the surrogate 0xD800.
    const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    if (overlong || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff) || cp == 0xfffe || cp == 0xffff)
        return 0;
    return len;
}

// Appends `s` as the content of a double-quoted attribute.
void appendField(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (size_t i = 0; i < s.size();) {
        const size_t n = xmlSafeSequence(s, i);
        // Just one byte is escaped before looking again, so a broken sequence loses nothing: its
        // remaining bytes are judged on their own, and good text after it stays readable.
        if (n == 0) {
            const auto c = static_cast<unsigned char>(s[i++]);
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
            continue;
        }
        if (n == 1) {
            switch (s[i]) {
                case '&': out += "&amp;"; break;
                case '<': out += "&lt;"; break;
                case '>': out += "&gt;"; break;
                case '"': out += "&quot;"; break;
                default: out += s[i];
            }
        } else {
            out.append(s.substr(i, n));
        }
        i += n;
    }
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Takes text that pugixml has already freed of its XML entities. A "%00" yields a real zero byte,
// which `out` can hold although the C string `s` could not.
bool decodeField(const char* s, std::string& out) {
    out.clear();
    for (; *s; ++s) {
        if (*s != '%') {
            out += *s;
            continue;
        }
        // A "%" at the very end makes s[1] the terminator, hexDigit answers -1 and s[2] is not
        // read. For "%25" the digits give 2 * 16 + 5 = 37, the percent sign, and the loop's own
        // step completes the jump over the escape.
        const int hi = hexDigit(s[1]);
        const int lo = hi < 0 ? -1 : hexDigit(s[2]);
        if (lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        s += 2;
    }
    return true;
}

template <class T>
bool parsesAs(std::string_view text) {
    T v{};
    // from_chars ignores the locale and skips no leading space. The whole text must be used up, so
    // "5x" and " 5" fail, as does 2147483648 for a 32-bit int.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool validValue(Type t, std::string_view text) {
    switch (t) {
        case Type::Bool: return text == "true" || text == "false";
        case Type::Int: return parsesAs<int>(text);
        case Type::Float: return parsesAs<float>(text);
        case Type::Double: return parsesAs<double>(text);
        case Type::String: return true;
    }
    return false;
}

// Lines count from 1: offset 2 in "a\nb" has one newline before it and gives 2. A negative offset
// means the position is not known and gives 0.
int lineAt(std::string_view text, ptrdiff_t offset) {
    if (offset < 0) return 0;
    const auto end = text.begin() + std::min<size_t>(size_t(offset), text.size());
    return 1 + int(std::count(text.begin(), end, '\n'));
}

// Answers false in every case, so a caller can set the error and return in one statement.
bool fail(std::string& error, std::string_view text, const pugi::xml_node& at, const std::string& what) {
    ptrdiff_t offset = at.offset_debug();
    // Text nodes start with the whitespace before them; name the line of the text.
    if (at.type() == pugi::node_pcdata) offset += ptrdiff_t(std::string_view(at.value()).find_first_not_of(" \t\r\n"));
    error = "line " + std::to_string(lineAt(text, offset)) + ": " + what;
    return false;
}

template <class T>
std::string numberText(T value) {
    // The shortest text depends on the type: 0.1f gives "0.1" as a float, but a longer string once
    // widened to double. That is why each overload passes its own type through.
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

}  // namespace

std::string storeNumberText(int value) { return numberText(value); }
std::string storeNumberText(float value) { return numberText(value); }
std::string storeNumberText(double value) { return numberText(value); }

bool parseStore(std::string_view text, StoreEntries& out, std::string& error) {
    out.clear();
    if (!sealHolds(text, error)) return false;
    pugi::xml_document doc;
    // No whitespace conversion: every character the writer puts in an
    // attribute is meant literally.
    const unsigned options = pugi::parse_default & ~pugi::parse_wconv_attribute;
    const pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
    if (!result) {
        error = "line " + std::to_string(lineAt(text, result.offset)) + ": " + result.description();
        return false;
    }
    const pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), kRoot) != 0) {
        error = "line " + std::to_string(lineAt(text, root.offset_debug())) + ": the root element is not <" +
                kRoot + ">";
        return false;
    }
    if (std::strcmp(root.attribute("version").value(), kVersion) != 0)
        return fail(error, text, root, std::string("unknown version \"") + root.attribute("version").value() + "\"");

    // Entries gather in a local map and move to `out` after the last check, so a failure halfway
    // leaves `out` empty as cleared above.
    StoreEntries entries;
    std::string key;
    // With pugixml's default options, comments and whitespace between entries make no nodes, so
    // they do not trip the check below; stray text does.
    for (const pugi::xml_node& node : root.children()) {
        if (node.type() != pugi::node_element || std::strcmp(node.name(), "entry") != 0)
            return fail(error, text, node, "expected <entry>");
        const pugi::xml_attribute keyAttr = node.attribute("key");
        const pugi::xml_attribute typeAttr = node.attribute("type");
        const pugi::xml_attribute valueAttr = node.attribute("value");
        if (!keyAttr || !typeAttr || !valueAttr)
            return fail(error, text, node, "an entry needs key, type and value");
        // The three names are known to be present, so a count of three also rules out a repeated
        // attribute, which pugixml itself lets through.
        if (std::distance(node.attributes_begin(), node.attributes_end()) != 3)
            return fail(error, text, node, "unexpected attribute in an entry");
        UserDefault::Entry entry{Type::String, {}};
        if (!typeFromName(typeAttr.value(), entry.type))
            return fail(error, text, node, std::string("unknown type \"") + typeAttr.value() + "\"");
        if (!decodeField(keyAttr.value(), key)) return fail(error, text, node, "bad %-escape in a key");
        if (!decodeField(valueAttr.value(), entry.text)) return fail(error, text, node, "bad %-escape in a value");
        // Checked after decoding, on the text that the getters will later parse.
        if (!validValue(entry.type, entry.text))
            return fail(error, text, node, std::string("not a valid ") + typeName(entry.type) + " value");
        if (!entries.emplace(key, std::move(entry)).second)
            return fail(error, text, node, "the key appears twice");
    }
    out = std::move(entries);
    return true;
}

std::string serialiseStore(const StoreEntries& entries) {
    std::string out;
    out.reserve(64 + entries.size() * 48);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<";
    out += kRoot;
    out += " version=\"";
    out += kVersion;
    out += "\">\n";
    for (const auto& [key, entry] : entries) {
        out += "  <entry key=\"";
        appendField(out, key);
        out += "\" type=\"";
        out += typeName(entry.type);
        out += "\" value=\"";
        appendField(out, entry.text);
        out += "\"/>\n";
    }
    out += "</";
    out += kRoot;
    out += ">\n";
    // The seal covers everything in `out` so far, the newline after the closing tag included, so
    // nothing may be appended after it.
    out += sealFor(out);
    return out;
}

size_t salvageStore(std::string_view text, StoreEntries& out) {
    out.clear();
    const std::string head = std::string("<") + kRoot + " version=\"" + kVersion + "\">";
    const std::string tail = std::string("</") + kRoot + ">";
    StoreEntries one;
    std::string error;
    // Works line by line because serialiseStore puts one entry on each line, its newlines being
    // escaped. Damage then costs the lines it touches and spares the others.
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.find("<entry ") == std::string_view::npos) continue;
        // The line becomes a small store of its own, without a seal, and must pass the same checks
        // as a full one. A line cut off inside an attribute fails, and one with two entries is
        // passed over too.
        if (!parseStore(head + std::string(line) + tail, one, error) || one.size() != 1) continue;
        // insert() does not overwrite, which is how the first of a repeated key wins.
        out.insert(*one.begin());
    }
    return out.size();
}

}  // namespace eng
