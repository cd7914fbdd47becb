/*
 * Reads the text form of a bitmap font description, one tag per line, into a BMFontData, and
 * answers glyph and kerning lookups from it. parseBMFont cuts off a line, has LineParser split it
 * into a tag and key/value views, then converts the keys it knows for that tag. The first error
 * ends the parse with a "source:line: reason" message, and the output may then be half filled.
 * What char lines say about pages is checked after the last line, because they may stand before
 * the common line.
 */
#include <charconv>
#include <optional>

#include "engine/BMFont.h"

namespace eng {

namespace {

// Keeps hostile files from asking for absurd amounts of memory.
constexpr int kMaxPages = 64;
// The last Unicode code point. It fits an int, so code points can go through toInt like any other
// number.
constexpr uint32_t kMaxCodepoint = 0x10FFFF;
// 1048576 either way, which keeps a sum of two fields, such as yoffset + height, far from int
// overflow.
constexpr int kMaxCoordinate = 1 << 20;

// Both views point into the text being parsed, so a Pair must not outlive it; values that are kept
// get copied into a std::string.
struct Pair {
    std::string_view key;
    std::string_view value;
};

// Works on a single line and holds references to the source name and the error string, so both
// must outlive it. Its methods return false after writing the error, which lets callers pass the
// failure straight on.
class LineParser {
public:
    LineParser(const std::string& source, int line, std::string& error)
        : m_source(source), m_line(line), m_error(error) {}

    // Splits "tag key=value key="quoted value" ..." into the tag and its pairs.
    bool split(std::string_view text, std::string_view& tag, std::vector<Pair>& pairs) {
        // For the line: page id=0 file="my font.png" the tag is "page" and the pairs are id/0 and
        // file/my font.png, with the quotes dropped. A blank line gives an empty tag and no pairs,
        // and still counts as success.
        size_t i = 0;
        auto skipSpace = [&] { while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i; };
        skipSpace();
        const size_t tagStart = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
        tag = text.substr(tagStart, i - tagStart);
        while (true) {
            skipSpace();
            if (i >= text.size()) return true;
            const size_t keyStart = i;
            while (i < text.size() && text[i] != '=' && text[i] != ' ' && text[i] != '\t') ++i;
            std::string_view key = text.substr(keyStart, i - keyStart);
            // The '=' must follow the key directly: "id =5" stops at the space and fails here, and
            // so does a bare word without a value.
            if (i >= text.size() || text[i] != '=') return fail("expected key=value, got '" + std::string(key) + "'");
            ++i;
            std::string_view value;
            if (i < text.size() && text[i] == '"') {
                // The value ends at the next quote, whatever comes before it; there is no escape
                // character. Quotes are what allow spaces in a value.
                const size_t close = text.find('"', i + 1);
                if (close == std::string_view::npos) return fail("unterminated quote after " + std::string(key) + "=");
                value = text.substr(i + 1, close - i - 1);
                i = close + 1;
            } else {
                const size_t valueStart = i;
                while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
                value = text.substr(valueStart, i - valueStart);
            }
            pairs.push_back({key, value});
        }
    }

    // Accepts a value only if the whole of it is a decimal int between lo and hi, both included.
    // On failure out keeps its old value, which is why callers can preset a default or a -1
    // marker.
    bool toInt(const Pair& p, int& out, int lo, int hi) {
        int v = 0;
        const char* first = p.value.data();
        const char* last = first + p.value.size();
        auto [ptr, ec] = std::from_chars(first, last, v);
        // from_chars stops at the first character it cannot use, so "12px" is caught by ptr !=
        // last. An empty value and one too large for an int come back with an error code.
        if (ec != std::errc() || ptr != last || p.value.empty())
            return fail(std::string(p.key) + " is not a number: '" + std::string(p.value) + "'");
        if (v < lo || v > hi) return fail(std::string(p.key) + " out of range: " + std::to_string(v));
        out = v;
        return true;
    }

