/*
 * Runs the display above the board and keeps the state of the level being played: moves, targets,
 * score, stars and the win. createOnBoard builds the display, start sets the counters for a play,
 * and the board then reports through updateWhere, CollectCandy and AddScore. Each collection
 * raises the counts at once and from them the bar and the stars, while the slot labels wait for
 * the flying icons. A win goes through showHeroTime, which stores it before the bonus, and
 * toOverScene, which stores the final stars and opens the result screen. Much of the state is
 * static, so one display at a time owns it.
 */
#include "level/TopGame.h"
#include "engine/Resets.h"

#include <algorithm>
#include <string>

#include "board/BoardSound.h"
#include "board/GameArt.h"
#include "board/KernelGame.h"
#include "economy/LifeSystem.h"
#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Animation.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/ProgressTimer.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/VisibleRect.h"
#include "host/MyJniHelper.h"
#include "level/AudioSystem.h"
#include "level/GameScene.h"
#include "level/OverScene.h"
#include "level/PanelParts.h"
#include "level/SceneFlow.h"
#include "storage/PropSystemZOP.h"
#include "storage/VellumFileUtils.h"

using eng::Vec2;

// A reference to the board's own play state, as are the others like it below: a write on either
// side is seen at once by the other, and nothing has to be copied.
int& TopGame::m_level = PlayState::level;
int TopGame::m_star = 0;
int& TopGame::m_moves = PlayState::moves;
_Target*& TopGame::m_targets = PlayState::targets;
int& TopGame::m_target_num = PlayState::targetNum;
std::vector<int>& TopGame::m_scores = PlayState::scores;
int TopGame::m_last_scores[20] = {};
_Show*& TopGame::m_show = PlayState::show;
int& TopGame::m_show_num = PlayState::showNum;
bool& TopGame::win = PlayState::win;
bool TopGame::m_battle = false;
// While set, a stored win gives one life back; storeWin clears it so that the life is returned
// once.
bool TopGame::m_lifeSpent = false;
// Keeps the one-time part of storeWin from running twice in one play; start opens it again.
bool TopGame::s_winStored = false;
int TopGame::m_init_tool[3] = {};
int TopGame::Game_Score = 0;
eng::Label* TopGame::Game_ScoreLab = nullptr;
eng::Label* TopGame::lab_moves_times = nullptr;
// The slot arrays hold null where the level has no target or a label's font is missing, so their
// users test before touching a node.
eng::Sprite* TopGame::m_target_sp[kSlots] = {};
eng::Sprite* TopGame::m_target_tick[kSlots] = {};
eng::Label* TopGame::m_target_lab[kSlots] = {};
eng::SkeletonAnimation* TopGame::Girl_Person = nullptr;
TopGame* TopGame::m_topGame = nullptr;

namespace {

constexpr int kGoalBannerTag = 1112;
// The three praise tags let a stronger praise take the weaker ones off the screen.
constexpr int kGoodTag = -3665;
constexpr int kWonderfulTag = -3666;
constexpr int kPerfectTag = -3667;
// The character's animations, by their place in "sweetchefgirl.skel".
constexpr int kIdleAnimation = 2;
constexpr int kJumpAnimation = 3;
// The display slides this far down into view when the board is built.
constexpr float kSlideIn = 82.f;
// Above the board's pieces and effects.
constexpr int kBoardZ = 200;
// The gear of the settings buttons, in screen space.
const Vec2 kSettingsGear(55, 55);

// Icons fly one after another: the flight time cycles through four lengths.
int s_flights = 0;
// PersonEat alternates its two eating animations, starting with the second.
int s_eatCounter = 1;

const eng::ResetRegistrar g_levelStateReset(
    "level state", [] { TopGame::resetLevelState(); }, eng::reset_order::kGame, [] { return TopGame::describeLevelState(); });

eng::Size visibleSize() { return eng::Director::getInstance()->getVisibleSize(); }

float iconScaleFor(int code) { return code == code::kJamTarget ? 0.6f : 0.8f; }

// A target's count sits on its icon's lower right corner like a badge, in
// the gold font with its dark rim, so it reads on the cream panel.
const char* const kTargetFont = "font_2.fnt";
constexpr float kTargetLabelScale = 0.7f;
const Vec2 kTargetLabelOffset(26, -22);

// The progress bar lies below the character's medallion, between the
// display's scalloped edge and the board.
const Vec2 kBarAt(0, -182);
// The bar percentage at which each star is reached: each marker sits on
// the bar where the fill earns it.
constexpr float kStarPercent[3] = {40, 58, 85};

// Slot positions by the number of targets.
const Vec2 kSlotTable[4][4] = {
    {Vec2(-250, -45)},
    {Vec2(-300, -45), Vec2(-200, -45)},
    {Vec2(-300, -10), Vec2(-250, -80), Vec2(-200, -10)},
    {Vec2(-300, -10), Vec2(-200, -10), Vec2(-300, -80), Vec2(-200, -80)},
};

// The labels are null when their font could not be loaded; the display then works without the
// text.
void setText(eng::Label* label, int value) {
    if (label) label->setString(std::to_string(value));
}

}  // namespace

// ------------------------------------------------------------- construction

