/*
 * Shows the result of a finished play on a panel that springs up from below, with a winning and a
 * failing layout. It reads the outcome, score, stars and target counts from the static state of
 * TopGame, so that state must still belong to the finished play when the content is built.
 * buildPanel sets the panel, its size and its resting place, which buildContent and runOpening
 * rely on. The buttons go through leave, which lets the dialog close before the next screen is
 * chosen.
 */
#include "level/OverScene.h"

#include <algorithm>
#include <string>

#include "board/BoardSound.h"
#include "board/GameArt.h"
#include "board/KernelGame.h"
#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Animation.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/VisibleRect.h"
#include "host/MyJniHelper.h"
#include "level/GameScene.h"
#include "level/Level.h"
#include "level/SceneFlow.h"
#include "level/TipScene.h"
#include "level/TopGame.h"
#include "storage/VellumFileUtils.h"

using eng::Vec2;

// Set in init and onEnter and cleared in onExit; it does not own the layer.
OverScene* OverScene::OverScene_delegete = nullptr;

namespace {

const eng::Color3B kGrey(128, 128, 128);
// Where the panel waits before it springs into place.
constexpr float kPanelStartY = -690.f;

// Must build the same key as selectLevelForPlay, for example "SD_LEVEL_SCORE_1_12" for level 12,
// or the stars shown would not be the stored ones.
std::string starsKey(int level) { return "SD_LEVEL_SCORE_1_" + std::to_string(level); }

}  // namespace

// If the layer cannot be created, the scene is still returned, only empty.
eng::Scene* OverScene::createScene() {
    eng::Scene* scene = eng::Scene::create();
    if (OverScene* layer = OverScene::create()) scene->addChild(layer);
    return scene;
}

OverScene* OverScene::create() { return eng::initOrDelete(new OverScene()); }

bool OverScene::init() {
    OverScene_delegete = this;
    if (KernelGame::music_on) eng::AudioEngine::getInstance()->stopBackgroundMusic();
    return DialogLayer::init();
}

// Places the panel at its resting x but below the screen, so runOpening moves it straight up to
// m_panelHome.
eng::Node* OverScene::buildPanel() {
    eng::Sprite* background = gameSprite("beijing1.jpg");
    background->setPosition(eng::VisibleRect::center());
    background->setColor(kGrey);
    addChild(background, 0);
    m_panel = gameSprite("Tipshow.png");
    // The panel's own size places its parts; the shipped picture is 600 x 680.
    m_size = m_panel->getContentSize().width > 0 ? m_panel->getContentSize() : eng::Size(600, 680);
    m_panelHome = eng::VisibleRect::center() + Vec2(0, 90);
    m_panel->setPosition(Vec2(m_panelHome.x, kPanelStartY));
    addChild(m_panel, DialogLayer::kPanelZ);
    return m_panel;
}

bool OverScene::buildContent() {
    // Has to come first: it fills m_starPlaces, which initSuccess uses, and creates the two
    // buttons of which one is hidden below.
    buildButtons();

    // The best value counts every finished play, won or lost.
    const int first = TopGame::m_scores.empty() ? 0 : TopGame::m_scores[0];
    // Only the first target's count is compared, and only a higher one is written: with 12 stored,
    // 15 replaces it and 10 does not.
    if (first > VellumFileUtils::getIntegerDataFromSD(kBestKey, 0))
        VellumFileUtils::saveIntegerDataToSD(kBestKey, first);

    MyJniHelper::gameLevelEnd(TopGame::m_level, TopGame::win);
    if (TopGame::win) {
        playBoardSound("win.mp3");
        initSuccess(3);
        m_replay->setVisible(false);
    } else {
        initFailure(3);
        m_next->setVisible(false);
    }
    return true;
}

void OverScene::runOpening() {
    m_panel->runAction(eng::EaseElasticOut::create(eng::MoveTo::create(0.8f, m_panelHome), 0.7f));
}

eng::FiniteTimeAction* OverScene::closingAnimation() { return panelExitMove(); }

void OverScene::onEnter() {
    Layer::onEnter();
    // onExit clears the pointer, so a layer that is entered again has to register itself once
    // more.
    OverScene_delegete = this;
}

void OverScene::onExit() {
    // Another OverScene may have registered itself in its init before this one exits; the
    // comparison keeps its pointer from being wiped.
    if (OverScene_delegete == this) OverScene_delegete = nullptr;
    Layer::onExit();
}

// The picture becomes a child of the panel, so positions are in panel coordinates and the picture
// moves with the panel.
eng::Sprite* OverScene::addPicture(const char* name, Vec2 at, int z) {
    eng::Sprite* sprite = gameSprite(name);
    sprite->setPosition(at);
    m_panel->addChild(sprite, z);
    return sprite;
}

