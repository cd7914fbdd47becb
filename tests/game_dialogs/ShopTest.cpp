// The booster shop: buying at the shop's prices against the balance, the
// picture that flies to the world map's inventory, opening and closing.
#include <gtest/gtest.h>

#include <algorithm>

#include "DialogTest.h"
#include "board/BoosterTools.h"
#include "dialogs/PropFlight.h"
#include "dialogs/ShopAndGift.h"
#include "economy/purchaseAPI.h"
#include "engine/Menu.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/VisibleRect.h"
#include "board/GameArt.h"

namespace {

// Each test starts the economy before it creates the shop, because a tap on a buy button spends
// coins and adds stock that must already be loaded.
class Shop : public DialogTest {
protected:
    // Puts the shop high above the other children of the scene and steps 0.3 s. The opening growth
    // is over by 0.25 s, so callers tap a shop at full size.
    ShopAndGift* openShop(eng::Node* over) {
        ShopAndGift* shop = ShopAndGift::create(ShopAndGift::kBoosterPage);
        EXPECT_NE(shop, nullptr);
        if (shop) over->addChild(shop, 11111);
        step(0.3f);
        return shop;
    }
};

TEST_F(Shop, ABuyCostsTheShopsPriceOnlyWhenTheBalanceCoversIt) {
    struct Case {
        int button;
        int coins;
        bool bought;
        int price;
    };
    // The shovel and the bomb meet a balance of exactly their price, the cleaner and the cream one
    // that is a coin short, and the hammer one with 40 coins to spare.
    const Case cases[] = {
        {booster::kShovel, 30, true, 30}, {booster::kBomb, 45, true, 45},   {booster::kCleaner, 44, false, 45},
        {booster::kHammer, 100, true, 60}, {booster::kCream, 59, false, 60},
    };
    startShippedEconomy(5, 0);
    ShopAndGift* shop = openShop(runPlainScene());
    for (const Case& c : cases) {
        const char* name = booster::tool(c.button).stockName;
        SCOPED_TRACE(name);
        setStock(name, 1);
        // The reward is the difference to the wanted balance, so what the previous case left does
        // not matter: 44 coins stay after the refused cleaner, and the hammer case adds 56 to
        // reach 100.
        purchaseAPI::rewardCoins("coins", c.coins - coins());
        // Drops the reports of earlier cases, so the check below sees only what this tap sent.
        m_hostCalls.clear();
        tap(shop->buyButton(c.button));
        EXPECT_EQ(stock(name), c.bought ? 2 : 1);
        EXPECT_EQ(coins(), c.bought ? c.coins - c.price : c.coins);
        // For a refused buy this is the report that would have gone out, and it must be absent.
        const std::string report =
            "host: Statistics_CostCoins(" + std::to_string(c.button) + ", " + std::to_string(c.price) + ")";
        EXPECT_EQ(hostCalled(report), c.bought);
    }
}

TEST_F(Shop, FortyFiveCoinsBuyOneBombAndTheSecondTryNothing) {
    startShippedEconomy(5, 45);
    setStock("BOMB", 0);
    ShopAndGift* shop = openShop(runPlainScene());
    tap(shop->buyButton(booster::kBomb));
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(stock("BOMB"), 1);
    tap(shop->buyButton(booster::kBomb));
    EXPECT_EQ(coins(), 0) << "never below zero";
    EXPECT_EQ(stock("BOMB"), 1);
    // A count, not a mere presence check: the refused second tap must not report a cost either.
    EXPECT_EQ(std::count(m_hostCalls.begin(), m_hostCalls.end(), "host: Statistics_CostCoins(2, 45)"), 1);
}

TEST_F(Shop, WithTheMapOnScreenTheBoughtPictureFliesFromTheCentre) {
    startShippedEconomy(5, 200);
    eng::Scene* scene = runPlainScene();
    ShopAndGift* shop = openShop(scene);
    // Nowhere to fly to: no picture.
    const size_t children = shop->getChildrenCount();
    tap(shop->buyButton(booster::kBomb));
    EXPECT_EQ(shop->getChildrenCount(), children);

    // The map's inventory button, stood in for by a recorder.
    std::vector<eng::Sprite*> flown;
    // The recorder only notes the pointer and moves nothing, so the picture can still be examined
    // where the shop put it.
    PropFlight::install([&](eng::Sprite* picture) { flown.push_back(picture); });
    tap(shop->buyButton(booster::kBomb));
    ASSERT_EQ(flown.size(), 1u);
    EXPECT_EQ(flown[0]->getParent(), shop);
    EXPECT_EQ(flown[0]->convertToWorldSpaceAR(eng::Vec2::ZERO), eng::VisibleRect::center());
    EXPECT_EQ(flown[0]->getContentSize(), gameSprite("bomb.png")->getContentSize()) << "the bomb's picture";
    // Both buys count, with a picture or without.
    EXPECT_EQ(stock("BOMB"), 5);
}

TEST_F(Shop, OpensGrowingClosesShrinkingAndForgetsItself) {
    startShippedEconomy(5, 0);
    eng::Scene* scene = runPlainScene();
    // Created without openShop, whose 0.3 s step would run past the starting scale of 0.1.
    ShopAndGift* shop = ShopAndGift::create(ShopAndGift::kBoosterPage);
    scene->addChild(shop, 11111);
    // Held here so the test can look at it after the scene let it go.
    const eng::RefPtr<ShopAndGift> kept(shop);
    EXPECT_EQ(ShopAndGift::GetshopDelegate, shop);
    ASSERT_NE(ShopAndGift::bg_n, nullptr);
    EXPECT_FLOAT_EQ(ShopAndGift::bg_n->getScale(), 0.1f);
    step(0.25f);
    EXPECT_FLOAT_EQ(ShopAndGift::bg_n->getScale(), 1.f);

    // The screen beneath hears no touch while the shop is open.
    auto* beneath = eng::MenuItemSprite::create(eng::Sprite::create(), nullptr);
    int pressed = 0;
    beneath->setCallback([&](eng::Ref*) { ++pressed; });
    // Large enough to lie under the close button, so a touch let through by the shop would raise
    // the counter.
    beneath->setContentSize(eng::Size(2000, 2000));
    scene->addChild(eng::Menu::create(beneath), 0);
    tap(shop->closeButton());
    EXPECT_EQ(pressed, 0);
    step(0.05f);
    EXPECT_LT(ShopAndGift::bg_n->getScale(), 1.f);
    step(0.1f);
    EXPECT_EQ(kept->getParent(), nullptr) << "removed once shrunk";
    // Both statics are cleared although the reference above still keeps the shop alive, so the
    // clearing cannot wait for its destruction.
    EXPECT_EQ(ShopAndGift::GetshopDelegate, nullptr);
    EXPECT_EQ(ShopAndGift::bg_n, nullptr);
}

}  // namespace
