/*
 * Shows a level's goals and earned stars on a panel that pops in, then leads to the level, the
 * get-lives screen or the world map. init builds the background and the panel and starts the
 * entrance, whose end lights the earned stars one by one. Both buttons go out the same way:
 * m_leaving is set, the panel drops off the screen, and the callback at the end of that move
 * changes the scene. Without a life the panel is put back before the get-lives screen is pushed,
 * because the player returns to this same layer.
 */
#include "level/TipScene.h"

#include <algorithm>
#include <string>

#include "board/BoardSound.h"
#include "board/GameArt.h"
#include "board/KernelGame.h"
#include "economy/purchaseAPI.h"
#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/VisibleRect.h"
#include "host/MyJniHelper.h"
#include "level/GameScene.h"
#include "level/PanelParts.h"
#include "level/SceneFlow.h"
#include "level/TopGame.h"

using eng::Vec2;

TipScene* TipScene::TipScene_Delegate = nullptr;

namespace {

// A dialog with this tag (the shop) holds the play button back.
constexpr int kBlockingDialogTag = 10000;
// High enough to lie over everything else on the panel, whose other parts use 2 to 5.
constexpr int kLitStarZ = 11111;
const eng::Color3B kGrey(128, 128, 128);

}  // namespace

eng::Scene* TipScene::createScene() {
    eng::Scene* scene = eng::Scene::create();
    if (TipScene* layer = TipScene::create()) scene->addChild(layer);
    return scene;
}

TipScene* TipScene::create() { return eng::initOrDelete(new TipScene()); }

bool TipScene::init() {
    if (!Layer::init()) return false;
    TipScene_Delegate = this;
    MyJniHelper::TriggerPointCallBack(2);

    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](eng::KeyCode key, eng::Event* event) { onKeyReleased(key, event); };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    // Levels up to 30 have the first background, later ones the second.
    eng::Sprite* background = gameSprite(TopGame::m_level <= 30 ? "beijing1.jpg" : "beijing2.jpg");
    background->setPosition(eng::VisibleRect::center());
    background->setColor(kGrey);
    addChild(background, 0);

    buildPanel();
    popIn();
    return true;
}

void TipScene::onEnter() {
    Layer::onEnter();
    // Set again although init did so: onExit clears it when another scene is pushed on top, and
    // the layer enters once more when that scene is popped.
    TipScene_Delegate = this;
}

void TipScene::onExit() {
    // A newer intro may already have taken the pointer by the time this one leaves; only its own
    // entry is cleared.
    if (TipScene_Delegate == this) TipScene_Delegate = nullptr;
    Layer::onExit();
}

void TipScene::buildPanel() {
    m_panel = gameSprite("Tipshow.png");
    m_panelHome = eng::VisibleRect::center() + Vec2(0, 90);
    m_panel->setPosition(m_panelHome);
    addChild(m_panel, 1);
    // The panel's own size places its parts; the shipped picture is 600 x 680.
    const eng::Size size = m_panel->getContentSize().width > 0 ? m_panel->getContentSize() : eng::Size(600, 680);
    const float w = size.width, h = size.height;

    addLevelHeader(m_panel, Vec2(w / 2, h - 40), 2);

    eng::Sprite* caption = gameSprite("target.png");
    caption->setPosition(Vec2(w / 2, h - 140));
    m_panel->addChild(caption, 2);

    eng::Sprite* board = gameSprite("bottom_diban.png");
    board->setPosition(Vec2(w / 2, h - 250));
    m_panel->addChild(board, 2);
    TargetRowLook look;
    look.iconScale = 0.8f;
    addTargetRow(m_panel, board->getPosition() + Vec2(0, 15), look, 3);

    const char* emptyStars[3] = {"star1.png", "star2.png", "star3.png"};
    // On the 600 x 680 picture the stars stand at (180, 290), (300, 310) and (420, 290), the
    // middle one 20 higher.
    m_starPlaces[0] = Vec2(w / 2 - 120, h - 390);
    m_starPlaces[1] = Vec2(w / 2, h - 370);
    m_starPlaces[2] = Vec2(w / 2 + 120, h - 390);
    for (int i = 0; i < 3; ++i) {
        eng::Sprite* star = gameSprite(emptyStars[i]);
        star->setPosition(m_starPlaces[i]);
        m_panel->addChild(star, 2);
    }

    eng::Sprite* sparkle = gameSprite("ks_1.png");
    sparkle->setPosition(Vec2(70, h - 60));
    m_panel->addChild(sparkle, 4);
    loopFrames(sparkle, "ks_%d.png", 7, 0.1f);

    auto* play = gameButton("Span_btn1.png", "Span_btn2.png", [this](eng::Ref* sender) { menuPlayCallback(sender); });
    play->setPosition(Vec2(w / 2, 110));
    pulseForever(play);
    auto* close = gameButton("btn_cancel1.png", "btn_cancel2.png", [this](eng::Ref* sender) { menuCloseCallback(sender); });
    close->setPosition(Vec2(w - 45, h - 45));
    m_play = play;
    m_close = close;
    m_menu = eng::Menu::create(play, close);
    m_panel->addChild(m_menu, 5);
}

