/*
 * Opens a level through GameScene and aims touches at board cells. TopGame is filled before the
 * scene is created, with the lists held by the fixture because TopGame keeps only pointers to
 * them.
 */
#include "SceneTest.h"

#include "board/KernelGame.h"
#include "engine/Scene.h"
#include "level/GameScene.h"
#include "level/TopGame.h"

GameScene* SceneTest::openScene(const std::vector<std::string>& rows, int moves, std::vector<_Target> targets,
                                int level) {
    writeMap(rows, level);
    m_show = {{11, 20}, {21, 20}, {31, 20}, {41, 20}, {51, 20}};
    setTargets(std::move(targets));
    TopGame::m_level = level;
    TopGame::m_show = m_show.data();
    TopGame::m_show_num = int(m_show.size());
    TopGame::m_moves = moves;
    eng::Scene* scene = GameScene::createScene();
    runScene(scene);
    m_scene = GameScene::GameScene_delegate;
    // The goal banner swallows every touch while it is up.
    step(2.5f);
    return m_scene;
}

eng::Vec2 SceneTest::cellOnScreen(int row, int col) const {
    const KernelGame* board = KernelGame::myKernelGame;
    // The point is worked out on each call, so it follows the board if that has moved; a board
    // must exist.
    return board->convertToWorldSpace(board->getPoint(row, col));
}

void SceneTest::slide(int row, int col, eng::Vec2 by) {
    const eng::Vec2 from = cellOnScreen(row, col);
    drag(from, from + by);
}
