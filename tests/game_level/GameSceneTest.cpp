// The game scene: what building it starts, its notices and listeners, the
// sound switches every sound honours.
#include <gtest/gtest.h>

#include <algorithm>

#include "ImageBytes.h"
#include "SceneTest.h"
#include "board/CandyBox.h"
#include "board/KernelGame.h"
#include "economy/purchaseAPI.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/UserDefault.h"
#include "host/HostBackend.h"
#include "level/AudioSystem.h"
#include "board/GameRandom.h"
#include "engine/Scheduler.h"
#include <functional>
#include "level/GameScene.h"
#include "level/TopGame.h"
#include "map/LevelsScene.h"

namespace {

using eng::AudioEngine;
using Kind = AudioEngine::Request::Kind;

// The last row is the bottom one. No three equal candies line up at the start. The swap used
// below, slide(1, 2, ...) downwards, takes the 11 in the middle of the second row from the bottom
// and trades it for the 21 under it, so the bottom row begins with four 11 in a line. Rows and
// columns count from 0. Changing a cell there breaks the tests that need an accepted swap.
const std::vector<std::string> kBoard = {
    "31 31 41 31 51",
    "41 51 31 51 41",
    "51 41 51 41 51",
    "41 51 11 41 51",
    "11 11 21 11 31",
};

// Opens real game scenes on small boards and watches them from outside: the host calls as text,
// the requests the audio engine recorded, and the static pointers and counters of scene, board and
// display. A null GameScene_delegate is the sign that the level has been left, and a
// LevelsScene_delegate that is set shows that the world map took its place.
class GameSceneTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        host::setCallObserver([this](const HostCall& call) { hostCalls.push_back(host::describe(call)); });
    }
    bool hostCalled(const std::string& text) const {
        return std::find(hostCalls.begin(), hostCalls.end(), text) != hostCalls.end();
    }
    // Looks through the requests recorded since the last clearRequests(), so a test that wants to
    // see a new one has to clear the list first.
    static bool requested(Kind kind, const std::string& name) {
        for (const auto& r : AudioEngine::getInstance()->getRequests())
            if (r.kind == kind && r.name == name) return true;
        return false;
    }
    std::vector<std::string> hostCalls;
};

// Needs no scene, hence no fixture. The levels stand on both sides of each border: 30 and 31, 60
// and 61, 100 and 101.
TEST(GameSceneBackground, ByLevel) {
    const std::pair<int, const char*> cases[] = {{1, "beijing1.jpg"},   {30, "beijing1.jpg"}, {31, "beijing2.jpg"},
                                                 {60, "beijing2.jpg"},  {61, "beijing3.jpg"}, {100, "beijing3.jpg"},
                                                 {101, "beijing4.jpg"}, {150, "beijing4.jpg"}};
    for (const auto& [level, image] : cases) EXPECT_STREQ(GameScene::backgroundForLevel(level), image) << level;
}

TEST_F(GameSceneTest, BuildingStartsTheLevel) {
    // The stored counter goes from 4 to 5 when the scene is built.
    eng::UserDefault::getInstance()->setIntegerForKey("userConjianLife", 4);
    // A tool left selected from an earlier level; building the scene must put it back to 0.
    GameScene::m_tool_index = 3;
    GameScene* scene = openScene(kBoard, 12, {{11, 10}});
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(KernelGame::myKernelGame, scene->getBoard());
    EXPECT_EQ(TopGame::getTopGame()->getParent(), scene->getBoard());
    EXPECT_EQ(GameScene::m_tool_index, 0);
    EXPECT_TRUE(hostCalled("host: ShowBanner(true)"));
    EXPECT_TRUE(requested(Kind::PlayEffect, "start1.mp3"));
    EXPECT_TRUE(requested(Kind::PlayMusic, "Game_bg.mp3"));
    EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey("userConjianLife", 0), 5);
    EXPECT_EQ(TopGame::m_moves, 12);
    EXPECT_FALSE(TopGame::win);
    // The display slid into place.
    const float top = eng::Director::getInstance()->getVisibleSize().height / 2;
    EXPECT_FLOAT_EQ(TopGame::getTopGame()->getPositionY(), top - 82);
}

