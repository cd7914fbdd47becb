// Bitmap fonts in the AngelCode BMFont text format (".fnt"): the glyph table,
// kerning pairs and the page images the glyphs are cut from.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Ref.h"

namespace eng {

class Texture2D;

struct BMFontChar {
    uint32_t id = 0;
    int x = 0, y = 0, width = 0, height = 0;  // region in the page, pixels, y down
    int xoffset = 0, yoffset = 0;             // from the pen position / line top
    int xadvance = 0;
    int page = 0;
};

// What a .fnt file says, without the page images.
struct BMFontData {
    std::string face;
    int size = 0;
    int lineHeight = 0;
    int base = 0;
    int scaleW = 0, scaleH = 0;
    int pages = 0;
    // Page image names as written in the file, indexed by page id.
    std::vector<std::string> pageFiles;
    std::unordered_map<uint32_t, BMFontChar> chars;
    std::unordered_map<uint64_t, int> kerning;

    const BMFontChar* findChar(uint32_t id) const;
    int kerningAmount(uint32_t first, uint32_t second) const;
};

// Parses the text format. On failure answers false with `error` naming the
// source and the line ("font.fnt:7: ..."). Unknown tags and keys are skipped,
// so files from newer tools still load.
bool parseBMFont(std::string_view text, const std::string& sourceName, BMFontData& out, std::string& error);

// A parsed font with its pages loaded through the texture cache.
class BMFont : public Ref {
public:
    // The font of a .fnt file, found through FileUtils; its pages are looked up
    // next to it. Parsed once and cached; answers nothing (and logs one line)
    // when the file is missing, malformed or a page image cannot be loaded.
    static BMFont* get(const std::string& fntFile);
    // Drops every cached font (tests, memory warnings).
    static void purgeCache();

    ~BMFont() override;

    const BMFontData& data() const { return m_data; }
    const std::string& getPath() const { return m_path; }
    // Nothing for a page id without an image.
    Texture2D* getPage(int page) const;

private:
    BMFont() = default;
    BMFontData m_data;
    std::string m_path;
    std::vector<Texture2D*> m_pages;
};

}  // namespace eng
