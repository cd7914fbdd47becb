/*
 * Converts text between UTF-8 and UTF-32 and breaks it into lines using a width function given by
 * the caller. breakLines cuts the text at newlines and passes each paragraph that needs wrapping
 * to wrapParagraph, which appends its lines to the same list. Nothing is kept between calls.
 */
#include "nodes/TextLayout.h"

namespace eng::text {

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    // Each pass consumes at least one byte per character it adds, so the byte count is an upper
    // bound.
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto b = uint8_t(s[i]);
        int extra = 0;
        char32_t cp = 0;
        if (b < 0x80) { cp = b; }
        else if ((b & 0xE0) == 0xC0) { cp = b & 0x1F; extra = 1; }
        else if ((b & 0xF0) == 0xE0) { cp = b & 0x0F; extra = 2; }
        else if ((b & 0xF8) == 0xF0) { cp = b & 0x07; extra = 3; }
        else { out.push_back(0xFFFD); ++i; continue; }
        size_t j = 1;
        for (; j <= size_t(extra); ++j) {
            if (i + j >= s.size() || (uint8_t(s[i + j]) & 0xC0) != 0x80) break;
            // Each continuation byte adds six bits: E4 B8 AD goes 0x4, 0x138, 0x4E2D.
            cp = (cp << 6) | (uint8_t(s[i + j]) & 0x3F);
        }
        // Skips only the bytes that fitted, so the one that broke the sequence is decoded afresh:
        // E4 41 gives U+FFFD and then 'A'.
        if (j <= size_t(extra)) { out.push_back(0xFFFD); i += j; continue; }
        // Overlong forms, surrogates and values past Unicode are not text.
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        // C0 80 decodes to 0, below the two-byte minimum of 0x80, and becomes a single U+FFFD.
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

std::string encodeUtf8(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s) {
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            // U+1F600 becomes F0 9F 98 80.
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

float alignOffset(Align a, float outer, float inner) {
    switch (a) {
        case Align::Start: return 0.f;
        // Negative when inner is wider: 100 around 140 gives -20, so the overhang is shared by
        // both sides.
        case Align::Center: return (outer - inner) / 2.f;
        case Align::End: return outer - inner;
    }
    return 0.f;
}

namespace {

bool isSpace(char32_t c) { return c == U' ' || c == U'\t'; }

void trimTrailingSpaces(std::u32string& s) {
    while (!s.empty() && isSpace(s.back())) s.pop_back();
}

// Greedy wrapping of one paragraph (no '\n' inside).
void wrapParagraph(std::u32string_view para, float maxWidth,
                   const std::function<float(std::u32string_view)>& measure, std::vector<std::u32string>& lines) {
    std::u32string line;
    size_t i = 0;
    while (i < para.size()) {
        // Next piece: leading spaces plus one word.
        size_t j = i;
        while (j < para.size() && isSpace(para[j])) ++j;
        while (j < para.size() && !isSpace(para[j])) ++j;
        std::u32string_view piece = para.substr(i, j - i);
        std::u32string candidate = line + std::u32string(piece);
        // Measures the whole candidate, spaces between words included, rather than adding up piece
        // widths.
        if (measure(candidate) <= maxWidth) {
            line = std::move(candidate);
            i = j;
            continue;
        }
        if (!line.empty()) {
            // Start the word on a fresh line, without its leading spaces.
            trimTrailingSpaces(line);
            lines.push_back(std::move(line));
            line.clear();
            while (i < para.size() && isSpace(para[i])) ++i;
            // i still marks the same word, which is now tried again on an empty line.
            continue;
        }
        // The word alone is too wide: take as many characters as fit (at least one).
        while (i < j && isSpace(para[i])) ++i;
        // Starting one past i guarantees progress even when a single character is wider than
        // maxWidth.
        size_t k = i + 1;
        while (k < j && measure(para.substr(i, k + 1 - i)) <= maxWidth) ++k;
        lines.emplace_back(para.substr(i, k - i));
        // The rest of the word goes round again as a new piece, so following words can share its
        // last line.
        i = k;
    }
    trimTrailingSpaces(line);
    if (!line.empty() || lines.empty()) lines.push_back(std::move(line));
}

}  // namespace

std::vector<std::u32string> breakLines(const std::u32string& text, float maxWidth,
                                       const std::function<float(std::u32string_view)>& measure) {
    std::vector<std::u32string> lines;
    size_t start = 0;
    while (true) {
        const size_t nl = text.find(U'\n', start);
        const size_t len = nl == std::u32string::npos ? nl : nl - start;
        // After a final newline start equals the text's length, which substr accepts; the result
        // is a last empty line. Empty text likewise gives one empty line.
        std::u32string_view para = std::u32string_view(text).substr(start, len);
        if (maxWidth > 0.f && !para.empty()) wrapParagraph(para, maxWidth, measure, lines);
        else lines.emplace_back(para);
        if (nl == std::u32string::npos) break;
        start = nl + 1;
    }
    return lines;
}

}  // namespace eng::text
