// The tutorial of the early levels: speech bubbles on a dimmed board, the
// pieces of the swipe to make raised above the dim with a finger showing it,
// "ok" buttons that hold the game until pressed, an arrow at the targets or
// at the booster being taught. A level's tutorial plays until it has been
// finished once ("ShowTip_<level>").
#include <algorithm>
#include <cmath>

#include "board/BoardSound.h"
#include "board/BoosterTools.h"
#include "board/CandyBox.h"
#include "board/EffBox.h"
#include "board/GameArt.h"
#include "board/KernelGame.h"
#include "board/ObstacleBox.h"
#include "board/RugBox.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "level/GameScene.h"
#include "level/TopGame.h"

using eng::Vec2;

// One follow-up tip. NewShowTip() finds it by the level and the current ShowTipNum, which counts
// down, so a level's tips play from its highest step to its lowest.
struct GameScene::TipStep {
    int level;
    int step;
    TipBubble who;
    const char* text;
    // The step's "ok" ends the tutorial, with the arrow at the targets.
    bool atTargets;
};

namespace {

// Children of the tip layer.
constexpr int kBlockerTag = 2;
// Arrows on the tip layer go away with the layer; the one on the display has its own tag because
// it has to be removed separately.
constexpr int kArrowTag = 3;
// The words inside a bubble.
constexpr int kTextTag = 4;
// On the display while its targets are shown: the arrow and the dim over the
// rest of it.
constexpr int kHudArrowTag = 5557;
constexpr int kHudDimTag = 5558;
// Above the display's dim and above the raised targets, so the arrow is not covered by either.
constexpr int kHudArrowZ = 1400;
constexpr int kHudDimZ = 1000;
// The display's picture reaches this far below its origin.
constexpr float kHudBottom = -165.f;
// The raises have to carry a child of the display over kHudDimZ: a target icon at 2 comes to 1102,
// above the dim at 1000.
constexpr int kTargetRaise = 1100;
constexpr int kCaptionRaise = 1050;
// Added when the booster is raised and subtracted when it is lowered, so its own z-order need not
// be stored.
constexpr int kToolRaise = 1000;
constexpr Vec2 kFingerOffset(40, -40);
// Seconds for one way; there and back takes 1.2.
constexpr float kFingerLeg = 0.6f;
constexpr float kSlide = 300.f;
constexpr float kSlideTime = 0.3f;
constexpr float kFontSize = 24.f;
const eng::Color3B kTextColour(26, 130, 65);
// The bubble picture and the speaker standing beside it.
constexpr float kBubbleHeight = 200.f;
constexpr float kSpeakerX = 320.f;
// Moves the group away from its speaker to balance the two: the girl stands at -320 in a group
// shifted by 40, so she ends up 280 left of the middle.
constexpr float kGroupShift = 40.f;
constexpr float kTextWidth = 460.f;
// How far the "ok" on the bubble's lower edge reaches below it, with a margin.
constexpr float kOkOverhang = 50.f;
// The highest step for which ShowTip_InMap() reads a cell list; step 6 uses index 5.
constexpr int kMaxStep = 6;

constexpr const char* kOk = "ok";

// The follow-up tips, by level and step.
const GameScene::TipStep kFollowUps[] = {
    {1, 3, GameScene::TipBubble::Girl, "Match 3 same color candies\nto collect it.", false},
    {1, 2, GameScene::TipBubble::Girl, "Well done,match\nthis 3 blue candies", false},
    {1, 1, GameScene::TipBubble::Man, "This is target of this\nlevel,finish it.", true},
    {2, 6, GameScene::TipBubble::Girl, "Match 4 candies,\nget a line prop", false},
    {2, 5, GameScene::TipBubble::Girl, "clean it,and all candies\nin line will be clean.", false},
    {2, 4, GameScene::TipBubble::Girl, "Match L or T candies,\nget a cross prop", false},
    {2, 3, GameScene::TipBubble::Girl, "clean it,all candies of\ncross line will be clean", false},
    {3, 1, GameScene::TipBubble::Girl, "clean it,all same\ncandies will be clean", false},
    {6, 2, GameScene::TipBubble::Man, "clean candies around of it", false},
    {6, 1, GameScene::TipBubble::Man, "The honey can add 2\nnumber to candies", false},
    {11, 2, GameScene::TipBubble::Man, "Match 3 one layer cake,\nget a two layer cake.", false},
    {11, 1, GameScene::TipBubble::Man, "Match 3 two layer cake,\nget a three layer cake", false},
    {11, 0, GameScene::TipBubble::Man, "The target need one\nmore three layer cake", true},
    {20, 1, GameScene::TipBubble::Man, "Clean candies on the pulp,\nsmear pulp on the map", false},
    {20, 0, GameScene::TipBubble::Man, "good,finish the target", true},
    {30, 0, GameScene::TipBubble::Man, "make the pitaya drop off\nlast line to collect it", false},
};

// Nothing for a step without a tip; NewShowTip() then tries the next lower one.
const GameScene::TipStep* followUp(int level, int step) {
    for (const GameScene::TipStep& s : kFollowUps)
        if (s.level == level && s.step == step) return &s;
    return nullptr;
}

// The lowest step the level's follow-ups reach; below it the tutorial is done.
int lastStep(int level) {
    // Level 2 gives 3 and level 11 gives 0. A level without follow-ups gives -1, which is why -1
    // also serves as the "none yet" mark.
    int last = -1;
    for (const GameScene::TipStep& s : kFollowUps)
        if (s.level == level && (last < 0 || s.step < last)) last = s.step;
    return last;
}

// Level 3 is kept under "ShowTip_3".
std::string tipKey(int level) { return "ShowTip_" + std::to_string(level); }

// Lifts a piece above the tip layer unless it is there already.
void raise(eng::Node* piece, int by) {
    // Empty grid places come in as null and are passed over. The test on the z-order keeps a piece
    // named twice from being raised twice.
    if (piece && piece->getLocalZOrder() <= GameScene::kTipLayerZ - 1)
        piece->setLocalZOrder(piece->getLocalZOrder() + by);
}

void lower(eng::Node* piece, int normal) {
    // Sets the normal z-order outright instead of subtracting, because the raise depends on the
    // step and on whether the cell was part of the swipe. Pieces below the tip layer are left
    // alone.
    if (piece && piece->getLocalZOrder() >= GameScene::kTipLayerZ) piece->setLocalZOrder(normal);
}

// The two moves cancel out, so the arrow swings around its place without drifting however long it
// runs.
eng::Action* bob(Vec2 by) {
    return eng::RepeatForever::create(
        eng::Sequence::create(eng::MoveBy::create(0.4f, by), eng::MoveBy::create(0.4f, Vec2(-by.x, -by.y))));
}

}  // namespace

