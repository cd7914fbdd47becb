/*
 * Shows the menu and routes presses and keys to the first level, the map or the host. init builds
 * everything except the background picture, which onEnter loads. Pressing play clears
 * m_playEnabled, which blocks further presses and later tells onExit that the menu was left for a
 * game, so the effects art is decoded then. The sound and music switches lie under the settings
 * button and change flags in KernelGame that outlive this scene.
 */
#include "app/MainScene.h"

#include "board/BoardSound.h"
#include "board/KernelGame.h"
#include "economy/purchaseAPI.h"
#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/UserDefault.h"
#include "engine/VisibleRect.h"
#include "host/MyJniHelper.h"
#include "level/AudioSystem.h"
#include "board/GameArt.h"
#include "level/GameScene.h"
#include "level/Level.h"
#include "level/OpenLevel.h"
#include "map/LevelsScene.h"
#include "storage/Progress.h"

namespace {

constexpr float kButtonScale = 1.2f;

struct SwitchLook {
    const char* on;
    const char* off;
};
constexpr SwitchLook kSoundLook{"Top_SoundBtn1.png", "Top_SoundBtn2.png"};
constexpr SwitchLook kMusicLook{"Top_MusicBtn1.png", "Top_MusicBtn2.png"};

// A switch shows its normal picture while on and its pressed one while off.
void showSwitch(eng::MenuItemSprite* item, const SwitchLook& look, bool on) {
    // The pressed picture is the opposite state, so holding the button previews what a tap will
    // do. Both have to be swapped after each change.
    item->setNormalImage(gameSprite(on ? look.on : look.off));
    item->setSelectedImage(gameSprite(on ? look.off : look.on));
}

eng::Action* pulse() {
    // One second down to 0.9 and one back to 1. These scales are absolute, so the pulse suits an
    // item whose resting scale is 1, not the switches at kButtonScale.
    return eng::RepeatForever::create(
        eng::Sequence::create(eng::ScaleTo::create(1.f, 0.9f), eng::ScaleTo::create(1.f, 1.f)));
}

}  // namespace

eng::Scene* MainScene::createScene() {
    eng::Scene* scene = eng::Scene::create();
    if (MainScene* layer = create()) scene->addChild(layer);
    return scene;
}

MainScene* MainScene::create() { return eng::initOrDelete(new MainScene()); }

bool MainScene::firstPlayPending() {
    // A preference never stored reads as true, so a fresh install counts as pending. Past level 1
    // the preference no longer matters.
    return Progress::currentLevel() == 1 && eng::UserDefault::getInstance()->getBoolForKey(kFirstPlayKey, true);
}

bool MainScene::init() {
    if (!Layer::init()) return false;
    m_playEnabled = true;
    // Reports level 0 as started for the time before the first play; menuPlayCallback ends it when
    // level 1 opens.
    if (firstPlayPending()) MyJniHelper::gameLevelStart(0);
    AudioSystem::playMenuMusic();
    buildBackground();
    buildButtons();
    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](eng::KeyCode key, eng::Event* event) { onKeyReleased(key, event); };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    eng::AudioEngine::getInstance()->preloadEffect("btn_click.mp3");
    return true;
}

void MainScene::buildBackground() {
    const eng::Rect visible = eng::VisibleRect::getVisibleRect();
    // Left without a texture here; onEnter tells by that whether the picture still has to be
    // loaded.
    m_background = eng::Sprite::create();
    m_background->setPosition(eng::VisibleRect::center());
    addChild(m_background);

    eng::Sprite* logo = gameSprite("Main_Log.png");
    const eng::Size logoSize = logo->getContentSize();
    logo->setAnchorPoint(eng::Vec2(0.5f, 1.f));
    // The anchor is the logo's top edge, so half its height is added to bring its middle to 80
    // percent of the visible height. At 1280 high with a 300 high logo, the top is at 1024 + 150 =
    // 1174 and the middle at 1024.
    logo->setPosition(visible.getMinX() + visible.size.width / 2,
                      visible.getMinY() + visible.size.height * 0.8f + logoSize.height / 2);
    addChild(logo, 1);
    eng::Sprite* glow = gameSprite("home_logo_eff.png");
    // Measured from the logo's lower left corner, as the glow is its child: 180 right of and 38
    // above the logo's middle. The negative z puts it behind the logo.
    glow->setPosition(logoSize.width / 2 + 180, logoSize.height / 2 + 38);
    logo->addChild(glow, -1);
}

void MainScene::buildButtons() {
    const eng::Rect visible = eng::VisibleRect::getVisibleRect();
    const eng::Vec2 centre = eng::VisibleRect::center();

    m_play = gameButton("play.png", "play.png", [this](eng::Ref* sender) { menuPlayCallback(sender); });
    m_play->setPosition(centre.x, centre.y - 50);
    m_play->runAction(pulse());
    eng::Menu* playMenu = eng::Menu::create(m_play);
    playMenu->setPosition(eng::Vec2::ZERO);
    addChild(playMenu, 2);

    const eng::Vec2 corner(visible.getMaxX() - 75, visible.getMinY() + 150);
    m_sound = gameButton(kSoundLook.on, kSoundLook.off, [this](eng::Ref* sender) { menuSoundCallback(sender); });
    // The button is made with its "on" look, so the stored flag has to be applied straight away.
    showSwitch(m_sound, kSoundLook, KernelGame::sound_on);
    m_music = gameButton(kMusicLook.on, kMusicLook.off, [this](eng::Ref* sender) { menuMusicCallback(sender); });
    showSwitch(m_music, kMusicLook, KernelGame::music_on);
    m_settings = gameButton("Top_SettingBtn1.png", "Top_SettingBtn2.png",
                            [this](eng::Ref* sender) { menuSettingCallback(sender); });
    m_settings->setTag(kSettingsTag);
    for (eng::MenuItemSprite* item : {m_sound, m_music, m_settings}) {
        item->setPosition(corner);
        item->setScale(kButtonScale);
    }
    // Read after the items are placed in the corner; the fan's moves start from and return to
    // these points.
    m_soundHome = m_sound->getPosition();
    m_musicHome = m_music->getPosition();
    // Settings last, so it lies over the two switches folded under it.
    eng::Menu* settingsMenu = eng::Menu::create(m_sound, m_music, m_settings);
    settingsMenu->setPosition(eng::Vec2::ZERO);
    addChild(settingsMenu, kMenuZ);
    foldSwitches(true);
    m_focus.setRoot(this);
}

