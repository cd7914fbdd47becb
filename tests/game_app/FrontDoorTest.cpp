// The loading screen and the main menu, the way a player meets them at launch.
#include <gtest/gtest.h>

#include "FrontTest.h"
#include "app/AppDelegate.h"
#include "app/LoadingScene.h"
#include "app/MainScene.h"
#include "board/KernelGame.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/ProgressTimer.h"
#include "engine/TextureCache.h"
#include "engine/UserDefault.h"
#include "level/GameScene.h"
#include "level/TopGame.h"
#include "map/LevelsScene.h"
#include "storage/PurchaseVellumFileUtils.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

#include <algorithm>
#include <functional>

namespace {

// Drives the loading screen and the main menu with a fake picture loader, counted frames, taps and
// key presses, then reads the outcome from live scenes, caches, audio requests, host calls and
// stored values. Tests that start at launch call launch() and then either deliver pictures by hand
// or let toMenu() do it; the settings and keyboard tests run MainScene directly. Stored progress
// must be written before launch(), because the new-user flag is already set when it returns. Scene
// lookups can give null, so tests assert the pointer before using it.
class FrontDoor : public FrontTest {
protected:
    // The loading screen, past its first frame (which shows it alone).
    LoadingScene* launch() {
        runScene(LoadingScene::createScene());
        // The picture requests go out during this frame, so a caller can deliver pictures as soon
        // as launch() returns.
        frames(1);
        return find<LoadingScene>();
    }
    // Runs until the main menu is up (at most `limit` seconds).
    MainScene* toMenu(float limit = 4.f) {
        // The limit is counted in frames, 60 to the second, so the default 4 s gives at most 240
        // rounds. With five pictures handed over before each frame, 97 requests are used up in the
        // 20th round (19 x 5 = 95, then the last 2); the remaining rounds let the screen's minimum
        // time pass.
        for (int i = 0; i < int(limit * 60) && !find<MainScene>(); ++i) {
            if (!fakeLoader().done()) fakeLoader().deliver(5);
            frames(1);
        }
        // Null when the limit ran out first, which callers catch with ASSERT_NE.
        return find<MainScene>();
    }
    static bool onMenu() { return FrontTest::find<MainScene>() != nullptr; }
    static bool asked(const std::string& name, eng::AudioEngine::Request::Kind kind) {
        // Kind and name must both match. The list shows only that a request was made at some
        // point, so a test about timing has to ask both before and after the frame in question.
        for (const auto& r : eng::AudioEngine::getInstance()->getRequests())
            if (r.kind == kind && r.name == name) return true;
        return false;
    }
};

TEST_F(FrontDoor, LoadingShowsItselfFirstThenAsksForEveryPictureAndFillsTheBarWithEachArrival) {
    runScene(LoadingScene::createScene());
    LoadingScene* loading = find<LoadingScene>();
    ASSERT_NE(loading, nullptr);
    // Its first frame is drawn before anything is decoded, loaded or asked for.
    EXPECT_TRUE(fakeLoader().pending.empty());
    EXPECT_FALSE(eng::SpriteFrameCache::getInstance().findSpriteFrame("level_bee.png"));
    EXPECT_FALSE(asked("win_movestar.mp3", eng::AudioEngine::Request::Kind::PreloadEffect));
    frames(1);
    // A reference to the loader's own list, not a copy, so all checks on its contents come before
    // deliver() is called.
    const auto& requests = fakeLoader().pending;
    // Counts requests, not different pictures: the first pages and btn_cancel1.png are each asked
    // for twice, and the bar's percentage is measured against this total.
    ASSERT_EQ(requests.size(), 97u);
    EXPECT_EQ(loading->requestedCount(), 97);
    EXPECT_EQ(requests.front().first, "Level_map01.jpg");
    EXPECT_EQ(requests[32].first, "Level_map01.jpg");  // the first pages a second time
    EXPECT_EQ(requests.back().first, "hensu_eff5.png");
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(), [](const auto& r) { return r.first == "btn_cancel1.png"; }),
              2);
    EXPECT_EQ(loading->bar()->getPercentage(), 0.f);
    fakeLoader().deliver(48);
    // 48 of 97 arrivals is about 49.48 percent; the tolerance covers float rounding.
    EXPECT_NEAR(loading->bar()->getPercentage(), 100.f * 48 / 97, 0.01f);
    // The sheets and the sounds were loaded on the second frame.
    EXPECT_TRUE(eng::SpriteFrameCache::getInstance().findSpriteFrame("level_bee.png"));
    EXPECT_TRUE(asked("win_movestar.mp3", eng::AudioEngine::Request::Kind::PreloadEffect));
}

