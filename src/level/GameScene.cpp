/*
 * Builds a playable level and turns slides on it into swaps. init() refuses a level whose content
 * has faults, then sets up background, board, input, display and music, takes a life, and
 * schedules the tutorial. A touch passes through began, moved and ended, which share one record of
 * a begin and an end cell; the swap is made at the end, and an aimed booster takes the touch over.
 * The static members outlive a scene, so init() and resetSceneState() both put them back. The
 * faster bonus pace sits on the shared scheduler and is undone in onExit().
 */
#include "level/GameScene.h"
#include "engine/Resets.h"

#include <cstdlib>

#include "board/BoardSound.h"
#include "board/CandyBox.h"
#include "board/GameArt.h"
#include "economy/LifeSystem.h"
#include "economy/purchaseAPI.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/VisibleRect.h"
#include "host/MyJniHelper.h"
#include "level/AudioSystem.h"
#include "level/KeyboardPlay.h"
#include "level/LevelContent.h"
#include "level/SceneFlow.h"
#include "level/TopGame.h"

using eng::Vec2;

GameScene* GameScene::GameScene_delegate = nullptr;
int GameScene::m_tool_index = 0;
int GameScene::ShowTipNum = 0;

namespace {
// The second lambda reports the three static values that the first one puts back.
const eng::ResetRegistrar g_sceneReset(
    "game scene", [] { GameScene::resetSceneState(); }, eng::reset_order::kGame, [] {
        return eng::describeValues(GameScene::GameScene_delegate != nullptr, GameScene::m_tool_index,
                                   GameScene::ShowTipNum);
    });
}  // namespace

namespace {
constexpr const char* kShowLeftMoveEvent = "showLeftMove";
// How far a slide must go along its dominant axis, either way, before it
// picks a neighbour; a shorter one picks nothing yet.
constexpr int kSlideSideways = 15;
// Slides are whole units: an upright slide of 15 picks nothing, 16 picks a neighbour.
constexpr int kSlideUpright = 16;
}  // namespace

// When the layer cannot be created the scene is still returned, only without a child.
eng::Scene* GameScene::createScene() {
    eng::Scene* scene = eng::Scene::create();
    if (GameScene* layer = GameScene::create()) scene->addChild(layer);
    return scene;
}

// A failed init() deletes the object here, and the destructor then clears the delegate that init()
// had already set.
GameScene* GameScene::create() {
    auto* scene = new GameScene();
    if (scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

// The comparison matters when another GameScene has taken the delegate over: the old scene must
// not clear the new one's pointer.
GameScene::~GameScene() {
    if (GameScene_delegate == this) GameScene_delegate = nullptr;
}

// The bounds are inclusive: level 30 still gets the first picture, level 31 the second.
const char* GameScene::backgroundForLevel(int level) {
    if (level <= 30) return "beijing1.jpg";
    if (level <= 60) return "beijing2.jpg";
    if (level <= 100) return "beijing3.jpg";
    return "beijing4.jpg";
}

// Returns false only when the base layer or the board fails. Content faults return true, leaving a
// scene with no board and no listeners that waits for the jump to the world map.
bool GameScene::init() {
    if (!Layer::init()) return false;
    // Building the board, the life the level takes and its counters: one save.
    eng::UserDefault::Batch oneSave;
    GameScene_delegate = this;
    MyJniHelper::EnterGameScene(true);

    m_begin = m_end = Cell{-1, -1};
    m_leftMoves = nullptr;
    m_tipCells.clear();
    // These two are static and would otherwise carry an aimed booster or a tutorial step over from
    // the level before.
    m_tool_index = 0;
    ShowTipNum = 0;
    m_tipsOpened = false;
    m_tipButton = nullptr;
    m_z = 0;

    // A level whose map or candy sheet cannot make a board is not played: no
    // life spent, back to the world map on the next frame.
    const std::vector<std::string> faults = levelContentFaults(TopGame::m_level, TopGame::m_show, TopGame::m_show_num);
    if (!faults.empty()) {
        for (const std::string& fault : faults) eng::warn("%s; level %d is not played", fault.c_str(), TopGame::m_level);
        scheduleOnce([](float) { SceneFlow::replace(SceneFlow::Screen::WorldMap, 0.f); }, 0.f, "unplayable");
        return true;
    }

    const Vec2 centre = eng::VisibleRect::center();
    eng::Sprite* background = gameSprite(backgroundForLevel(TopGame::m_level));
    background->setPosition(centre);
    addChild(background, nextZ());

    // The board reports the tutorial cells of its map into this scene's lists.
    auto* board = new KernelGame();
    // Set before the board's init(), and cleared again if that fails, so it never keeps pointing
    // at the deleted board.
    KernelGame::myKernelGame = board;
    board->setTipCellLists(&m_tipCells);
    if (!board->init()) {
        delete board;
        KernelGame::myKernelGame = nullptr;
        return false;
    }
    board->autorelease();
    board->setPosition(centre);
    addChild(board, nextZ());
    m_board = board;

    auto* touches = eng::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchesBegan(t, e); };
    touches->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchesMoved(t, e); };
    touches->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchesEnded(t, e); };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](eng::KeyCode key, eng::Event* e) { onKeyReleased(key, e); };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    // Arrow keys, Enter and 1 to 5 play the board through the same touches.
    // The cursor shows on the pieces a tip raises, under the tip's words.
    static_assert(KeyboardPlay::kZOrder > tutorial::kSwipeZ + 10 && KeyboardPlay::kZOrder < kTipBubbleZ);
    if (KeyboardPlay* keyboard = KeyboardPlay::create(board)) board->addChild(keyboard, KeyboardPlay::kZOrder);

    if (TopGame* hud = TopGame::getTopGame()) hud->start();

    playBoardSound("start1.mp3");
    AudioSystem::playGameMusic();

    // An unlimited period takes nothing, so a win then gives nothing back.
    const bool free = purchaseAPI::isInUnlimitedTime();
    // costOneLife() stands first so that it is called in an unlimited period too; the flag just
    // stays false then. The period is read before the call.
    TopGame::m_lifeSpent = purchaseAPI::costOneLife() && !free;
    eng::UserDefault* store = eng::UserDefault::getInstance();
    // Counts the levels begun; leaveDeadBoard() takes this one off again.
    store->setIntegerForKey("userConjianLife", store->getIntegerForKey("userConjianLife", 0) + 1);

    // During this delay tutorialPending() keeps touches off a level whose tutorial is still
    // wanted.
    scheduleOnce([this](float) { ShowTipCenter(); }, 1.3f, "tutorial_start");
    return true;
}