void TopGame::clearSlotNodes() {
    for (int i = 0; i < kSlots; ++i) {
        m_target_sp[i] = nullptr;
        m_target_tick[i] = nullptr;
        m_target_lab[i] = nullptr;
    }
}

TopGame* TopGame::create() {
    auto* hud = new TopGame();
    if (hud->init()) {
        // From here the parent's reference keeps the display alive, so the caller must add it to a
        // node before the pool is drained.
        hud->autorelease();
        return hud;
    }
    delete hud;
    return nullptr;
}

TopGame* TopGame::createOnBoard(eng::Node* board) {
    TopGame* hud = create();
    if (!hud) return nullptr;
    // It starts half a screen above the board's origin and slides down by kSlideIn. screenToHud
    // reckons with the place where this slide ends.
    hud->setPosition(Vec2(0, visibleSize().height / 2));
    board->addChild(hud, kBoardZ);
    setTopGame(hud);
    hud->runAction(eng::MoveBy::create(0.5f, Vec2(0, -kSlideIn)));
    return hud;
}

TopGame::~TopGame() {
    // On a change of scene the next display can be built before this one is destroyed. The static
    // pointers then belong to the newer one and must be left alone.
    if (m_topGame != this) return;
    m_topGame = nullptr;
    Game_ScoreLab = nullptr;
    lab_moves_times = nullptr;
    clearSlotNodes();
    Girl_Person = nullptr;
}

bool TopGame::init() {
    if (!Layer::init()) return false;
    // The class-wide nodes are this display's from now on.
    m_topGame = this;
    m_starsShown = 0;
    m_collectibleCount = 0;
    addChild(gameSprite("youxi_top01.png"), 100);
    buildPersonPanel();
    buildSettings();
    buildProgressBar();
    buildTargets();

    eng::Sprite* movesIcon = gameSprite("yidong.png");
    movesIcon->setPosition(Vec2(250, -35));
    addChild(movesIcon, 200);
    lab_moves_times = gameLabel("font_1.fnt", std::to_string(m_moves));
    if (lab_moves_times) {
        lab_moves_times->setPosition(movesIcon->getPosition() + Vec2(0, -52));
        lab_moves_times->setScale(0.8f);
        addChild(lab_moves_times, 206);
    }
    buildGoalBanner();
    return true;
}

void TopGame::buildPersonPanel() {
    // Gives back the sprite so that the caption and the target background can be kept in members.
    auto place = [this](const char* name, Vec2 at, int z) {
        eng::Sprite* sprite = gameSprite(name);
        sprite->setPosition(at);
        addChild(sprite, z);
        return sprite;
    };
    place("Top_PersonBg.png", Vec2(-2, -66), 200);
    m_targetCaption = place("target.png", Vec2(-250, 60), 202);
    m_targetBackground = place("Top_TargetBg.png", Vec2(-250, -45), 201);
    place("Top_MovesBg.png", Vec2(250, -60), 200);

    Girl_Person = eng::SkeletonAnimation::create("sweetchefgirl");
    if (Girl_Person) {
        Girl_Person->setPosition(Vec2(-2, -66));
        Girl_Person->setScale(0.85f);
        addChild(Girl_Person, 204);
        // Her idle sway only decorates the wait: it may come at the calm rate.
        Girl_Person->playAnimation(kIdleAnimation, false, true);
        // Back to idle whenever she has finished what she was doing.
        schedule(
            [](float) {
                // The animation is started without a loop, so this check every 3 s is what keeps
                // it going. It reads the static pointer each time, as that may have been cleared
                // meanwhile.
                if (Girl_Person && !Girl_Person->isPlaying()) Girl_Person->playAnimation(kIdleAnimation, false, true);
            },
            3.f, "girl_idle");
    }

    place("Top_ScoreTxt.png", Vec2(250, 50), 205);
    place("Top_ScoreBg.png", Vec2(250, 18), 204);
    Game_Score = 0;
    Game_ScoreLab = gameLabel("font_2.fnt", "0");
    if (Game_ScoreLab) {
        Game_ScoreLab->setPosition(Vec2(250, 18));
        Game_ScoreLab->setScale(0.9f);
        addChild(Game_ScoreLab, 206);
    }
}

