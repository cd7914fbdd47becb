/*
 * Reads and writes the small subset of JSON that one-line messages need, without building a tree.
 * A lookup scans the object's text from its first brace, skipping each value whole until the key
 * matches, and hands back that value's raw text. The typed readers convert this text and answer
 * nullopt when the key is absent or the value is of another kind.
 */
#include "JsonLine.h"

#include <charconv>

namespace playtest {

std::optional<long> wholeNumber(std::string_view text) {
    long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The number must fill the whole text: "12 " or "1.5" gives nullopt, and so does a value too
    // large for long.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

std::string jsonEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            // Control characters, line breaks included, become spaces, so the text stays on one
            // line but they can't be recovered.
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

// Index just past the value starting at `i`, or npos.
size_t skipValue(const std::string& s, size_t i) {
    if (i >= s.size()) return std::string::npos;
    if (s[i] == '"') {
        for (++i; i < s.size(); ++i) {
            // Steps over the escaped character, so \" doesn't end the string.
            if (s[i] == '\\') ++i;
            else if (s[i] == '"') return i + 1;
        }
        return std::string::npos;
    }
    if (s[i] == '{' || s[i] == '[') {
        int depth = 0;
        for (; i < s.size(); ++i) {
            const char c = s[i];
            if (c == '"') {
                // Strings are skipped whole, so brackets inside them don't change the depth.
                i = skipValue(s, i);
                if (i == std::string::npos) return i;
                // The loop's own increment moves past the closing quote.
                --i;
            } else if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                if (--depth == 0) return i + 1;
            }
        }
        return std::string::npos;
    }
    while (i < s.size() && s[i] != ',' && s[i] != '}' && s[i] != ']') ++i;
    return i;
}

}  // namespace

std::optional<std::string> jsonMember(const std::string& object, const std::string& key) {
    size_t i = object.find('{');
    if (i == std::string::npos) return std::nullopt;
    ++i;
    while (i < object.size()) {
        while (i < object.size() && (object[i] == ' ' || object[i] == ',')) ++i;
        if (i >= object.size() || object[i] != '"') return std::nullopt;
        const size_t keyEnd = skipValue(object, i);
        if (keyEnd == std::string::npos) return std::nullopt;
        // Drops both quotes: for {"day":3}, i is 1 and keyEnd 6, so 3 characters from 2 give day.
        const std::string name = object.substr(i + 1, keyEnd - i - 2);
        i = keyEnd;
        while (i < object.size() && (object[i] == ' ' || object[i] == ':')) ++i;
        const size_t valueEnd = skipValue(object, i);
        if (valueEnd == std::string::npos) return std::nullopt;
        // The first of duplicate keys wins; keys inside nested objects are never compared.
        if (name == key) return object.substr(i, valueEnd - i);
        i = valueEnd;
    }
    return std::nullopt;
}

std::optional<long> jsonLong(const std::string& object, const std::string& key) {
    const auto raw = jsonMember(object, key);
    return raw ? wholeNumber(*raw) : std::nullopt;
}

std::optional<std::string> jsonString(const std::string& object, const std::string& key) {
    const auto raw = jsonMember(object, key);
    if (!raw || raw->size() < 2 || raw->front() != '"') return std::nullopt;
    std::string out;
    for (size_t i = 1; i + 1 < raw->size(); ++i) {
        // Undoes jsonEscape by keeping the character after a backslash, so \n would read as n.
        if ((*raw)[i] == '\\' && i + 2 < raw->size()) ++i;
        out += (*raw)[i];
    }
    return out;
}

std::optional<bool> jsonBool(const std::string& object, const std::string& key) {
    const auto raw = jsonMember(object, key);
    if (raw == "true") return true;
    if (raw == "false") return false;
    return std::nullopt;
}

}  // namespace playtest
