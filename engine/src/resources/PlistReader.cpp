/*
 * Converts property list XML into a tree of Value objects and back, and parses brace-style
 * geometry such as "{x,y}" from text. Reading goes from file to text to XML document, then one
 * recursive pass builds the tree, with nested containers filled before they are moved into their
 * parent. The first problem stops that pass, and its message travels up through the error
 * argument, while the map and vector getters answer failure with an empty container. Writing walks
 * the tree the same way and appends to a single string.
 */
#include "engine/PlistReader.h"

#include <charconv>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>

#include <pugixml.hpp>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "resources/XmlSupport.h"

namespace eng {

namespace {

// Recursive converter for one document. It stops at the first problem and keeps the text in
// m_error. It holds only a reference to the source, so it must not outlive it.
class PlistParser {
public:
    PlistParser(const XmlSource& source) : m_source(source) {}

    // Dispatches on the element name. Containers call back in here with depth + 1, and the root
    // starts at 1, so the limit bounds recursion on deeply nested input. `out` is assigned only
    // when the element converted.
    bool convert(const pugi::xml_node& node, Value& out, int depth) {
        if (depth > kMaxPlistDepth) return fail(node, "nesting deeper than " + std::to_string(kMaxPlistDepth));
        const char* name = node.name();
        if (std::strcmp(name, "dict") == 0) return convertDict(node, out, depth);
        if (std::strcmp(name, "array") == 0) return convertArray(node, out, depth);
        if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0) {
            out = Value(std::string(node.text().get()));
            return true;
        }
        // The base64 text is kept as text, not decoded. Only the line breaks and indentation are
        // dropped, so "QUJD" and "RA==" on two lines become "QUJDRA==".
        if (std::strcmp(name, "data") == 0) {
            std::string text;
            for (const char* p = node.text().get(); *p; ++p) {
                if (*p != ' ' && *p != '\t' && *p != '\n' && *p != '\r') text += *p;
            }
            out = Value(std::move(text));
            return true;
        }
        if (std::strcmp(name, "true") == 0) {
            out = Value(true);
            return true;
        }
        if (std::strcmp(name, "false") == 0) {
            out = Value(false);
            return true;
        }
        if (std::strcmp(name, "integer") == 0) return convertInteger(node, out);
        if (std::strcmp(name, "real") == 0) return convertReal(node, out);
        return fail(node, std::string("unknown element <") + name + ">");
    }

    const std::string& error() const { return m_error; }

private:
    // Walks the children as key and value pairs. Anything that is not an element, such as a
    // comment, is skipped both before a key and between a key and its value.
    bool convertDict(const pugi::xml_node& node, Value& out, int depth) {
        ValueMap map;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            if (std::strcmp(child.name(), "key") != 0) {
                return fail(child, std::string("<") + child.name() + "> in <dict> where a <key> belongs");
            }
            std::string key = child.text().get();
            pugi::xml_node valueNode = child.next_sibling();
            while (valueNode && valueNode.type() != pugi::node_element) valueNode = valueNode.next_sibling();
            // A key that ends the dict is an error. This also guarantees that convert below gets a
            // real node.
            if (!valueNode) return fail(child, "<key>" + key + "</key> has no value");
            Value value;
            if (!convert(valueNode, value, depth + 1)) return false;
            // A repeated key overwrites the earlier value. The key can be moved from here because
            // the message that quotes it has already been passed.
            map[std::move(key)] = std::move(value);
            // Jumps to the value element, so the loop's next_sibling lands on the following key.
            // Without this the value would be taken for a key and rejected.
            child = valueNode;
        }
        out = Value(std::move(map));
        return true;
    }