void TopGame::buildSettings() {
    // The three buttons and the strip start on the gear, shrunk to a tenth and drawn beneath it;
    // menuSettingCallBack moves and grows them from there.
    const Vec2 home = screenToHud(kSettingsGear);
    auto* gear = gameButton("Top_SettingBtn1.png", "Top_SettingBtn2.png", [this](eng::Ref* s) { menuSettingCallBack(s); });
    auto* exit = gameButton("Top_ExitBtn1.png", "Top_ExitBtn2.png", [this](eng::Ref* s) { menuExitCallBack(s); });
    m_soundToggle = eng::MenuItemToggle::createWithCallback(
        [this](eng::Ref* s) { menuSoundCallBack(s); }, gameButton("Top_SoundBtn1.png", "Top_SoundBtn1.png", nullptr),
        gameButton("Top_SoundBtn2.png", "Top_SoundBtn2.png", nullptr));
    m_musicToggle = eng::MenuItemToggle::createWithCallback(
        [this](eng::Ref* s) { menuMusicCallBack(s); }, gameButton("Top_MusicBtn1.png", "Top_MusicBtn1.png", nullptr),
        gameButton("Top_MusicBtn2.png", "Top_MusicBtn2.png", nullptr));
    // Index 0 shows "on".
    m_soundToggle->setSelectedIndex(KernelGame::sound_on ? 0 : 1);
    m_musicToggle->setSelectedIndex(KernelGame::music_on ? 0 : 1);

    m_settingsButtons[0] = exit;
    m_settingsButtons[1] = m_soundToggle;
    m_settingsButtons[2] = m_musicToggle;
    m_settingsMenu = eng::Menu::create();
    m_settingsMenu->setPosition(Vec2(0, 0));
    for (int i = 0; i < 3; ++i) {
        m_settingsHome[i] = home;
        m_settingsButtons[i]->setPosition(home);
        m_settingsButtons[i]->setScale(0.1f);
        m_settingsMenu->addChild(m_settingsButtons[i], 1);
    }
    gear->setPosition(home);
    m_settingsMenu->addChild(gear, 2);
    m_settingsGear = gear;
    addChild(m_settingsMenu, 301);

    m_settingsStrip = gameSprite("Game_heitiao.png");
    // Anchored at the middle of its lower edge, the strip grows upwards from the gear when it is
    // scaled.
    m_settingsStrip->setAnchorPoint(Vec2(0.5f, 0.f));
    m_settingsStrip->setPosition(home);
    m_settingsStrip->setScale(0.1f);
    addChild(m_settingsStrip, 300);
    m_settingsOpen = false;
}

void TopGame::buildProgressBar() {
    m_barBg = gameSprite("jindutiao1.png");
    m_barBg->setPosition(kBarAt);
    addChild(m_barBg, 101);
    m_bar = eng::ProgressTimer::create(gameSprite("jindutiao.png"));
    m_bar->setType(eng::ProgressTimer::Type::BAR);
    // The midpoint at the left edge and a change rate in x alone make the bar fill from left to
    // right at full height.
    m_bar->setMidpoint(Vec2(0, 0.5f));
    m_bar->setBarChangeRate(Vec2(1, 0));
    m_bar->setPercentage(0);
    m_bar->setPosition(kBarAt);
    addChild(m_bar, 102);
    m_barPercent = 0;
    const float width = m_bar->getContentSize().width;
    const float middle = m_bar->getContentSize().height / 2;
    for (int i = 0; i < 3; ++i) {
        m_starMarkers[i] = gameSprite("show_star4.png");
        // On a bar 500 wide the markers would stand at 200, 290 and 425. As children of the bar
        // they use its own space, measured from its lower left corner.
        m_starMarkers[i]->setPosition(Vec2(width * kStarPercent[i] / 100.f, middle));
        m_bar->addChild(m_starMarkers[i], 300 + i);
    }
}

void TopGame::buildTargets() {
    m_hasCakeTarget = m_hasSugarTarget = false;
    // The layout table has rows for one to four targets, so kSlots must not go above 4 without new
    // rows. With no targets both flags stay false and no slot is built.
    const int count = std::min(m_target_num, int(kSlots));
    if (count <= 0) return;
    // The list is made longer when needed but is not cut here; the loop below sets the entry of
    // each shown slot back to 0.
    if (int(m_scores.size()) < m_target_num) m_scores.resize(size_t(m_target_num), 0);
    for (int i = 0; i < count; ++i) {
        const _Target& target = m_targets[i];
        m_scores[size_t(i)] = 0;
        // The row is chosen by the count and the column by the slot: the second of three targets
        // goes to (-250, -80).
        const Vec2 at = kSlotTable[count - 1][i];
        m_target_sp[i] = gameSprite(targetIconName(target.type));
        m_target_sp[i]->setScale(iconScaleFor(target.type));
        m_target_sp[i]->setPosition(at);
        addChild(m_target_sp[i], 203);
        m_target_tick[i] = gameSprite("gou.png");
        m_target_tick[i]->setPosition(at + Vec2(15, -20));
        // Hidden until onIconArrived finds the target met; the label then gives way to it.
        m_target_tick[i]->setVisible(false);
        addChild(m_target_tick[i], 204);
        m_target_lab[i] = gameLabel(kTargetFont, std::to_string(target.count));
        if (m_target_lab[i]) {
            m_target_lab[i]->setPosition(at + kTargetLabelOffset);
            m_target_lab[i]->setScale(kTargetLabelScale);
            addChild(m_target_lab[i], 204);
        }
        if (target.type == 3) m_hasCakeTarget = true;
        if (target.type == code::kSugarPacked) m_hasSugarTarget = true;
    }
}

