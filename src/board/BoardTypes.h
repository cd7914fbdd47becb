// Codes shared by every board module: cells, cell size, piece and obstacle
// kinds, and the tests on them that recur everywhere.
#pragma once

#include <utility>
#include <vector>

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

inline bool isColourCandy(int type) { return type >= 11 && type <= 59 && type % 10 >= 1 && type % 10 <= 3; }
inline bool isBombCandy(int type) { return type > 10 && type % 10 == 3; }
inline bool isSyrupCoated(int type) { return type > 10 && type % 10 == 2; }
inline bool isCake(int type) { return type >= 1 && type <= 3; }
inline bool isGapOrVoid(int kind) { return kind == kGap || kind == kVoid; }
inline bool isSyrupKind(int kind) { return kind == kSyrup || kind == kHiddenSyrup; }
// Obstacles a run passes through: ice and syrup.
inline bool isTransparentToRuns(int kind) { return kind == kIce || kind == kSyrup || kind == kHiddenSyrup; }

// Which layer a map code goes to.
enum class MapLayer { Jam, Piece, Obstacle, Syrup, Ignored, Tutorial };
inline MapLayer layerOfMapCode(int mapCode) {
    if (mapCode < 0) return MapLayer::Jam;
    if (mapCode == kCollectible || (mapCode <= 59 && mapCode % 10 <= 3)) return MapLayer::Piece;
    if (isSyrupKind(mapCode)) return MapLayer::Syrup;
    if (mapCode <= 99) return MapLayer::Obstacle;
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