void MainScene::onEnter() {
    Layer::onEnter();
    // Entered in the frame it is first drawn: no frame goes without it.
    if (!m_background->getTexture()) setGamePicture(m_background, kBackground);
}

void MainScene::onExit() {
    Layer::onExit();
    // Play is disabled only by a press of play, so leaving the menu in another way decodes
    // nothing.
    if (!m_playEnabled) decodeLevelArt(LevelArt::Effects);
}

void MainScene::foldSwitches(bool folded) {
    // Only the enabled state changes here, not the position. Switches can be tapped while still
    // sliding out, and stop answering as soon as they start to slide back.
    m_sound->setEnabled(!folded);
    m_music->setEnabled(!folded);
}

void MainScene::menuPlayCallback(eng::Ref*) {
    // One press opens one scene, however quickly the player taps again.
    if (!m_playEnabled) return;
    // Not set back in this scene: a new menu starts enabled through init, and onExit relies on
    // finding it false.
    m_playEnabled = false;
    MyJniHelper::TriggerPointCallBack(1);
    playBoardSound("btn_click.mp3");
    eng::TextureCache::getInstance().removeTextureForKey(kBackground);
    // Decoded behind the fade, before the map or the level draws them; the
    // effects wait until this menu and its background are gone.
    decodeLevelArt(LevelArt::ShownFirst);
    eng::Director* director = eng::Director::getInstance();
    // The level is selected only while the first play is pending. If the selection fails, the
    // preference stays untouched and the player goes to the map, so a later menu can try again.
    if (firstPlayPending() && selectLevelForPlay(1, false)) {
        // Level 0 is reported as ended before level 1 is reported as started, closing what init
        // opened.
        MyJniHelper::gameLevelEnd(0, true);
        eng::UserDefault::getInstance()->setBoolForKey(kFirstPlayKey, false);
        eng::Scene* game = GameScene::createScene();
        MyJniHelper::gameLevelStart(1);
        director->replaceScene(eng::TransitionFade::create(0.4f, game));
        return;
    }
    director->replaceScene(eng::TransitionFade::create(0.5f, LevelsScene::createScene()));
}

void MainScene::menuSettingCallback(eng::Ref*) {
    // A quick second tap interrupts the slide. The targets are worked out from the home points,
    // not from where the switches are now, so repeated taps cannot make them drift.
    m_sound->stopAllActions();
    m_music->stopAllActions();
    if (!m_fanOpen) {
        m_sound->runAction(eng::EaseOut::create(eng::MoveTo::create(0.15f, m_soundHome + eng::Vec2(-80, 85)), 3));
        m_music->runAction(eng::EaseOut::create(eng::MoveTo::create(0.2f, m_musicHome + eng::Vec2(-120, 0)), 2));
    } else {
        m_sound->runAction(eng::EaseOut::create(eng::MoveTo::create(0.15f, m_soundHome), 3));
        m_music->runAction(eng::EaseOut::create(eng::MoveTo::create(0.11f, m_musicHome), 5));
    }
    // Flipped at the tap, not at the end of the slide, so the next tap reverses the movement at
    // once.
    m_fanOpen = !m_fanOpen;
    foldSwitches(!m_fanOpen);
}

void MainScene::menuSoundCallback(eng::Ref*) {
    KernelGame::sound_on = !KernelGame::sound_on;
    showSwitch(m_sound, kSoundLook, KernelGame::sound_on);
}

void MainScene::menuMusicCallback(eng::Ref*) {
    playBoardSound("btn_click.mp3");
    // Changed before the picture and the music are updated, as both follow the new value.
    KernelGame::music_on = !KernelGame::music_on;
    showSwitch(m_music, kMusicLook, KernelGame::music_on);
    if (KernelGame::music_on)
        AudioSystem::playMenuMusic();
    else
        AudioSystem::stopMusic();
}

void MainScene::onKeyReleased(eng::KeyCode key, eng::Event*) {
    if (key == eng::KeyCode::KEY_BACK) {
        // The back key is dealt with first and returns, so it never reaches the focus handling.
        MyJniHelper::gameClose();
        purchaseAPI::prepareToExit();
        return;
    }
    // Enter with nothing focused plays, the menu's one big button.
    if ((key == eng::KeyCode::KEY_ENTER || key == eng::KeyCode::KEY_SPACE) && !m_focus.current()) {
        // The callback ignores its sender, so null will do, and its own check still blocks a
        // second press.
        menuPlayCallback(nullptr);
        return;
    }
    m_focus.handleKey(key);
}
