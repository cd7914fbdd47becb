// The intro screen of a level: its number, its goals and the stars already
// earned, and the play button that starts it when the player has a life.
#pragma once

#include <vector>

#include "engine/Event.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Types.h"

namespace eng {
class CallFuncN;
class Menu;
class MenuItem;
class Ref;
}  // namespace eng

class TipScene : public eng::Layer {
public:
    // The intro on screen, or nothing.
    static TipScene* TipScene_Delegate;

    // A scene holding a new intro for the level selected for play.
    static eng::Scene* createScene();
    static TipScene* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void menuPlayCallback(eng::Ref* sender);
    void menuCloseCallback(eng::Ref* sender);
    // Any released key closes the intro.
    void onKeyReleased(eng::KeyCode key, eng::Event* event);
    // The panel's exit, then `action`.
    void downbg_nAnimation(eng::CallFuncN* action);

    // A life to spend, or an unlimited period running.
    static bool canStartLevel();
    // Pushes the get-lives screen over the running one, when it exists.
    static void pushGetLives();

    // Read back by tests.
    eng::Node* panel() const { return m_panel; }
    eng::MenuItem* playButton() const { return m_play; }
    eng::MenuItem* closeButton() const { return m_close; }
    int litStars() const { return int(m_litStars.size()); }

private:
    TipScene() = default;
    void buildPanel();
    void popIn();
    void lightStar(int star);
    void startLevel();

    eng::Sprite* m_panel = nullptr;
    eng::Vec2 m_panelHome;
    eng::Vec2 m_starPlaces[3];
    std::vector<eng::Sprite*> m_litStars;
    eng::Menu* m_menu = nullptr;
    eng::MenuItem* m_play = nullptr;
    eng::MenuItem* m_close = nullptr;
    // Set while the panel leaves, so a second press does not leave twice.
    bool m_leaving = false;
};
