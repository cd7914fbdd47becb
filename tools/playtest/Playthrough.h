// One play of one level with the real game: the game scene opened directly,
// frames of exactly 1/60 s, swipes injected as touches whenever a player
// could make one, trace objects at every turn end and the invariants checked.
// The engine, the content and a fresh store must be set up already.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Bots.h"
#include "Moves.h"
#include "PlaytestOptions.h"
#include "Trace.h"

namespace eng {
class Node;
class Scene;
}  // namespace eng
class KernelGame;

namespace playtest {

struct RunSpec {
    int level = 1;
    long seed = 1;
    BotKind bot = BotKind::None;  // None: play `script`
    std::vector<Move> script;
    int buyMoves = 0;
    bool skipTutorials = false;
    bool launch = false;
    // The game scene is on screen already: a journey came in by touches.
    bool entered = false;
    // An offer bought with too few coins gets them from the runner; a
    // journey pays with what the player has, or declines.
    bool topUpCoins = true;
};

// Stopped: the script ran out with the board waiting. Stuck: the board waits
// with moves left and no swap it would keep, a broken invariant that does
// not stop the other runs.
enum class Outcome { Ended, Stopped, Stuck, Broken };

struct RunResult {
    RunSpec run;
    Outcome outcome = Outcome::Broken;
    bool won = false;
    int stars = 0;
    // Moves left when the level was won (before the bonus used them), else at the end.
    int movesLeft = 0;
    int score = 0;
    int turns = 0;
    int offersBought = 0;
    // Tutorial "ok" buttons pressed.
    int tipOks = 0;
    // Every swipe injected, refused and reverted ones too: a replay injects the same.
    std::vector<Move> applied;
    std::string finalTrace;
    std::string failure;  // what broke (Broken and Stuck)
    double gameSeconds = 0;
};

class Playthrough {
public:
    static constexpr float kFrame = 1.f / 60.f;

    // Faults the runner's own tests make on purpose (environment variable
    // ORCHARD_PLAYTEST_FAULT): "locked-board" locks the board when it first
    // waits, "free-moves" gives every move played back, "dead-board"
    // recolours the candies when the board first waits so that no swap
    // makes a run, as a move search that missed it would leave the board.
    enum class Fault { None, LockedBoard, FreeMoves, DeadBoard };

    Playthrough(RunSpec run, TraceWriter& trace);
    RunResult run();
    // Called after every frame the play steps (a journey's checks and kills).
    void setFrameHook(std::function<void()> hook) { m_frameHook = std::move(hook); }

    // Marks every tutorial tip as already shown in the current store.
    static void markTutorialsShown();

private:
    enum class Phase { Opening, Waiting, Moving, Offer, Done };

    // From the loading screen to the level's game scene by the player's
    // touches; false (with the run failed) when the way is blocked.
    bool launchToLevel();
    // One frame, the loader's arrivals made deterministic.
    void launchFrame();

    void observe();
    bool playerCanMove() const;
    void onWaiting(KernelGame& board);
    void makeMove(KernelGame& board);
    bool hasUntriedLegalMove(KernelGame& board) const;
    void onOffer();
    // Presses a tip's "ok", or plays a booster lesson's press and release;
    // true when it did.
    bool playTutorial(KernelGame& board);
    void checkStuck(KernelGame* board);
    // Writes the event's trace object; the last one becomes the final state.
    void emit(const std::string& event);
    void checkTurnInvariants(KernelGame& board);
    void fail(const std::string& what, Outcome outcome = Outcome::Broken);
    void finish(Outcome outcome, const std::string& event);
    int moveBudget() const;

    RunSpec m_spec;
    TraceWriter& m_trace;
    Fault m_fault;
    std::unique_ptr<Driver> m_driver;
    std::function<void()> m_frameHook;
    RunResult m_result;
    Phase m_phase = Phase::Opening;
    eng::Scene* m_scene = nullptr;
    double m_time = 0;

    // The move in flight and what it started from.
    Move m_move;
    int m_movesBefore = 0;
    int m_scoreBefore = 0;
    std::string m_stateBefore;
    std::vector<Move> m_triedThisTurn;

    bool m_sawWin = false;
    int m_movesAtWin = 0;
    int m_startMoves = 0;
    size_t m_startNodes = 0;
    int m_cells = 0;
    // Stuck detection: when the board last showed any activity while locked.
    double m_lastActivity = 0;
    double m_lastActivityCheck = 0;
    uint64_t m_lockedSignature = 0;
    // Offer handling.
    eng::Node* m_offerPanel = nullptr;
    double m_offerSeen = 0;
    bool m_offerPressed = false;
};

}  // namespace playtest
