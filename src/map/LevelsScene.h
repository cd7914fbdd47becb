// The world map: twelve stacked pages with every level as a node, its stars
// and number; the marker above the current level, the unlock of a newly won
// level (whose intro then opens by itself), the newcomer's welcome, drag, wheel
// and key scrolling, and taps that open a level's intro. The bars and the
// castle menu over it are its MapHud; the entry gifts and offers MapRewards'.
#pragma once

#include <vector>

#include "engine/Event.h"
#include "engine/Scene.h"
#include "engine/Types.h"
#include "level/SceneFlow.h"

namespace eng {
class MenuItem;
class Ref;
class Sprite;
}  // namespace eng
class MapHud;

class LevelsScene : public eng::Layer {
public:
    static constexpr int kCurrentNodeTag = 44444;
    static constexpr int kMarkerTag = 100;
    static constexpr int kHeadTag = 100;
    static constexpr int kWelcomeLayerTag = 5556;
    // Engine preference: the newcomer's welcome has not run yet.
    static constexpr const char* kWelcomeKey = "NewLevelScene_Tip_ZOP";
    static constexpr float kMarkerWalk = 0.9f;
    static constexpr float kNodeScale = 0.8f;
    // Scroll per wheel notch and per arrow key press.
    static constexpr float kScrollStep = 160.f;

    // Set by a win that unlocked a new level; the map animates the unlock and
    // clears it.
    static inline bool& UnlockNewLevel_bool = SceneFlow::unlockNewLevel();
    // The map on screen, or nothing.
    static LevelsScene* LevelsScene_delegate;

    static eng::Scene* createScene();
    static LevelsScene* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // The newly unlocked level's unlock effect, then its intro; only while
    // UnlockNewLevel_bool is set.
    void UnlockNewLevel();

    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchMoved(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);
    void onKeyReleased(eng::KeyCode key, eng::Event* event);
    void onMouseScroll(eng::EventMouse* event);
    // Back to the main menu.
    void menuBackCallback(eng::Ref* sender);
    // The welcome's "ok".
    void menuWelcomeOkCallback(eng::Ref* sender);

    // Moves the map by `dy` (positive shows what lies further up) over 0.1 s.
    void scrollBy(float dy);
    // Opens the intro of a playable level; false for a locked one.
    bool openLevel(int level);

    // Read back by tests and tools.
    eng::Node* mapContainer() const { return m_map; }
    eng::Sprite* levelNode(int level) const;
    eng::Sprite* marker() const { return m_marker; }
    MapHud* hud() const { return m_hud; }
    eng::MenuItem* welcomeOkButton() const { return m_welcomeOk; }
    int currentLevel() const { return m_current; }
    bool isWelcomePending() const { return m_welcomePending; }
    // Pages and node groups drawn this frame (the rest are skipped).
    int shownPageCount() const;

    static void resetClassState();

private:
    LevelsScene() = default;
    void buildPages();
    void buildNodes();
    void addStarsAndNumber(eng::Sprite* node, int stars, int level);
    void placeMarker();
    void hop();
    void walkMarker(int from, int to);
    eng::Vec2 markerSpot(int level) const;
    void scrollToStart();
    void listen();
    void showWelcome();
    void endWelcome();
    void cullPages();
    void spawnDrift();
    // The level under a point of the container, 0 when none.
    int levelAt(eng::Vec2 inMap) const;
    // Stops every further change of scene from this map.
    bool leave();

    eng::Node* m_map = nullptr;
    std::vector<eng::Sprite*> m_pages;
    // The nodes and decorations of each page, drawn only while it is in view.
    std::vector<eng::Node*> m_groups;
    std::vector<bool> m_groupShown;
    std::vector<eng::Sprite*> m_nodes;
    eng::Sprite* m_marker = nullptr;
    MapHud* m_hud = nullptr;
    eng::Node* m_welcome = nullptr;
    eng::MenuItem* m_welcomeOk = nullptr;
    eng::Vec2 m_touchStart;
    int m_current = 1;
    bool m_welcomePending = false;
    bool m_leaving = false;
};
