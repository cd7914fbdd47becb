// A process killed before or after any save of an action leaves, once it is
// started again, every counter at its value before the action or after it:
// never half of an action, never an action counted twice. A kill is the
// store's crash seam: after k writes nothing more reaches the disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "SceneQueries.h"
#include "SceneTest.h"
#include "app/AppDelegate.h"
#include "app/GameScreens.h"
#include "board/KernelGame.h"
#include "dialogs/PackageLayer.h"
#include "dialogs/ShopAndGift.h"
#include "economy/Date.h"
#include "economy/LifeSystem.h"
#include "economy/purchaseAPI.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "level/OverScene.h"
#include "level/TopGame.h"
#include "map/DailyRewardLayer.h"
#include "map/MapRewards.h"
#include "map/SpinDialog.h"
#include "storage/MessageControl.h"
#include "storage/GameClock.h"
#include "storage/PropSystemZOP.h"
#include "storage/PurchaseVellumFileUtils.h"
#include "storage/UserInfo.h"
#include "storage/VellumFileUtils.h"

using eng::UserDefault;
using purchase::LifeSystem;

namespace {

using Counters = std::vector<long long>;
// Counters saved by one action, group by group (a win, then the result
// screen's best value).
using Groups = std::vector<Counters>;

const char* const kDaysKey = "PURCHASE_SD_KEY_DATES_ALREADY_LOGINED";
const char* const kCollectedKey = "PURCHASE_SD_KEY_HAS_ALREADY_GET_DAILY_REWARDS";
const char* const kCoinsKey = "PURCHASE_SD_KEY_VIRTUAL_COIN_SYS_coins_COIN_COUNT";

int economy(const char* name) { return purchase::VellumFileUtils::getIntegerDataFromSD(name, -1); }
void setEconomy(const char* name, int value) { purchase::VellumFileUtils::saveIntegerDataToSD(name, value); }
int progress(const std::string& key, int fallback = 0) {
    return VellumFileUtils::getIntegerDataFromSD(key.c_str(), fallback);
}

class CrashPoints : public SceneTest {
protected:
    struct Action {
        const char* name;
        std::function<void()> setUp;    // the state before, saved; the process then starts afresh
        std::function<void()> prepare;  // in the new process, before the action (nothing is killed here)
        std::function<void()> run;      // the action, as the game does it
        std::function<Groups()> read;   // the counters, read from the store
    };

    static constexpr time_t kStart = 1773489600;  // 2026-03-14 12:00 UTC

    // A new process: nothing in memory, the store read back from disk.
    void newProcess(time_t now) {
        resetGameSingletons();
        installGameScreens();
        GameClock::setNow(now);
        reloadStore();
    }
    static bool startEconomy() { return purchaseAPI::initPurchaseSystem("economy.plist", "economy.png"); }
    static int stored(const char* key) { return UserDefault::getInstance()->getIntegerForKey(key, -1); }
    // A dialog on a plain scene, half a second after it opened.
    template <class Dialog>
    Dialog* open(Dialog* dialog) {
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return nullptr;
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(dialog, 10);
        runScene(scene);
        step(0.5f);
        return dialog;
    }
    SpinDialog* m_wheel = nullptr;
    static Groups spinCounters() {
        return Groups{{economy(kCoinsKey), stored("FreespinCount"), stored(MapRewards::kSpinTimesKey),
                       UserDefault::getInstance()->getBoolForKey("FirstSpin", true)}};
    }

    // Runs the action once to count its saves, then once per crash point.
    void killAtEverySave(const Action& a) {
        SCOPED_TRACE(a.name);
        auto fresh = [&](int k) {
            UserDefault::reset();
            UserDefault::setDataDirectory(tempDir() + "/" + a.name + std::to_string(k));
            newProcess(kStart);
            a.setUp();
            newProcess(kStart + 60);
            if (a.prepare) a.prepare();
        };
        fresh(-1);
        const Groups before = a.read();
        const int first = UserDefault::flushCount();
        a.run();
        const int saves = UserDefault::flushCount() - first;
        newProcess(kStart + 120);
        const Groups after = a.read();
        ASSERT_NE(before, after) << "the action changes something";
        ASSERT_GT(saves, 0);
        for (int k = 0; k <= saves; ++k) {
            SCOPED_TRACE("killed after save " + std::to_string(k) + " of " + std::to_string(saves));
            fresh(k);
            UserDefault::stopWritingAfter(k);
            a.run();
            UserDefault::stopWritingAfter(-1);
            newProcess(kStart + 120);
            const Groups seen = a.read();
            for (size_t g = 0; g < seen.size(); ++g)
                EXPECT_TRUE(seen[g] == before[g] || seen[g] == after[g])
                    << testing::PrintToString(seen[g]) << " is neither " << testing::PrintToString(before[g])
                    << " nor " << testing::PrintToString(after[g]);
        }
    }