// ------------------------------------------------------------------- state

bool GameScene::isTipLevel() const {
    // Each level listed here has its opening in showOpeningOf(); one added only here would get no
    // opening tip.
    switch (TopGame::m_level) {
        case 1:
        case 2:
        case 3:
        case 6:
        case 8:
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
        case 20:
        case 30: return true;
        default: return false;
    }
}

// A level with nothing stored counts as wanted, so the tutorial plays on a first visit.
bool GameScene::tipsWanted(int level) { return eng::UserDefault::getInstance()->getBoolForKey(tipKey(level), true); }

// Flushed at once, so that a finished tutorial does not depend on a later save.
void GameScene::setTipsDone(int level) {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    store->setBoolForKey(tipKey(level), false);
    store->flush();
}

// ShowTipCenter() ends this state by setting m_tipsOpened, whether or not it has a tip to show.
// Until then onTouchesBegan() refuses touches.
bool GameScene::tutorialPending() const { return !m_tipsOpened && isTipLevel() && tipsWanted(TopGame::m_level); }

// These levels follow their own path: NewShowTip() shows nothing for them, and RemoveTip() does
// not mark them done.
bool GameScene::boosterTipLevel() const { return booster::taughtInLevel(TopGame::m_level) != 0; }

// ------------------------------------------------------------ the pieces

