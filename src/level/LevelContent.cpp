/*
 * Tries out what a level needs besides its record and returns the problems as text. The map is
 * opened and measured first, then a piece is created for each spawn entry; the two checks are
 * independent, so a missing map does not hide a missing picture.
 */
#include "level/LevelContent.h"

#include "board/BoardTypes.h"
#include "board/CandyBox.h"
#include "engine/Ref.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TMXReader.h"

std::vector<std::string> levelContentFaults(int level, const _Show* show, int showNum) {
    std::vector<std::string> faults;
    const std::string mapFile = "level" + std::to_string(level) + ".tmx";
    std::string error;
    const eng::TMXMapInfo* map = eng::TMXMapInfo::create(mapFile, &error);
    if (!map) {
        faults.push_back(mapFile + ": " + (error.empty() ? "missing or unreadable" : error));
    } else {
        const int cols = map->getWidth(), rows = map->getHeight();
        if (cols < 1 || rows < 1 || cols > kMaxGrid || rows > kMaxGrid)
            faults.push_back(mapFile + ": " + std::to_string(cols) + " x " + std::to_string(rows) +
                             " cells, outside the board's 1 x 1 to 20 x 20");
        if (!map->getObjectGroup("object")) faults.push_back(mapFile + ": no object group \"object\"");
    }
    // A sheet that failed to load is named once, with the file at fault;
    // otherwise each candy without a frame.
    const std::string sheetFault = eng::SpriteFrameCache::getInstance().sheetFault(kCandySheet);
    // A null list skips the candy check and leaves just the map's faults.
    for (int i = 0; show && i < showNum; ++i) {
        const int type = show[i].type;
        // Creating the piece is the test itself: a null result means this code has no picture.
        eng::RefPtr<CandyBox> candy(CandyBox::create(type, 0, 0));
        if (candy) continue;
        if (!sheetFault.empty()) {
            faults.push_back(sheetFault + " (the candy sheet cannot be loaded)");
            // One broken sheet would fail candy after candy, so its fault is given once and the
            // rest are skipped.
            break;
        }
        faults.push_back(std::string(kCandySheet) + ": no picture for candy " + std::to_string(type) +
                         " (the candy sheet is missing or broken)");
    }
    return faults;
}