// Positions follow from the panel's size: at 600 x 680 the close button sits at (555, 635) and the
// shared place of next and replay at (300, 80).
void OverScene::buildButtons() {
    const eng::Size& size = m_size;
    auto* close = gameButton("btn_cancel1.png", "btn_cancel2.png", [this](eng::Ref* sender) { menuMenuCallback(sender); });
    auto* next = gameButton("huifu.png", "huifu1.png", [this](eng::Ref* sender) { menuNextCallback(sender); });
    auto* replay = gameButton("chongwan.png", "chongwan1.png", [this](eng::Ref* sender) { menuReplayCallback(sender); });
    close->setPosition(Vec2(size.width - 45, size.height - 45));
    // Only one of next and replay stays; both sit in the same place.
    next->setPosition(Vec2(size.width / 2, 80));
    replay->setPosition(next->getPosition());
    for (eng::MenuItem* item : {static_cast<eng::MenuItem*>(close), static_cast<eng::MenuItem*>(next),
                                static_cast<eng::MenuItem*>(replay)})
        pulseForever(item);
    m_close = close;
    m_next = next;
    m_replay = replay;
    m_panel->addChild(eng::Menu::create(close, next, replay), 20);

    // At 600 x 680 these are (180, 380), (300, 400) and (420, 380), the middle star 20 higher. The
    // index is the star number less one.
    m_starPlaces[0] = Vec2(size.width / 2 - 120, size.height - 300);
    m_starPlaces[1] = Vec2(size.width / 2, size.height - 280);
    m_starPlaces[2] = Vec2(size.width / 2 + 120, size.height - 300);
}

// Draws the three empty stars at once and schedules a burst over each earned one. The z values
// matter: empty stars lie at 4, bursts at 8 and lit stars at 9, so each covers the one before.
void OverScene::initSuccess(int) {
    // The life the level cost came back with the stored win (TopGame::storeWin).
    MyJniHelper::TriggerPointCallBack(4);

    const float w = m_size.width, h = m_size.height;
    addLevelHeader(m_panel, Vec2(w / 2, h - 40), 5);
    eng::Sprite* light = addPicture("WinLayer_light.png", Vec2(w / 2, h - 280), 1);
    light->runAction(eng::RepeatForever::create(eng::RotateBy::create(6.f, 360.f)));
    addPicture("Over_Complete.png", Vec2(w / 2, h - 140), 6);
    eng::Sprite* cheer = addPicture("cg_1.png", Vec2(w / 2 + 230, h - 140), 7);
    loopFrames(cheer, "cg_%d.png", 4, 0.15f);
    addPicture("GameWin_guangXIN.png", m_starPlaces[1], 2);
    addPicture("GameWin_star1.png", m_starPlaces[0] + Vec2(-60, 50), 3);
    addPicture("GameWin_star2.png", m_starPlaces[1] + Vec2(70, 60), 3);
    addPicture("GameWin_star3.png", m_starPlaces[2] + Vec2(60, 50), 3);
    const char* emptyStars[3] = {"star1.png", "star2.png", "star3.png"};
    for (int i = 0; i < 3; ++i) addPicture(emptyStars[i], m_starPlaces[i], 4);

    addPicture("Top_ScoreTxt.png", Vec2(w / 2 - 190, 200), 5);
    eng::Sprite* frame = addPicture("score_kuang.png", Vec2(w / 2 + 40, 200), 5);
    // Without a label the score is left out and the rest of the panel is still built.
    if (eng::Label* points = gameLabel("font_2.fnt", std::to_string(TopGame::Game_Score))) {
        points->setPosition(frame->getPosition());
        m_panel->addChild(points, 6);
    }

    // The earned stars light one after another once the panel has landed.
    const int earned = std::clamp(TopGame::m_star, 0, 3);
    for (int star = 1; star <= earned; ++star) {
        eng::Sprite* burst = addPicture("over_eff_x_1.png", m_starPlaces[star - 1], 8);
        burst->setVisible(false);
        eng::Animation* frames = numberedAnimation("over_eff_x_%d.png", 5, 0.06f);
        // Without the frames a plain wait stands in for them; 0.3 s equals 5 frames of 0.06 s, so
        // the stars keep the same rhythm.
        eng::FiniteTimeAction* play = frames ? static_cast<eng::FiniteTimeAction*>(eng::Animate::create(frames))
                                             : eng::DelayTime::create(0.3f);
        // The delays are 0.5, 1.0 and 1.5 s for stars 1 to 3. The burst stays hidden until Show,
        // and it removes itself only after lightWonStar has put the lit star in its place.
        burst->runAction(eng::Sequence::create(eng::DelayTime::create(0.5f + 0.5f * float(star - 1)), eng::Show::create(),
                                               play, eng::CallFunc::create([this, star] { lightWonStar(star); }),
                                               eng::RemoveSelf::create()));
    }
}