TEST_F(FrontDoor, DotsTickEveryFourTenthsAndBlankEveryFourth) {
    LoadingScene* loading = launch();
    ASSERT_NE(loading, nullptr);
    auto shown = [&] {
        int n = 0;
        for (eng::Node* dot : loading->dots()->getChildren()) n += dot->isVisible() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(shown(), 0);
    // The number of visible dots is the tick count modulo 4: ticks 1 to 3 show that many, tick 4
    // shows none and tick 5 starts again with one.
    const int expected[] = {1, 2, 3, 0, 1};
    for (int want : expected) {
        step(LoadingScene::kDotInterval);
        EXPECT_EQ(shown(), want) << loading->dotTicks();
    }
}

TEST_F(FrontDoor, AFastLoaderStillShowsTheScreenForAboutTwoAndAHalfSeconds) {
    LoadingScene* loading = launch();
    ASSERT_NE(loading, nullptr);
    // All 97 in one second.
    for (int frame = 0; frame < 60; ++frame) {
        // Two a frame uses up 97 requests in the 49th frame (48 x 2 = 96, then 1), so all have
        // arrived well before the minimum time is over.
        fakeLoader().deliver(2);
        frames(1);
    }
    ASSERT_TRUE(fakeLoader().done());
    // The loading screen's background is cached while it shows and must be gone once the menu has
    // replaced it, as the last check confirms.
    EXPECT_NE(eng::TextureCache::getInstance().getTextureForKey("BG.jpg"), nullptr);
    step(1.2f);  // 2.2 s in all
    EXPECT_FALSE(onMenu());
    // Brings the total to 2.8 s, so the switch has to fall between 2.2 and 2.8 s after launch.
    step(0.6f);
    EXPECT_TRUE(onMenu());
    EXPECT_TRUE(loading == nullptr || !find<LoadingScene>());
    EXPECT_EQ(eng::TextureCache::getInstance().getTextureForKey("BG.jpg"), nullptr);
}

TEST_F(FrontDoor, ASlowLoaderSwitchesRightAfterTheLastArrivalAndAMissingPictureCounts) {
    ASSERT_NE(launch(), nullptr);
    fakeLoader().deliver(90);
    fakeLoader().deliver(1, true);  // a picture that is not there
    // 91 of 97 requests are answered by now, and 4 s is well past the minimum time, so only the
    // six open ones can be holding the screen.
    step(4.f);
    EXPECT_FALSE(onMenu());
    fakeLoader().deliver(6);
    frames(2);
    EXPECT_TRUE(onMenu());
    EXPECT_TRUE(logContains("did not load"));
    // Exactly once: a late call-back changes nothing.
    frames(30);
    // A depth of 1 shows that the menu replaced the loading screen instead of being pushed on top
    // of it.
    EXPECT_EQ(eng::Director::getInstance()->getSceneStackSize(), 1u);
}

TEST_F(FrontDoor, FirstLaunchIsANewUserWhoseFirstPlayGoesStraightIntoLevelOne) {
    ASSERT_NE(launch(), nullptr);
    EXPECT_TRUE(eng::UserDefault::getInstance()->getBoolForKey("isNewUser", false));
    MainScene* menu = toMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(hostCalled("host: gameLevelStart(0)"));
    // Dropping the calls made so far lets the exact comparison below cover the taps on play alone.
    m_hostCalls.clear();
    AppDelegate::startGameServices();

    tap(menu->playButton());
    tap(menu->playButton());  // a double tap opens one scene
    std::erase(m_hostCalls, "host: ShowBanner(true)");  // the game scene's own
    // Compares order and number too, so a second tap that got through would show as repeated
    // calls. The level 0 started by the menu is ended before level 1 starts.
    EXPECT_EQ(m_hostCalls, (std::vector<std::string>{"host: TriggerPointCallBack(1)", "host: gameLevelEnd(0, true)",
                                                     "host: gameLevelStart(1)"}));
    EXPECT_FALSE(menu->isPlayEnabled());
    step(0.6f);
    EXPECT_NE(GameScene::GameScene_delegate, nullptr);
    EXPECT_EQ(TopGame::m_level, 1);
    // The default is true, so false can only come from a value the first play has stored.
    EXPECT_FALSE(eng::UserDefault::getInstance()->getBoolForKey(MainScene::kFirstPlayKey, true));

    // Every later play goes to the map, still with the level at 1.
    eng::Director::getInstance()->replaceScene(MainScene::createScene());
    frames(2);
    m_hostCalls.clear();
    ASSERT_NE(find<MainScene>(), nullptr);
    EXPECT_FALSE(hostCalled("host: gameLevelStart(0)"));
    tap(find<MainScene>()->playButton());
    step(0.6f);
    EXPECT_NE(LevelsScene::LevelsScene_delegate, nullptr);
    EXPECT_EQ(m_hostCalls, (std::vector<std::string>{"host: TriggerPointCallBack(1)"}));
}

TEST_F(FrontDoor, ALaterUserIsNotNewAndPlayFadesToTheMap) {
    storeInt("SD_CURR_LEVEL_1.0", 4);
    ASSERT_NE(launch(), nullptr);
    EXPECT_FALSE(eng::UserDefault::getInstance()->getBoolForKey("isNewUser", false));
    MainScene* menu = toMenu();
    ASSERT_NE(menu, nullptr);
    tap(menu->playButton());
    frames(2);
    // During the fade the running scene is the transition itself; the map is checked only after
    // the 0.6 s step.
    EXPECT_NE(dynamic_cast<eng::TransitionFade*>(eng::Director::getInstance()->getRunningScene()), nullptr);
    step(0.6f);
    EXPECT_NE(LevelsScene::LevelsScene_delegate, nullptr);
}

// The first play leads into level 1, a later one to the map: both decode.
class FrontDoorPlay : public FrontDoor, public ::testing::WithParamInterface<bool> {};

TEST_P(FrontDoorPlay, TheMenuHoldsNoPiecesMapOrEffectsPicturesAndPlayDecodesThemBehindItsFade) {
    const bool firstPlay = GetParam();
    if (!firstPlay) storeInt("SD_CURR_LEVEL_1.0", 4);
    ASSERT_NE(launch(), nullptr);
    MainScene* menu = toMenu();
    ASSERT_NE(menu, nullptr);
    eng::TextureCache& textures = eng::TextureCache::getInstance();
    // True only for a cached texture that is flagged as pending and holds no pixels. A picture
    // missing from the cache fails the test here, so the EXPECT_FALSE checks below cannot pass
    // unnoticed because of it.
    auto pending = [&](const char* picture) {
        eng::Texture2D* texture = textures.getTextureForKey(picture);
        EXPECT_NE(texture, nullptr) << picture;
        return texture && texture->pixelsPending() && texture->getPixels().empty();
    };
    // Their frames are known; their pixels are not there yet.
    EXPECT_NE(eng::SpriteFrameCache::getInstance().findSpriteFrame("Candy_eff11.png"), nullptr);
    for (const char* picture : {"Level_Ani.png", "Candy.png", "load_.png", "Base_eff.png"})
        EXPECT_TRUE(pending(picture));
    // Nothing the menu draws waits for them.
    std::vector<std::string> waiting;
    // A std::function, because the lambda calls itself by name to walk down the whole node tree.
    std::function<void(eng::Node*)> visit = [&](eng::Node* node) {
        if (auto* sprite = dynamic_cast<eng::Sprite*>(node); sprite && sprite->getTexture() &&
                                                             sprite->getTexture()->pixelsPending())
            waiting.push_back(sprite->getTexture()->getPath());
        for (eng::Node* child : node->getChildren()) visit(child);
    };
    visit(eng::Director::getInstance()->getRunningScene());
    EXPECT_EQ(waiting, std::vector<std::string>());

    tap(menu->playButton());
    // Waiting for the queue keeps the checks independent of how fast the pictures decode.
    textures.waitForQueuedLoads();
    frames(1);
    EXPECT_FALSE(pending("Level_Ani.png"));
    EXPECT_FALSE(pending("Candy.png"));
    EXPECT_FALSE(pending("load_.png"));
    // The effects wait until the menu's background has gone with it.
    EXPECT_TRUE(pending("Base_eff.png"));
    step(0.6f);
    EXPECT_EQ(find<MainScene>(), nullptr);
    textures.waitForQueuedLoads();
    frames(1);
    EXPECT_FALSE(pending("Base_eff.png"));
    EXPECT_EQ(textures.deferredCount(), 0u);
    // The two delegates have different pointer types; casting both to void* gives the conditional
    // one common type.
    EXPECT_NE(firstPlay ? static_cast<void*>(GameScene::GameScene_delegate)
                        : static_cast<void*>(LevelsScene::LevelsScene_delegate),
              nullptr);
}

// Bool() runs the test with false and with true, so both the map and the level 1 route are
// covered.
INSTANTIATE_TEST_SUITE_P(FirstAndLater, FrontDoorPlay, ::testing::Bool());

TEST_F(FrontDoor, SettingsFanOutAndTheSwitchesFlipSoundAndMusic) {
    runScene(MainScene::createScene());
    MainScene* menu = find<MainScene>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(asked("bgm.mp3", eng::AudioEngine::Request::Kind::PlayMusic));
    // Copied by value before the fan opens, so these stay the folded positions to which the
    // offsets are added and the switches must return.
    const eng::Vec2 soundHome = menu->soundButton()->getPosition();
    const eng::Vec2 musicHome = menu->musicButton()->getPosition();
    EXPECT_EQ(soundHome, menu->settingsButton()->getPosition());
    EXPECT_EQ(menu->settingsButton()->getTag(), MainScene::kSettingsTag);

    tap(menu->settingsButton());
    step(0.3f);
    EXPECT_TRUE(menu->isFanOpen());
    EXPECT_EQ(menu->soundButton()->getPosition(), soundHome + eng::Vec2(-80, 85));
    EXPECT_EQ(menu->musicButton()->getPosition(), musicHome + eng::Vec2(-120, 0));

    eng::Node* soundLook = menu->soundButton()->getNormalImage();
    tap(menu->soundButton());
    EXPECT_FALSE(KernelGame::sound_on);
    // Compares node pointers, so the switch has to show a different image node, not the same one
    // altered.
    EXPECT_NE(menu->soundButton()->getNormalImage(), soundLook);
    tap(menu->musicButton());
    EXPECT_FALSE(KernelGame::music_on);
    EXPECT_FALSE(eng::AudioEngine::getInstance()->isBackgroundMusicPlaying());
    tap(menu->musicButton());
    EXPECT_TRUE(KernelGame::music_on);
    EXPECT_TRUE(eng::AudioEngine::getInstance()->isBackgroundMusicPlaying());

    tap(menu->settingsButton());
    step(0.3f);
    EXPECT_FALSE(menu->isFanOpen());
    EXPECT_EQ(menu->soundButton()->getPosition(), soundHome);
    EXPECT_EQ(menu->musicButton()->getPosition(), musicHome);
}

TEST_F(FrontDoor, TheKeyboardReachesEveryButtonAndTheBackKeyAsksToClose) {
    AppDelegate::startGameServices();
    storeInt("SD_CURR_LEVEL_1.0", 3);
    runScene(MainScene::createScene());
    MainScene* menu = find<MainScene>();
    ASSERT_NE(menu, nullptr);
    // Folded, the switches cannot take the focus: play and settings only.
    pressKey(eng::KeyCode::KEY_DOWN_ARROW);
    EXPECT_EQ(menu->keyFocus().current(), menu->playButton());
    pressKey(eng::KeyCode::KEY_DOWN_ARROW);
    EXPECT_EQ(menu->keyFocus().current(), menu->settingsButton());
    pressKey(eng::KeyCode::KEY_ENTER);
    // Lets the fan finish opening, since the switches can take the focus only when unfolded.
    step(0.3f);
    EXPECT_TRUE(menu->isFanOpen());
    pressKey(eng::KeyCode::KEY_LEFT_ARROW);  // the music switch, straight to the left
    EXPECT_EQ(menu->keyFocus().current(), menu->musicButton());
    pressKey(eng::KeyCode::KEY_SPACE);
    EXPECT_FALSE(KernelGame::music_on);

    pressKey(eng::KeyCode::KEY_BACK);
    EXPECT_TRUE(hostCalled("host: gameClose()"));
    // No phone host to decide: the desktop loop ends and saves on its way out.
    EXPECT_TRUE(eng::Director::getInstance()->isEnding());
    // The lives' last moment is stored for the next launch.
    EXPECT_EQ(purchase::VellumFileUtils::getIntegerDataFromSD("PURCHASE_SD_KEY_LATEST_LOGIN_DAY", -1), 14);
}

}  // namespace