void GameScene::onEnter() {
    Layer::onEnter();
    m_showLeftMoveListener = eng::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        kShowLeftMoveEvent, [this](eng::EventCustom* event) { showLeftMove(event); });
}

// The time scale belongs to the shared scheduler, so a bonus left running fast would speed up the
// next screen as well.
void GameScene::onExit() {
    endHurry();
    if (GameScene_delegate == this) GameScene_delegate = nullptr;
    eng::Director::getInstance()->getEventDispatcher()->removeCustomEventListeners(kShowLeftMoveEvent);
    m_showLeftMoveListener = nullptr;
    MyJniHelper::EnterGameScene(false);
    Layer::onExit();
}

void GameScene::onKeyReleased(eng::KeyCode /*key*/, eng::Event* /*event*/) {}

// ---------------------------------------------------------- five-moves banner

void GameScene::showLeftMove(eng::EventCustom* /*event*/) { showLeftMoves(); }

void GameScene::showLeftMoves() {
    if (TopGame::m_level < 4) return;
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    // A new banner replaces the old one in our hands; the old one stays put.
    m_leftMoves = gameSprite("left5move.png");
    m_leftMoves->setAnchorPoint(Vec2(1, 1));
    // The anchor is the top right corner. On a screen 640 wide that corner starts at 940 and
    // slides to 660, so the last 20 units stay beyond the edge.
    m_leftMoves->setPosition(Vec2(visible.width + 300, visible.height - 206));
    addChild(m_leftMoves, 65537);
    m_leftMoves->runAction(eng::MoveBy::create(1.f, Vec2(-280, 0)));
}

// The notice's tag marks that this has already run, so a repeated call cannot give a second life
// or start a second scene change.
void GameScene::leaveDeadBoard() {
    if (getChildByTag(kDeadBoardNoticeTag)) return;
    if (purchase::LifeSystem* lives = purchase::LifeSystem::getInstance()) lives->addLives(1);
    eng::UserDefault* store = eng::UserDefault::getInstance();
    store->setIntegerForKey("userConjianLife", store->getIntegerForKey("userConjianLife", 0) - 1);
    eng::Node* notice = eng::Label::createWithTTF("No move can ever be made on this board.\nYour life is kept.",
                                                  "w9_BG.TTF", 36);
    // Without the label an empty node carries the tag and the timer, so the level is still left
    // after the delay.
    if (!notice) notice = eng::Node::create();
    notice->setPosition(eng::VisibleRect::center());
    addChild(notice, 300000, kDeadBoardNoticeTag);
    notice->runAction(eng::Sequence::create(eng::DelayTime::create(kDeadBoardNoticeSeconds), eng::CallFunc::create([] {
                                                SceneFlow::replace(SceneFlow::Screen::WorldMap, 0.5f);
                                            })));
}

