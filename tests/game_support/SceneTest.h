// A level played in its game scene: the board fixture's ASCII maps, opened the
// way a player opens a level, with touches aimed at cells.
#pragma once

#include <string>
#include <vector>

#include "BoardTest.h"

class GameScene;

class SceneTest : public BoardTest {
protected:
    // Writes the map, selects the level with these moves and targets and runs
    // its game scene; the goal banner has gone when it answers.
    GameScene* openScene(const std::vector<std::string>& rows, int moves = 20, std::vector<_Target> targets = {},
                         int level = 900);
    // A cell's centre in screen space.
    eng::Vec2 cellOnScreen(int row, int col) const;
    // Slides the finger from a cell's centre by (dx, dy).
    void slide(int row, int col, eng::Vec2 by);

    GameScene* m_scene = nullptr;
};