void TopGame::buildGoalBanner() {
    // The dimmer covers the visible screen while the display slides down
    // into view, so it rides the slide the other way.
    auto* dimmer = eng::SwallowLayer::create();
    const Vec2 dimmerAt = screenToHud(eng::Director::getInstance()->getVisibleOrigin());
    // Starting kSlideIn too low and rising for the same 0.5 s cancels the display's own slide, so
    // the dimmer seems to stand still.
    dimmer->setPosition(dimmerAt - Vec2(0, kSlideIn));
    dimmer->runAction(eng::MoveTo::create(0.5f, dimmerAt));
    // The panel rides on the dimmer but keeps its own opacity.
    dimmer->setCascadeOpacityEnabled(false);
    addChild(dimmer, 10010, kGoalBannerTag);

    // The panel lies on the dimmer, in the dimmer's own space: its corner is
    // the visible screen's.
    eng::Sprite* panel = gameSprite("Tip_lives_target.png");
    const eng::Size visible = visibleSize();
    panel->setPosition(Vec2(visible.width / 2, visible.height / 2 - 400));
    dimmer->addChild(panel);
    const eng::Size panelSize = panel->getContentSize();
    eng::Sprite* row = gameSprite("bottom_diban.png");
    row->setPosition(Vec2(panelSize.width / 2, panelSize.height / 6));
    panel->addChild(row);
    eng::Sprite* caption = gameSprite("start_target.png");
    caption->setPosition(Vec2(panelSize.width / 2, panelSize.height * 0.7f));
    panel->addChild(caption);

    const eng::Size rowSize = row->getContentSize();
    // Icons are 100 apart about the middle: on a row 500 wide, three targets stand at 150, 250 and
    // 350. The max keeps a level without targets from shifting the start.
    const float firstX = rowSize.width / 2 - 50.f * float(std::max(0, m_target_num - 1));
    for (int i = 0; i < m_target_num; ++i) {
        const Vec2 at(firstX + 100.f * float(i), rowSize.height / 2 + 10);
        eng::Sprite* icon = gameSprite(targetIconName(m_targets[i].type));
        icon->setScale(iconScaleFor(m_targets[i].type));
        icon->setPosition(at);
        row->addChild(icon);
        if (eng::Label* amount = gameLabel("font_1.fnt", std::to_string(m_targets[i].count))) {
            amount->setScale(0.8f);
            amount->setPosition(at + Vec2(0, -40));
            row->addChild(amount);
        }
    }

    // The jump off the screen is an absolute move, so it needs the panel's own x to go straight
    // down.
    const float x = panel->getPositionX();
    panel->runAction(eng::Sequence::create(
        eng::MoveBy::create(0.3f, Vec2(0, 700)), eng::JumpBy::create(0.2f, Vec2(0, 0), 20, 1),
        eng::DelayTime::create(0.7f), eng::JumpBy::create(0.2f, Vec2(0, 0), 40, 1),
        eng::JumpTo::create(0.2f, Vec2(x, -3000), 50, 1), eng::Hide::create()));
    // The panel's moves take 1.6 s in all, so it is already hidden when the dimmer goes at 2.4 s.
    // The bottle comes after that, not during the banner.
    runAction(eng::Sequence::create(eng::DelayTime::create(2.4f), eng::CallFunc::create([this] {
                                        removeChildByTag(kGoalBannerTag);
                                        useMovesBottle();
                                    })));
}

void TopGame::useMovesBottle() {
    PropSystemZOP* bottles = PropSystemZOP::getInstence();
    if (!bottles->getUse_bottlemove()) return;
    // Cleared before the animation starts, so that one bottle is not used twice.
    bottles->SetUse_bottlemoveFalse();
    eng::Sprite* bottle = gameSprite("Package_prop6.png");
    bottle->setPosition(screenToHud(eng::VisibleRect::center()));
    addChild(bottle, 10011);
    // The fallback is where the label would stand: the moves icon at (250, -35) and 52 below it.
    const Vec2 target = lab_moves_times ? lab_moves_times->getPosition() : Vec2(250, -87);
    bottle->runAction(eng::Sequence::create(eng::ScaleTo::create(0.3f, 2.5f), eng::ScaleTo::create(0.15f, 2.f),
                                            eng::MoveTo::create(0.5f, target), eng::CallFunc::create([] {
                                                // The moves are added when the bottle lands, 0.95 s
                                                // after it appears. start sets the budget anew, so
                                                // it has to run before this or the five moves would
                                                // be lost.
                                                m_moves += 5;
                                                setText(lab_moves_times, m_moves);
                                                pulse(lab_moves_times, 0.8f, 1.2f, 0.15f, 1.f, 0.1f);
                                            }),
                                            eng::RemoveSelf::create()));
}

bool TopGame::goalBannerShown() const { return getChildByTag(kGoalBannerTag) != nullptr; }

Vec2 TopGame::screenToHud(Vec2 screenPoint) const {
    // The display's origin is the middle of the screen's width, kSlideIn below its top, once the
    // slide is over. On a 720 x 1280 screen with its origin at 0, the point (55, 55) becomes
    // (-305, -1143). Used during the slide, the result is where the node will come to rest.
    const Vec2 origin = eng::Director::getInstance()->getVisibleOrigin();
    const eng::Size size = visibleSize();
    return screenPoint - Vec2(origin.x + size.width / 2, origin.y + size.height - kSlideIn);
}

void TopGame::pulse(eng::Node* node, float from, float peak, float peakTime, float back, float backTime) {
    if (!node) return;
    // A pulse still running is dropped and the scale set afresh, so quick repeats do not leave the
    // node at some scale in between.
    node->stopAllActions();
    node->setScale(from);
    node->runAction(eng::Sequence::create(eng::ScaleTo::create(peakTime, peak), eng::ScaleTo::create(backTime, back)));
}

