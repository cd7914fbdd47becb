// The result screen after every finished level: the win with its points and
// stars, or the loss with the goals still missing; on to the next level, a
// replay or the world map.
#pragma once

#include <functional>
#include <vector>

#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Types.h"
#include "level/DialogLayer.h"
#include "level/PanelParts.h"

namespace eng {
class CallFuncN;
class MenuItem;
class Ref;
}  // namespace eng

class OverScene : public DialogLayer {
public:
    // A lost level shows the stars its score reached at this opacity.
    static constexpr uint8_t kScoreStarOpacity = 110;
    // The result screen on screen, or nothing.
    static OverScene* OverScene_delegete;
    static constexpr const char* kBestKey = "SD_BASTSCORE_1.0";

    // A scene holding a new result screen for the play that just ended.
    static eng::Scene* createScene();
    static OverScene* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Fill the panel for a win or a loss.
    void initSuccess(int unused);
    void initFailure(int unused);

    void menuNextCallback(eng::Ref* sender);
    void menuReplayCallback(eng::Ref* sender);
    void menuMenuCallback(eng::Ref* sender);
    // The intro of the following level (not while a new level waits to be
    // unlocked on the map).
    static void ShowNextTipScene();
    // The panel's exit, then `action`.
    void downbg_nAnimation(eng::CallFuncN* action);

    // Read back by tests (the panel and the close button too, as every dialog's).
    eng::MenuItem* nextButton() const { return m_next; }
    eng::MenuItem* replayButton() const { return m_replay; }
    const std::vector<TargetSlotView>& targetSlots() const { return m_slots; }
    int litStars() const { return m_litStars; }

protected:
    // A screen of its own: nothing beneath to keep touches from.
    eng::SwallowLayer* addSwallowLayer() override { return nullptr; }
    // The greyed background, and the panel waiting below the screen.
    eng::Node* buildPanel() override;
    bool buildContent() override;
    eng::MenuItem* buildCloseButton() override { return m_close; }
    // The panel springs into place.
    void runOpening() override;
    eng::FiniteTimeAction* closingAnimation() override;
    // The next screen replaces this one.
    void dismiss() override {}
    void onBackKey() override { menuMenuCallback(nullptr); }

private:
    OverScene() = default;
    void buildButtons();
    eng::Sprite* addPicture(const char* name, eng::Vec2 at, int z);
    void lightWonStar(int star);
    // Runs `then` after the exit and the click, once.
    void leave(std::function<void()> then);

    eng::Sprite* m_panel = nullptr;
    eng::Size m_size;
    eng::Vec2 m_panelHome;
    eng::Vec2 m_starPlaces[3];
    eng::MenuItem* m_next = nullptr;
    eng::MenuItem* m_replay = nullptr;
    eng::MenuItem* m_close = nullptr;
    std::vector<TargetSlotView> m_slots;
    int m_litStars = 0;
};
