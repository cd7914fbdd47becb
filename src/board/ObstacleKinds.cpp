#include "board/ObstacleKinds.h"

#include <climits>

#include "board/ObstacleBox.h"

namespace obstacle {
namespace {

constexpr unsigned kAimedAndArea = kAimed | kInArea;

// Codes without behaviour of their own: the obstacle just sits there.
constexpr Kind inert(int first, int last, unsigned boosters) {
    return {first, last, "no behaviour", Layer::Obstacle, Hole::None, Under::Nothing, false, false, boosters, nullptr,
            EndOfTurn::None, false, false};
}

// A candy machine of colour c: charge states c4, c5 and c6 (full).
constexpr Kind machine(int colour) {
    return {colour * 10 + 4, colour * 10 + 6, "candy machine", Layer::Obstacle, Hole::None, Under::Nothing, false,
            false, kNoBooster, &ObstacleBox::doActionCandyMachine, EndOfTurn::MachineFires, false, true};
}

// Rows are searched in order; together they cover every int.
const Kind kKinds[] = {
    // first, last, name, layer, hole, under, runs, direct, boosters, reaction, end of move, hidden, in maps
    inert(INT_MIN, 5, kNoBooster),
    {6, 6, "gap", Layer::Obstacle, Hole::FallThrough, Under::Nothing, false, false, kNoBooster, nullptr,
     EndOfTurn::None, false, true},
    {7, 7, "void", Layer::Obstacle, Hole::Solid, Under::Nothing, false, false, kNoBooster, nullptr, EndOfTurn::None,
     false, true},
    inert(8, 13, kNoBooster),
    machine(1),
    inert(17, 23, kNoBooster),
    machine(2),
    inert(27, 33, kNoBooster),
    machine(3),
    inert(37, 43, kNoBooster),
    machine(4),
    inert(47, 53, kNoBooster),
    machine(5),
    inert(57, 60, kNoBooster),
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
    // The bomb and the cleaner hit whatever sits above the bee.
    inert(70, 70, kInArea),
    // 72 awake, 71 weakened.
    {71, 72, "monster", Layer::Obstacle, Hole::None, Under::Nothing, false, false, kInArea,
     &ObstacleBox::doActionMonster, EndOfTurn::MonsterEats, false, true},
    inert(73, INT_MAX, kInArea),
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
