// The bar over the world map, the castle menu and what the map does on entry.
#include <gtest/gtest.h>

#include "dialogs/GetLifeScene.h"
#include "dialogs/PackageLayer.h"
#include "dialogs/ShopAndGift.h"

#include "MapTest.h"
#include "economy/LifeSystem.h"
#include "economy/purchaseAPI.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Ref.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "level/TopGame.h"
#include "map/CastleMenu.h"
#include "map/DailyRewardLayer.h"
#include "map/MapHud.h"
#include "map/MapRewards.h"
#include "map/MapTopBar.h"
#include "storage/VellumFileUtils.h"
#include "map/SpinDialog.h"
#include "storage/MessageControl.h"

namespace {

using purchase::LifeSystem;

// Each test starts with the shipped economy running and the day's reward already pulled, but with
// no map yet. A test sets up lives, coins or flags first where the map has to find them on entry,
// then calls enterMap itself.
class MapBar : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        startShippedEconomy();
        purchaseAPI::pullDownDailyRewordStuffs();  // no offer in the way
    }
    // Both accessors go through m_hud, which is null until enterMap has run, and they answer for
    // the map entered last.
    MapTopBar* bar() { return m_hud->bar(); }
    CastleMenu* castle() { return m_hud->castleMenu(); }
};

// The rows share one process and one LifeSystem, and each enters a new map. The unlimited row has
// to stay last, because nothing in the loop ends that mode again.
TEST_F(MapBar, LivesShowFullTheCountdownOrTheUnlimitedIcon) {
    struct Case {
        const char* name;
        int lives;
        bool unlimited;
        bool full;
        const char* countdown;  // shown, or nothing
        const char* icon;
        int intoLife = 30;  // seconds
    };
    // The countdown is the time left as minutes and seconds: 600 - 30 = 570 s gives 09:30, and 600
    // - 595 = 5 s gives 00:05. Minutes don't roll over into hours, so 7200 - 100 = 7100 s gives
    // 118:20.
    const Case cases[] = {
        {"5 of 5", 5, false, true, nullptr, "life.png"},
        {"4 of 5, 30 s into 600", 4, false, false, "09:30", "life.png"},
        {"4 of 5, 595 s into 600", 4, false, false, "00:05", "life.png", 595},
        {"unlimited, 100 s into 7200", 5, true, false, "118:20", "lives_unlimitied.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LifeSystem* lives = LifeSystem::getInstance();
        // addLives takes a difference, not a total. After the row with 5 lives, the row with 4
        // passes -1.
        lives->addLives(c.lives - lives->getCurLives());
        // The length of a life and the seconds already spent are written straight into the
        // counters, so the expected texts follow from the table alone.
        LifeSystem::_defaultOneLifeTime = 600;
        LifeSystem::_counterForOneLives = c.intoLife;
        if (c.unlimited) {
            lives->startUnlimitedLivesMode(7200);
            // Written after the mode has started, so that 100 of its 7200 seconds count as spent.
            LifeSystem::_counterForUnlimitedTime = 100;
        }
        enterMap();
        // A frame is enough for the bar to take up the values. A whole second would move the
        // countdown on and break the expected text.
        frames(1);
        EXPECT_EQ(bar()->fullSign()->isVisible(), c.full);
        EXPECT_EQ(bar()->countdownLabel()->isVisible(), c.countdown != nullptr);
        if (c.countdown) {
            EXPECT_EQ(bar()->countdownLabel()->getString(), c.countdown);
        }
        EXPECT_EQ(bar()->lifeIconName(), c.icon);
        EXPECT_EQ(bar()->livesLabel()->isVisible(), !c.unlimited);
        if (!c.unlimited) {
            EXPECT_EQ(bar()->livesLabel()->getString(), std::to_string(c.lives));
        }
    }
}

// The same map stays up for both halves, so the second set of values can only reach the bar
// through its own updates. Labels are compared with coins(), which keeps the test free of the
// starting balance.
TEST_F(MapBar, CoinsAndTheFreeSpinBadgeFollowTheStoreEachFrame) {
    enterMap();
    MessageControl::getInstance()->setFreespinCount(1);
    frames(1);
    EXPECT_EQ(bar()->coinsLabel()->getString(), std::to_string(coins()));
    EXPECT_TRUE(bar()->freeSpinBadge()->isVisible());
    purchaseAPI::rewardCoins("coins", 25);
    MessageControl::getInstance()->setFreespinCount(0);
    frames(1);
    EXPECT_EQ(bar()->coinsLabel()->getString(), std::to_string(coins()));
    EXPECT_FALSE(bar()->freeSpinBadge()->isVisible());
}

TEST_F(MapBar, BarButtonsOpenTheirScreensByTouchAndKeyboard) {
    enterMap();
    // The icon and its plus sign must both open the screen. The casts give the braced list the
    // single element type that the loop needs.
    for (eng::Node* button : {static_cast<eng::Node*>(bar()->livesItem()), static_cast<eng::Node*>(bar()->livesPlus())}) {
        tap(button);
        step(0.1f);
        ASSERT_NE(find<GetLifeScene>(), nullptr) << "pushed over the map";
        pressKey(eng::KeyCode::KEY_BACK);
        step(0.1f);
        EXPECT_EQ(find<GetLifeScene>(), nullptr);
    }
    tap(castle()->castle());  // the fan with the shop button
    step(0.2f);
    // The castle was tapped once, before the loop, so the fan has to stay open while two shops
    // open and close if the third button is to be reached.
    for (eng::Node* button : {static_cast<eng::Node*>(bar()->coinsItem()), static_cast<eng::Node*>(bar()->coinsPlus()),
                              static_cast<eng::Node*>(castle()->shopButton())}) {
        tap(button);
        // GetshopDelegate doubles as the sign that a shop is open: it is set right after the tap
        // and null again once the closing has had its 0.3 s.
        ShopAndGift* shop = ShopAndGift::GetshopDelegate;
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->getLocalZOrder(), MapRewards::kShopZ);
        pressKey(eng::KeyCode::KEY_BACK);
        step(0.3f);
        EXPECT_EQ(ShopAndGift::GetshopDelegate, nullptr);
    }

    tap(bar()->wheelButton());
    settle();
    SpinDialog* wheel = find<SpinDialog>();
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->getLocalZOrder(), MapRewards::kSpinZ);
    pressKey(eng::KeyCode::KEY_BACK);
    settle();
    EXPECT_EQ(find<SpinDialog>(), nullptr);

    // From the keyboard: Tab shows the focus, arrows walk to the wheel, Enter opens it.
    pressKey(eng::KeyCode::KEY_TAB);
    ASSERT_NE(m_hud->focus().current(), nullptr);
    // At most twelve presses, six to the right and then six down, stopping when either the wheel's
    // button or its inner button has the focus. The limit ends the walk even if the wheel can't be
    // reached.
    for (int i = 0; i < 12 && m_hud->focus().current() != bar()->wheelButton() &&
                    m_hud->focus().current() != bar()->wheelInnerButton();
         ++i)
        pressKey(i < 6 ? eng::KeyCode::KEY_RIGHT_ARROW : eng::KeyCode::KEY_DOWN_ARROW);
    pressKey(eng::KeyCode::KEY_ENTER);
    settle();
    EXPECT_NE(find<SpinDialog>(), nullptr);
}

