/*
 * Draws text either from a bitmap font, as one quad per glyph, or from a TrueType font, as one
 * texture holding the whole text. A set m_bmFont selects the first way and otherwise m_ttfFile the
 * second, in updateContent as well as in draw. Setters store a value and, where the layout or
 * texture depends on it, call updateContent, which breaks the text into lines, measures the block,
 * places it in the box and sets the content size. draw only uses what that step left behind.
 */
#include "engine/Label.h"
#include "engine/Resets.h"

#include <algorithm>
#include <cmath>

#include "engine/BMFont.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"
#include "nodes/TextLayout.h"
#include "nodes/TrueTypeText.h"
#include "nodes/CreateWith.h"

namespace eng {

namespace {

text::Align toAlign(TextHAlignment h) {
    switch (h) {
        case TextHAlignment::LEFT: return text::Align::Start;
        case TextHAlignment::CENTER: return text::Align::Center;
        case TextHAlignment::RIGHT: return text::Align::End;
    }
    // Reached only for a value outside the enumerators.
    return text::Align::Start;
}

// Rounds to whole pixels and never goes below 1: 15.5 gives 16 and 0.3 gives 1.
int pixelSize(float fontSize) { return std::max(1, int(std::lround(fontSize))); }

// Multiplies two channels as fractions of 255, rounded to nearest: 255 leaves the other value
// unchanged, and 128 with 128 gives 64.
uint8_t mul(uint8_t a, uint8_t b) { return uint8_t((int(a) * int(b) + 127) / 255); }

}  // namespace

Label::Label() = default;

Label::~Label() {
    if (m_bmFont) m_bmFont->release();
    if (m_texture) m_texture->release();
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlignment,
                               int maxLineWidth) {
    return createWith(new Label(), [&](Label* label) {
        return label->initWithBMFont(fntFile, text, hAlignment, maxLineWidth);
    });
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return createWith(new Label(), [&](Label* label) {
        return label->initWithTTF(text, fontFile, fontSize, dimensions, hAlignment, vAlignment);
    });
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    // A name that can be found as a font file is used directly; any other name falls back to the
    // default system font.
    std::string file = FileUtils::getInstance().findFullPath(fontName);
    if (file.empty()) file = ttf::defaultSystemFont();
    if (file.empty()) {
        log("Label: no system font for '%s'", fontName.c_str());
        return nullptr;
    }
    return createWithTTF(text, file, fontSize, dimensions, hAlignment, vAlignment);
}

bool Label::initWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlignment,
                           int maxLineWidth) {
    if (!Node::init()) return false;
    BMFont* font = BMFont::get(fntFile);
    if (!font) return false;
    // The label's own reference, which keeps the font alive when BMFont::purgeCache drops the
    // cached one.
    font->retain();
    m_bmFont = font;
    m_fntFile = fntFile;
    m_text = text;
    m_hAlignment = hAlignment;
    // 0 stands for no line width set, and negative input is treated the same way.
    m_maxLineWidth = float(std::max(0, maxLineWidth));
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    updateContent();
    return true;
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                        const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (!Node::init()) return false;
    const std::string path = FileUtils::getInstance().fullPathForFilename(fontFile);
    if (path.empty()) return false;  // FileUtils logged it
    // Opens the font once just to see that it works, before any member is set; renderTTF builds
    // its own chain later.
    if (!ttf::FontChain(path, pixelSize(fontSize)).valid()) return false;
    m_ttfFile = path;
    m_fontSize = fontSize;
    m_text = text;
    m_dimensions = dimensions;
    m_hAlignment = hAlignment;
    m_vAlignment = vAlignment;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    updateContent();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == m_text) return;
    m_text = text;
    updateContent();
}

void Label::setAlignment(TextHAlignment h) { setAlignment(h, m_vAlignment); }

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    if (h == m_hAlignment && v == m_vAlignment) return;
    m_hAlignment = h;
    m_vAlignment = v;
    updateContent();
}

void Label::setDimensions(float width, float height) {
    // 0 on an axis means that the box takes the size of the text there.
    const Size d(std::max(0.f, width), std::max(0.f, height));
    if (d == m_dimensions) return;
    m_dimensions = d;
    updateContent();
}

void Label::setMaxLineWidth(float width) {
    width = std::max(0.f, width);
    if (width == m_maxLineWidth) return;
    m_maxLineWidth = width;
    updateContent();
}

void Label::setTextColor(const Color4B& color) {
    if (color == m_textColor) return;
    m_textColor = color;
    // Bitmap glyphs take the colour when drawn; TrueType bakes it in.
    if (m_bmFont) markDirty();
    else updateContent();
}