    // Keeps document order. One bad item fails the whole array, and the items gathered so far are
    // dropped with the local vector.
    bool convertArray(const pugi::xml_node& node, Value& out, int depth) {
        ValueVector items;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            Value value;
            if (!convert(child, value, depth + 1)) return false;
            items.push_back(std::move(value));
        }
        out = Value(std::move(items));
        return true;
    }

    // A number that is well formed but too large is clamped, not refused: 3000000000 becomes
    // 2147483647. strtoll itself stops at the limits of long long, so even longer digit strings
    // end at the same bound.
    bool convertInteger(const pugi::xml_node& node, Value& out) {
        const char* text = node.text().get();
        char* end = nullptr;
        errno = 0;
        long long v = std::strtoll(text, &end, 10);
        // `end == text` catches empty or non-numeric content, and the tail check catches "12px".
        // Base 10 also makes "0x10" fail, since parsing stops at the x.
        if (end == text || !onlySpaceFrom(end)) {
            return fail(node, std::string("<integer> holds \"") + text + "\", not a whole number");
        }
        if (v > std::numeric_limits<int>::max()) v = std::numeric_limits<int>::max();
        if (v < std::numeric_limits<int>::min()) v = std::numeric_limits<int>::min();
        out = Value(int(v));
        return true;
    }

    // Follows the same pattern as convertInteger: something must be consumed and only white space
    // may follow.
    bool convertReal(const pugi::xml_node& node, Value& out) {
        const char* text = node.text().get();
        char* end = nullptr;
        const double v = std::strtod(text, &end);
        if (end == text || !onlySpaceFrom(end)) {
            return fail(node, std::string("<real> holds \"") + text + "\", not a number");
        }
        out = Value(v);
        return true;
    }

    static bool onlySpaceFrom(const char* p) {
        while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
        return *p == '\0';
    }

    // Puts the node's place in the source before the message. It always returns false, so a caller
    // can report and leave in one return statement.
    bool fail(const pugi::xml_node& node, const std::string& what) {
        m_error = m_source.where(node) + ": " + what;
        return false;
    }

    const XmlSource& m_source;
    std::string m_error;
};

// Handles one character at a time, so the ampersand of an inserted entity is never escaped again:
// "a<b" becomes "a&lt;b". Quotes stay as they are because the result is used only between tags,
// not inside attributes.
void appendEscaped(std::string& out, const std::string& text) {
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            // A raw CR would come back as LF.
            case '\r': out += "&#13;"; break;
            default: out += c;
        }
    }
}

// Appends one value as a complete, newline-terminated element indented by `indent` tabs, with
// children one tab deeper. FLOAT and DOUBLE share <real>, so a float comes back from the reader as
// a double.
void writeValue(std::string& out, const Value& value, int indent) {
    out.append(size_t(indent), '\t');
    switch (value.getType()) {
        case Value::Type::NONE:
            // An empty string element stands in for no value. Leaving it out would put a <key>
            // without a value in a dict, which convertDict refuses. Reading it back gives a
            // string, not NONE.
            out += "<string></string>\n";
            return;
        case Value::Type::STRING:
            out += "<string>";
            appendEscaped(out, value.asString());
            out += "</string>\n";
            return;
        case Value::Type::INTEGER:
            out += "<integer>" + value.asString() + "</integer>\n";
            return;
        case Value::Type::FLOAT:
        case Value::Type::DOUBLE:
            out += "<real>" + value.asString() + "</real>\n";
            return;
        case Value::Type::BOOLEAN:
            out += value.asBool() ? "<true/>\n" : "<false/>\n";
            return;
        case Value::Type::VECTOR:
            if (value.asValueVector().empty()) {
                out += "<array/>\n";
                return;
            }
            out += "<array>\n";
            for (const Value& item : value.asValueVector()) writeValue(out, item, indent + 1);
            out.append(size_t(indent), '\t');
            out += "</array>\n";
            return;
        case Value::Type::MAP:
            if (value.asValueMap().empty()) {
                out += "<dict/>\n";
                return;
            }
            out += "<dict>\n";
            for (const auto& [key, item] : value.asValueMap()) {
                out.append(size_t(indent + 1), '\t');
                out += "<key>";
                appendEscaped(out, key);
                out += "</key>\n";
                writeValue(out, item, indent + 1);
            }
            out.append(size_t(indent), '\t');
            out += "</dict>\n";
            return;
    }
}

// A small cursor over "{a,b}" style text.
class BraceText {
public:
    // Holds a view only, so the text must outlive the cursor.
    explicit BraceText(std::string_view text) : m_text(text) {}

    // Moves past `c` only when it is the next non-blank character. On a mismatch only blanks have
    // been skipped, and the cursor stays at the character that did not fit.
    bool expect(char c) {
        skipSpace();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    // from_chars takes neither leading blanks nor a plus sign, so both are stepped over first.
    // Unlike strtod it ignores the locale, so the decimal separator is always a point. Infinity
    // and NaN are refused.
    bool number(float& out) {
        skipSpace();
        if (m_pos < m_text.size() && m_text[m_pos] == '+') ++m_pos;
        const char* begin = m_text.data() + m_pos;
        const char* end = m_text.data() + m_text.size();
        const auto result = std::from_chars(begin, end, out);
        if (result.ec != std::errc() || !std::isfinite(out)) return false;
        m_pos += size_t(result.ptr - begin);
        return true;
    }

    // Stops at the first part that does not fit, so `a` may already be set when this returns
    // false. It does not ask for the end of the text, because RectFromString uses it for the inner
    // pairs.
    bool pair(float& a, float& b) { return expect('{') && number(a) && expect(',') && number(b) && expect('}'); }

private:
    void skipSpace() {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t')) ++m_pos;
    }

    std::string_view m_text;
    size_t m_pos = 0;
};

}  // namespace

