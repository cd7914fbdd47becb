// TrueType text for Label, through SDL2_ttf: each font file mapped once (two
// names with the same bytes are one file), faces opened once per (file,
// size), a fallback chain for missing characters, and rendering of a block of
// lines into straight-alpha RGBA pixels.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Types.h"
#include "nodes/TextLayout.h"

typedef struct _TTF_Font TTF_Font;

namespace eng::ttf {

// The label's font followed by the fallback fonts present, all at one size.
class FontChain {
public:
    // Empty (and one log line) when the primary font cannot be opened.
    FontChain(const std::string& primaryPath, int pixelSize);
    bool valid() const { return !m_fonts.empty(); }

    // Width of one line, in pixels.
    float measure(std::u32string_view line) const;
    // Distance between baselines for these lines (the tallest font they use).
    int lineHeight(const std::vector<std::u32string>& lines) const;

    struct Style {
        Color4B color = Color4B::WHITE;
        Color4B outlineColor = Color4B::BLACK;
        int outline = 0;
        text::Align align = text::Align::Start;
    };
    // Renders the lines one under the other; lines narrower than the block are
    // aligned inside it. Answers false when there is nothing to draw.
    bool render(const std::vector<std::u32string>& lines, const Style& style, int& width, int& height,
                std::vector<uint8_t>& rgba) const;

private:
    struct Run {
        TTF_Font* font;
        std::string utf8;
    };
    std::vector<Run> splitRuns(std::u32string_view line) const;
    void fontsUsed(const std::vector<std::u32string>& lines, std::vector<TTF_Font*>& used) const;

    std::vector<TTF_Font*> m_fonts;
};

// Fonts tried after the label's own, in order; only files that exist count.
void setFallbackFonts(const std::vector<std::string>& files);
const std::vector<std::string>& fallbackFonts();
void resetFallbackFonts();
// The first fallback font present, for labels asking for a system font.
std::string defaultSystemFont();
void closeAllFonts();
// What is open: one face per (file, size) and one mapping per distinct file.
size_t openFaceCount();
size_t openFontFileCount();

}  // namespace eng::ttf
