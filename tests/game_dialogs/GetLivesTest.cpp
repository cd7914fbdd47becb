// The get-lives screen: full lives and unlimited periods for coins, the shop
// when the coins fall short, and the way back to the screen beneath.
#include <gtest/gtest.h>

#include <algorithm>

#include "DialogTest.h"
#include "dialogs/GetLifeScene.h"
#include "dialogs/ShopAndGift.h"
#include "economy/ConfigSystem.h"
#include "economy/LifeSystem.h"
#include "economy/purchaseAPI.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "level/Level.h"
#include "level/SceneFlow.h"
#include "level/TipScene.h"

namespace {

using eng::KeyCode;

// Keeps the scene beneath, so a test can tell a return to that very scene from a switch to another
// one.
class GetLives : public DialogTest {
protected:
    // The screen pushed over a plain scene, as its callers push it.
    GetLifeScene* pushOverPlainScene() {
        // The plain scene has to run first, since the push needs something to return to. The frame
        // after the push lets the new scene take over before the screen is looked up. Callers
        // check the result for null.
        m_beneath = runPlainScene();
        EXPECT_TRUE(SceneFlow::push(SceneFlow::Screen::GetLives));
        frames(1);
        return find<GetLifeScene>();
    }
    static eng::Scene* running() { return eng::Director::getInstance()->getRunningScene(); }
    // The remaining time in seconds, joined from the minutes and seconds of the display: 29 and 55
    // give 1795.
    static int unlimitedLeft() {
        int minutes = 0, seconds = 0;
        purchaseAPI::getCurDisplayTime(minutes, seconds);
        return minutes * 60 + seconds;
    }
    eng::Scene* m_beneath = nullptr;
};

TEST_F(GetLives, TheExactPriceOfFullLivesIsSpentAndTheScreenCloses) {
    // Starting from no coins and adding just the price means the purchase must work with nothing
    // to spare and end at 0. The host call pins that price to 40.
    startShippedEconomy(0, 0);
    purchaseAPI::rewardCoins("coins", int(purchaseAPI::getPropPrice("FULL_LIFE")));
    GetLifeScene* screen = pushOverPlainScene();
    ASSERT_NE(screen, nullptr);
    tap(screen->fullLivesButton());
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(lives(), purchaseAPI::getCurMaxLivesSpace());
    EXPECT_TRUE(hostCalled("host: Statistics_CostCoins(7, 40)"));
    // Coins and lives are checked right after the tap, while the return to the scene beneath is
    // given a little time.
    step(0.1f);
    EXPECT_EQ(running(), m_beneath);
}

TEST_F(GetLives, ShortCoinsOpenTheShopOnTheScreenAndChangeNothing) {
    // 39 is one coin short of full lives at 40, and also short of the unlimited offer at 80.
    startShippedEconomy(2, 39);
    for (int tag : {GetLifeScene::kFullLivesTag, GetLifeScene::kUnlimitedTag}) {
        SCOPED_TRACE(tag);
        GetLifeScene* screen = pushOverPlainScene();
        ASSERT_NE(screen, nullptr);
        tap(tag == GetLifeScene::kFullLivesTag ? screen->fullLivesButton() : screen->unlimitedButton());
        ASSERT_NE(ShopAndGift::GetshopDelegate, nullptr);
        EXPECT_EQ(ShopAndGift::GetshopDelegate->getParent(), screen);
        EXPECT_EQ(ShopAndGift::GetshopDelegate->getLocalZOrder(), GetLifeScene::kShopZ);
        EXPECT_EQ(coins(), 39);
        EXPECT_EQ(lives(), 2);
        EXPECT_FALSE(purchaseAPI::isInUnlimitedTime());
        // A further frame shows that the screen stays in place under the shop instead of closing.
        frames(1);
        EXPECT_EQ(running(), screen->getScene());
        // The message is only evaluated when the check fails, so front() is never called on an
        // empty list.
        EXPECT_TRUE(m_hostCalls.empty()) << m_hostCalls.front();
    }
}

TEST_F(GetLives, UnlimitedDuringAnUnlimitedPeriodStartsItAfresh) {
    startShippedEconomy(5, 200);
    const int period = purchase::ConfigSystem::getInstance()->getUnLimitedLivesTime();
    purchase::LifeSystem::getInstance()->startUnlimitedLivesMode(period);
    // The period has to run down a little first. Otherwise a purchase that left the timer alone
    // would pass too; one that added to the rest would show nearly two periods.
    step(5.f);
    ASSERT_TRUE(purchaseAPI::isInUnlimitedTime());
    ASSERT_LT(unlimitedLeft(), period);
    GetLifeScene* screen = pushOverPlainScene();
    ASSERT_NE(screen, nullptr);
    tap(screen->unlimitedButton());
    EXPECT_EQ(coins(), 200 - 80);
    EXPECT_EQ(unlimitedLeft(), period);
    EXPECT_TRUE(hostCalled("host: Statistics_CostCoins(8, 80)"));
}

TEST_F(GetLives, TheCloseButtonAndTheBackKeysReturnToTheScreenBeneath) {
    startShippedEconomy(1, 0);
    struct Case {
        const char* how;
        KeyCode key;  // KEY_NONE: the close button
        bool closes;
    };
    // The letter is the counterexample: it must leave the screen open. Lives stay at 1 in each
    // case, so leaving never hands out anything.
    for (const Case& c : {Case{"button", KeyCode::KEY_NONE, true}, Case{"backspace", KeyCode::KEY_BACKSPACE, true},
                          Case{"escape", KeyCode::KEY_BACK, true}, Case{"a letter", KeyCode::KEY_A, false}}) {
        SCOPED_TRACE(c.how);
        GetLifeScene* screen = pushOverPlainScene();
        ASSERT_NE(screen, nullptr);
        if (c.key == KeyCode::KEY_NONE)
            tap(screen->closeButton());
        else
            pressKey(c.key);
        step(0.1f);
        EXPECT_EQ(running() == m_beneath, c.closes);
        EXPECT_EQ(lives(), 1);
    }
}

TEST_F(GetLives, TheKeyboardReachesAndPressesEveryButton) {
    // 500 coins cover the offer at 80, so Enter buys it and leaves 420.
    startShippedEconomy(0, 500);
    GetLifeScene* screen = pushOverPlainScene();
    ASSERT_NE(screen, nullptr);
    // Every button can take the focus.
    const std::vector<eng::MenuItem*> focusable = screen->focus().items();
    for (eng::MenuItem* button : {screen->fullLivesButton(), screen->unlimitedButton(), screen->closeButton()})
        EXPECT_NE(std::find(focusable.begin(), focusable.end(), button), focusable.end());
    // Arrows from the first item down to the unlimited offer, then Enter.
    pressKey(KeyCode::KEY_DOWN_ARROW);
    // At most three more presses, so a focus that never gets there fails at the assertion below
    // instead of looping forever.
    for (int i = 0; i < 3 && screen->focus().current() != screen->unlimitedButton(); ++i)
        pressKey(KeyCode::KEY_DOWN_ARROW);
    ASSERT_EQ(screen->focus().current(), screen->unlimitedButton());
    pressKey(KeyCode::KEY_ENTER);
    EXPECT_TRUE(purchaseAPI::isInUnlimitedTime());
    EXPECT_EQ(coins(), 500 - 80);
}

// From a fresh data folder: five lost plays spend every life, Play on the
// intro pushes the screen, full lives bring the player back to the intro.
TEST_F(GetLives, AfterFiveLossesFullLivesFromTheIntroLeadBackToIt) {
    // The economy is started directly, because startShippedEconomy would overwrite the very lives
    // and coins a new player gets.
    ASSERT_TRUE(purchaseAPI::initPurchaseSystem("default.plist", "default.png"));
    ASSERT_EQ(lives(), 5);
    for (int play = 0; play < 5; ++play) EXPECT_TRUE(purchaseAPI::costOneLife());
    ASSERT_EQ(lives(), 0);
    // With fewer than 40 coins the button would open the shop and the rest of the test would mean
    // nothing.
    ASSERT_GE(coins(), 40) << "a new player's coins cover full lives";
    const int before = coins();

    ASSERT_TRUE(selectLevelForPlay(2));
    runScene(TipScene::createScene());
    // Kept to compare by identity later: the player must come back to this same intro, not to a
    // rebuilt one.
    eng::Scene* intro = running();
    step(1.f);
    // With no lives left, Play has to lead to the get-lives screen instead of the level.
    tap(TipScene::TipScene_Delegate->playButton());
    step(1.f);
    GetLifeScene* screen = find<GetLifeScene>();
    ASSERT_NE(screen, nullptr);
    tap(screen->fullLivesButton());
    step(0.1f);
    EXPECT_EQ(running(), intro);
    EXPECT_NE(TipScene::TipScene_Delegate, nullptr);
    EXPECT_EQ(lives(), 5);
    EXPECT_EQ(coins(), before - 40);
}

}  // namespace