// --------------------------------------------------------------------- play

void TopGame::start() {
    // Counts the icons that have landed, for the labels, whereas m_scores counts what was
    // collected; both begin the play at 0.
    std::fill(std::begin(m_arrived), std::end(m_arrived), 0);
    m_popupDimmer = nullptr;
    Game_Score = 0;
    if (!m_scores.empty()) m_scores[0] = 0;
    std::fill(std::begin(m_last_scores), std::end(m_last_scores), 0);
    // The move budget comes from the table again; a level outside it (a tool's
    // or a test's own map) keeps what it was given.
    if (m_level >= 1 && m_level <= Level::kLevelCount) {
        // Levels count from 1 and the table from 0. A missing or unplayable record leaves the
        // moves as they are.
        const Level* record = Level::getLevels()[size_t(m_level - 1)];
        if (record && record->isPlayable()) m_moves = record->move;
    }
    setText(lab_moves_times, m_moves);
    win = false;
    // A new play may store its win again, also when the same level is replayed on the same
    // class-wide state.
    s_winStored = false;
}

void TopGame::updateWhere() {
    // At 0 nothing is taken, so the count does not become negative here.
    if (m_moves < 1) return;
    --m_moves;
    setText(lab_moves_times, m_moves);
    if (lab_moves_times) {
        lab_moves_times->stopAllActions();
        lab_moves_times->setScale(1.f);
        lab_moves_times->runAction(
            eng::Sequence::create(eng::ScaleTo::create(0.1f, 1.4f), eng::ScaleTo::create(0.1f, 1.f)));
    }
}

void TopGame::CollectCandy(int code, int amount, Vec2 position) {
    const int slots = std::min(m_target_num, int(kSlots));
    for (int i = 0; i < slots; ++i) {
        // The loop goes on after a match, so a code listed in two slots is counted, and flies, for
        // both.
        if (m_targets[i].type != code) continue;
        eng::Sprite* icon = gameSprite(targetIconName(code));
        // `position` is in world space, while the icon is a child of this display.
        const Vec2 start = convertToNodeSpace(position);
        icon->setPosition(start);
        addChild(icon, 1000);
        ++s_flights;
        if (code == code::kJamTarget) {
            // Jam has no flight: its icon stays unseen and is counted as landed at once.
            icon->setVisible(false);
            onIconArrived(i, amount, icon);
        } else {
            const Vec2 slot = m_target_sp[i] ? m_target_sp[i]->getPosition() : kSlotTable[slots - 1][i];
            // The flights last 1.0 to 1.3 s. After a reset the first takes 1.1 s, then 1.2, 1.3
            // and 1.0, so that icons collected together do not land together.
            const float duration = 0.9f + 0.1f * float(s_flights % 4 + 1);
            eng::BezierConfig path;
            // The path first heads sideways at the starting height, then bends in to the slot from
            // its upper right.
            path.controlPoint_1 = Vec2(visibleSize().width / 2, start.y);
            path.controlPoint_2 = slot + Vec2(150, 100);
            path.endPosition = slot;
            auto* flight = eng::EaseIn::create(
                eng::Spawn::create(eng::BezierTo::create(duration, path), eng::RotateBy::create(duration, -360)), 1.f);
            icon->runAction(eng::Sequence::create(
                flight, eng::CallFunc::create([this, i, amount, icon] { onIconArrived(i, amount, icon); })));
        }
        // Sugar-packed targets are counted by the obstacle itself.
        if (code != code::kSugarPacked && size_t(i) < m_scores.size()) m_scores[size_t(i)] += amount;
    }
    // Runs even when no slot matched, so counts that were changed elsewhere also reach the bar and
    // the stars.
    updateProgress();
}

void TopGame::onIconArrived(int slot, int amount, eng::Node* icon) {
    icon->removeFromParent();
    // With 8 of 10 landed, an amount of 3 makes 11: the label is set to 0 rather than -1, then
    // hidden, and the tick appears.
    m_arrived[slot] += amount;
    const int count = m_targets[slot].count;
    setText(m_target_lab[slot], std::max(0, count - m_arrived[slot]));
    pulse(m_target_lab[slot], kTargetLabelScale, kTargetLabelScale * 1.9f, 0.1f, kTargetLabelScale, 0.1f);
    const float iconScale = iconScaleFor(m_targets[slot].type);
    pulse(m_target_sp[slot], iconScale, 1.1f, 0.1f, iconScale, 0.1f);
    const bool met = m_arrived[slot] >= count;
    if (m_target_lab[slot]) m_target_lab[slot]->setVisible(!met);
    if (m_target_tick[slot]) m_target_tick[slot]->setVisible(met);
    playBoardSound("collect.mp3");
}

void TopGame::AddScore(int points) {
    // The points feed only the number on the display; the stars come from targetRatio.
    Game_Score += points;
    if (!Game_ScoreLab) return;
    Game_ScoreLab->setString(std::to_string(Game_Score));
    Game_ScoreLab->stopAllActions();
    // The label rests at 0.9, the scale it was built with, so the pulse must end there.
    Game_ScoreLab->runAction(eng::Sequence::create(eng::ScaleTo::create(0.1f, 1.1f), eng::ScaleTo::create(0.1f, 0.9f)));
}