void TipScene::popIn() {
    auto* grow = eng::Sequence::create(eng::ScaleTo::create(0.5f, 1.5f, 1.25f), eng::ScaleTo::create(0.4f, 1.f));
    // The stars follow at 0.15, 0.3 and 0.45 s after the entrance. Their delays run on the layer,
    // not on the panel, so the exit's stopAllActions on the panel does not cancel them once they
    // have started.
    auto* lightStars = eng::CallFunc::create([this] {
        // Capped at 3 because m_starPlaces has three entries; with no stars earned the loop does
        // nothing.
        const int earned = std::min(TopGame::m_star, 3);
        for (int star = 1; star <= earned; ++star)
            runAction(eng::Sequence::create(eng::DelayTime::create(0.15f * float(star)),
                                            eng::CallFunc::create([this, star] { lightStar(star); })));
    });
    m_panel->runAction(eng::Sequence::create(eng::EaseElasticOut::create(grow, 0.5f), lightStars));
}

// `star` counts from 1 to 3, as the picture names do, hence the -1 for the place.
void TipScene::lightStar(int star) {
    const std::string name = numberedName("star%d_2.png", star);
    eng::Sprite* lit = gameSprite(name);
    lit->setPosition(m_starPlaces[star - 1]);
    m_panel->addChild(lit, kLitStarZ);
    m_litStars.push_back(lit);
}

bool TipScene::canStartLevel() { return purchaseAPI::getCurLives() >= 1 || purchaseAPI::isInUnlimitedTime(); }

void TipScene::pushGetLives() {
    // Pushed without a fade so the screen beneath keeps its state.
    SceneFlow::push(SceneFlow::Screen::GetLives);
}

void TipScene::menuPlayCallback(eng::Ref*) {
    // A blocking dialog can hang on this layer or directly on the scene, so both are searched.
    if (m_leaving || getChildByTag(kBlockingDialogTag)) return;
    if (eng::Scene* scene = getScene(); scene && scene->getChildByTag(kBlockingDialogTag)) return;
    playBoardSound("btn_click.mp3");
    // The lives are counted at the press, not when the panel has gone.
    const bool canPlay = canStartLevel();
    m_leaving = true;
    downbg_nAnimation(eng::CallFuncN::create([this, canPlay](eng::Node*) {
        if (canPlay) {
            startLevel();
            return;
        }
        // The exit has left the panel below the screen, and may have cut its entrance short at
        // some other scale. Both are restored, and m_leaving is cleared, so that the buttons work
        // when the player comes back.
        m_panel->setPosition(m_panelHome);
        m_panel->setScale(1.f);
        m_leaving = false;
        pushGetLives();
    }));
}

void TipScene::startLevel() {
    // The level's first-start mark, the life it takes and its counters: one save.
    eng::UserDefault::Batch oneSave;
    MyJniHelper::gameLevelStart(TopGame::m_level);
    // No booster choice from an earlier level carries over into this one.
    std::fill(std::begin(TopGame::m_init_tool), std::end(TopGame::m_init_tool), 0);
    auto* store = eng::UserDefault::getInstance();
    // Only the first start of level 4 raises the flag; the stored mark keeps later starts from
    // doing so again.
    if (TopGame::m_level == 4 && !store->getBoolForKey("HasPlay_4_Level", false)) {
        KernelGame::HasPlay_4_Level = true;
        store->setBoolForKey("HasPlay_4_Level", true);
    }
    eng::Director::getInstance()->replaceScene(eng::TransitionFade::create(0.4f, GameScene::createScene()));
}

void TipScene::menuCloseCallback(eng::Ref*) {
    if (m_leaving) return;
    // The same flag guards the play button, so whichever is pressed first decides where the
    // panel's exit leads.
    m_leaving = true;
    downbg_nAnimation(eng::CallFuncN::create(
        [](eng::Node*) { SceneFlow::replace(SceneFlow::Screen::WorldMap, 0.f); }));
}

void TipScene::onKeyReleased(eng::KeyCode, eng::Event*) { menuCloseCallback(nullptr); }

void TipScene::downbg_nAnimation(eng::CallFuncN* action) { panelExit(m_panel, action); }