eng::MenuItemSprite* GameScene::createButton(const std::string& title) {
    // Made without a callback; the caller sets one. If the label cannot be made, the button comes
    // back without a title.
    eng::MenuItemSprite* button = gameButton("blue_btn1.png", "blue_btn2.png", nullptr);
    if (eng::Label* label = eng::Label::createWithTTF(title, "w9_BG.TTF", kFontSize + 6)) {
        const eng::Size size = button->getContentSize();
        label->setPosition(Vec2(size.width / 2, size.height / 2));
        button->addChild(label, 10);
    }
    return button;
}

eng::Node* GameScene::speechBubble(TipBubble who, Vec2 position, const std::string& text, bool fromLeft, float offset) {
    // Returned without a parent, so the caller has to add it to the board. The parts are laid out
    // around the group's origin, which is the middle of the bubble.
    eng::Node* group = eng::Node::create();
    group->addChild(gameSprite("ShowTip_bgNew.png"), 0);
    eng::Sprite* speaker = gameSprite(who == TipBubble::Girl ? "ShowTip_gril.png" : "ShowTip_man.png");
    // The girl stands left of her words, the man right of his.
    speaker->setPosition(Vec2(who == TipBubble::Girl ? -kSpeakerX : kSpeakerX, -10));
    group->addChild(speaker, 1);
    // The width is fixed and the height left at 0, so long text wraps and grows downwards and
    // upwards around its centre.
    if (eng::Label* label = eng::Label::createWithTTF(text, "w9_BG.TTF", kFontSize, eng::Size(kTextWidth, 0),
                                                      eng::TextHAlignment::CENTER)) {
        label->setColor(kTextColour);
        label->setPosition(Vec2(offset, 0));
        group->addChild(label, 2, kTextTag);
    }
    // For a position at x 40 coming from the left, the group starts at -260 and arrives in 0.3
    // seconds.
    group->setPosition(position + Vec2(fromLeft ? -kSlide : kSlide, 0));
    group->runAction(eng::MoveTo::create(kSlideTime, position));
    return group;
}

eng::Node* GameScene::girlMessage(Vec2 position, const std::string& text, bool fromLeft, float offset) {
    return speechBubble(TipBubble::Girl, position, text, fromLeft, offset);
}

eng::Node* GameScene::manMessage(Vec2 position, const std::string& text, bool fromLeft, float offset) {
    return speechBubble(TipBubble::Man, position, text, fromLeft, offset);
}

// Replaces an earlier layer and bubble, so a new tip can follow directly on an old one. Raised
// pieces and the finger are not touched; clearTipOverlay() handles those. Gives nothing without a
// board.
eng::LayerColor* GameScene::addTipLayer(bool besideDisplay) {
    if (!m_board) return nullptr;
    m_board->removeChildByTag(kTipLayerTag);
    // The bubble is a child of the board, not of the layer, so removing the layer would leave it
    // behind.
    m_board->removeChildByTag(kTipBubbleTag);
    const eng::Director* director = eng::Director::getInstance();
    const eng::Size visible = director->getVisibleSize();
    const Vec2 origin = m_board->convertToNodeSpace(director->getVisibleOrigin());
    // Beside the display the layer ends at the display's lower edge: with the display at y 400 and
    // the origin at -480 the height is 400 - 165 + 480 = 715. It is held at 0 should the edge lie
    // below the origin.
    float height = visible.height;
    // While the display is lifted above the dim, it dims itself; the layer stops
    // below it.
    if (besideDisplay)
        if (const TopGame* hud = TopGame::getTopGame())
            height = std::max(0.f, hud->getPositionY() + kHudBottom - origin.y);
    // Partly transparent, so the board stays visible beneath the dim.
    eng::LayerColor* layer = eng::LayerColor::create(eng::Color4B(0, 0, 0, 150), visible.width, height);
    layer->setPosition(origin);
    m_board->addChild(layer, kTipLayerZ, kTipLayerTag);
    return layer;
}