float TopGame::targetRatio() {
    // Targets of type 3 count double. With 5 of 10 of them and 20 of 20 others, the ratio is (20 +
    // 10) / (20 + 20) = 0.75. What is collected is not capped at the goal, so the ratio can pass
    // 1, which the third star at 1.18 depends on. Without any need it is 0.
    float needA = 0, gotA = 0, needB = 0, gotB = 0;
    for (int i = 0; i < m_target_num; ++i) {
        const float got = size_t(i) < m_scores.size() ? float(m_scores[size_t(i)]) : 0.f;
        if (m_targets[i].type == 3) {
            needA += float(m_targets[i].count);
            gotA += got;
        } else {
            needB += float(m_targets[i].count);
            gotB += got;
        }
    }
    const float need = needB + 2 * needA;
    return need > 0 ? (gotB + 2 * gotA) / need : 0.f;
}

// Each band measures from its own lower bound, so the bar steps up a little
// as each star is reached.
int TopGame::barPercentageFor(float ratio) {
    // The fraction is cut off. A ratio of 0.5 gives 22, 0.75 gives 50, 1.0 gives 69 and 1.3 gives
    // 92. The bands start at 40, 58 and 85, the same values as kStarPercent, so the fill meets
    // each marker when its star is due.
    if (ratio < 0.6f) return int(ratio * 45);
    if (ratio < 0.83f) return int((ratio - 0.6f) * 70 + 40);
    if (ratio < 1.18f) return int((ratio - 0.83f) * 67 + 58);
    return int((ratio - 1.18f) * 60 + 85);
}

int TopGame::starsFor(float ratio) {
    // These bounds are the ones in barPercentageFor; changing one without the other would light a
    // star away from its marker. A ratio of exactly 1, all goals just met, gives two stars.
    if (ratio < 0.6f) return 0;
    if (ratio < 0.83f) return 1;
    if (ratio < 1.18f) return 2;
    return 3;
}

void TopGame::updateProgress() {
    const float ratio = targetRatio();
    // One large collection can pass several bounds: going from 0 to 2 awards star 1 and then star
    // 2, so that each marker lights. m_starsShown is not lowered here, so a star is not awarded
    // twice in a play.
    const int reached = starsFor(ratio);
    while (m_starsShown < reached) awardStar(++m_starsShown);
    m_barPercent = barPercentageFor(ratio);
    if (m_bar) m_bar->setPercentage(float(m_barPercent));
    // The copy stops at 20, the size of m_last_scores, and at the end of the score list.
    for (int i = 0; i < m_target_num && i < 20 && size_t(i) < m_scores.size(); ++i) m_last_scores[i] = m_scores[size_t(i)];
}

void TopGame::awardStar(int star) {
    // Recorded before the marker is looked at, so the star counts even when there is nothing to
    // animate.
    m_star = star;
    eng::Sprite* marker = m_starMarkers[star - 1];
    if (!marker) return;
    std::vector<eng::SpriteFrame*> frames;
    for (int i = 1; i <= 9; ++i) {
        eng::SpriteFrame* frame = gameFrame("Game_StarEff" + std::to_string(i) + ".png");
        if (!frame) break;
        frames.push_back(frame);
    }
    // The burst needs all nine frames; with fewer the marker simply changes to its lit picture.
    eng::Animation* animation = frames.size() == 9 ? eng::Animation::createWithSpriteFrames(frames, 0.1f) : nullptr;
    if (!animation) {
        setGamePicture(marker, "show_star1.png");
        return;
    }
    eng::Sprite* burst = eng::Sprite::createWithSpriteFrame(frames[0]);
    // The marker's position is in the bar's space, while the burst is a child of the bar's
    // background, so it is converted through world space.
    burst->setPosition(m_barBg->convertToNodeSpace(m_bar->convertToWorldSpace(marker->getPosition())));
    m_barBg->addChild(burst, marker->getLocalZOrder() + 1);
    burst->runAction(eng::Sequence::create(eng::Animate::create(animation), eng::CallFunc::create([burst, marker] {
                                               burst->removeFromParent();
                                               setGamePicture(marker, "show_star1.png");
                                           })));
}

bool TopGame::checkWin() const {
    for (int i = 0; i < m_target_num; ++i) {
        // Reads the collected counts, not the landed icons, so the level can be won while icons
        // are still flying. A target without a score entry counts as 0, and a level without
        // targets is won at once.
        const int got = size_t(i) < m_scores.size() ? m_scores[size_t(i)] : 0;
        if (got < m_targets[i].count) return false;
    }
    return true;
}

// ---------------------------------------------------------- end of the level

