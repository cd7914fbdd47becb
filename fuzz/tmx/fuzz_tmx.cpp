// The map reader on arbitrary bytes: it answers a map or an error naming the
// source, never crashes, hangs or allocates without bound.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/FileUtils.h"
#include "engine/Ref.h"
#include "engine/TMXReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool hermetic = [] {
        // Keep external tileset lookups away from whatever lies in the working folder.
        eng::FileUtils::getInstance().setSearchPaths({"/nonexistent-osr-fuzz/"});
        return true;
    }();
    (void)hermetic;

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    eng::TMXMapInfo* map = eng::TMXMapInfo::createWithXML(text, "/nonexistent-osr-fuzz/", &error, "fuzz.tmx");
    if (!map) {
        if (error.rfind("fuzz.tmx", 0) != 0) __builtin_trap();
    } else {
        size_t cells = 0;
        for (const auto& layer : map->getLayers()) {
            if (layer.tiles.size() != size_t(layer.width) * size_t(layer.height)) __builtin_trap();
            cells += layer.tiles.size();
            for (uint32_t raw : layer.tiles) {
                if (const auto* tileset = map->tilesetForGid(raw)) (void)tileset->rectForGid(raw);
                (void)map->getPropertiesForGid(raw);
            }
        }
        (void)cells;
    }
    eng::AutoreleasePool::getInstance().clear();
    return 0;
}
