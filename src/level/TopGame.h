// The heads-up display of a level and the keeper of its rules: moves, points,
// progress towards the targets, stars, the win test, the stored result. The
// level state travels between scenes in its class-wide members (set by
// selectLevelForPlay, read by the board, the intro and the result screens).
#pragma once

#include <string>
#include <vector>

#include "board/PlayState.h"
#include "engine/Scene.h"
#include "engine/Types.h"
#include "level/Level.h"

namespace eng {
class Label;
class Menu;
class MenuItemToggle;
class ProgressTimer;
class Ref;
class SkeletonAnimation;
class Sprite;
}  // namespace eng

class TopGame : public eng::Layer {
public:
    static constexpr int kSlots = 4;
    // Engine preference set by the first win of level 3; the world map then
    // hands out free boosters once and clears it.
    static constexpr const char* kFreeBoostersKey = "LevelGet_FreeProp";

    // --- level state, set by whoever starts the level; what the board reads
    // and advances is PlayState's, named here as the display knows it ---
    static int& m_level;
    static int m_star;
    static int& m_moves;
    static _Target*& m_targets;
    static int& m_target_num;
    // Collected so far, one counter per target.
    static std::vector<int>& m_scores;
    static int m_last_scores[20];
    static _Show*& m_show;
    static int& m_show_num;
    static bool& win;
    // A level started as a challenge rather than as a step of the chain. No
    // screen of this release starts one; picking a level on the map clears it.
    static bool m_battle;
    // The game scene took a life when the level started (not during an
    // unlimited period): only then does a win give one back.
    static bool m_lifeSpent;
    // The three boosters chosen before the level; cleared when it starts.
    static int m_init_tool[3];
    static int Game_Score;

    // --- the display's nodes (empty while no display exists) ---
    static eng::Label* Game_ScoreLab;
    static eng::Label* lab_moves_times;
    static eng::Sprite* m_target_sp[kSlots];
    static eng::Sprite* m_target_tick[kSlots];
    static eng::Label* m_target_lab[kSlots];
    static eng::SkeletonAnimation* Girl_Person;
    static TopGame* m_topGame;

    static TopGame* create();
    // A new display as a child of the board, sliding down into view; it
    // becomes the one getTopGame answers.
    static TopGame* createOnBoard(eng::Node* board);
    bool init() override;
    ~TopGame() override;
    static TopGame* getTopGame() { return m_topGame; }
    static void setTopGame(TopGame* hud) { m_topGame = hud; }

    // Resets the play; the scene calls it once the board is built.
    void start();
    // Stores the win the moment it is found, in one save: the stars so far,
    // the next level unlocked, the life given back. Called again (by the
    // result) it only raises the stars the end bonus added.
    static void storeWin();
    // One move used.
    void updateWhere();
    // `amount` pieces of `code` were cleared at `position` (world space).
    void CollectCandy(int code, int amount, eng::Vec2 position);
    static void AddScore(int points);
    bool checkWin() const;
    // The target-complete banner; the end-of-level bonus follows it.
    void showHeroTime();
    // Stores the result of a win and opens the result screen.
    void toOverScene(int unused);
    void showWin();
    // The out-of-moves offer.
    void showBuyStep();

    void ShowGood();
    void ShowPerfect();
    void Showwonderful();
    static void PersonEat(int unused);
    static void PersonJump(int unused);

    void menuSettingCallBack(eng::Ref* sender);
    void menuSoundCallBack(eng::Ref* sender);
    void menuMusicCallBack(eng::Ref* sender);
    void menuPauseCallback(eng::Ref* sender);
    void menuExitCallBack(eng::Ref* sender);

    // --- stars and the progress bar ---
    // Collected over asked, code-3 targets counted double; 0 without targets.
    static float targetRatio();
    // The bar's percentage and the stars reached for a ratio.
    static int barPercentageFor(float ratio);
    static int starsFor(float ratio);
    int starsShown() const { return m_starsShown; }
    // The last percentage handed to the bar (may exceed 100).
    int barPercentage() const { return m_barPercent; }
    // Amount shown as arrived in a slot (lags behind m_scores while icons fly).
    int arrivedInSlot(int slot) const { return m_arrived[slot]; }
    bool settingsExpanded() const { return m_settingsOpen; }
    // The gear that fans out the settings, and the exit among them.
    eng::Node* settingsGear() const { return m_settingsGear; }
    eng::Node* exitButton() const { return m_settingsButtons[0]; }
    // The goal banner that opens the level is still up (it takes every touch).
    bool goalBannerShown() const;
    // The "Target" caption and the panel behind the target icons.
    eng::Sprite* targetCaption() const { return m_targetCaption; }
    eng::Sprite* targetBackground() const { return m_targetBackground; }
    // The progress bar and its star markers (children of the bar).
    eng::ProgressTimer* progressBar() const { return m_bar; }
    eng::Sprite* starMarker(int i) const { return m_starMarkers[i]; }

    // Read by the booster bar: the level has a code-3 / code-66 target.
    bool m_hasCakeTarget = false;
    bool m_hasSugarTarget = false;
    // Written by the refill: collectibles on the board, and whether another
    // one is wanted.
    int m_collectibleCount = 0;
    bool m_wantCollectible = false;

    // Back to "no level selected" (tests).
    static void resetLevelState();
    // The class-wide level state in one line, to tell a reset one from a used one.
    static std::string describeLevelState();

private:
    TopGame() = default;
    static void clearSlotNodes();
    // storeWin has stored this play's win.
    static bool s_winStored;
    void buildPersonPanel();
    void buildSettings();
    void buildProgressBar();
    void buildTargets();
    void buildGoalBanner();
    void useMovesBottle();
    void onIconArrived(int slot, int amount, eng::Node* icon);
    void updateProgress();
    void awardStar(int star);
    void showPraise(const char* image, int tag);
    // A point of the screen in this display's space once it has slid into place.
    eng::Vec2 screenToHud(eng::Vec2 screenPoint) const;
    static void pulse(eng::Node* node, float from, float peak, float peakTime, float back, float backTime);

    eng::Sprite* m_targetCaption = nullptr;
    eng::Sprite* m_targetBackground = nullptr;
    eng::Sprite* m_barBg = nullptr;
    eng::ProgressTimer* m_bar = nullptr;
    eng::Sprite* m_starMarkers[3] = {};
    int m_starsShown = 0;
    int m_barPercent = 0;
    int m_arrived[kSlots] = {};
    eng::Node* m_popupDimmer = nullptr;

    eng::Menu* m_settingsMenu = nullptr;
    eng::Node* m_settingsButtons[3] = {};  // exit, sound, music
    eng::Vec2 m_settingsHome[3];
    eng::Sprite* m_settingsStrip = nullptr;
    eng::MenuItemToggle* m_soundToggle = nullptr;
    eng::MenuItemToggle* m_musicToggle = nullptr;
    bool m_settingsOpen = false;
    eng::Node* m_settingsGear = nullptr;
};