TEST_F(GameSceneTest, StartingALevelSpendsALifeEvenIfItIsLeftAtOnce) {
    // The search path has to be there first, or initPurchaseSystem would not find the two economy
    // files.
    eng::FileUtils::getInstance().addSearchPath(OSR_FIXTURES_DIR "/economy", true);
    ASSERT_TRUE(purchaseAPI::initPurchaseSystem("economy.plist", "economy.png"));
    const int lives = purchaseAPI::getCurLives();
    ASSERT_GT(lives, 0);
    ASSERT_NE(openScene(kBoard), nullptr);
    EXPECT_EQ(purchaseAPI::getCurLives(), lives - 1);

    // Drops what opening the scene reported, so that the calls found below come from the exit
    // button.
    hostCalls.clear();
    TopGame::getTopGame()->menuExitCallBack(nullptr);
    EXPECT_TRUE(hostCalled("host: gamePause()"));
    EXPECT_TRUE(hostCalled("host: TriggerPointCallBack(6)"));
    step(0.6f);
    EXPECT_EQ(GameScene::GameScene_delegate, nullptr) << "left for the world map";
    EXPECT_EQ(purchaseAPI::getCurLives(), lives - 1) << "leaving gives no life back";
    // Counted once at the start of the level; leaving early neither takes it back nor counts it
    // again.
    EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey("userConjianLife", 0), 1);
}

TEST_F(GameSceneTest, ABoardThatCanNeverMoveEndsTheLevelWithTheLifeKept) {
    eng::FileUtils::getInstance().addSearchPath(OSR_FIXTURES_DIR "/economy", true);
    ASSERT_TRUE(purchaseAPI::initPurchaseSystem("economy.plist", "economy.png"));
    const int lives = purchaseAPI::getCurLives();
    // Two different candies in a single row can never make three in a line, however often they are
    // shuffled.
    ASSERT_NE(openScene({"11 21"}), nullptr);
    EXPECT_EQ(purchaseAPI::getCurLives(), lives - 1);
    bool noticeShown = false;
    // Runs frame by frame because the notice is only there for a while and could be missed between
    // longer steps. The limit of 900 frames turns a scene that never leaves into a failed check
    // instead of an endless loop.
    for (int f = 0; f < 15 * 60 && GameScene::GameScene_delegate; ++f) {
        frames(1);
        // The pointer is tested again because the frame just run may have ended the scene.
        if (GameScene::GameScene_delegate && GameScene::GameScene_delegate->getChildByTag(GameScene::kDeadBoardNoticeTag))
            noticeShown = true;
    }
    EXPECT_TRUE(noticeShown);
    EXPECT_EQ(GameScene::GameScene_delegate, nullptr) << "left for the world map";
    EXPECT_NE(LevelsScene::LevelsScene_delegate, nullptr);
    EXPECT_EQ(purchaseAPI::getCurLives(), lives) << "the life spent on it came back";
}

TEST_F(GameSceneTest, ALevelWithoutAMapOrCandyPicturesIsNotPlayedAndCostsNoLife) {
    eng::FileUtils::getInstance().addSearchPath(OSR_FIXTURES_DIR "/economy", true);
    ASSERT_TRUE(purchaseAPI::initPurchaseSystem("economy.plist", "economy.png"));
    const int lives = purchaseAPI::getCurLives();
    // Three ways in which a level cannot be shown: its map is absent, one candy has no picture, or
    // the whole sheet does not load.
    enum class Fault { NoMap, NoCandyFrame, BrokenSheet };
    const std::string cutPicture = tempDir() + "/Candy.png: PNG cut off";
    struct Case {
        const char* what;
        Fault fault;
        std::string logged;
    } cases[] = {
        {"no map", Fault::NoMap, "level900.tmx: "},
        {"no candy pictures", Fault::NoCandyFrame,
         "Candy.plist: no picture for candy 11 (the candy sheet is missing or broken)"},
        {"a cut-off candy picture", Fault::BrokenSheet, cutPicture},
    };
    // The order of the cases matters. The map written for the second one stays for the rest, so
    // the case without a map has to come first; the last one empties the whole frame cache.
    for (const Case& c : cases) {
        if (c.fault != Fault::NoMap) writeMap(kBoard, 900);
        // Removes only the picture of candy 11, which is also the number the log line has to name.
        if (c.fault == Fault::NoCandyFrame) eng::SpriteFrameCache::getInstance().removeSpriteFrameByName("Candy11.png");
        if (c.fault == Fault::BrokenSheet) {
            const std::string shipped = std::string(OSR_RESOURCES_DIR) + "/game/";
            const testimages::Bytes picture = testimages::read(shipped + "Candy.png");
            // Leaves off the last 100 bytes: the file still begins as a PNG and fails only when
            // its contents are read. The plist is copied whole, so the picture is the only fault.
            testimages::write(tempDir() + "/Candy.png", testimages::Bytes(picture.begin(), picture.end() - 100));
            testimages::write(tempDir() + "/Candy.plist", testimages::read(shipped + "Candy.plist"));
            // Frames loaded earlier would otherwise still be served and hide the broken file.
            eng::SpriteFrameCache::getInstance().removeSpriteFrames();
            EXPECT_FALSE(eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kCandySheet));
        }
        m_show = {{11, 50}, {21, 50}};
        TopGame::m_level = 900;
        // TopGame gets a bare pointer into m_show, so the vector has to be filled before this and
        // must not be resized or destroyed while the level uses it.
        TopGame::m_show = m_show.data();
        TopGame::m_show_num = int(m_show.size());
        setTargets({{11, 5}});
        clearLog();
        runScene(GameScene::createScene());
        step(0.1f);
        EXPECT_EQ(GameScene::GameScene_delegate, nullptr) << c.what;
        EXPECT_NE(LevelsScene::LevelsScene_delegate, nullptr) << c.what;
        EXPECT_EQ(KernelGame::myKernelGame, nullptr) << c.what;
        EXPECT_EQ(purchaseAPI::getCurLives(), lives) << c.what << ": no life spent";
        EXPECT_TRUE(logContains(c.logged)) << c.what;
        EXPECT_TRUE(logContains("level 900 is not played")) << c.what;
    }
}

