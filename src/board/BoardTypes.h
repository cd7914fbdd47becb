// Codes shared by every board module: cells, cell size, piece and obstacle
// kinds, and the tests on them that recur everywhere.
#pragma once

#include <utility>
#include <vector>

#include "board/ObstacleKinds.h"

// Rows and columns of the board's grids.
constexpr int kMaxGrid = 20;
constexpr float kCellSize = 78.f;

// (row, column); row 0 is the bottom row.
using Cell = std::pair<int, int>;
using CellList = std::vector<Cell>;

namespace code {

constexpr int kCollectible = 9;
constexpr int kGap = 6;
constexpr int kVoid = 7;
constexpr int kBee = 61;
constexpr int kStone = 62;
constexpr int kIce = 63;
constexpr int kSyrup = 64;
constexpr int kHiddenSyrup = 65;
constexpr int kSugarPacked = 66;   // 66 (last layer) to 69
constexpr int kMonsterWeak = 71;
constexpr int kMonster = 72;
constexpr int kJamTarget = -1;

// Shapes handed to the clear step; also the marker kinds they leave.
constexpr int kShapeThree = 1;
constexpr int kShapeCross = 3;
constexpr int kShapeFive = 4;
constexpr int kShapeRowFour = 12;
constexpr int kShapeColumnFour = 22;

// Movable pieces.
inline bool isColourCandy(int type) { return type >= 11 && type <= 59 && type % 10 >= 1 && type % 10 <= 3; }
inline bool isPlainCandy(int type) { return isColourCandy(type) && type % 10 == 1; }
inline bool isBombCandy(int type) { return type > 10 && type % 10 == 3; }
inline bool isSyrupCoated(int type) { return type > 10 && type % 10 == 2; }
inline bool isCake(int type) { return type >= 1 && type <= 3; }
inline bool isCollectible(int type) { return type == kCollectible; }
// A movable piece the board has rules for: colour candies, cakes, the collectible.
inline bool isCandyCode(int type) { return isColourCandy(type) || isCake(type) || isCollectible(type); }

// Obstacles; everything else about a kind is in its row of ObstacleKinds.
constexpr int kSugarPackedFull = 69;
inline bool isSugarPackedFamily(int kind) { return kind >= kSugarPacked && kind <= kSugarPackedFull; }
inline bool isGapOrVoid(int kind) { return obstacle::kind(kind).hole != obstacle::Hole::None; }
// A gap: not a playing cell, but candies fall through it.
inline bool isFallThrough(int kind) { return obstacle::kind(kind).hole == obstacle::Hole::FallThrough; }
inline bool isSyrupKind(int kind) { return obstacle::kind(kind).layer == obstacle::Layer::Syrup; }
// Obstacles a run passes through: ice and syrup.
inline bool isTransparentToRuns(int kind) { return obstacle::kind(kind).passesRuns; }
// Syrup that works on the candy standing on it (hidden syrup waits for a bee).
inline bool isActiveSyrup(int kind) { return obstacle::kind(kind).endOfTurn == obstacle::EndOfTurn::SyrupSoaks; }
// A candy may stand in the cell: under ice, on syrup.
inline bool coversCandy(int kind) { return obstacle::kind(kind).under != obstacle::Under::Nothing; }
// A map code that names an obstacle with rules of its own.
inline bool isObstacleCode(int kind) { return obstacle::kind(kind).inMaps; }

// Targets: piece codes below 60, obstacle codes from 60, and the jam floor.
constexpr int kFirstObstacleTarget = 60;
inline bool isPieceTarget(int target) { return target >= 0 && target < kFirstObstacleTarget; }
// The codes the board reports as collected: jam, cakes, the collectible, plain
// candies and the last layer of a sugar-packed candy.
inline bool isCountedTarget(int target) {
    return target == kJamTarget || isCake(target) || isCollectible(target) || isPlainCandy(target) ||
           target == kSugarPacked;
}

// Tutorial cells in a map: 201 to 299, the last digit naming tip 1 to 6;
// 201 to 209 also mark the swipe the tip shows.
constexpr int kTipCount = 6;
constexpr int kLastSwipeCode = 209;
constexpr int kLastTutorialCode = 299;
inline int tipOfCode(int mapCode) { return mapCode % 10; }
inline bool namesTip(int mapCode) { return tipOfCode(mapCode) >= 1 && tipOfCode(mapCode) <= kTipCount; }
inline bool isSwipeCode(int mapCode) { return mapCode <= kLastSwipeCode; }

// Which layer a map code goes to.
enum class MapLayer { Jam, Piece, Obstacle, Syrup, Ignored, Tutorial };
inline MapLayer layerOfMapCode(int mapCode) {
    if (mapCode < 0) return MapLayer::Jam;
    if (mapCode == kCollectible || (mapCode <= 59 && mapCode % 10 <= 3)) return MapLayer::Piece;
    if (mapCode <= 99) return isSyrupKind(mapCode) ? MapLayer::Syrup : MapLayer::Obstacle;
    if (mapCode <= 200) return MapLayer::Ignored;
    return MapLayer::Tutorial;
}

// Two movable pieces are alike: colours compare by the tens digit, anything
// below 11 only with its own code.
inline bool isLike(int centreType, int otherType) {
    if (centreType >= 11) return centreType / 10 == otherType / 10;
    return centreType == otherType;
}

}  // namespace code

// The tutorial's dimming layer on the board. While it is up only the pieces of
// the swipe it shows may be swapped: those it raised above kSwipeZ.
namespace tutorial {
constexpr int kLayerTag = 5555;
constexpr int kLayerZ = 1000;
constexpr int kSwipeRaise = 50;
constexpr int kSwipeZ = kLayerZ + kSwipeRaise;
}  // namespace tutorial
