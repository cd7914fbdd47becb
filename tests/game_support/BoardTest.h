// Boards for tests, written as small ASCII grids (top row first). Each cell is
// one token: a map code ("11", "63", "-1"), codes joined with '+' for several
// layers ("11+63": a red candy under ice), "." for a cell the board fills at
// random, "#" a gap (6) and "X" a void (7). The grid becomes a tile map with
// tile objects in the test's folder, so the board loads it like a shipped level.
#pragma once

#include <string>
#include <vector>

#include "GameTest.h"
#include "board/BoardTypes.h"
#include "level/Level.h"

class KernelGame;

// A shape as the clear step received it.
struct HandedShape {
    Cell centre;
    CellList cells;
    int shape = 0;
};

class BoardTest : public GameTest {
protected:
    // Records every shape handed to the clear step into handedShapes; call it
    // again after a board reset, which forgets the observer.
    void watchShapes();
    std::vector<HandedShape> handedShapes;

    void SetUp() override;

    // Writes the map for level `level` (default 900) and builds the board in a
    // running scene. The spawn list defaults to the five plain colours.
    KernelGame* buildBoard(const std::vector<std::string>& rows, std::vector<_Show> show = {},
                           int level = 900);
    // Builds the board of the level TopGame holds now (m_level, m_show) in a
    // running scene, as the game scene does.
    KernelGame* startBoard();
    // The movable layer as the same kind of grid ("." for empty), top row first.
    static std::vector<std::string> candyGrid();
    // Writes "level<level>.tmx" for the grid into the test's folder.
    std::string writeMap(const std::vector<std::string>& rows, int level);

    // The level's targets (and zeroed counters), kept alive by the fixture.
    void setTargets(std::vector<_Target> targets);

    std::vector<_Show> m_show;
    std::vector<_Target> m_targets;

    // 5 x 5 of 41 and 51 in a checkerboard: nothing lines up, (r + c) even is 41.
    static const std::vector<std::string> kChecker;
};