TEST_F(MapBar, BackReturnsToTheMainMenu) {
    enterMap();
    // Kept only to compare addresses. The scene may be gone once the main menu has replaced it, so
    // it must not be dereferenced afterwards.
    eng::Scene* map = eng::Director::getInstance()->getRunningScene();
    tap(bar()->backButton());
    step(1.f);
    EXPECT_NE(eng::Director::getInstance()->getRunningScene(), map);
}

TEST_F(MapBar, CastleFansOutAndBack) {
    enterMap();
    EXPECT_FALSE(castle()->inventoryButton()->isVisible());
    tap(castle()->castle());
    step(0.2f);
    // The open buttons are placed relative to the castle, 125 apart towards the left and 10 below
    // it: -125, -250, -375.
    const eng::Vec2 at = castle()->castle()->getPosition();
    EXPECT_TRUE(castle()->isFanOpen());
    EXPECT_EQ(castle()->inventoryButton()->getPosition(), at + eng::Vec2(-125, -10));
    EXPECT_EQ(castle()->dailyButton()->getPosition(), at + eng::Vec2(-250, -10));
    EXPECT_EQ(castle()->shopButton()->getPosition(), at + eng::Vec2(-375, -10));
    EXPECT_FLOAT_EQ(castle()->backdrop()->getScale(), 1.f);

    // The daily screen opens by hand even though SetUp has already pulled the day's reward; that
    // only keeps the offer from opening by itself.
    tap(castle()->dailyButton());
    settle();
    ASSERT_NE(find<DailyRewardLayer>(), nullptr);
    EXPECT_EQ(find<DailyRewardLayer>()->getLocalZOrder(), MapRewards::kDailyZ);
    pressKey(eng::KeyCode::KEY_BACK);
    settle();

    // This tap closes the fan only if it stayed open behind the daily dialog. Had the dialog
    // folded it, the tap would fan it out again.
    tap(castle()->castle());
    step(0.2f);
    EXPECT_FALSE(castle()->isFanOpen());
    EXPECT_FALSE(castle()->inventoryButton()->isVisible());
    EXPECT_FLOAT_EQ(castle()->backdrop()->getScale(), 0.1f);
}