void TopGame::showHeroTime() {
    // The display rests 82 below the top of the screen, so this point is 48 above its middle.
    const Vec2 p(0, 130 - visibleSize().height / 2);
    struct Piece {
        const char* image;
        Vec2 offset;
        int z;
    };
    const Piece pieces[] = {{"renwu_Success.png", Vec2(0, -150), 1003},
                            {"targetcomplete_ren.png", Vec2(50, 150), 1002},
                            {"targetcomplete_eff.png", Vec2(0, 120), 1001}};
    std::vector<eng::Sprite*> banner;
    for (const Piece& piece : pieces) {
        eng::Sprite* sprite = gameSprite(piece.image);
        sprite->setPosition(p + piece.offset);
        sprite->setScale(0.1f);
        addChild(sprite, piece.z);
        sprite->runAction(eng::Sequence::create(eng::EaseOut::create(eng::ScaleTo::create(0.2f, 1.1f), 7.f),
                                                eng::ScaleTo::create(0.4f, 1.f)));
        banner.push_back(sprite);
    }
    // The last piece of the list is the effect behind the figure, and it alone spins; it must stay
    // last.
    banner.back()->runAction(eng::RepeatForever::create(eng::RotateBy::create(0.6f, 360)));
    AudioSystem::PlayWinCompleteSound();
    // The bonus lasts 20 s and more: a window closed meanwhile keeps the win.
    storeWin();
    runAction(eng::Sequence::create(eng::DelayTime::create(2.1f), eng::CallFunc::create([banner] {
                                        // The board is looked up when the delay is over, not
                                        // captured beforehand, and may be gone by then; the banner
                                        // is still removed.
                                        KernelGame* board = KernelGame::myKernelGame;
                                        if (board) board->showHeroTime();
                                        for (eng::Sprite* sprite : banner) sprite->removeFromParent();
                                        if (board) board->GameWinClearEffBox(false);
                                        PersonJump(2);
                                    })));
}

void TopGame::storeWin() {
    eng::UserDefault::Batch oneSave;
    const std::string key = "SD_LEVEL_SCORE_1_" + std::to_string(m_level);
    // Runs on each call and only ever raises the stored stars. The second call, from toOverScene,
    // thus adds the stars earned in the bonus, and a poorer replay changes nothing.
    if (m_star > VellumFileUtils::getIntegerDataFromSD(key.c_str(), 0))
        VellumFileUtils::saveIntegerDataToSD(key.c_str(), m_star);
    if (s_winStored) return;
    s_winStored = true;
    eng::UserDefault* store = eng::UserDefault::getInstance();
    const int current = VellumFileUtils::getIntegerDataFromSD("SD_CURR_LEVEL_1.0", 1);
    // Only a win on the furthest level moves progress on: with 12 stored, winning level 12 stores
    // 13, and replaying level 7 leaves it alone.
    if (m_level >= current) {
        if (m_level == 3) store->setBoolForKey(kFreeBoostersKey, true);
        VellumFileUtils::saveIntegerDataToSD("SD_CURR_LEVEL_1.0", m_level + 1);
        store->setIntegerForKey("UserGuobenciLevel", store->getIntegerForKey("UserGuobenciLevel", 0) + 1);
        // Left for the world map, which shows the unlocking when it opens.
        SceneFlow::unlockNewLevel() = true;
    }
    // A won level costs no life: the one its start took comes back.
    if (m_lifeSpent) {
        m_lifeSpent = false;
        // The flag is already cleared, so a missing life system means no life back rather than a
        // later attempt.
        if (purchase::LifeSystem* lives = purchase::LifeSystem::getInstance()) lives->addLives(1);
    }
    // Outside the test for the furthest level, so a won replay lowers this counter too, once per
    // play.
    store->setIntegerForKey("userConjianLife", store->getIntegerForKey("userConjianLife", 0) - 1);
    store->flush();
}

void TopGame::toOverScene(int /*unused*/) {
    // The stars the bonus added and the result screen's best value are one save.
    eng::UserDefault::Batch oneSave;
    // After showHeroTime the win is already stored, and this call only brings the stars up to
    // date; on any other way here it does the whole storing.
    if (win) storeWin();
    // The result screen comes at the normal pace, however hurried the bonus was.
    GameScene::endHurry();
    eng::Director::getInstance()->replaceScene(eng::TransitionFade::create(0.5f, OverScene::createScene()));
}

void TopGame::showWin() {
    // For callers without a display at hand; does nothing when none is up.
    if (m_topGame) m_topGame->toOverScene(-1);
}

// ------------------------------------------------------------------- praise

void TopGame::showPraise(const char* image, int tag) {
    eng::Sprite* sprite = gameSprite(image);
    sprite->setPosition(Vec2(0, -visibleSize().height / 3));
    sprite->setScale(0.1f);
    addChild(sprite, 99999, tag);
    // The praise is up for 1 s in all and then removes itself.
    sprite->runAction(eng::Sequence::create(eng::ScaleTo::create(0.3f, 1.3f), eng::ScaleTo::create(0.2f, 1.f),
                                            eng::DelayTime::create(0.5f), eng::RemoveSelf::create()));
    AudioSystem::ShowWonderfulSound();
}

void TopGame::ShowGood() { showPraise("Top_good.png", kGoodTag); }

void TopGame::Showwonderful() {
    // Both praises appear in the same place, so the weaker one still showing is taken away first.
    removeChildByTag(kGoodTag);
    showPraise("Top_wonderful.png", kWonderfulTag);
}

void TopGame::ShowPerfect() {
    removeChildByTag(kGoodTag);
    removeChildByTag(kWonderfulTag);
    showPraise("Top_perfect.png", kPerfectTag);
}