TEST_F(GameSceneTest, LeavingTheSceneStopsItsListenersAndTellsTheHost) {
    GameScene* scene = openScene(kBoard, 12, {}, 10);
    ASSERT_NE(scene, nullptr);
    auto* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchCustomEvent("showLeftMove");
    eng::Sprite* banner = scene->leftMovesBanner();
    ASSERT_NE(banner, nullptr) << "five bought moves announce themselves";
    dispatcher->dispatchCustomEvent("showLeftMove");
    // The pointers are only compared; the first banner is not touched again after the second
    // event.
    EXPECT_NE(scene->leftMovesBanner(), banner) << "a new call makes a new banner";

    // An empty scene takes over, and the switch happens during the step that follows, not in this
    // call.
    eng::Director::getInstance()->replaceScene(eng::Scene::create());
    step(0.1f);
    EXPECT_EQ(GameScene::GameScene_delegate, nullptr);
    EXPECT_TRUE(hostCalled("host: ShowBanner(false)"));
}

TEST_F(GameSceneTest, KeysDoNothingInALevel) {
    GameScene* scene = openScene(kBoard);
    ASSERT_NE(scene, nullptr);
    // Kept for comparison: another test in this file leaves for the world map within the same 0.6
    // seconds, so a key that did so would be noticed.
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    pressKey(eng::KeyCode::KEY_BACK);
    step(0.6f);
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), running);
    EXPECT_FALSE(TopGame::getTopGame()->settingsExpanded());
    pressKey(eng::KeyCode::KEY_BACKSPACE);  // the board's shortcut to the settings
    EXPECT_TRUE(TopGame::getTopGame()->settingsExpanded());
}

TEST_F(GameSceneTest, WithSoundsAndMusicOffNothingPlays) {
    // Switched off before the scene opens, because building it already asks for the start sound
    // and the music.
    KernelGame::sound_on = false;
    KernelGame::music_on = false;
    TopGame* hud = nullptr;
    ASSERT_NE(openScene(kBoard, 12, {{11, 10}}), nullptr);
    hud = TopGame::getTopGame();
    slide(1, 2, eng::Vec2(2, -40));  // an accepted swap
    step(0.3f);
    hud->CollectCandy(11, 1, eng::Vec2(400, 600));
    hud->ShowGood();
    hud->showHeroTime();
    hud->menuSettingCallBack(nullptr);
    AudioSystem::PlayfallTimeSound(2);
    step(2.5f);
    // 12 - 1 = 11. Without this the test would also pass if the swap had been refused and there
    // had been nothing to play.
    EXPECT_EQ(TopGame::m_moves, 11) << "the swap did happen";
    // The list is not cleared after opening, so it covers the whole level. Requests of other kinds
    // are allowed; only starting an effect or music is not.
    for (const auto& r : AudioEngine::getInstance()->getRequests()) {
        EXPECT_NE(r.kind, Kind::PlayEffect) << r.name;
        EXPECT_NE(r.kind, Kind::PlayMusic) << r.name;
    }
}