TEST_F(MapBar, AttentionAndBadgesUntilThePlayerLooks) {
    enterMap();
    // Two calls in a row show how requests combine: the false flags of the second don't stop the
    // jiggling started by the first, and the counts add up, 1 + 2 = 3, on both the castle and the
    // inventory button.
    castle()->menuActionControl(true, true, false, 1);
    castle()->menuActionControl(false, false, false, 2);
    EXPECT_TRUE(CastleMenu::isJiggling(castle()->castle()));
    EXPECT_TRUE(CastleMenu::isJiggling(castle()->inventoryButton()));
    EXPECT_FALSE(CastleMenu::isJiggling(castle()->dailyButton()));
    // Reads the text of a named child label. A missing child and a child that is no label both
    // give "none", since dynamic_cast passes a null through.
    auto badge = [](eng::Node* button, const char* name) {
        auto* label = dynamic_cast<eng::Label*>(button->getChildByName(name));
        return label ? label->getString() : std::string("none");
    };
    EXPECT_EQ(badge(castle()->castle(), "num1"), "3");
    EXPECT_EQ(badge(castle()->inventoryButton(), "num2"), "3");

    // Raised by hand so that the check further down can tell that opening the inventory lowers it.
    MapRewards::ShowAniPackage = true;
    tap(castle()->castle());
    step(0.2f);
    EXPECT_FALSE(CastleMenu::isJiggling(castle()->castle()));
    // The castle must be back at full height, not left at the scale the jiggle had reached when it
    // was stopped.
    EXPECT_FLOAT_EQ(castle()->castle()->getScaleY(), 1.f);
    EXPECT_EQ(badge(castle()->castle(), "num1"), "none");
    tap(castle()->inventoryButton());
    EXPECT_EQ(badge(castle()->inventoryButton(), "num2"), "none");
    EXPECT_FALSE(MapRewards::ShowAniPackage);
    PackageLayer* inventory = find<PackageLayer>();
    ASSERT_NE(inventory, nullptr);
    EXPECT_EQ(inventory->getLocalZOrder(), MapRewards::kInventoryZ);
}

TEST_F(MapBar, ABombBoughtInTheShopFliesIntoTheInventory) {
    enterMap();
    // rewardCoins adds an amount, which may be negative, so this brings the balance to exactly 45.
    // One bomb uses all of it, and a balance of 0 proves the price was taken once.
    purchaseAPI::rewardCoins("coins", 45 - coins());
    const int bombs = stock("BOMB");
    tap(bar()->coinsItem());
    settle();
    ShopAndGift* shop = find<ShopAndGift>();
    ASSERT_NE(shop, nullptr);
    tap(shop->buyButton(2));
    EXPECT_EQ(stock("BOMB"), bombs + 1);
    EXPECT_EQ(coins(), 0);
    // The stock changes at the purchase, but the badge waits for the picture: still flying at 0.4
    // s, landed by 1 s.
    step(0.4f);
    EXPECT_TRUE(castle()->inventoryButton()->isVisible()) << "the picture is on its way";
    step(0.6f);
    EXPECT_EQ(castle()->inventoryBadge(), 1);
}

TEST_F(MapBar, APictureFliesIntoTheInventoryAndRaisesItsBadge) {
    enterMap();
    eng::Sprite* picture = eng::Sprite::create();
    // Held here so the test can look at it after the flight let it go.
    const eng::RefPtr<eng::Sprite> kept(picture);
    picture->setPosition(eng::Vec2(400, 640));
    m_map->addChild(picture, 5);
    // The picture must already hang on the map. The flight takes it over and removes it from its
    // parent on landing, within the 0.9 s stepped here.
    castle()->CollectPropAniWith(picture);
    step(0.4f);
    EXPECT_TRUE(castle()->inventoryButton()->isVisible());
    step(0.5f);
    EXPECT_EQ(picture->getParent(), nullptr);
    EXPECT_EQ(castle()->inventoryBadge(), 1);
    // The castle counts the gain as well, so it can be seen while the closed fan hides the
    // inventory button.
    EXPECT_EQ(castle()->castleBadge(), 1);
    step(1.f);
    // The fan is closed: the button goes back behind the castle.
    EXPECT_FALSE(castle()->inventoryButton()->isVisible());
}