// Reads m_raisedCells, so ShowTip_InMap() has to run before the bubble is shown. With no cells and
// no markers to avoid, the bubble sits at 100.
Vec2 GameScene::bubblePosition() const {
    float y = 100;
    // A tip without cells of its own talks about what the last move made (the
    // colour marker of level 3): keep clear of the board's markers then.
    CellList clearOf = m_raisedCells;
    if (m_board && clearOf.empty())
        for (int row = 0; row < KernelGame::Row_InMap; ++row)
            for (int col = 0; col < KernelGame::Col_InMap; ++col)
                if (m_board->EffBox_Arr[row][col]) clearOf.emplace_back(row, col);
    if (m_board && !clearOf.empty()) {
        // Starting values beyond the board's coordinates, so the first cell replaces both.
        float low = 1e9f, high = -1e9f;
        for (const Cell& c : clearOf) {
            const float at = m_board->getPoint(c.first, c.second).y;
            low = std::min(low, at);
            high = std::max(high, at);
        }
        // Clear of the raised cells, "ok" included: below them when they lie
        // high, above otherwise.
        const float gap = kCellSize / 2 + kBubbleHeight / 2 + kOkOverhang;
        // If kCellSize were 80, the gap would be 40 + 100 + 50 = 190. Cells between 120 and 200
        // have their middle at 160, so the bubble goes below them, to 120 - 190 = -70.
        y = (low + high) / 2 > 0 ? low - gap : high + gap;
    }
    return Vec2(0, y);
}

// Needs a tip layer from addTipLayer(); without one it shows nothing and gives null. It can be
// called again on the same layer, as the chained tips do. `then` is used only together with an
// "ok".
eng::Node* GameScene::showBubble(TipBubble who, const std::string& text, bool withOk, std::function<void()> then) {
    eng::Node* layer = m_board ? m_board->getChildByTag(kTipLayerTag) : nullptr;
    if (!layer) return nullptr;
    // The last bubble and its blocker go first, so a bubble without "ok" following one with it
    // opens the board to touches again.
    m_board->removeChildByTag(kTipBubbleTag);
    layer->removeChildByTag(kBlockerTag);
    m_tipButton = nullptr;
    const bool girl = who == TipBubble::Girl;
    const Vec2 at = bubblePosition() + Vec2(girl ? kGroupShift : -kGroupShift, 0);
    eng::Node* bubble = girl ? girlMessage(at, text, true, 0) : manMessage(at, text, false, 0);
    m_board->addChild(bubble, kTipBubbleZ, kTipBubbleTag);
    if (!withOk) return bubble;

    // Nothing beneath the bubble takes a touch until "ok" is pressed.
    eng::SwallowLayer* blocker = eng::SwallowLayer::create();
    blocker->setOpacity(0);
    blocker->setPosition(Vec2(0, 0));
    // A child of the tip layer, so it disappears with it. The "ok" stays reachable because its
    // bubble lies higher on the board than the layer.
    layer->addChild(blocker, 1, kBlockerTag);
    // The words make room for the button on the bubble's lower edge.
    if (eng::Node* words = bubble->getChildByTag(kTextTag)) words->setPositionY(20);
    eng::MenuItemSprite* ok = createButton(kOk);
    ok->setPosition(Vec2(0, -kBubbleHeight / 2));
    // `then` is copied into the scheduled call, because running it can remove the bubble, and with
    // it the button that holds this callback.
    ok->setCallback([this, then = std::move(then)](eng::Ref*) {
        // Cleared by the first press and by clearTipOverlay(), so a second press, or one after the
        // tip has gone, does nothing.
        if (!m_tipButton) return;
        m_tipButton = nullptr;
        playBoardSound("btn_click.mp3");
        // The menu is still handling the touch: change the tip once it is done.
        scheduleOnce(
            [then](float) {
                if (then) then();
            },
            0.f, "tip_ok");
    });
    bubble->addChild(eng::Menu::create(ok), 3);
    m_tipButton = ok;
    return bubble;
}

// `up` also chooses the place: an arrow pointing up belongs to the display, one pointing down to
// the tip layer. Each swings 15 units in the direction it points.
void GameScene::pointArrowAt(eng::Node* parent, Vec2 at, bool up) {
    if (!parent) return;
    eng::Sprite* arrow = gameSprite("help_arrow.png");
    // The picture points down.
    if (up) arrow->setRotation(180);
    arrow->setPosition(at);
    parent->addChild(arrow, up ? kHudArrowZ : 3, up ? kHudArrowTag : kArrowTag);
    arrow->runAction(bob(Vec2(0, up ? 15.f : -15.f)));
}

