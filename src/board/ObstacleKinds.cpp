#include "board/ObstacleKinds.h"

#include <climits>

#include "board/ObstacleBox.h"

namespace obstacle {
namespace {

constexpr unsigned kAimedAndArea = kAimed | kInArea;

// Rows are searched in order; together they cover every int.
const Kind kKinds[] = {
    // first, last, name, layer, hole, under, runs, direct, boosters, reaction, end of move, hidden, in maps
    {INT_MIN, 5, "no obstacle", Layer::Obstacle, Hole::None, Under::Nothing, false, false, kNoBooster, nullptr,
     EndOfTurn::None, false, false},
    {6, 6, "gap", Layer::Obstacle, Hole::FallThrough, Under::Nothing, false, false, kNoBooster, nullptr,
     EndOfTurn::None, false, true},
    {7, 7, "void", Layer::Obstacle, Hole::Solid, Under::Nothing, false, false, kNoBooster, nullptr, EndOfTurn::None,
     false, true},
    {8, 10, "no obstacle", Layer::Obstacle, Hole::None, Under::Nothing, false, false, kNoBooster, nullptr,
     EndOfTurn::None, false, false},
    // Colour c, charge states c4, c5, c6; the map gives only codes ending in 4 to 9 here.
    {11, 59, "candy machine", Layer::Obstacle, Hole::None, Under::Nothing, false, false, kNoBooster,
     &ObstacleBox::doActionCandyMachine, EndOfTurn::MachineFires, false, true},
    {60, 60, "no obstacle", Layer::Obstacle, Hole::None, Under::Nothing, false, false, kNoBooster, nullptr,
     EndOfTurn::None, false, false},
    {61, 61, "honey bee", Layer::Obstacle, Hole::None, Under::Nothing, false, false, kNoBooster,
     &ObstacleBox::doActionHoneyBee, EndOfTurn::None, false, true},
    {62, 62, "stone", Layer::Obstacle, Hole::None, Under::Nothing, false, false, kAimedAndArea,
     &ObstacleBox::doActionStone, EndOfTurn::None, false, true},
    {63, 63, "ice", Layer::Obstacle, Hole::None, Under::Held, true, true, kAimedAndArea, &ObstacleBox::doActionIce,
     EndOfTurn::None, false, true},
    {64, 64, "syrup", Layer::Syrup, Hole::None, Under::Free, true, false, kNoBooster, nullptr, EndOfTurn::SyrupSoaks,
     false, true},
    {65, 65, "hidden syrup", Layer::Syrup, Hole::None, Under::Free, true, false, kNoBooster, nullptr,
     EndOfTurn::None, true, true},
    // 69 to 67 lose a layer a hit; 66 is the last one.
    {66, 69, "sugar-packed candy", Layer::Obstacle, Hole::None, Under::Nothing, false, false,
     kAimedAndArea | kHammer, &ObstacleBox::doActionSugarPacked, EndOfTurn::None, false, true},
    {70, 70, "no obstacle", Layer::Obstacle, Hole::None, Under::Nothing, false, false, kInArea, nullptr,
     EndOfTurn::None, false, false},
    // 72 awake, 71 weakened.
    {71, 72, "monster", Layer::Obstacle, Hole::None, Under::Nothing, false, false, kInArea,
     &ObstacleBox::doActionMonster, EndOfTurn::MonsterEats, false, true},
    {73, INT_MAX, "no obstacle", Layer::Obstacle, Hole::None, Under::Nothing, false, false, kInArea, nullptr,
     EndOfTurn::None, false, false},
};

const Kind& search(int code) {
    for (const Kind& row : kKinds)
        if (code >= row.first && code <= row.last) return row;
    return kKinds[0];  // not reached: the rows cover every int
}

// The run and move tests ask for every cell they look at: the codes a map can
// hold are looked up in one step.
constexpr int kIndexed = 128;
struct Index {
    const Kind* rows[kIndexed];
    Index() {
        for (int code = 0; code < kIndexed; ++code) rows[code] = &search(code);
    }
};

}  // namespace

const Kind& kind(int code) {
    static const Index index;
    return code >= 0 && code < kIndexed ? *index.rows[code] : search(code);
}

}  // namespace obstacle