    bool fail(const std::string& what) {
        m_error = m_source + ":" + std::to_string(m_line) + ": " + what;
        return false;
    }

private:
    const std::string& m_source;
    int m_line;
    std::string& m_error;
};

// Takes the first line off rest and returns it without its line ending, so "a\r\nb" yields "a" and
// leaves "b".
std::string_view nextLine(std::string_view& rest) {
    const size_t nl = rest.find('\n');
    std::string_view line = rest.substr(0, nl);
    // Without a newline the remainder is the last line, and rest must become empty for the
    // caller's loop to end.
    rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

}  // namespace

// The pointer refers to the map's own entry and is null for a glyph the font lacks.
const BMFontChar* BMFontData::findChar(uint32_t id) const {
    auto it = chars.find(id);
    return it == chars.end() ? nullptr : &it->second;
}

// Pairs that are not listed give 0, so the result can be added to a pen position without a check.
// The key must be packed just as parseBMFont packs it.
int BMFontData::kerningAmount(uint32_t first, uint32_t second) const {
    if (kerning.empty()) return 0;
    auto it = kerning.find((uint64_t(first) << 32) | second);
    return it == kerning.end() ? 0 : it->second;
}

bool parseBMFont(std::string_view text, const std::string& sourceName, BMFontData& out, std::string& error) {
    // Starts from defaults, so nothing from an earlier parse into the same object survives.
    out = BMFontData();
    // Skips a UTF-8 byte order mark, which would otherwise become part of the first tag and make
    // that line look unknown.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    bool sawCommon = false;
    std::vector<bool> pageSeen;
    std::vector<Pair> pairs;
    int lineNo = 0;
    std::string_view rest = text;
    while (!rest.empty()) {
        std::string_view line = nextLine(rest);
        ++lineNo;
        LineParser lp(sourceName, lineNo, error);
        std::string_view tag;
        pairs.clear();
        if (!lp.split(line, tag, pairs)) return false;
        if (tag.empty()) continue;

        if (tag == "info") {
            for (const Pair& p : pairs) {
                if (p.key == "face") out.face = std::string(p.value);
                else if (p.key == "size" && !lp.toInt(p, out.size, -kMaxCoordinate, kMaxCoordinate)) return false;
            }
        } else if (tag == "common") {
            for (const Pair& p : pairs) {
                bool ok = true;
                if (p.key == "lineHeight") ok = lp.toInt(p, out.lineHeight, 0, kMaxCoordinate);
                else if (p.key == "base") ok = lp.toInt(p, out.base, -kMaxCoordinate, kMaxCoordinate);
                else if (p.key == "scaleW") ok = lp.toInt(p, out.scaleW, 0, kMaxCoordinate);
                else if (p.key == "scaleH") ok = lp.toInt(p, out.scaleH, 0, kMaxCoordinate);
                else if (p.key == "pages") ok = lp.toInt(p, out.pages, 0, kMaxPages);
                if (!ok) return false;
            }
            // Catches a lineHeight of 0, which toInt lets through, and also a missing key if the
            // default is not positive.
            if (out.lineHeight <= 0) return lp.fail("common needs a positive lineHeight");
            sawCommon = true;
            // Both vectors get one slot per page here, which is why page lines are refused before
            // common: they index into them.
            out.pageFiles.resize(size_t(out.pages));
            pageSeen.assign(size_t(out.pages), false);
        } else if (tag == "page") {
            if (!sawCommon) return lp.fail("page before common");
            // Valid ids start at 0 and toInt rejects negatives, so -1 can only mean that the key
            // was absent.
            int id = -1;
            std::optional<std::string_view> file;
            for (const Pair& p : pairs) {
                if (p.key == "id" && !lp.toInt(p, id, 0, kMaxPages - 1)) return false;
                if (p.key == "file") file = p.value;
            }
            if (id < 0) return lp.fail("page without id");
            // With pages=2 the ids 0 and 1 pass and 2 fails. This check has to come before
            // pageSeen and pageFiles are indexed.
            if (id >= out.pages) return lp.fail("page id " + std::to_string(id) + " but common says pages=" +
                                                std::to_string(out.pages));
            if (!file || file->empty()) return lp.fail("page " + std::to_string(id) + " without file");
            if (pageSeen[size_t(id)]) return lp.fail("page " + std::to_string(id) + " given twice");
            pageSeen[size_t(id)] = true;
            out.pageFiles[size_t(id)] = std::string(*file);
        } else if (tag == "char") {
            BMFontChar c;
            int id = -1;
            bool hasX = false, hasY = false;
            for (const Pair& p : pairs) {
                bool ok = true;
                if (p.key == "id") ok = lp.toInt(p, id, 0, int(kMaxCodepoint));
                else if (p.key == "x") { ok = lp.toInt(p, c.x, 0, kMaxCoordinate); hasX = true; }
                else if (p.key == "y") { ok = lp.toInt(p, c.y, 0, kMaxCoordinate); hasY = true; }
                else if (p.key == "width") ok = lp.toInt(p, c.width, 0, kMaxCoordinate);
                else if (p.key == "height") ok = lp.toInt(p, c.height, 0, kMaxCoordinate);
                else if (p.key == "xoffset") ok = lp.toInt(p, c.xoffset, -kMaxCoordinate, kMaxCoordinate);
                else if (p.key == "yoffset") ok = lp.toInt(p, c.yoffset, -kMaxCoordinate, kMaxCoordinate);
                else if (p.key == "xadvance") ok = lp.toInt(p, c.xadvance, -kMaxCoordinate, kMaxCoordinate);
                else if (p.key == "page") ok = lp.toInt(p, c.page, 0, kMaxPages - 1);
                if (!ok) return false;
            }
            if (id < 0) return lp.fail("char without id");
            if (!hasX || !hasY) return lp.fail("char " + std::to_string(id) + " without x/y");
            c.id = uint32_t(id);
            // A repeated id replaces the earlier glyph, unlike a repeated page, which is an error.
            out.chars[c.id] = c;
        } else if (tag == "kerning") {
            int first = -1, second = -1, amount = 0;
            for (const Pair& p : pairs) {
                bool ok = true;
                if (p.key == "first") ok = lp.toInt(p, first, 0, int(kMaxCodepoint));
                else if (p.key == "second") ok = lp.toInt(p, second, 0, int(kMaxCodepoint));
                else if (p.key == "amount") ok = lp.toInt(p, amount, -kMaxCoordinate, kMaxCoordinate);
                if (!ok) return false;
            }
            if (first < 0 || second < 0) return lp.fail("kerning without first/second");
            // The first code point goes in the upper 32 bits and the second in the lower, so the
            // pair 65, 86 becomes 279172874326 and differs from 86, 65. A repeated pair keeps the
            // last amount.
            out.kerning[(uint64_t(first) << 32) | uint32_t(second)] = amount;
        }
        // "chars count=", "kernings count=" and unknown tags carry nothing we need.
    }

    // Errors found after the loop concern the whole file and are reported with the number of its
    // last line, or 0 for an empty text.
    LineParser end(sourceName, lineNo, error);
    if (!sawCommon) return end.fail("no common line");
    for (int p = 0; p < out.pages; ++p)
        if (!pageSeen[size_t(p)]) return end.fail("page " + std::to_string(p) + " has no file");
    // Page numbers were only held below kMaxPages while reading; here they are compared with the
    // real page count.
    for (const auto& [id, c] : out.chars)
        if (c.page >= out.pages)
            return end.fail("char " + std::to_string(id) + " uses page " + std::to_string(c.page) +
                            " of " + std::to_string(out.pages));
    return true;
}

}  // namespace eng
