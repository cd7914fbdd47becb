// A level map on arbitrary bytes, read for what its objects mean: every
// object the board's reader accepts names a cell of the grid, and the level
// check judges the whole map without crashing, whatever the names and
// positions say.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "LevelValidator.h"
#include "board/BoardTypes.h"
#include "board/MapObject.h"
#include "engine/FileUtils.h"
#include "engine/Ref.h"
#include "engine/TMXReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool hermetic = [] {
        eng::FileUtils::getInstance().setSearchPaths({"/nonexistent-osr-fuzz/"});
        return true;
    }();
    (void)hermetic;

    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    eng::TMXMapInfo* map = eng::TMXMapInfo::createWithXML(text, "/nonexistent-osr-fuzz/", &error, "level40.tmx");
    if (map) {
        const int rows = map->getHeight(), cols = map->getWidth();
        if (const eng::TMXObjectGroupInfo* group = map->getObjectGroup("object")) {
            for (const eng::Value& object : group->objects) {
                if (object.getType() != eng::Value::Type::MAP) continue;
                MapObject read;
                std::string why;
                if (!readMapObject(object.asValueMap(), rows, cols, read, why)) {
                    if (why.empty()) __builtin_trap();
                    continue;
                }
                if (read.row < 0 || read.row >= rows || read.col < 0 || read.col >= cols) __builtin_trap();
                (void)code::layerOfMapCode(read.code);
            }
        }
        levelcheck::Record record;
        record.move = 20;
        record.show = {{11, 30}, {21, 30}, {31, 30}};
        record.targets = {{11, 10}, {9, 2}, {-1, 5}, {66, 3}};
        (void)levelcheck::checkMap(40, *map, record);
    }
    eng::AutoreleasePool::getInstance().clear();
    return 0;
}
