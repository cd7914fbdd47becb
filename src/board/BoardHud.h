// The one way out of the board: everything it reports to or asks of the level
// around it (the heads-up display, the game scene, the shop) goes through the
// BoardHud installed here. The level folder installs its own at launch; the
// default does nothing, so a board runs alone in tests and tools.
#pragma once

#include "engine/Types.h"

namespace eng {
class Node;
}

class BoardHud {
public:
    virtual ~BoardHud() = default;

    // --- the display, a child of the board; while there is none these do nothing
    // Builds the display as a child of `board`; nothing when there is none.
    virtual eng::Node* createDisplay(eng::Node* board) { return nullptr; }
    virtual eng::Node* display() const { return nullptr; }
    // `amount` pieces of `code` were cleared at `world` (jam: no place).
    virtual void collect(int code, int amount, eng::Vec2 world) {}
    // The praise for an effect marker of `kind`.
    virtual void praise(int kind) {}
    // One move used; false when no display counted it.
    virtual bool useMove() { return false; }
    // The play is over: the result screen.
    virtual void showResult() {}
    // Opens or closes the settings buttons.
    virtual void toggleSettings() {}
    virtual bool targetsMet() const { return false; }
    // The target-complete banner; the end-of-level bonus follows it.
    virtual void celebrateWin() {}
    // The out-of-moves offer.
    virtual void offerMoves() {}
    // No arrangement of the board can ever give a legal move: the level ends
    // with a short notice, the life spent on it given back.
    virtual void leaveDeadBoard() {}
    // Whether the display's targets include `code` (the boosters that need one).
    virtual bool showsTarget(int code) const { return false; }
    // Collectibles on the board, and whether the refill should bring another.
    virtual void setCollectibles(int onBoard) {}
    virtual bool collectibleWanted() const { return false; }
    virtual void setCollectibleWanted(bool wanted) {}

    // --- counted whether a display is shown or not
    virtual void addScore(int points) {}
    // The character's eating animation at the end of a turn.
    virtual void characterEats() {}

    // --- the game scene around the board
    // After a move was used: `moves` are left.
    virtual void movesLeft(int moves) {}
    virtual void hideHint() {}
    virtual void showTurnTip() {}
    // The booster page of the shop at z-order `z`; false when it could not open.
    virtual bool openBoosterShop(int z) { return false; }
};

// The installed one, the do-nothing default when none is.
BoardHud& boardHud();
// Installs `hud` (not owned; nothing restores the default).
void installBoardHud(BoardHud* hud);

// Reports with the board's own part: the place turned into the world, the
// moves still running out without a display, the end observer told.
void hudCollect(int code, int amount, eng::Vec2 boardPoint);
void hudUseMove();
void hudEndLevel();