// `out` is emptied first and filled only at the very end, so a failed read never leaves part of a
// tree behind. `error` may be null.
bool PlistReader::readString(std::string_view text, Value& out, std::string* error, const std::string& sourceName) {
    out = Value();
    XmlSource source(sourceName, text);
    std::string message;
    if (!source.parse(message)) {
        if (error) *error = message;
        return false;
    }
    pugi::xml_node root = source.document().document_element();
    // The <plist> wrapper is optional: a bare <dict> or <array> as the root converts as well.
    // Inside the wrapper the first element is the value.
    if (std::strcmp(root.name(), "plist") == 0) {
        pugi::xml_node inner = root.first_child();
        while (inner && inner.type() != pugi::node_element) inner = inner.next_sibling();
        if (!inner) {
            if (error) *error = source.where(root) + ": <plist> holds no value";
            return false;
        }
        root = inner;
    }
    PlistParser parser(source);
    Value value;
    if (!parser.convert(root, value, 1)) {
        if (error) *error = parser.error();
        return false;
    }
    out = std::move(value);
    return true;
}

// The resolved path is passed on as the source name, so parse messages name the file that was
// actually opened. The log call here covers parse failures.
bool PlistReader::readFile(const std::string& filename, Value& out, std::string* error) {
    out = Value();
    std::string path, text, message;
    if (readResourceText(filename, "PlistReader", path, text, message)) {
        if (readString(text, out, &message, path)) return true;
        log("PlistReader: %s", message.c_str());
    }
    if (error) *error = message;
    return false;
}

// An unreadable file, a root of another type and an empty <dict> all give an empty map. A caller
// that must tell them apart should use readFile.
ValueMap PlistReader::getValueMapFromFile(const std::string& filename) {
    Value root;
    if (!readFile(filename, root)) return {};
    if (root.getType() != Value::Type::MAP) {
        log("PlistReader: %s: the root is not a <dict>", filename.c_str());
        return {};
    }
    return root.asValueMap();
}

ValueVector PlistReader::getValueVectorFromFile(const std::string& filename) {
    Value root;
    if (!readFile(filename, root)) return {};
    if (root.getType() != Value::Type::VECTOR) {
        log("PlistReader: %s: the root is not an <array>", filename.c_str());
        return {};
    }
    return root.asValueVector();
}

// Produces the XML declaration, the doctype and a <plist> wrapper around the one root value, which
// readString steps through again.
std::string PlistReader::writeToString(const Value& root) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    writeValue(out, root, 0);
    out += "</plist>\n";
    return out;
}

bool PlistReader::writeToFile(const Value& root, const std::string& fullPath) {
    const std::string text = writeToString(root);
    // Binary mode keeps the line feeds as they are on every platform. Truncation discards the old
    // content as soon as the file opens, before anything new is written.
    std::ofstream file(fullPath, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(text.data(), std::streamsize(text.size()));
    return bool(file);
}

// "{3,-4}" gives (3,-4). Malformed text gives ZERO, which a caller cannot tell from a real
// "{0,0}". The result of pair decides, since x may be set even when y failed.
Vec2 PointFromString(std::string_view text) {
    BraceText cursor(text);
    float x = 0, y = 0;
    return cursor.pair(x, y) ? Vec2(x, y) : Vec2::ZERO;
}

Size SizeFromString(std::string_view text) {
    BraceText cursor(text);
    float w = 0, h = 0;
    return cursor.pair(w, h) ? Size(w, h) : Size::ZERO;
}

// Expects two pairs inside outer braces: "{{2,4},{30,40}}" gives origin (2,4) and size 30 by 40. A
// missing brace or comma gives ZERO for the whole rectangle.
Rect RectFromString(std::string_view text) {
    BraceText cursor(text);
    float x = 0, y = 0, w = 0, h = 0;
    if (cursor.expect('{') && cursor.pair(x, y) && cursor.expect(',') && cursor.pair(w, h) && cursor.expect('}')) {
        return Rect(x, y, w, h);
    }
    return Rect::ZERO;
}

}  // namespace eng