// The pointer is dropped at once while the sprite slides out and removes itself; a second call
// finds nothing to do.
void GameScene::hideLeftMoves() {
    if (!m_leftMoves) return;
    m_leftMoves->runAction(eng::Sequence::create(eng::MoveBy::create(1.f, Vec2(280, 0)), eng::RemoveSelf::create()));
    m_leftMoves = nullptr;
}

// -------------------------------------------------------------------- swipes

char GameScene::slideDirection(int dx, int dy) {
    // The longer axis decides and a tie counts as upright: (20, 20) gives 'w', (15, 3) gives 'd',
    // (14, 3) gives 0.
    if (std::abs(dx) > std::abs(dy)) return dx >= kSlideSideways ? 'd' : dx <= -kSlideSideways ? 'a' : 0;
    return dy >= kSlideUpright ? 'w' : dy <= -kSlideUpright ? 's' : 0;
}

// Needs both a won level and a board. Repeated taps set the same scale again and do not add up.
bool GameScene::hurryBonus() {
    if (!TopGame::win || !m_board) return false;
    eng::Director::getInstance()->getScheduler()->setTimeScale(kBonusHurry);
    return true;
}

void GameScene::endHurry() { eng::Director::getInstance()->getScheduler()->setTimeScale(1.f); }

// Answering false drops the whole touch, so a tap that hurries the bonus never becomes a swipe. A
// touch that hits no piece is still taken, with the begin cell left at (-1, -1).
bool GameScene::onTouchesBegan(eng::Touch* touch, eng::Event* /*event*/) {
    if (hurryBonus()) return false;
    if (KernelGame::ControlTouch || !m_board || tutorialPending()) return false;
    // A touch that ended while the board was locked left its cells behind;
    // a new touch starts from none.
    m_begin = m_end = Cell{-1, -1};
    // With a booster aimed no cell is recorded; onTouchesEnded() hands the touch to
    // toolTouchEnded().
    if (m_tool_index != 0) return true;
    const Vec2 point = m_board->convertToNodeSpace(touch->getLocation());
    m_startPoint = point;
    if (touchBeganOnTools(point)) return true;
    for (int row = 0; row < KernelGame::Row_InMap; ++row) {
        for (int col = 0; col < KernelGame::Col_InMap; ++col) {
            const CandyBox* piece = KernelGame::CandyBox_Arr[row][col];
            if (piece && piece->getBoxRect().containsPoint(point)) {
                m_begin = Cell{row, col};
                return true;
            }
        }
    }
    return true;
}

void GameScene::onTouchesMoved(eng::Touch* touch, eng::Event* /*event*/) {
    if (KernelGame::ControlTouch || m_tool_index != 0 || m_begin.first < 0 || !m_board) return;
    const Vec2 point = m_board->convertToNodeSpace(touch->getLocation());
    // Measured from the start of the touch, not from the last move, and cut to whole units: 14.9
    // to the right counts as 14 and is too short.
    const char direction = slideDirection(int(point.x - m_startPoint.x), int(point.y - m_startPoint.y));
    if (!direction) return;
    CandyBox* piece = m_board->getCandyItem(m_begin.first, m_begin.second);
    // At the board's edge there may be no neighbour; the end cell then stays as it was.
    if (const CandyBox* neighbour = m_board->getBox2ByDirection(piece, direction))
        m_end = Cell{neighbour->m_row, neighbour->m_col};
}

void GameScene::onTouchesEnded(eng::Touch* touch, eng::Event* /*event*/) {
    if (KernelGame::ControlTouch || !m_board) return;
    // Cells are remembered rather than pieces, so the pieces are looked up afresh at the moment of
    // the swap.
    if (m_begin.first >= 0 && m_end.first >= 0)
        m_board->SwapBox(m_board->getCandyItem(m_begin.first, m_begin.second),
                         m_board->getCandyItem(m_end.first, m_end.second));
    if (m_tool_index != 0) toolTouchEnded(m_board->convertToNodeSpace(touch->getLocation()));
    m_begin = m_end = Cell{-1, -1};
}

// Covers the class-wide state and the shared time scale; members of a living scene are not
// touched.
void GameScene::resetSceneState() {
    endHurry();
    GameScene_delegate = nullptr;
    m_tool_index = 0;
    ShowTipNum = 0;
}
