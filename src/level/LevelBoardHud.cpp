/*
 * Forwards the board's calls to the level's display, the game scene and the shop, so the board
 * needs to know none of them. The display and the scene are looked up anew on each call and no
 * pointer to them is kept here, because either may be absent; a command then does nothing and a
 * question answers false. One shared object serves the boards, and installLevelBoardHud has to run
 * before a board that should use it is built.
 */
#include "level/LevelBoardHud.h"

#include "board/BoardHud.h"
#include "board/BoardTypes.h"
#include "level/GameScene.h"
#include "level/SceneFlow.h"
#include "level/TopGame.h"

namespace {

// The shop's page of boosters.
constexpr int kBoosterPage = 3;

class LevelBoardHud final : public BoardHud {
public:
    eng::Node* createDisplay(eng::Node* board) override {
return TopGame::createOnBoard(board); }
    eng::Node* display() const override { return TopGame::getTopGame(); }

    void collect(int code, int amount, eng::Vec2 world) override {
        if (TopGame* hud = TopGame::getTopGame()) hud->CollectCandy(code, amount, world);
    }
    void praise(int kind) override {
        TopGame* hud = TopGame::getTopGame();
        if (!hud) return;
        // Only two shapes have praise of their own; any other kind falls through to ShowGood.
        if (kind == code::kShapeFive)
            hud->ShowPerfect();
        else if (kind == code::kShapeCross)
            hud->Showwonderful();
        else
            hud->ShowGood();
    }
    bool useMove() override {
        TopGame* hud = TopGame::getTopGame();
        if (hud) hud->updateWhere();
        // The pointer itself becomes the answer: false means there was no display and updateWhere
        // was not called.
        return hud;
    }
    void showResult() override {
        if (TopGame* hud = TopGame::getTopGame()) hud->toOverScene(-1);
    }
    void toggleSettings() override {
        if (TopGame* hud = TopGame::getTopGame()) hud->menuSettingCallBack(nullptr);
    }
    bool targetsMet() const override {
        const TopGame* hud = TopGame::getTopGame();
        return hud && hud->checkWin();
    }
    void celebrateWin() override {
        if (TopGame* hud = TopGame::getTopGame()) hud->showHeroTime();
    }
    void offerMoves() override {
        if (TopGame* hud = TopGame::getTopGame()) hud->showBuyStep();
    }
    void leaveDeadBoard() override {
        if (GameScene* scene = GameScene::GameScene_delegate) scene->leaveDeadBoard();
    }
    bool showsTarget(int code) const override {
        const TopGame* hud = TopGame::getTopGame();
        if (!hud) return false;
        // Code 3 reads the cake flag, and any other code is answered with the sugar flag.
        return code == 3 ? hud->m_hasCakeTarget : hud->m_hasSugarTarget;
    }
    void setCollectibles(int onBoard) override {
        if (TopGame* hud = TopGame::getTopGame()) hud->m_collectibleCount = onBoard;
    }
    bool collectibleWanted() const override {
        const TopGame* hud = TopGame::getTopGame();
        return hud && hud->m_wantCollectible;
    }
    void setCollectibleWanted(bool wanted) override {
        if (TopGame* hud = TopGame::getTopGame()) hud->m_wantCollectible = wanted;
    }

    // These two are static calls on TopGame, so no display is looked up here first.
    void addScore(int points) override { TopGame::AddScore(points); }
    void characterEats() override { TopGame::PersonEat(1); }

    void movesLeft(int moves) override {
        GameScene* scene = GameScene::GameScene_delegate;
        if (!scene) return;
        // Compares exact counts, so the warning depends on being told of 5 itself: a step from 6
        // straight to 4 would only hide it.
        if (moves == 5) scene->showLeftMoves();
        if (moves == 4) scene->hideLeftMoves();
    }
    void hideHint() override {
        if (GameScene* scene = GameScene::GameScene_delegate) scene->RemoveTip();
    }
    void showTurnTip() override {
        if (GameScene* scene = GameScene::GameScene_delegate) scene->NewShowTip();
    }
    bool openBoosterShop(int z) override { return SceneFlow::openShop(kBoosterPage, z); }
};

// Lives as long as the process, because installBoardHud receives its address.
LevelBoardHud g_levelHud;

}  // namespace

void installLevelBoardHud() { installBoardHud(&g_levelHud); }
