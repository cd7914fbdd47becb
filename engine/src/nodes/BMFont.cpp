/*
 * Loads bitmap fonts on first request and shares them through a map that owns one reference to
 * each font until purgeCache releases it. A load runs from file search to text, to parseBMFont, to
 * one texture per page. Only a font that passes all these steps enters the map, so a name that
 * failed is tried again on the next get. The pointer from get carries no reference of its own: a
 * caller that keeps the font past a purge must retain it, as Label does.
 */
#include "engine/BMFont.h"
#include "engine/Resets.h"

#include <unordered_map>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace eng {

namespace {

// Keyed by the name asked for, so a lookup costs no file search.
std::unordered_map<std::string, BMFont*>& cache() {
    // A function-local static is built on first use, so it does not depend on the order in which
    // globals of different files are set up.
    static std::unordered_map<std::string, BMFont*> fonts;
    return fonts;
}

const ResetRegistrar g_fontReset(
    "bitmap fonts", [] { BMFont::purgeCache(); }, reset_order::kEngine + 1,
    [] { return std::to_string(cache().size()); });

}  // namespace

BMFont* BMFont::get(const std::string& fntFile) {
    auto& fonts = cache();
    if (auto it = fonts.find(fntFile); it != fonts.end()) return it->second;

    FileUtils& fu = FileUtils::getInstance();
    const std::string fullPath = fu.fullPathForFilename(fntFile);
    if (fullPath.empty()) return nullptr;  // FileUtils logged it
    const std::string text = fu.getStringFromFile(fullPath);

    auto* font = new BMFont();
    font->m_path = fullPath;
    std::string error;
    if (!parseBMFont(text, fullPath, font->m_data, error)) {
        log("BMFont: %s", error.c_str());
        font->release();
        return nullptr;
    }
    const std::string folder = FileUtils::directoryOf(fullPath);
    // pageFiles is indexed by page id and read in order, so m_pages ends up with the same indices
    // that getPage receives. Page names are relative to the folder of the font file.
    for (const std::string& page : font->m_data.pageFiles) {
        Texture2D* tex = TextureCache::getInstance().addImage(folder + page);
        if (!tex) {
            log("BMFont: %s: page image '%s' cannot be loaded", fullPath.c_str(), page.c_str());
            font->release();
            return nullptr;
        }
        // Balanced by the release in the destructor, which also covers the pages loaded so far
        // when a later page fails.
        tex->retain();
        font->m_pages.push_back(tex);
    }
    fonts.emplace(fntFile, font);
    return font;
}

void BMFont::purgeCache() {
    auto& fonts = cache();
    for (auto& [name, font] : fonts) font->release();
    fonts.clear();
}

BMFont::~BMFont() {
    for (Texture2D* t : m_pages) t->release();
}

Texture2D* BMFont::getPage(int page) const {
    return page >= 0 && size_t(page) < m_pages.size() ? m_pages[size_t(page)] : nullptr;
}

}  // namespace eng