// ------------------------------------------------------- raising and lowering

bool GameScene::ShowTip_InMap() {
    // Cleared before the early return, so bubblePosition() does not steer around the cells of an
    // earlier tip.
    m_raisedCells.clear();
    // Step 3 reads the lists at index 2. Step 0 and negative steps have no list and end at the
    // range check.
    const int tip = ShowTipNum % 10;
    if (!m_board || tip < 1 || tip > kMaxStep) return false;
    CellList& swipe = m_tipCells.first[tip - 1];
    CellList& lit = m_tipCells.second[tip - 1];
    // The pieces of a cell rise by the same amount and so keep their order: in step 2 a candy at 3
    // and a rug at 2 come to 5 and 4 above kTipLayerZ. Swipe cells go higher still.
    const int by = kTipLayerZ + ShowTipNum;
    for (const Cell& c : lit) {
        const int row = c.first, col = c.second;
        // The cells come from the map, and one outside the grid would index past the arrays.
        if (!KernelGame::inGrid(row, col)) continue;
        const bool onSwipe = std::find(swipe.begin(), swipe.end(), c) != swipe.end();
        raise(KernelGame::CandyBox_Arr[row][col], by + (onSwipe ? tutorial::kSwipeRaise : 0));
        raise(KernelGame::ObstacleBox_Arr[row][col], by);
        raise(KernelGame::RugBox_Arr[row][col], by);
        raise(KernelGame::TangjiangBox_Arr[row][col], by);
        raise(m_board->EffBox_Arr[row][col], by);
        m_raisedCells.push_back(c);
    }
    // The finger only shows a swipe the board would keep; a step whose swipe
    // has gone (or never was) is read and dismissed instead.
    const bool shown = swipe.size() == 2 && m_board->swapMakesRun(swipe[0], swipe[1]);
    // The finger runs from the first cell to the second and back, shifted by the same offset at
    // both ends. An older finger is removed first.
    if (shown) {
        const Vec2 from = m_board->getPoint(swipe[0].first, swipe[0].second) + kFingerOffset;
        const Vec2 to = m_board->getPoint(swipe[1].first, swipe[1].second) + kFingerOffset;
        m_board->removeChildByTag(kFingerTag);
        eng::Sprite* finger = gameSprite("finger.png");
        finger->setPosition(from);
        m_board->addChild(finger, kFingerZ, kFingerTag);
        finger->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::MoveTo::create(kFingerLeg, to), eng::MoveTo::create(kFingerLeg, from))));
    }
    // These are the scene's own lists, taken by reference, so a step's cells serve once. A second
    // call for the same step raises nothing and answers false.
    swipe.clear();
    lit.clear();
    return shown;
}

// Raising and lowering have to pair up exactly, since the z-orders are shifted by fixed amounts;
// m_targetsRaised turns a repeated call into nothing.
void GameScene::raiseTargets(bool up) {
    TopGame* hud = TopGame::getTopGame();
    if (!hud || up == m_targetsRaised) return;
    m_targetsRaised = up;
    const int sign = up ? 1 : -1;
    auto shift = [sign](eng::Node* node, int by) {
        // The same amount is added or taken away by the sign. Unused target slots are null and
        // skipped.
        if (node) node->setLocalZOrder(node->getLocalZOrder() + sign * by);
    };
    for (int i = 0; i < TopGame::kSlots; ++i) {
        shift(TopGame::m_target_sp[i], kTargetRaise);
        shift(TopGame::m_target_tick[i], kTargetRaise);
        shift(TopGame::m_target_lab[i], kTargetRaise);
    }
    shift(hud->targetCaption(), kCaptionRaise);
    shift(hud->targetBackground(), kCaptionRaise);
    if (up) {
        // The display comes above the tip layer and dims all of itself but the
        // targets.
        m_hudZ = hud->getLocalZOrder();
        // One above the tip layer, so the display escapes the board's dim. Its earlier z-order is
        // kept in m_hudZ for the way back.
        hud->setLocalZOrder(kTipLayerZ + 1);
        const eng::Director* director = eng::Director::getInstance();
        const eng::Size visible = director->getVisibleSize();
        const Vec2 corner = hud->convertToNodeSpace(director->getVisibleOrigin() + Vec2(0, visible.height));
        // Reaches from the display's lower edge up to the top of the screen: with the top left
        // corner at y 60 in display space the height is 60 + 165 = 225.
        auto* dim = eng::LayerColor::create(eng::Color4B(0, 0, 0, 150), visible.width, corner.y - kHudBottom);
        dim->setPosition(Vec2(corner.x, kHudBottom));
        hud->addChild(dim, kHudDimZ, kHudDimTag);
    } else {
        hud->setLocalZOrder(m_hudZ);
        // The dim and the arrow are children of the display, so removing the tip layer would not
        // take them away.
        hud->removeChildByTag(kHudDimTag);
        hud->removeChildByTag(kHudArrowTag);
    }
}