// ---------------------------------------------------------------- character

void TopGame::PersonEat(int /*unused*/) {
    const int animation = s_eatCounter % 2;
    ++s_eatCounter;
    if (Girl_Person) Girl_Person->playAnimation(animation, false);
}

void TopGame::PersonJump(int /*unused*/) {
    if (Girl_Person) Girl_Person->playAnimation(kJumpAnimation, true);
}

// ---------------------------------------------------------------- settings

void TopGame::menuSettingCallBack(eng::Ref* /*sender*/) {
    playBoardSound("btn_click.mp3");
    m_settingsOpen = !m_settingsOpen;
    // The heights belong to exit, sound and music in that order. Opening, the button with the
    // furthest way takes longest; closing turns the times round, so the topmost is home first.
    const float rise[3] = {85, 160, 235};
    const float openTime[3] = {0.11f, 0.15f, 0.2f}, openRate[3] = {5, 3, 2};
    const float closeTime[3] = {0.2f, 0.15f, 0.11f}, closeRate[3] = {2, 3, 5};
    for (int i = 0; i < 3; ++i) {
        eng::Node* button = m_settingsButtons[i];
        // A second press during the move turns the buttons back from where they are.
        button->stopAllActions();
        const float time = m_settingsOpen ? openTime[i] : closeTime[i];
        const Vec2 to = m_settingsOpen ? m_settingsHome[i] + Vec2(0, rise[i]) : m_settingsHome[i];
        button->runAction(eng::Spawn::create(
            eng::EaseOut::create(eng::MoveTo::create(time, to), m_settingsOpen ? openRate[i] : closeRate[i]),
            eng::ScaleTo::create(time, m_settingsOpen ? 1.f : 0.1f)));
    }
    m_settingsStrip->stopAllActions();
    m_settingsStrip->runAction(eng::ScaleTo::create(0.2f, m_settingsOpen ? 1.f : 0.1f));
}

void TopGame::menuSoundCallBack(eng::Ref* /*sender*/) {
    // The toggle has already switched when it calls back, so its index is the new state, with 0
    // meaning on.
    KernelGame::sound_on = m_soundToggle->getSelectedIndex() == 0;
    playBoardSound("btn_click.mp3");
}

void TopGame::menuMusicCallBack(eng::Ref* /*sender*/) {
    playBoardSound("btn_click.mp3");
    KernelGame::music_on = m_musicToggle->getSelectedIndex() == 0;
    // The flag alone does not affect music that is playing, so it is also started or stopped here.
    if (KernelGame::music_on)
        AudioSystem::playGameMusic();
    else
        AudioSystem::stopMusic();
}

void TopGame::menuPauseCallback(eng::Ref* /*sender*/) {
    MyJniHelper::gamePause();
    playBoardSound("btn_click.mp3");
}

// Leaves without a result; the life spent on the level stays spent.
void TopGame::menuExitCallBack(eng::Ref* /*sender*/) {
    playBoardSound("btn_click.mp3");
    MyJniHelper::gamePause();
    MyJniHelper::TriggerPointCallBack(6);
    SceneFlow::replace(SceneFlow::Screen::WorldMap, 0.5f);
}

// ------------------------------------------------------------------- tests

std::string TopGame::describeLevelState() {
    // Nodes are reported as present or absent and not by address, since addresses differ between
    // runs and would make equal states look different.
    int slots = 0;
    for (int i = 0; i < kSlots; ++i) slots += (m_target_sp[i] != nullptr) + (m_target_tick[i] != nullptr) + (m_target_lab[i] != nullptr);
    int lastScores = 0;
    for (int n : m_last_scores) lastScores += n != 0;
    return eng::describeValues(m_init_tool[0], m_init_tool[1], m_init_tool[2], m_level, m_star, m_moves,
                               m_targets != nullptr, m_target_num, m_scores.size(), lastScores, m_show != nullptr,
                               m_show_num, win, m_battle, Game_Score, Game_ScoreLab != nullptr, lab_moves_times != nullptr, slots,
                               Girl_Person != nullptr, m_topGame != nullptr, s_flights, s_eatCounter);
}

void TopGame::resetLevelState() {
    // Pointers are only dropped here, and nothing is freed. A display still alive no longer finds
    // itself in m_topGame, so its destructor leaves the static state alone.
    std::fill(std::begin(m_init_tool), std::end(m_init_tool), 0);
    // Through the references this also resets the board's play state, down to the targets and the
    // win flag.
    m_level = 0;
    m_star = 0;
    m_moves = 0;
    m_targets = nullptr;
    m_target_num = 0;
    m_scores.clear();
    std::fill(std::begin(m_last_scores), std::end(m_last_scores), 0);
    m_show = nullptr;
    m_show_num = 0;
    win = false;
    m_battle = false;
    m_lifeSpent = false;
    s_winStored = false;
    Game_Score = 0;
    Game_ScoreLab = nullptr;
    lab_moves_times = nullptr;
    clearSlotNodes();
    Girl_Person = nullptr;
    m_topGame = nullptr;
    s_flights = 0;
    // Starts at 1, as at launch, so the second eating animation comes first again.
    s_eatCounter = 1;
}
