// Checks the shipped level files against what the level loader, the board and
// the tutorial rely on: the buffers and limits of "levels.plist", the shape
// and codes of every "level%d.tmx", targets a level can actually reach, and
// the tutorial cells the tip levels point at. Every fault is one line that
// names the level and what is wrong.
#pragma once

#include <string>
#include <vector>

#include "board/BoardTypes.h"
#include "engine/Types.h"
#include "engine/Value.h"

namespace eng {
class TMXMapInfo;
}

namespace levelcheck {

constexpr int kLevelCount = 150;

struct Pair {
    int code = 0;
    int value = 0;
};

struct Record {
    int move = 0;
    eng::Vec2 pos;
    std::vector<Pair> show;
    std::vector<Pair> targets;
};

// What the validator makes of one map code: the layer the loader sends it to,
// and why it is a fault there when the board has no rules for it (empty when
// it is fine).
struct CodeVerdict {
    code::MapLayer layer;
    std::string fault;
};
CodeVerdict judgeMapCode(int mapCode);

// One entry of "levels.plist" (level numbers start at 1). Fills `out` as far
// as the entry can be read.
std::vector<std::string> checkRecord(int level, const eng::ValueMap& entry, Record& out);

// One level map against its record.
std::vector<std::string> checkMap(int level, const eng::TMXMapInfo& map, const Record& record);

// "levels.plist" and every "level%d.tmx", found through FileUtils.
std::vector<std::string> checkAll();

}  // namespace levelcheck