void GameScene::showTargetsArrow() {
    Vec2 at(0, 0);
    int count = 0;
    for (eng::Sprite* icon : TopGame::m_target_sp)
        if (icon) at = at + icon->getPosition(), ++count;
    // Without target icons there is nothing to point at, and the average below would divide by
    // zero.
    if (count == 0) return;
    // Centred under the icons: two at (-60, -40) and (60, -40) put the arrow at (0, -145).
    at = Vec2(at.x / float(count), at.y / float(count) - 105);
    pointArrowAt(TopGame::getTopGame(), at, true);
}

// Can be called with no tip showing: each part is either guarded by its own flag or removes by
// tag. It does not count the step; RemoveTip() does that.
void GameScene::clearTipOverlay() {
    m_tipButton = nullptr;
    m_raisedCells.clear();
    raiseTargets(false);
    if (!m_board) return;
    // The flag keeps kToolRaise from being subtracted from a booster that was not raised, or twice
    // from one that was.
    if (m_toolRaised) {
        m_toolRaised = false;
        const int tool = booster::taughtInLevel(TopGame::m_level);
        for (eng::Node* node : {m_board->toolFrame(tool), static_cast<eng::Node*>(m_board->toolIcon(tool))})
            if (node) node->setLocalZOrder(node->getLocalZOrder() - kToolRaise);
    }
    m_board->removeChildByTag(kTipLayerTag);
    m_board->removeChildByTag(kTipBubbleTag);
    m_board->removeChildByTag(kFingerTag);
    // The whole grid is walked rather than the raised cells, because a raised piece may have moved
    // since. The numbers are the normal z-orders of each kind of piece.
    for (int row = 0; row < KernelGame::Row_InMap; ++row) {
        for (int col = 0; col < KernelGame::Col_InMap; ++col) {
            lower(KernelGame::CandyBox_Arr[row][col], 3);
            lower(KernelGame::ObstacleBox_Arr[row][col], 4);
            lower(KernelGame::RugBox_Arr[row][col], 2);
            lower(KernelGame::TangjiangBox_Arr[row][col], 1);
            lower(m_board->EffBox_Arr[row][col], 2);
        }
    }
}

// Ends the tip on screen and counts it off. Without a tip layer only a leftover finger is removed,
// and the step counter stays.
void GameScene::RemoveTip() {
    if (!m_board) return;
    if (!m_board->getChildByTag(kTipLayerTag)) {
        m_board->removeChildByTag(kFingerTag);
        return;
    }
    clearTipOverlay();
    --ShowTipNum;
    const int level = TopGame::m_level;
    // Level 2 has 3 as its lowest step: taking that tip away brings the counter to 2, and the
    // tutorial is stored as done.
    if (!boosterTipLevel() && tipsWanted(level) && ShowTipNum < lastStep(level)) setTipsDone(level);
}

// Leaves the step counter alone; NewShowTip() stays silent afterwards because the level's tips are
// no longer wanted.
void GameScene::finishTutorial() {
    clearTipOverlay();
    setTipsDone(TopGame::m_level);
}

// ------------------------------------------------------------------ the tips