void Label::enableOutline(const Color4B& color, int size) {
    size = std::max(0, size);
    if (color == m_outlineColor && size == m_outlineSize) return;
    m_outlineColor = color;
    m_outlineSize = size;
    // Bitmap fonts draw no outline, so the values are only stored; for TrueType the outline is
    // part of the texture, which has to be rendered again.
    if (!m_bmFont) updateContent();
}

// Size 0 turns the outline off, while its colour is kept.
void Label::disableOutline() { enableOutline(m_outlineColor, 0); }

// Switches to another bitmap font, also from TrueType. If the font cannot be loaded, the label
// stays as it was, because nothing is changed before that check.
bool Label::setBMFontFilePath(const std::string& fntFile) {
    if (m_bmFont && fntFile == m_fntFile) return true;
    BMFont* font = BMFont::get(fntFile);
    if (!font) return false;
    font->retain();
    if (m_bmFont) m_bmFont->release();
    m_bmFont = font;
    m_fntFile = fntFile;
    // Leaves nothing of the TrueType state behind, as the label now draws from glyph quads and the
    // old texture would only take up memory.
    m_ttfFile.clear();
    if (m_texture) {
        m_texture->release();
        m_texture = nullptr;
    }
    updateContent();
    return true;
}

// The fallback list and the open fonts are shared by all labels, and these calls do not lay out
// existing ones again.
void Label::setFallbackFonts(const std::vector<std::string>& fontFiles) { ttf::setFallbackFonts(fontFiles); }
const std::vector<std::string>& Label::getFallbackFonts() { return ttf::fallbackFonts(); }
void Label::resetFallbackFonts() { ttf::resetFallbackFonts(); }
void Label::purgeCachedFonts() { ttf::closeAllFonts(); }

const ResetRegistrar g_labelFontsReset(
    "label fonts",
    [] {
        Label::purgeCachedFonts();
        Label::resetFallbackFonts();
    },
    reset_order::kEngine + 1);

// An explicit box width takes precedence over the maximum line width; 0 comes back when neither is
// set.
float Label::wrapWidth() const { return m_dimensions.width > 0.f ? m_dimensions.width : m_maxLineWidth; }

// Fixed dimensions win axis by axis: dimensions of 200 x 0 around a block of 120 x 40 give a box
// of 200 x 40.
Size Label::boxFor(const Size& block) const {
    return {m_dimensions.width > 0.f ? m_dimensions.width : block.width,
            m_dimensions.height > 0.f ? m_dimensions.height : block.height};
}

// Lower-left corner of the text block inside the box (content space, y up).
Vec2 Label::blockOrigin(const Size& box, const Size& block) const {
    const float x = text::alignOffset(toAlign(m_hAlignment), box.width, block.width);
    float y = 0.f;
    // With a box 100 high and a block 40 high, y is 60 for TOP, 30 for CENTER and 0 for BOTTOM. A
    // block taller than its box gets a negative y for TOP, so it runs out at the bottom.
    switch (m_vAlignment) {
        case TextVAlignment::TOP: y = box.height - block.height; break;
        case TextVAlignment::CENTER: y = (box.height - block.height) / 2.f; break;
        case TextVAlignment::BOTTOM: y = 0.f; break;
    }
    return {x, y};
}

void Label::updateContent() {
    if (m_bmFont) layoutBMFont();
    else if (!m_ttfFile.empty()) renderTTF();
    markDirty();
}