// Unlike MapBar, this fixture neither starts the economy nor pulls the day's reward, because its
// tests differ in what should be pending when the map opens.
class MapEntry : public MapTest {};

TEST_F(MapEntry, TheFirstWinOfLevel3GivesTwoOfEachBoosterOnce) {
    startShippedEconomy();
    const char* names[] = {"BOMB", "BULLDOZER", "SHOVEL", "NEST", "KETTLE"};
    int before[5];
    for (int i = 0; i < 5; ++i) before[i] = stock(names[i]);
    eng::UserDefault::getInstance()->setBoolForKey(TopGame::kFreeBoostersKey, true);
    // The first entry pays the boosters and the second must add nothing: the count stays at before
    // + 2 and doesn't reach before + 4.
    for (int entry = 0; entry < 2; ++entry) {
        enterMap();
        for (int i = 0; i < 5; ++i) EXPECT_EQ(stock(names[i]), before[i] + 2) << names[i] << " entry " << entry;
    }
    // The default is true, so this passes only if false was really stored; a key that was merely
    // removed would fail.
    EXPECT_FALSE(eng::UserDefault::getInstance()->getBoolForKey(TopGame::kFreeBoostersKey, true));
}

TEST_F(MapEntry, TheDailyOfferOpensOnTheFirstEntryOfARunOnly) {
    startShippedEconomy();
    storedInt(MapRewards::kSpinTimesKey);
    // 4 is the count left after three paid spins. The first entry of the run puts it back to 1,
    // where the wheel's price starts again.
    VellumFileUtils::saveIntegerDataToSD(MapRewards::kSpinTimesKey, 4);
    enterMap();
    EXPECT_EQ(storedInt(MapRewards::kSpinTimesKey), 1);
    // The offer comes with a delay: not there after 0.1 s, open after 0.25 s.
    step(0.1f);
    EXPECT_EQ(find<DailyRewardLayer>(), nullptr);
    step(0.15f);
    DailyRewardLayer* offer = find<DailyRewardLayer>();
    ASSERT_NE(offer, nullptr);
    EXPECT_FALSE(MapRewards::ShowAniDialy);
    tap(offer->closeButton());
    settle();
    EXPECT_EQ(find<DailyRewardLayer>(), nullptr);
    // Closed untaken: the castle and its daily button keep asking.
    EXPECT_TRUE(CastleMenu::isJiggling(m_hud->castleMenu()->castle()));
    EXPECT_TRUE(CastleMenu::isJiggling(m_hud->castleMenu()->dailyButton()));

    // The reward is still untaken, yet the offer doesn't open a second time in the same process.
    // Only the jiggling goes on.
    enterMap();
    settle();
    EXPECT_EQ(find<DailyRewardLayer>(), nullptr);
    EXPECT_TRUE(CastleMenu::isJiggling(m_hud->castleMenu()->castle()));
    EXPECT_TRUE(CastleMenu::isJiggling(m_hud->castleMenu()->dailyButton()));
}

TEST_F(MapEntry, NoOfferWhileTheWelcomeIsPendingOrTheRewardTaken) {
    startShippedEconomy();
    setWelcomeOver(false);
    enterMap();
    settle();
    EXPECT_EQ(find<DailyRewardLayer>(), nullptr);
    // No offer was shown, so the flag is still raised; showing the offer is what lowers it.
    EXPECT_TRUE(MapRewards::ShowAniDialy);

    // With the welcome over, the taken reward is the only thing left that can hold the offer back.
    setWelcomeOver(true);
    purchaseAPI::pullDownDailyRewordStuffs();
    enterMap();
    settle();
    EXPECT_EQ(find<DailyRewardLayer>(), nullptr);
}

TEST_F(MapBar, AMapLeftAloneAsksForNoFrameYetItsClockStillTicks) {
    LifeSystem* lives = LifeSystem::getInstance();
    // One life short of five, because full lives show no countdown to watch.
    lives->addLives(4 - lives->getCurLives());
    LifeSystem::_defaultOneLifeTime = 600;
    LifeSystem::_counterForOneLives = 30;
    enterMap();
    frames(1);
    // Only timers are due (the life clock, the next drifting sweet): a
    // waiting window may sleep until the first of them.
    EXPECT_GT(eng::Director::getInstance()->getScheduler()->getTimeToNextTimer(), 0);
    EXPECT_EQ(bar()->countdownLabel()->getString(), "09:30");
    step(1.f);
    EXPECT_EQ(bar()->countdownLabel()->getString(), "09:29");
}

}  // namespace