void GameScene::ShowTipCenter() {
    // With nothing to teach, the flag is still set, so that tutorialPending() cannot hold touches
    // back.
    if (!m_board || !isTipLevel() || !tipsWanted(TopGame::m_level)) {
        m_tipsOpened = true;
        return;
    }
    // The goal banner takes every touch and covers the middle: the first tip
    // comes once it has gone, so its "ok" can be pressed.
    if (const TopGame* hud = TopGame::getTopGame(); hud && hud->goalBannerShown()) {
        // Looks again every tenth of a second. m_tipsOpened is still false meanwhile, so the board
        // stays closed to touches.
        scheduleOnce([this](float) { ShowTipCenter(); }, 0.1f, "tutorial_start");
        return;
    }
    // Has to be set before an "ok" of the opening can lead to NewShowTip(), which shows nothing
    // while the tutorial is pending.
    m_tipsOpened = true;
    showOpeningOf(TopGame::m_level);
}

// Sets the step the level counts down from and shows its first bubble. An opening ended by
// RemoveTip() uses up a step; one ended by clearTipOverlay() does not, so its first follow-up has
// the starting number.
void GameScene::showOpeningOf(int level) {
    constexpr auto girl = TipBubble::Girl;
    constexpr auto man = TipBubble::Man;
    // Read, then the swipe the tip raised is made (or, without one, play goes
    // on).
    auto guided = [this](TipBubble who, const char* text, bool withOk, std::function<void()> afterOk) {
        // The order counts: the bubble needs the layer to exist, and its place depends on the
        // cells just raised.
        addTipLayer();
        const bool swipe = ShowTip_InMap();
        // Without a swipe to wait for, `withOk` and `afterOk` are put aside: the bubble gets an
        // "ok" that removes the tip, or it could not be dismissed.
        if (!swipe) {
            showBubble(who, text, true, [this] { RemoveTip(); });
            return;
        }
        showBubble(who, text, withOk, std::move(afterOk));
    };
    // Takes away the words and the blocker but keeps the dim, the raised pieces and the finger, so
    // the swipe can now be made. The layer stays for RemoveTip() to find.
    auto dismissBubble = [this] {
        m_board->removeChildByTag(kTipBubbleTag);
        if (eng::Node* layer = m_board->getChildByTag(kTipLayerTag)) layer->removeChildByTag(kBlockerTag);
    };
    switch (level) {
        case 1:
            ShowTipNum = 3;
            addTipLayer();
            // Three bubbles follow each other on one layer. The last "ok" clears it before
            // NewShowTip(), which would otherwise see a tip still showing and stop.
            showBubble(girl, "    Welcome to the candy world.", true, [this] {
                showBubble(girl, "Hello,I'm candy cooker.", true, [this] {
                    showBubble(girl, "I'm very like eat candies,\nlet's collect it.", true, [this] {
                        clearTipOverlay();
                        NewShowTip();
                    });
                });
            });
            break;
        case 2:
            ShowTipNum = 6;
            addTipLayer(true);
            raiseTargets(true);
            showTargetsArrow();
            showBubble(man, "target on this level:\ncollect 20 red and\npurple candies.", true, [this] {
                clearTipOverlay();
                NewShowTip();
            });
            break;
        case 3:
            // This opening is step 2 itself; once RemoveTip() has counted it off, the follow-up
            // for step 1 is next.
            ShowTipNum = 2;
            guided(girl, "match 5 candies,\nget a color prop", false, nullptr);
            break;
        case 6:
            ShowTipNum = 3;
            guided(girl, "This is peanut candy.", true, dismissBubble);
            break;
        case 11:
            ShowTipNum = 2;
            addTipLayer();
            showBubble(man, "Let's tell you how\nto make cake.", true, [this] {
                clearTipOverlay();
                NewShowTip();
            });
            break;
        case 20:
            ShowTipNum = 2;
            guided(man, "This is pulp,it's\nblood of candy.", true, dismissBubble);
            break;
        case 30:
            ShowTipNum = 2;
            // The second bubble has no "ok", and showing it removes the blocker, which frees the
            // board for the swipe.
            guided(girl, "This is Pitaya,let's tell\nyou how to collect it.", true,
                   [this] { showBubble(girl, "clean these candies,\nmake pitaya drop down.", false, nullptr); });
            break;
        case 8:
        case 12:
        case 13:
        case 14:
        case 15: {
            static const char* const kTexts[] = {
                "   You get 3 shovel,let me\n  show you how to use",
                "   You get 3 bomb,let me\n  show you how to use",
                "   You get 3 vacuum cleaner,\n  let me show you how to use",
                "   You get 3 hammer,let me\n  show you how to use",
                "   You get 3 cream,let me\n   show you how to use",
            };
            ShowTipNum = 2;
            addTipLayer();
            // The texts are in order of booster number from 1, so the five levels grouped here
            // must each teach a booster from 1 to 5.
            showBubble(girl, kTexts[booster::taughtInLevel(level) - 1], true, [this] {
                // Brings the counter from 2 to 1, so the cells ShowToolsTip() raises later are
                // those of step 1.
                RemoveTip();
                showToolChoice();
            });
            break;
        }
        default: break;
    }
}