TEST_F(GameSceneTest, TheSettingsSwitchSoundsAndMusic) {
    ASSERT_NE(openScene(kBoard), nullptr);
    TopGame* hud = TopGame::getTopGame();
    hud->menuSettingCallBack(nullptr);
    EXPECT_TRUE(hud->settingsExpanded());
    AudioEngine::getInstance()->clearRequests();

    // The buttons stand 85, 160 and 235 above the gear once expanded.
    step(0.3f);
    const eng::Vec2 gear(55, 55);
    // 55 + 235 puts the touch at height 290. It has to come after the buttons have moved out,
    // since before that they are not at this place.
    touchDown(gear + eng::Vec2(0, 235));  // music
    touchUp(gear + eng::Vec2(0, 235));
    EXPECT_FALSE(KernelGame::music_on);
    EXPECT_TRUE(requested(Kind::StopMusic, ""));
    // Sound goes off before the music comes back, which is what lets the last check demand that no
    // effect was played, not even for the press itself.
    touchDown(gear + eng::Vec2(0, 160));  // sound
    touchUp(gear + eng::Vec2(0, 160));
    EXPECT_FALSE(KernelGame::sound_on);
    // Forgets the stop request, so the music request found below can only come from the second
    // press.
    AudioEngine::getInstance()->clearRequests();
    touchDown(gear + eng::Vec2(0, 235));  // music back on, silently
    touchUp(gear + eng::Vec2(0, 235));
    EXPECT_TRUE(KernelGame::music_on);
    EXPECT_TRUE(requested(Kind::PlayMusic, "Game_bg.mp3"));
    EXPECT_TRUE(AudioEngine::getInstance()->playedEffects().empty());
}

}  // namespace

namespace {

// Plays a win with five moves left; answers how long from the winning swap to
// the result screen, and the points made.
struct BonusRun {
    // Game time from the winning swap on, added up in steps of a tenth of a second.
    float seconds = 0;
    int score = 0;
};

// Plays the same winning level several times, with and without a request to hurry, and compares
// how long the bonus took and what it scored.
class BonusPace : public GameSceneTest {
protected:
    // An empty hurry gives the run at normal pace. Otherwise it is called once, at the first step
    // after three seconds at which the level counts as won.
    BonusRun winWithMovesLeft(std::function<void()> hurry) {
        // The same seed makes the same candies fall in each run; without it the scores could not
        // be compared.
        GameRandom::setFixedSeed(5);
        // Six moves and a goal of three: the swap clears four 11 and spends one move, so the level
        // is won with five left.
        openScene(kBoard, 6, {{11, 3}});
        eng::Scene* level = eng::Director::getInstance()->getRunningScene();
        slide(1, 2, eng::Vec2(2, -40));
        BonusRun run;
        bool hurried = false;
        // Ends when another scene has replaced the level. The limit of 120 seconds keeps a level
        // that never ends from hanging the test; the caller then sees it in the seconds.
        while (eng::Director::getInstance()->getRunningScene() == level && run.seconds < 120) {
            step(0.1f);
            run.seconds += 0.1f;
            if (TopGame::win && !hurried && run.seconds > 3) {
                hurried = true;
                if (hurry) hurry();
            }
        }
        // A static counter, so it can be read although the level's scene has been replaced.
        run.score = TopGame::Game_Score;
        EXPECT_TRUE(TopGame::win);
        // The scheduler is shared by all scenes, so a pace left raised would carry over to the
        // result screen.
        EXPECT_EQ(eng::Director::getInstance()->getScheduler()->getTimeScale(), 1.f) << "back to the normal pace";
        return run;
    }
};

TEST_F(BonusPace, ATapOrEnterDuringTheBonusHurriesItThroughTheSameSteps) {
    const BonusRun normal = winWithMovesLeft(nullptr);
    ASSERT_LT(normal.seconds, 120) << "the level ended";
    const BonusRun tapped = winWithMovesLeft([this] { touchDown(eng::Vec2(100, 100));
        touchUp(eng::Vec2(100, 100));
    });
    const BonusRun entered = winWithMovesLeft([this] { pressKey(eng::KeyCode::KEY_ENTER); });
    for (const BonusRun& hurried : {tapped, entered}) {
        // The first three seconds run at normal pace in both cases, so only the rest is compared:
        // if the normal run took 13 seconds, a hurried one has to end in less than 3 + 10 / 2 = 8.
        EXPECT_LT(hurried.seconds, 3 + (normal.seconds - 3) / 2) << normal.seconds;
        EXPECT_EQ(hurried.score, normal.score) << "the same clears, sooner";
    }
}

}  // namespace
