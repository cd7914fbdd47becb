#include "Playthrough.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "Dialogs.h"
#include "Invariants.h"
#include "app/AppDelegate.h"
#include "app/MainScene.h"
#include "JsonLine.h"
#include "board/BoardTypes.h"
#include "board/BoosterTools.h"
#include "board/CandyBox.h"
#include "board/GameRandom.h"
#include "board/KernelGame.h"
#include "board/ObstacleBox.h"
#include "economy/purchaseAPI.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "level/GameScene.h"
#include "level/Level.h"
#include "level/OpenLevel.h"
#include "level/TipScene.h"
#include "level/TopGame.h"
#include "map/LevelsScene.h"
#include "engine/TextureCache.h"
#include "engine/VisibleRect.h"
#include "storage/Progress.h"
#include "storage/VellumFileUtils.h"

namespace playtest {

namespace {

constexpr int kFingerId = 3;
// A slide of 40 units.
eng::Vec2 slideFor(char dir) {
    switch (dir) {
        case 'w': return {0, 40};
        case 's': return {0, -40};
        case 'a': return {-40, 0};
        default: return {40, 0};
    }
}

void injectSwipe(KernelGame& board, const Move& m) {
    const eng::Vec2 from = board.convertToWorldSpace(board.getPoint(m.row, m.col));
    const eng::Vec2 to = from + slideFor(m.dir);
    auto* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchTouchBegan(kFingerId, from);
    dispatcher->dispatchTouchMoved(kFingerId, to);
    dispatcher->dispatchTouchEnded(kFingerId, to);
}

// What the pieces look like now, to tell a reverted swap from a played one.
std::string pieceSignature() {
    std::string s;
    for (int r = 0; r < KernelGame::Row_InMap; ++r)
        for (int c = 0; c < KernelGame::Col_InMap; ++c)
            s += std::to_string(reinterpret_cast<uintptr_t>(KernelGame::CandyBox_Arr[r][c])) + ',';
    return s;
}

// Offers give this many moves each.
constexpr int kOfferMoves = 5;

// A fault the runner's own tests make on purpose, to see an invariant fire.
Playthrough::Fault faultToMake() {
    const char* name = std::getenv("ORCHARD_PLAYTEST_FAULT");
    const std::string fault = name ? name : "";
    if (fault == "locked-board") return Playthrough::Fault::LockedBoard;
    if (fault == "free-moves") return Playthrough::Fault::FreeMoves;
    if (fault == "dead-board") return Playthrough::Fault::DeadBoard;
    return Playthrough::Fault::None;
}

}  // namespace

void Playthrough::markTutorialsShown() {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    for (int level = 1; level <= Level::kLevelCount; ++level)
        store->setBoolForKey("ShowTip_" + std::to_string(level), false);
}

Playthrough::Playthrough(RunSpec run, TraceWriter& trace)
    : m_spec(std::move(run)), m_trace(trace), m_fault(faultToMake()) {
    m_result.run = m_spec;
    if (m_spec.bot == BotKind::None)
        m_driver = std::make_unique<ScriptDriver>(m_spec.script);
    else
        m_driver = makeBot(m_spec.bot, m_spec.level, m_spec.seed);
}

RunResult Playthrough::run() {
    if (m_spec.skipTutorials) markTutorialsShown();
    // Where the board seeds the generator, it takes this seed.
    GameRandom::setFixedSeed(m_spec.seed);
    eng::Director* director = eng::Director::getInstance();
    if (m_spec.entered) {
        m_scene = director->getRunningScene();
    } else if (m_spec.launch) {
        if (!launchToLevel()) return m_result;
    } else {
        // Straight into the game scene, as the intro's play button would open it.
        if (!selectLevelForPlay(m_spec.level, true)) {
            fail("the level could not be selected");
            return m_result;
        }
        preloadLevelArt();
        director->runWithScene(GameScene::createScene());
    }
    while (m_phase != Phase::Done) {
        director->mainLoop(kFrame);
        m_time += kFrame;
        if (m_frameHook) m_frameHook();
        if (!m_scene) m_scene = director->getRunningScene();
        observe();
    }
    m_result.gameSeconds = m_time;
    return m_result;
}

void Playthrough::launchFrame() {
    // Every picture the loading screen asks for has been posted before the
    // frame that delivers it, so a replay switches screens on the same frame.
    eng::TextureCache::getInstance().waitForQueuedLoads();
    eng::Director::getInstance()->mainLoop(kFrame);
    m_time += kFrame;
}

bool Playthrough::launchToLevel() {
    // The level is the newest one open, so the map lets the player in.
    if (Progress::currentLevel() < m_spec.level)
        VellumFileUtils::saveIntegerDataToSD(Progress::kCurrentLevelKey, m_spec.level);
    eng::Director* director = eng::Director::getInstance();
    auto settled = [director] { return !dynamic_cast<eng::TransitionFade*>(director->getRunningScene()); };
    // Frames until `done`, at most `seconds`; false (the run failed) otherwise.
    auto until = [&](auto done, double seconds, const char* what) {
        for (const double end = m_time + seconds; m_time < end;) {
            if (settled() && done()) return true;
            launchFrame();
        }
        fail(std::string("the launch did not reach ") + what);
        return false;
    };
    auto wait = [&](double seconds) {
        for (const double end = m_time + seconds; m_time < end;) launchFrame();
    };
    AppDelegate::runFirstScene();
    MainScene* menu = nullptr;
    auto onMenu = [&] {
        menu = dynamic_cast<MainScene*>(
            director->getRunningScene() && !director->getRunningScene()->getChildren().empty()
                ? director->getRunningScene()->getChildren().front()
                : nullptr);
        return menu != nullptr;
    };
    if (!until(onMenu, 10, "the main menu")) return false;
    pressButton(menu->playButton());
    // Delegates are set when a screen is built; it counts once it runs.
    auto inGame = [] { return GameScene::GameScene_delegate && GameScene::GameScene_delegate->isRunning(); };
    auto onMap = [] { return LevelsScene::LevelsScene_delegate != nullptr; };
    if (!until([&] { return inGame() || onMap(); }, 5, "the world map")) return false;
    if (!inGame()) {
        LevelsScene* map = LevelsScene::LevelsScene_delegate;
        if (map->isWelcomePending()) {
            // The welcome's bubble slides in before its "ok" can be pressed.
            wait(0.5);
            pressButton(map->welcomeOkButton());
            if (!until([&] { return !map->isWelcomePending(); }, 2, "the end of the welcome")) return false;
        }
        const eng::Sprite* node = map->levelNode(m_spec.level);
        const eng::Vec2 at = node ? node->convertToWorldSpaceAR(eng::Vec2::ZERO) : eng::Vec2(-1, -1);
        if (eng::VisibleRect::getVisibleRect().containsPoint(at))
            tapAt(at);
        else
            map->openLevel(m_spec.level);
        auto onIntro = [] { return TipScene::TipScene_Delegate && TipScene::TipScene_Delegate->isRunning(); };
        if (!until(onIntro, 3, "the level's intro")) return false;
        // The panel drops in first.
        wait(1.0);
        pressButton(TipScene::TipScene_Delegate->playButton());
    }
    if (!until(inGame, 5, "the game scene")) return false;
    m_scene = director->getRunningScene();

    return true;
}

int Playthrough::moveBudget() const { return m_startMoves + kOfferMoves * m_result.offersBought; }

bool Playthrough::playerCanMove() const {
    const GameScene* scene = GameScene::GameScene_delegate;
    return !KernelGame::ControlTouch && GameScene::m_tool_index == 0 && !swallowLayerShown(m_scene) &&
           !(scene && scene->tutorialPending());
}

bool Playthrough::playTutorial(KernelGame& board) {
    if (eng::MenuItem* ok = tipButtonToPress()) {
        pressButton(ok);
        // Taken once the button lets go of it.
        if (GameScene::GameScene_delegate && GameScene::GameScene_delegate->tipButton() != ok) {
            ++m_result.tipOks;
            emit("tip");
        }
        return true;
    }
    // A booster lesson: press the tool it points at, then release over the
    // piece it raised.
    const int tool = booster::taughtInLevel(m_spec.level);
    if (!tool || !board.getChildByTag(GameScene::kTipLayerTag) || KernelGame::ControlTouch || TopGame::win ||
        swallowLayerShown(m_scene))
        return false;
    if (GameScene::m_tool_index == 0) {
        const eng::Sprite* icon = board.toolIcon(tool);
        if (!icon || !icon->isVisible()) return false;
        tapAt(board.convertToWorldSpace(icon->getPosition()));
        emit("tool");
        return true;
    }
    for (int row = 0; row < KernelGame::Row_InMap; ++row) {
        for (int col = 0; col < KernelGame::Col_InMap; ++col) {
            const eng::Node* candy = KernelGame::CandyBox_Arr[row][col];
            const eng::Node* obstacle = KernelGame::ObstacleBox_Arr[row][col];
            if ((candy && candy->getLocalZOrder() > GameScene::kTipLayerZ) ||
                (obstacle && obstacle->getLocalZOrder() > GameScene::kTipLayerZ)) {
                tapAt(board.convertToWorldSpace(board.getPoint(row, col)));
                emit("tool");
                return true;
            }
        }
    }
    return false;
}

void Playthrough::observe() {
    eng::Director* director = eng::Director::getInstance();
    if (director->getRunningScene() != m_scene) {
        // The result screen is fading in; the board lives until the fade ends.
        if (KernelGame* board = KernelGame::myKernelGame)
            if (auto broken = checkGrids(*board)) return fail(*broken);
        finish(Outcome::Ended, "end");
        return;
    }
    KernelGame* board = KernelGame::myKernelGame;
    if (!board || !TopGame::getTopGame()) {
        if (m_time > 5) fail("the game scene has no board");
        return;
    }
    // Nothing is played before the board first waits.
    if (m_phase == Phase::Opening) m_startMoves = TopGame::m_moves;
    if (TopGame::win && !m_sawWin) {
        m_sawWin = true;
        m_movesAtWin = TopGame::m_moves;
    }
    if (m_time > 120.0 + 60.0 * (moveBudget() + 1))
        return fail("the level has not ended after " + std::to_string(int(m_time)) + " s of play (move budget " +
                    std::to_string(moveBudget()) + ")");

    // The offer only ever comes with the last move used.
    if ((m_phase == Phase::Moving && TopGame::m_moves == 0) || m_phase == Phase::Offer) {
        const OfferButtons offer = findOffer();
        if (offer.panel && offer.panel != m_offerPanel) {
            m_offerPanel = offer.panel;
            m_offerSeen = m_time;
            m_offerPressed = false;
            m_phase = Phase::Offer;
            emit("offer");
        }
        if (m_phase == Phase::Offer) {
            onOffer();
            return;
        }
    }

    if (playTutorial(*board)) {
        m_lastActivity = m_time;
        return;
    }
    const bool canMove = playerCanMove();
    if (!canMove) {
        checkStuck(board);
        return;
    }
    m_lastActivity = m_time;
    if (m_phase == Phase::Opening) {
        m_startNodes = boardNodeCount(*board);
        m_cells = KernelGame::Row_InMap * KernelGame::Col_InMap;
        emit("start");
        checkTurnInvariants(*board);
        if (m_phase == Phase::Done) return;
        m_phase = Phase::Waiting;
        if (m_fault == Fault::LockedBoard) {
            // As a game that forgot to unlock the board would leave it.
            KernelGame::ControlTouch = true;
            return;
        }
        if (m_fault == Fault::DeadBoard) {
            // Colours climbing by one along a row and by two up a column: no
            // swap lines up three.
            for (int r = 0; r < KernelGame::Row_InMap; ++r)
                for (int c = 0; c < KernelGame::Col_InMap; ++c)
                    if (CandyBox* candy = KernelGame::CandyBox_Arr[r][c]; candy && code::isColourCandy(candy->m_type))
                        candy->m_type = ((c + 2 * r) % 5 + 1) * 10 + candy->m_type % 10;
        }
    } else if (m_phase == Phase::Moving) {
        const bool played = TopGame::m_moves != m_movesBefore || TopGame::Game_Score != m_scoreBefore ||
                            pieceSignature() != m_stateBefore;
        if (played) {
            ++m_result.turns;
            // As a game that forgot to use the move would count.
            if (m_fault == Fault::FreeMoves) TopGame::m_moves = m_movesBefore;
            m_triedThisTurn.clear();
            emit("turn");
            checkTurnInvariants(*board);
            if (m_phase == Phase::Done) return;
            // The budget's last move ends the level or brings the offer, never another swap.
            if (m_result.turns >= moveBudget())
                return fail(std::to_string(m_result.turns) + " turns played on a budget of " +
                            std::to_string(moveBudget()) + " moves, and the board waits for another swap");
        } else {
            m_triedThisTurn.push_back(m_move);
            emit("reverted");
        }
        m_phase = Phase::Waiting;
    }
    if (m_phase == Phase::Waiting) makeMove(*board);
}

void Playthrough::makeMove(KernelGame& board) {
    // Refused swipes leave the board waiting; try the next one at once.
    for (;;) {
        const std::optional<Move> next = m_driver->next(board, m_triedThisTurn);
        if (!next) {
            if (hasUntriedLegalMove(board)) {
                finish(Outcome::Stopped, "stopped");
                return;
            }
            // A board without a swap it would keep must have reshuffled.
            fail(std::to_string(TopGame::m_moves) + " moves left and no swap makes a run, yet the board waits (stuck)",
                 Outcome::Stuck);
            return;
        }
        m_move = *next;
        m_movesBefore = TopGame::m_moves;
        m_scoreBefore = TopGame::Game_Score;
        m_stateBefore = pieceSignature();
        m_result.applied.push_back(m_move);
        injectSwipe(board, m_move);
        if (KernelGame::ControlTouch) {
            m_phase = Phase::Moving;
            return;
        }
        m_triedThisTurn.push_back(m_move);
        emit("refused");
    }
}

bool Playthrough::hasUntriedLegalMove(KernelGame& board) const {
    for (const Move& m : legalMoves(board))
        if (std::find(m_triedThisTurn.begin(), m_triedThisTurn.end(), m) == m_triedThisTurn.end()) return true;
    return false;
}

void Playthrough::onOffer() {
    const OfferButtons offer = findOffer();
    if (!offer.panel) {
        // Bought (play goes on) or declined (the result screen follows).
        m_phase = Phase::Moving;
        m_offerPanel = nullptr;
        return;
    }
    // A player presses once the panel has come to rest.
    if (m_offerPressed || anythingMoving(offer.panel)) return;
    m_offerPressed = true;
    const int price = offerPrice();
    const bool affordable = m_spec.topUpCoins || purchaseAPI::getCoinsCounts("coins") >= price;
    if (m_result.offersBought < m_spec.buyMoves && offer.buy && affordable) {
        // The store is the runner's own: top up the coins the offer costs.
        const int coins = purchaseAPI::getCoinsCounts("coins");
        if (coins < price) purchaseAPI::rewardCoins("coins", price - coins);
        ++m_result.offersBought;
        pressButton(offer.buy);
    } else {
        pressButton(offer.close);
    }
}

void Playthrough::checkStuck(KernelGame* board) {
    if (m_time - m_lastActivityCheck < 1.0) return;
    m_lastActivityCheck = m_time;
    const uint64_t signature = progressSignature(*board);
    if (signature != m_lockedSignature) m_lastActivity = m_time;
    m_lockedSignature = signature;
    if (m_time - m_lastActivity > kStuckSeconds)
        fail(std::string(KernelGame::ControlTouch ? "the board has been locked" : "a dialog has covered the board") +
             " for " + std::to_string(int(m_time - m_lastActivity)) + " s with nothing moving (stuck)");
}

void Playthrough::checkTurnInvariants(KernelGame& board) {
    if (auto broken = checkGrids(board)) return fail(*broken);
    if (auto broken = checkNoRunWhileWaiting(board)) return fail(*broken);
    if (auto broken = checkNoReachableHole(board)) return fail(*broken);
    const size_t nodes = boardNodeCount(board);
    const size_t limit = m_startNodes + kNodeSlack + kNodeSlackPerCell * size_t(m_cells);
    if (nodes > limit)
        fail(std::to_string(nodes) + " nodes on the board (it started with " + std::to_string(m_startNodes) +
             "): effect sprites are leaking");
}

void Playthrough::emit(const std::string& event) {
    m_result.finalTrace = traceObject(event);
    m_trace.write(m_result.finalTrace);
}

void Playthrough::fail(const std::string& what, Outcome outcome) {
    if (m_phase == Phase::Done) return;
    m_result.failure = what;
    std::fprintf(stderr, "orchard-playtest: level %d, seed %ld, move %zu: %s\n", m_spec.level, m_spec.seed,
                 m_result.applied.size(), what.c_str());
    // The state that broke goes into the trace too; a stuck one is the final state.
    std::string object = traceObject(outcome == Outcome::Stuck ? "stuck" : "broken");
    object.insert(object.size() - 1, ",\"what\":\"" + jsonEscape(what) + "\"");
    m_trace.write(object);
    if (outcome == Outcome::Stuck) m_result.finalTrace = object;
    finish(outcome, "");
}

void Playthrough::finish(Outcome outcome, const std::string& event) {
    if (m_phase == Phase::Done) return;
    // The swipe that won or lost the level never came back to a waiting board.
    if (outcome == Outcome::Ended && (m_phase == Phase::Moving || m_phase == Phase::Offer)) ++m_result.turns;
    if (!event.empty()) emit(event);
    m_phase = Phase::Done;
    m_result.outcome = outcome;
    m_result.won = TopGame::win;
    m_result.stars = TopGame::m_star;
    m_result.movesLeft = m_sawWin ? m_movesAtWin : TopGame::m_moves;
    m_result.score = TopGame::Game_Score;
}

}  // namespace playtest