// "Touch to choose it.": the taught booster shows above the dim, the arrow on
// it.
void GameScene::showToolChoice() {
    const int tool = booster::taughtInLevel(TopGame::m_level);
    eng::LayerColor* layer = addTipLayer();
    if (!layer || !tool) return;
    eng::Node* frame = m_board->toolFrame(tool);
    eng::Sprite* icon = m_board->toolIcon(tool);
    for (eng::Node* node : {frame, static_cast<eng::Node*>(icon)})
        if (node) node->setLocalZOrder(node->getLocalZOrder() + kToolRaise);
    // Tells clearTipOverlay() to take kToolRaise off again.
    m_toolRaised = true;
    // The icon is placed in board space but the arrow is a child of the layer, so the layer's
    // position is taken off: an icon at (100, -300) and a layer at (-320, -480) give (420, 265).
    if (icon) pointArrowAt(layer, icon->getPosition() + Vec2(0, 85) - layer->getPosition(), false);
    showBubble(TipBubble::Girl, "Touch to choose it.", false, nullptr);
}

// Reacts only to the booster this level teaches. The new layer replaces the one from
// showToolChoice(), while the booster itself stays raised until the overlay is cleared.
void GameScene::ShowToolsTip(int tool) {
    if (!m_board || !booster::isTool(tool) || tool != booster::taughtInLevel(TopGame::m_level)) return;
    eng::LayerColor* layer = addTipLayer();
    ShowTip_InMap();
    // The answer about a swipe is not needed here, only the lit cells. The arrow points at the
    // first of them; with none, the bubble comes without an arrow.
    if (!m_raisedCells.empty()) {
        const Cell& c = m_raisedCells.front();
        pointArrowAt(layer, m_board->getPoint(c.first, c.second) + Vec2(0, 80) - layer->getPosition(), false);
    }
    showBubble(TipBubble::Girl, "Choose where to use it", false, nullptr);
}

void GameScene::NewShowTip() {
    if (!m_board || tutorialPending() || !isTipLevel() || boosterTipLevel()) return;
    const int level = TopGame::m_level;
    // One tip at a time; a turn end while one shows leaves it.
    if (!tipsWanted(level) || m_board->getChildByTag(kTipLayerTag)) return;
    // Steps without a tip of their own are passed over.
    for (; ShowTipNum >= 0; --ShowTipNum) {
        // On level 30 the opening leaves the counter at 1, which has no tip, so it moves on to 0.
        // If no lower step has one either, the counter ends at -1.
        if (const TipStep* step = followUp(level, ShowTipNum)) {
            showFollowUp(*step);
            return;
        }
    }
}

void GameScene::showFollowUp(const TipStep& step) {
    if (step.atTargets) {
        addTipLayer(true);
        raiseTargets(true);
        showTargetsArrow();
        // The tutorial ends with this "ok" rather than with a move, and finishTutorial() also
        // lowers the targets again.
        showBubble(step.who, step.text, true, [this] { finishTutorial(); });
        return;
    }
    addTipLayer();
    const bool swipe = ShowTip_InMap();
    // With a swipe on show there is no "ok" and the callback goes unused; the tip then waits for
    // RemoveTip() to be called.
    showBubble(step.who, step.text, !swipe, [this] { RemoveTip(); });
    // Stored as done as soon as it is shown, without waiting for the tip to be removed.
    if (step.level == 30 && step.step == 0) setTipsDone(step.level);
}
