// The main menu: the logo, the pulsing play button and the settings fan with
// the sound and music switches. The very first play leads straight into
// level 1; every later one fades to the world map. The back key asks the host
// to close the game.
#pragma once

#include "engine/Event.h"
#include "engine/MenuFocus.h"
#include "engine/Scene.h"
#include "engine/Types.h"

namespace eng {
class MenuItemSprite;
class Sprite;
class Ref;
}  // namespace eng

class MainScene : public eng::Layer {
public:
    static constexpr int kSettingsTag = 111;
    static constexpr int kMenuZ = 301;
    // Engine preference: the first press of play still leads into level 1.
    static constexpr const char* kFirstPlayKey = "ToLevel_1ZOP";
    // The menu's background picture (the loading screen decodes it early).
    static constexpr const char* kBackground = "Main_BgImage.jpg";

    static eng::Scene* createScene();
    static MainScene* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void menuPlayCallback(eng::Ref* sender);
    void menuSettingCallback(eng::Ref* sender);
    void menuSoundCallback(eng::Ref* sender);
    void menuMusicCallback(eng::Ref* sender);
    void onKeyReleased(eng::KeyCode key, eng::Event* event);

    // Read back by tests.
    eng::MenuItemSprite* playButton() const { return m_play; }
    eng::MenuItemSprite* settingsButton() const { return m_settings; }
    eng::MenuItemSprite* soundButton() const { return m_sound; }
    eng::MenuItemSprite* musicButton() const { return m_music; }
    bool isFanOpen() const { return m_fanOpen; }
    bool isPlayEnabled() const { return m_playEnabled; }
    const eng::MenuFocus& keyFocus() const { return m_focus; }

private:
    MainScene() = default;
    void buildBackground();
    void buildButtons();
    // Folded switches lie under the settings button: only an open fan offers them.
    void foldSwitches(bool folded);
    // The first play goes straight into level 1 until it has happened once.
    static bool firstPlayPending();

    // Its picture is decoded as the menu enters, once the loading screen and
    // its own background have gone.
    eng::Sprite* m_background = nullptr;
    eng::MenuItemSprite* m_play = nullptr;
    eng::MenuItemSprite* m_settings = nullptr;
    eng::MenuItemSprite* m_sound = nullptr;
    eng::MenuItemSprite* m_music = nullptr;
    eng::Vec2 m_soundHome;
    eng::Vec2 m_musicHome;
    bool m_playEnabled = false;
    bool m_fanOpen = false;
    eng::MenuFocus m_focus;
};