    // Level 900 with `moves` moves: one slide right at (0, 2) lines up three
    // 41s.
    void openLevel(int moves, int target) {
        startEconomy();
        SceneTest::openScene({"51 21 51 21", "21 51 21 51", "51 21 51 21", "41 41 51 41"}, moves, {{41, target}},
                             900);
    }
    void playToTheResult() {
        slide(0, 2, eng::Vec2(78, 0));
        // The banner, the bonus, the result screen's springs.
        for (int f = 0; f < 40 * 60 && !OverScene::OverScene_delegete; ++f) frames(1);
        step(1.f);
    }
    static Groups levelCounters() {
        return {{economy(LifeSystem::getSdKeyByIndex(0)), progress("SD_CURR_LEVEL_1.0", 1),
                 progress("SD_LEVEL_SCORE_1_900") > 0},
                {progress(OverScene::kBestKey)}};
    }
};

TEST_F(CrashPoints, EveryActionIsSavedWholeOrNotAtAll) {
    eng::FileUtils::getInstance().addSearchPath(OSR_FIXTURES_DIR "/economy", true);
    eng::FileUtils::getInstance().addSearchPath(OSR_RESOURCES_DIR "/spin", false);  // the wheel's pictures
    // The wheel on a plain scene, and a press of its button.
    const auto openWheel = [this] {
        startEconomy();
        m_wheel = open(SpinDialog::create());
    };
    const auto spin = [this] {
        ASSERT_NE(m_wheel, nullptr);
        tapNode(m_wheel->spinButton());
    };
    const Action actions[] = {
        {"legacy gold",
         [] {
             UserInfo::setGold(20);
             setEconomy(kCoinsKey, 100);
         },
         {},
         [] { AppDelegate::startGameServices(); },
         [] { return Groups{{progress("SD_GOLD_1.0", 20), economy(kCoinsKey)}}; }},
        {"lives catch-up",
         [] {
             startEconomy();
             LifeSystem::getInstance()->addLives(-4);
             purchaseAPI::enterBackGround();
         },
         {},
         [] {
             GameClock::advance(600);  // ten minutes away: two lives
             startEconomy();
         },
         [] {
             return Groups{{economy(LifeSystem::getSdKeyByIndex(0)), economy(LifeSystem::getSdKeyByIndex(3)),
                            (long long)purchase::Date::lastLeftMoment()}};
         }},
        {"daily decision",
         [] {
             setEconomy(kDaysKey, 6);
             setEconomy(kCollectedKey, 1);
             GameClock::setNow(kStart - 86400);  // left yesterday
             purchase::Date::storeCurrentDate();
         },
         {},
         [] { startEconomy(); },
         [] { return Groups{{economy(kDaysKey), economy(kCollectedKey)}}; }},
        {"daily sign-in",
         [] {},
         [this] {
             startEconomy();
             eng::Scene* scene = eng::Scene::create();
             scene->addChild(DailyRewardLayer::create());
             runScene(scene);
         },
         [this] {
             if (auto* dialog = dynamic_cast<DailyRewardLayer*>(
                     eng::Director::getInstance()->getRunningScene()->getChildren().front()))
                 dialog->signInButton()->activate();
             step(0.1f);
         },
         [] { return Groups{{economy("SD_KEY_PURCHASE_PROP_SHOVEL"), economy(kCollectedKey)}}; }},
        {"bought booster",
         [] {
             startEconomy();
             setEconomy(kCoinsKey, 120);
         },
         [] { startEconomy(); },
         [] { purchaseAPI::usePropsWithPurchase("BOMB"); },
         [] { return Groups{{economy(kCoinsKey), economy("SD_KEY_PURCHASE_PROP_BOMB")}}; }},
        {"bought moves",
         [] {
             startEconomy();
             setEconomy(kCoinsKey, 120);
         },
         [] { startEconomy(); },
         [] { purchaseAPI::usePropsWithPurchase("ADD_FIVE_MOVE"); },
         [] { return Groups{{economy(kCoinsKey)}}; }},
        {"to the background",
         [] {
             startEconomy();
             LifeSystem::getInstance()->addLives(-2);
         },
         [] {
             startEconomy();
             PropSystemZOP::getInstence()->addProp_BottleLife();
         },
         [] {
             AppDelegate app;
             app.applicationDidEnterBackground();
             // The next process starts with the loop running again.
             eng::Director::getInstance()->startAnimation();
         },
         [] {
             return Groups{{stored("bottle_life_num"), (long long)purchase::Date::lastLeftMoment(),
                            stored("Today")}};
         }},
        {"level won with the bonus",
         [] {
             startEconomy();
             LifeSystem::getInstance()->addLives(-2);
             VellumFileUtils::saveIntegerDataToSD("SD_CURR_LEVEL_1.0", 900);
         },
         [this] { openLevel(5, 3); },
         [this] { playToTheResult(); },
         levelCounters},
        {"level won with the last move",
         [] {
             startEconomy();
             LifeSystem::getInstance()->addLives(-2);
             VellumFileUtils::saveIntegerDataToSD("SD_CURR_LEVEL_1.0", 900);
         },
         [this] { openLevel(1, 3); },
         [this] { playToTheResult(); },
         levelCounters},
        {"level lost",
         [] { VellumFileUtils::saveIntegerDataToSD("SD_CURR_LEVEL_1.0", 900); },
         [this] { openLevel(1, 30); },
         [this] {
             slide(0, 2, eng::Vec2(78, 0));
             step(3.f);
             // Declining the offer of more moves ends the level like this.
             TopGame::win = false;
             if (TopGame* hud = TopGame::getTopGame()) hud->toOverScene(-1);
             step(1.5f);
         },
         levelCounters},
        {"level started",
         [] { startEconomy(); },
         [] { startEconomy(); },
         [this] {
             SceneTest::openScene({"51 21 51 21", "21 51 21 51", "51 21 51 21", "41 41 51 41"}, 5, {{41, 3}}, 900);
         },
         [] {
             return Groups{{economy(LifeSystem::getSdKeyByIndex(0)), stored("userConjianLife"),
                            progress("SD_HAS_SHOW_PROP_HELP_4") + progress("SD_HAS_SHOW_PROP_HELP_6")}};
         }},
        {"booster bought in the shop",
         [] {
             startEconomy();
             setEconomy(kCoinsKey, 120);
         },
         [this] {
             startEconomy();
             open(ShopAndGift::create(ShopAndGift::kBoosterPage));
         },
         [] { tapNode(ShopAndGift::GetshopDelegate->buyButton(1)); },
         [] { return Groups{{economy(kCoinsKey), economy("SD_KEY_PURCHASE_PROP_SHOVEL")}}; }},
        {"the day's free spin",
         [] { startEconomy(); },
         openWheel, spin, spinCounters},
        {"a paid spin",
         [] {
             startEconomy();
             setEconomy(kCoinsKey, 120);
             MessageControl::getInstance()->setFreespinCount(0);
             MessageControl::getInstance()->SaveMessageToSD();
         },
         openWheel, spin, spinCounters},
    };
    for (const Action& a : actions) killAtEverySave(a);
}

// A bottle used from the inventory stays used when the game is started
// again (it came back, to be used a second time, when only the lives it gave
// were saved), and the lives and the bottle reach the disk in one save.
TEST_F(CrashPoints, ABottleUsedFromTheInventoryStaysUsedAfterARestart) {
    eng::FileUtils::getInstance().addSearchPath(OSR_FIXTURES_DIR "/economy", true);
    for (const int item : {PackageLayer::kLifeBottle, PackageLayer::kMovesBottle}) {
        SCOPED_TRACE(PackageLayer::itemName(item));
        UserDefault::reset();
        UserDefault::setDataDirectory(tempDir() + "/bottle" + std::to_string(item));
        newProcess(kStart);
        startEconomy();
        LifeSystem::getInstance()->addLives(-3);
        const int lives = purchaseAPI::getCurLives();
        eng::Scene* scene = eng::Scene::create();
        PackageLayer* inventory = PackageLayer::create();
        scene->addChild(inventory);
        runScene(scene);
        tapNode(inventory->itemButton(item));
        frames(1);
        ASSERT_NE(inventory->useButton(), nullptr);
        const int writes = UserDefault::flushCount();
        tapNode(inventory->useButton());
        const bool life = item == PackageLayer::kLifeBottle;
        if (life) {
            EXPECT_EQ(UserDefault::flushCount() - writes, 1) << "the bottle and its lives are one save";
        }

        newProcess(kStart + 60);
        startEconomy();
        const PropSystemZOP* bottles = PropSystemZOP::getInstence();
        EXPECT_EQ(life ? bottles->getBottlelifeNum() : bottles->getBottlemoveNum(), 0);
        EXPECT_EQ(bottles->getUse_bottlemove(), !life);
        const int full = purchaseAPI::getCurMaxLivesSpace();
        EXPECT_EQ(purchaseAPI::getCurLives(), life ? std::min(full, lives + PackageLayer::kBottleLives) : lives);
    }
}

}  // namespace