// Breaks the text into lines, then walks each line with a pen and stores one Glyph for each
// visible character. Only the glyph's page number is kept; draw looks up the texture.
void Label::layoutBMFont() {
    const BMFontData& font = m_bmFont->data();
    const float lh = float(font.lineHeight);
    m_lineHeight = lh;
    // Pen advance of a line; glyphs the font lacks are skipped.
    auto measure = [&font](std::u32string_view line) {
        int pen = 0;
        uint32_t prev = 0;
        for (char32_t c : line) {
            const BMFontChar* ch = font.findChar(uint32_t(c));
            // A skipped character leaves prev alone, so kerning applies between the glyphs that
            // really end up side by side.
            if (!ch) continue;
            // For "AV" with advances 20 and 18 and a kerning of -2, the pen goes to 20 and then to
            // 36. The placing loop below must move its pen by the same rule, or lines would be
            // aligned by a wrong width.
            pen += font.kerningAmount(prev, uint32_t(c)) + ch->xadvance;
            prev = uint32_t(c);
        }
        return float(pen);
    };
    const std::u32string u32 = text::decodeUtf8(m_text);
    std::vector<std::u32string> lines;
    // An empty text has no lines, so the block is 0 x 0 and the box is just the fixed dimensions,
    // if there are any.
    if (!u32.empty()) lines = text::breakLines(u32, wrapWidth(), measure);
    m_numLines = int(lines.size());

    std::vector<float> widths;
    float blockW = 0.f;
    for (const auto& line : lines) {
        widths.push_back(measure(line));
        blockW = std::max(blockW, widths.back());
    }
    const Size block(blockW, lh * float(lines.size()));
    const Size box = boxFor(block);
    const Vec2 origin = blockOrigin(box, block);

    m_glyphs.clear();
    for (size_t i = 0; i < lines.size(); ++i) {
        // y points up, so lines go down from the top of the block: with two lines of height 20 and
        // origin.y 0, the tops are at 40 and 20.
        const float top = origin.y + block.height - lh * float(i);
        // Aligns the line within the widest one; origin.x has already placed the whole block in
        // the box.
        const float x0 = origin.x + text::alignOffset(toAlign(m_hAlignment), blockW, widths[i]);
        int pen = 0;
        uint32_t prev = 0;
        for (char32_t c : lines[i]) {
            const BMFontChar* ch = font.findChar(uint32_t(c));
            if (!ch) continue;
            pen += font.kerningAmount(prev, uint32_t(c));
            prev = uint32_t(c);
            // Glyphs without an area, such as a typical space, need no quad but still move the
            // pen.
            if (ch->width > 0 && ch->height > 0) {
                Glyph g;
                // yoffset counts down from the top of the line: with top 40, yoffset 3 and height
                // 12 the rectangle starts at y 25 and ends at 37.
                g.drawRect = Rect(x0 + float(pen + ch->xoffset), top - float(ch->yoffset + ch->height),
                                  float(ch->width), float(ch->height));
                g.region = Rect(float(ch->x), float(ch->y), float(ch->width), float(ch->height));
                g.page = ch->page;
                m_glyphs.push_back(g);
            }
            pen += ch->xadvance;
        }
    }
    setContentSize(box);
}

// Renders the whole text into a new texture. If the font cannot be opened or nothing is rendered,
// m_texture stays null and draw skips the label, but the content size is still set.
void Label::renderTTF() {
    ttf::FontChain chain(m_ttfFile, pixelSize(m_fontSize));
    if (m_texture) {
        m_texture->release();
        m_texture = nullptr;
    }
    std::vector<std::u32string> lines;
    const std::u32string u32 = text::decodeUtf8(m_text);
    if (chain.valid() && !u32.empty())
        lines = text::breakLines(u32, wrapWidth(), [&chain](std::u32string_view l) { return chain.measure(l); });
    m_numLines = int(lines.size());
    m_lineHeight = chain.valid() ? float(chain.lineHeight(lines)) : 0.f;

    // A provisional size from the line count, replaced by the real pixel size once a texture
    // exists.
    Size block(0.f, m_lineHeight * float(lines.size()));
    ttf::FontChain::Style style;
    style.color = m_textColor;
    style.outlineColor = m_outlineColor;
    style.outline = m_outlineSize;
    style.align = toAlign(m_hAlignment);
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (chain.valid() && chain.render(lines, style, w, h, rgba)) {
        static unsigned serial = 0;
        // The counter is shared by all labels, so each rendered texture gets a name of its own,
        // such as "label-ttf:1" and then "label-ttf:2".
        m_texture = Texture2D::createWithPixels(w, h, std::move(rgba), "label-ttf:" + std::to_string(++serial));
        if (m_texture) {
            m_texture->retain();
            block = Size(float(w), float(h));
        }
    }
    const Size box = boxFor(block);
    m_textureRect = Rect(blockOrigin(box, block), block);
    setContentSize(box);
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const Color3B& dc = getDisplayedColor();
    if (m_bmFont) {
        // The text colour is mixed in here on each draw, so setTextColor needs no new layout for
        // bitmap fonts.
        const Color4B color(mul(dc.r, m_textColor.r), mul(dc.g, m_textColor.g), mul(dc.b, m_textColor.b),
                            mul(getDisplayedOpacity(), m_textColor.a));
        for (const Glyph& g : m_glyphs) {
            Texture2D* page = m_bmFont->getPage(g.page);
            if (!page) continue;
            renderer.drawQuad(page, makeQuad(nodeToWorld, g.drawRect, page, g.region, false, false, false), color,
                              BlendMode::Alpha);
        }
    } else if (m_texture) {
        const Rect region(0.f, 0.f, float(m_texture->getPixelsWide()), float(m_texture->getPixelsHigh()));
        // Only the node's displayed colour and opacity are applied, as the text colour is already
        // in the pixels; multiplying by it again would darken the text.
        renderer.drawQuad(m_texture, makeQuad(nodeToWorld, m_textureRect, m_texture, region, false, false, false),
                          Color4B(dc, getDisplayedOpacity()), BlendMode::Alpha);
    }
}

}  // namespace eng