// Takes the star number from 1, not an index. The lit picture covers the empty one instead of
// replacing it, and m_litStars grows with each burst, reaching the earned number only after the
// last.
void OverScene::lightWonStar(int star) {
    const std::string name = numberedName("star%d_2.png", star);
    addPicture(name.c_str(), m_starPlaces[star - 1], 9);
    ++m_litStars;
    playBoardSound("get_Star.mp3");
}

// Shows the target row with its progress in place of the score, and the reached stars without any
// burst.
void OverScene::initFailure(int) {
    MyJniHelper::TriggerPointCallBack(3);
    const float w = m_size.width, h = m_size.height;
    addLevelHeader(m_panel, Vec2(w / 2, h - 40), 5);
    addPicture("shibai.png", Vec2(w / 2, h - 140), 5);
    addPicture("target.png", Vec2(w / 2, h - 215), 5);
    eng::Sprite* board = addPicture("bottom_diban.png", Vec2(w / 2, h - 300), 4);
    TargetRowLook look;
    look.iconScale = 0.8f;
    look.progress = true;
    m_slots = addTargetRow(m_panel, board->getPosition() + Vec2(0, 15), look, 5);

    eng::Sprite* girl = addPicture("girl_failed_1.png", Vec2(120, 230), 6);
    loopFrames(girl, "girl_failed_%d.png", 4, 0.15f);
    eng::Sprite* heart = addPicture("girl_failed_xin_1.png", Vec2(200, 300), 7);
    loopFrames(heart, "girl_failed_xin_%d.png", 4, 0.15f);

    const char* emptyStars[3] = {"star1.png", "star2.png", "star3.png"};
    const char* litStars[3] = {"star1_2.png", "star2_2.png", "star3_2.png"};
    // The stars the score reached, but dimmed and captioned: lit bright they
    // would read as a win next to "Failed!".
    const int earned = std::clamp(TopGame::m_star, 0, 3);
    for (int i = 0; i < 3; ++i) {
        // At a width of 600 the three stars stand at x 250, 340 and 430, with the middle one under
        // the caption.
        const Vec2 at(w / 2 + 40 + 90.f * float(i - 1), 220);
        eng::Sprite* star = addPicture(i < earned ? litStars[i] : emptyStars[i], at, 5);
        star->setScale(0.6f);
        if (i < earned) {
            star->setOpacity(kScoreStarOpacity);
            star->setColor(eng::Color3B(190, 190, 190));
        }
    }
    if (eng::Label* caption = gameLabel("font_1.fnt", "score stars")) {
        caption->setScale(0.5f);
        caption->setPosition(Vec2(w / 2 + 40, 270));
        m_panel->addChild(caption, 5);
    }
    // Set in one go, since no burst counts the stars up here as lightWonStar does after a win.
    m_litStars = earned;
}

// Common way out for the three buttons: the click sound and the given step run in the callback
// handed to closeThen, not at the press itself.
void OverScene::leave(std::function<void()> then) {
    closeThen([then = std::move(then)] {
        playBoardSound("btn_click.mp3");
        then();
    });
}

void OverScene::menuNextCallback(eng::Ref*) {
    leave([] {
        if (SceneFlow::unlockNewLevel())
            SceneFlow::replace(SceneFlow::Screen::WorldMap, 0.5f);
        else
            ShowNextTipScene();
    });
}

void OverScene::ShowNextTipScene() {
    if (SceneFlow::unlockNewLevel()) return;
    // After level 150 this asks for 151, which selectLevelForPlay refuses without touching
    // TopGame, so the world map is opened instead.
    const int next = TopGame::m_level + 1;
    if (!selectLevelForPlay(next, false)) {
        // Past the last level (or a broken record): the map is all that is left.
        SceneFlow::replace(SceneFlow::Screen::WorldMap, 0.f);
        return;
    }
    // selectLevelForPlay was told not to read the stars, so m_star still holds those of the
    // finished level until this line.
    TopGame::m_star = VellumFileUtils::getIntegerDataFromSD(starsKey(next).c_str(), 0);
    eng::Director::getInstance()->replaceScene(TipScene::createScene());
}

// Whether the level can start is asked only inside the closing callback, so a refusal has to undo
// the close.
void OverScene::menuReplayCallback(eng::Ref*) {
    leave([this] {
        if (TipScene::canStartLevel()) {
            MyJniHelper::gameLevelStart(TopGame::m_level);
            eng::Director::getInstance()->replaceScene(eng::TransitionFade::create(0.5f, GameScene::createScene()));
            return;
        }
        // The panel has already left, so it is put back at its resting place and the close is
        // cancelled before the lives screen is pushed; otherwise the player would return to a
        // dialog without its panel.
        m_panel->setPosition(m_panelHome);
        cancelClose();
        TipScene::pushGetLives();
    });
}

void OverScene::menuMenuCallback(eng::Ref*) {
    leave([] { SceneFlow::replace(SceneFlow::Screen::WorldMap, 0.2f); });
}

void OverScene::downbg_nAnimation(eng::CallFuncN* action) { panelExit(m_panel, action); }
