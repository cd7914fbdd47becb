// Feeds arbitrary bytes to the BMFont text parser: it must answer a font or an
// error naming a line, never crash, hang or allocate without bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/BMFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::BMFontData font;
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (eng::parseBMFont(text, "fuzz.fnt", font, error)) {
        // A parsed font must be self-consistent: every glyph on an existing page.
        for (const auto& [id, c] : font.chars)
            if (c.page < 0 || c.page >= font.pages || size_t(font.pages) != font.pageFiles.size()) std::abort();
        (void)font.kerningAmount('A', 'V');
    } else if (error.rfind("fuzz.fnt:", 0) != 0) {
        std::abort();  // errors always name the source
    }
    return 0;
}
