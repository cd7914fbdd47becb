// Text nodes. A label shows UTF-8 text, one line per '\n' and optionally
// wrapped to a width, in a bitmap font (glyph quads cut from the font's page
// images) or a TrueType font (the text rendered once into a texture, re-rendered
// only when text or style change). TrueType text falls back to other fonts for
// characters the chosen font lacks, so Latin and Chinese texts both show.
// The content size is the text's real extent (or the fixed dimensions, when
// set); the anchor defaults to the centre. The node colour and opacity
// multiply the text colour.
#pragma once

#include <string>
#include <vector>

#include "engine/Node.h"

namespace eng {

class BMFont;
class Texture2D;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
public:
    // Each answers nothing (and logs one line) when the font cannot be loaded.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0);
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    // `fontName` may be a font file; any other name uses the system's Latin
    // font (the last fallback font present).
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);

    bool initWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlignment,
                        int maxLineWidth);
    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                     TextHAlignment hAlignment, TextVAlignment vAlignment);
    ~Label() override;

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    // Lines after breaking at '\n' and wrapping.
    int getStringNumLines() const { return m_numLines; }

    void setAlignment(TextHAlignment h);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, m_vAlignment); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(m_hAlignment, v); }
    TextHAlignment getHorizontalAlignment() const { return m_hAlignment; }
    TextVAlignment getVerticalAlignment() const { return m_vAlignment; }

    // A fixed box: text wraps at its width (when > 0) and is aligned inside it;
    // a 0 side follows the text.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return m_dimensions; }
    void setWidth(float width) { setDimensions(width, m_dimensions.height); }
    // Wraps at this width without fixing the box (0 = no wrapping).
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return m_maxLineWidth; }

    // The text's own colour (the node colour multiplies it).
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return m_textColor; }
    // TrueType only: an outline of `size` pixels drawn under the text.
    void enableOutline(const Color4B& color, int size = 1);
    void disableOutline();
    int getOutlineSize() const { return m_outlineSize; }

    // Switches to another bitmap font; false (and the label unchanged) when it
    // cannot be loaded.
    bool setBMFontFilePath(const std::string& fntFile);
    const std::string& getBMFontFilePath() const { return m_fntFile; }
    bool isBMFont() const { return m_bmFont != nullptr; }
    // TrueType font file (full path) and size.
    const std::string& getTTFFontFile() const { return m_ttfFile; }
    float getTTFFontSize() const { return m_fontSize; }

    // Distance between baselines.
    float getLineHeight() const { return m_lineHeight; }

    // The rendered text of a TrueType label (nothing for empty text or a
    // bitmap font).
    Texture2D* getTexture() const { return m_texture; }

    // Fonts tried, in order, for characters the label's TrueType font lacks.
    static void setFallbackFonts(const std::vector<std::string>& fontFiles);
    static const std::vector<std::string>& getFallbackFonts();
    // Back to the system fonts found on this machine.
    static void resetFallbackFonts();
    // Closes every cached TrueType font (labels keep their rendered texture).
    static void purgeCachedFonts();

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    Label();

private:
    struct Glyph {
        Rect drawRect;  // content space
        Rect region;    // page pixels
        int page = 0;
    };

    void updateContent();
    void layoutBMFont();
    void renderTTF();
    float wrapWidth() const;
    Size boxFor(const Size& block) const;
    Vec2 blockOrigin(const Size& box, const Size& block) const;

    std::string m_text;
    TextHAlignment m_hAlignment = TextHAlignment::LEFT;
    TextVAlignment m_vAlignment = TextVAlignment::TOP;
    Size m_dimensions;
    float m_maxLineWidth = 0.f;
    Color4B m_textColor = Color4B::WHITE;
    Color4B m_outlineColor = Color4B::BLACK;
    int m_outlineSize = 0;
    float m_lineHeight = 0.f;
    int m_numLines = 0;

    // Bitmap font.
    std::string m_fntFile;
    BMFont* m_bmFont = nullptr;
    std::vector<Glyph> m_glyphs;

    // TrueType.
    std::string m_ttfFile;
    float m_fontSize = 0.f;
    Texture2D* m_texture = nullptr;
    Rect m_textureRect;  // where the texture sits in content space
};

}  // namespace eng
