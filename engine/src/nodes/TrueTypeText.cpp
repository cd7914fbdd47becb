#include "nodes/TrueTypeText.h"

#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/TrueTypeFaces.h"

namespace eng::ttf {

namespace {

const std::vector<std::string>& systemFallbacks() {
    // Debian's Chinese-capable fonts first, then a broad Latin/Cyrillic/Greek one.
    static const std::vector<std::string> kFonts = {
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
        "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    };
    return kFonts;
}

std::vector<std::string>& fallbackList() {
    static std::vector<std::string> list = systemFallbacks();
    return list;
}

// A font file's bytes, mapped once for the process: FreeType then reads its
// tables and glyphs from memory instead of seeking and reading the file for
// each one, and a forked child shares the pages. Fonts are replaced by
// renaming (package updates), which leaves a mapping whole.
struct FontFile {
    std::string path;
    const uint8_t* data = nullptr;
    size_t size = 0;
    bool mapped = false;
    std::vector<uint8_t> copy;  // where the file could not be mapped

    ~FontFile() {
        if (mapped) munmap(const_cast<uint8_t*>(data), size);
    }
};

struct FontRegistry {
    std::vector<std::unique_ptr<FontFile>> files;
    // Every name a file was asked for by, a missing one as nothing until the
    // fonts are closed (so a fallback absent here is not probed per label);
    // two names with the same bytes (a shipped copy of a system font) share
    // one file.
    std::map<std::string, const FontFile*> byName;
    std::map<std::pair<const FontFile*, int>, TTF_Font*> faces;
};

FontRegistry& registry() {
    static FontRegistry instance;
    return instance;
}

std::unique_ptr<FontFile> loadFontFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    auto file = std::make_unique<FontFile>();
    file->path = path;
    struct stat st {};
    if (fstat(fd, &st) == 0 && st.st_size > 0) {
        file->size = size_t(st.st_size);
        void* at = mmap(nullptr, file->size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (at != MAP_FAILED) {
            file->data = static_cast<const uint8_t*>(at);
            file->mapped = true;
        }
    }
    close(fd);
    if (!file->mapped) {
        if (!FileUtils::readFile(path, file->copy) || file->copy.empty()) return nullptr;
        file->data = file->copy.data();
        file->size = file->copy.size();
    }
    return file;
}

// Whether two fonts hold the same bytes. Comparing reads every page of
// both: each stretch is let go once compared, so neither file becomes
// resident here, only where a face later draws from it.
bool sameBytes(const FontFile& a, const FontFile& b) {
    if (a.size != b.size) return false;
    constexpr size_t kStretch = size_t(1) << 20;  // a whole number of pages
    for (size_t at = 0; at < a.size; at += kStretch) {
        const size_t n = std::min(kStretch, a.size - at);
        const bool same = std::memcmp(a.data + at, b.data + at, n) == 0;
        for (const FontFile* f : {&a, &b})
            if (f->mapped) madvise(const_cast<uint8_t*>(f->data + at), n, MADV_DONTNEED);
        if (!same) return false;
    }
    return true;
}

const FontFile* fontFile(const std::string& path) {
    FontRegistry& r = registry();
    if (const auto it = r.byName.find(path); it != r.byName.end()) return it->second;
    std::unique_ptr<FontFile> loaded = loadFontFile(path);
    const FontFile* file = nullptr;
    if (loaded) {
        for (const auto& known : r.files)
            if (sameBytes(*known, *loaded)) {
                file = known.get();
                break;
            }
        if (!file) {
            file = loaded.get();
            r.files.push_back(std::move(loaded));
        }
    }
    r.byName.emplace(path, file);
    return file;
}

bool ensureInit() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        log("TrueType: cannot start SDL_ttf: %s", TTF_GetError());
        return false;
    }
    return true;
}

// Opens (or finds) a font; logs and answers nothing when `quiet` is off and
// the file cannot be opened.
TTF_Font* openFont(const std::string& path, int size, bool quiet) {
    if (!ensureInit()) return nullptr;
    const FontFile* file = fontFile(path);
    if (!file) {
        if (!quiet) log("TrueType: cannot open font '%s': cannot be read", path.c_str());
        return nullptr;
    }
    auto& faces = registry().faces;
    const auto key = std::make_pair(file, size);
    if (const auto it = faces.find(key); it != faces.end()) return it->second;
    SDL_RWops* bytes = SDL_RWFromConstMem(file->data, int(file->size));
    TTF_Font* font = bytes ? TTF_OpenFontRW(bytes, 1, size) : nullptr;
    if (!font) {
        if (!quiet) log("TrueType: cannot open font '%s': %s", path.c_str(), TTF_GetError());
        return nullptr;
    }
    faces.emplace(key, font);
    return font;
}

bool isSpace(char32_t c) { return c == U' ' || c == U'\t'; }

int runWidth(TTF_Font* font, const std::string& utf8) {
    int w = 0, h = 0;
    if (utf8.empty() || TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Straight-alpha "over" of an RGBA32 surface onto the buffer at (x, y).
void composite(SDL_Surface* src, int x, int y, std::vector<uint8_t>& dst, int dstW, int dstH) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return;
    SDL_LockSurface(rgba);
    const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
    for (int sy = 0; sy < rgba->h; ++sy) {
        const int dy = y + sy;
        if (dy < 0 || dy >= dstH) continue;
        const uint8_t* srow = pixels + size_t(sy) * size_t(rgba->pitch);
        for (int sx = 0; sx < rgba->w; ++sx) {
            const int dx = x + sx;
            if (dx < 0 || dx >= dstW) continue;
            const uint8_t* s = srow + sx * 4;
            if (s[3] == 0) continue;
            uint8_t* d = &dst[(size_t(dy) * size_t(dstW) + size_t(dx)) * 4];
            const float sa = s[3] / 255.f, da = d[3] / 255.f;
            const float oa = sa + da * (1.f - sa);
            for (int c = 0; c < 3; ++c)
                d[c] = uint8_t(std::clamp((s[c] * sa + d[c] * da * (1.f - sa)) / oa + 0.5f, 0.f, 255.f));
            d[3] = uint8_t(std::clamp(oa * 255.f + 0.5f, 0.f, 255.f));
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
}

}  // namespace

FontChain::FontChain(const std::string& primaryPath, int pixelSize) {
    TTF_Font* primary = openFont(primaryPath, pixelSize, false);
    if (!primary) return;
    m_fonts.push_back(primary);
    for (const std::string& file : fallbackList()) {
        // A fallback with the primary's own bytes would never add a glyph.
        TTF_Font* f = openFont(file, pixelSize, true);
        if (f && std::find(m_fonts.begin(), m_fonts.end(), f) == m_fonts.end()) m_fonts.push_back(f);
    }
}

std::vector<FontChain::Run> FontChain::splitRuns(std::u32string_view line) const {
    std::vector<Run> runs;
    for (char32_t c : line) {
        TTF_Font* font = m_fonts.front();
        if (isSpace(c) && !runs.empty()) {
            font = runs.back().font;  // spaces do not split a run
        } else {
            for (TTF_Font* f : m_fonts)
                if (TTF_GlyphIsProvided32(f, c)) { font = f; break; }
        }
        if (runs.empty() || runs.back().font != font) runs.push_back({font, {}});
        runs.back().utf8 += text::encodeUtf8(std::u32string_view(&c, 1));
    }
    return runs;
}

void FontChain::fontsUsed(const std::vector<std::u32string>& lines, std::vector<TTF_Font*>& used) const {
    used.assign(1, m_fonts.front());
    for (const auto& line : lines)
        for (const Run& r : splitRuns(line))
            if (std::find(used.begin(), used.end(), r.font) == used.end()) used.push_back(r.font);
}

float FontChain::measure(std::u32string_view line) const {
    int w = 0;
    for (const Run& r : splitRuns(line)) w += runWidth(r.font, r.utf8);
    return float(w);
}

int FontChain::lineHeight(const std::vector<std::u32string>& lines) const {
    std::vector<TTF_Font*> used;
    fontsUsed(lines, used);
    int skip = 0, ascent = 0, descent = 0;
    for (TTF_Font* f : used) {
        skip = std::max(skip, TTF_FontLineSkip(f));
        ascent = std::max(ascent, TTF_FontAscent(f));
        descent = std::max(descent, -TTF_FontDescent(f));
    }
    return std::max(skip, ascent + descent);
}

bool FontChain::render(const std::vector<std::u32string>& lines, const Style& style, int& width, int& height,
                       std::vector<uint8_t>& rgba) const {
    std::vector<TTF_Font*> used;
    fontsUsed(lines, used);
    int ascent = 0;
    for (TTF_Font* f : used) ascent = std::max(ascent, TTF_FontAscent(f));
    const int lh = lineHeight(lines);

    std::vector<int> widths;
    int blockW = 0;
    for (const auto& line : lines) {
        widths.push_back(int(measure(line)));
        blockW = std::max(blockW, widths.back());
    }
    if (blockW == 0 || lines.empty()) return false;

    const int o = std::max(0, style.outline);
    width = blockW + 2 * o;
    height = lh * int(lines.size()) + 2 * o;
    rgba.assign(size_t(width) * size_t(height) * 4, 0);

    // All outlines first, so no outline covers a neighbouring run's fill.
    for (int pass = (o > 0 ? 0 : 1); pass < 2; ++pass) {
        const bool outline = pass == 0;
        const Color4B c = outline ? style.outlineColor : style.color;
        const SDL_Color sc{c.r, c.g, c.b, c.a};
        for (size_t i = 0; i < lines.size(); ++i) {
            int x = o + int(text::alignOffset(style.align, float(blockW), float(widths[i])));
            const int y = o + int(i) * lh;
            for (const Run& r : splitRuns(lines[i])) {
                const int advance = runWidth(r.font, r.utf8);
                const int fy = y + ascent - TTF_FontAscent(r.font);
                if (outline) TTF_SetFontOutline(r.font, o);
                if (SDL_Surface* s = TTF_RenderUTF8_Blended(r.font, r.utf8.c_str(), sc)) {
                    composite(s, outline ? x - o : x, outline ? fy - o : fy, rgba, width, height);
                    SDL_FreeSurface(s);
                }
                if (outline) TTF_SetFontOutline(r.font, 0);
                x += advance;
            }
        }
    }
    return true;
}

void setFallbackFonts(const std::vector<std::string>& files) { fallbackList() = files; }
const std::vector<std::string>& fallbackFonts() { return fallbackList(); }
void resetFallbackFonts() { fallbackList() = systemFallbacks(); }

std::string defaultSystemFont() {
    std::error_code ec;
    // A Latin face reads best for system-font labels; Chinese comes through the fallbacks.
    for (auto it = fallbackList().rbegin(); it != fallbackList().rend(); ++it)
        if (std::filesystem::exists(*it, ec)) return *it;
    return {};
}

void closeAllFonts() {
    FontRegistry& r = registry();
    for (auto& [key, font] : r.faces) TTF_CloseFont(font);
    r.faces.clear();
    r.byName.clear();
    r.files.clear();
}

size_t openFaceCount() { return registry().faces.size(); }
size_t openFontFileCount() { return registry().files.size(); }

std::vector<Face> openFaces() {
    std::vector<Face> out;
    for (const auto& [key, font] : registry().faces) out.push_back({key.first->path, key.second});
    return out;
}

bool openFace(const std::string& file, int pixelSize) {
    if (!openFont(file, pixelSize, true)) return false;
    // With its fallbacks, as a label would, so every name it tries is known.
    return FontChain(file, pixelSize).valid();
}

}  // namespace eng::ttf
