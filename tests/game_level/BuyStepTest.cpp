// The out-of-moves offer: what it shows, buying five moves, declining.
#include <gtest/gtest.h>

#include "ScreenTest.h"
#include "board/KernelGame.h"
#include "economy/purchaseAPI.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "level/BuyStepPanel.h"
#include "level/OverScene.h"
#include "level/TopGame.h"
#include "storage/VellumFileUtils.h"

namespace {

// Opens the offer on a level whose counters and moves are set by hand, then presses its buttons
// and looks at what changed: coins, moves, the board's lock, the host calls and the scene that
// follows. The display in m_hud has to exist before openOffer() is called, since it is the display
// that shows the panel and becomes its parent. openOffer() can be called again once an earlier
// offer has closed.
class BuyStep : public ScreenTest {
protected:
    // Level 8 out of moves with these counters; the display opens the offer.
    BuyStepPanel* runOutOfMoves(std::vector<int> scores) {
        // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
        EXPECT_TRUE(selectLevelForPlay(8));
        eng::Scene* scene = eng::Scene::create();
        m_hud = TopGame::create();
        scene->addChild(m_hud, 200);
        runScene(scene);
        step(3.f);  // the goal banner
        TopGame::m_scores = std::move(scores);
        TopGame::m_moves = 0;
        // true means the board takes no touches, the state in which the offer finds it. A purchase
        // has to clear it, a refused one has to leave it.
        KernelGame::ControlTouch = true;
        return openOffer();
    }
    BuyStepPanel* openOffer() {
        m_hud->showBuyStep();
        // Lets the opening animation finish, so that the buttons are in place when a test taps
        // them. The answer is null if no panel came up.
        step(0.6f);
        return find<BuyStepPanel>();
    }
    TopGame* m_hud = nullptr;
};

TEST_F(BuyStep, EachTargetShowsWhatIsMissingAndAnOverCollectedOneZeroAndATick) {
    // The first target is exceeded by its 45 and must show 0, not a negative number. The second
    // needs 20, so 12 collected leaves 8.
    BuyStepPanel* offer = runOutOfMoves({45, 12});
    ASSERT_NE(offer, nullptr);
    // The panel's own z order ranks it only among the display's children, so the display itself is
    // raised above the rest of the scene while the offer is open.
    EXPECT_EQ(m_hud->getLocalZOrder(), 200 + BuyStepPanel::kRaise);
    EXPECT_EQ(offer->getParent(), m_hud);
    EXPECT_EQ(offer->getLocalZOrder(), BuyStepPanel::kZOrder);
    const auto& slots = offer->targetSlots();
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_TRUE(slots[0].met);
    EXPECT_EQ(slots[0].shown, 0);
    ASSERT_NE(slots[0].label, nullptr);
    EXPECT_EQ(slots[0].label->getString(), "0");
    EXPECT_FALSE(slots[1].met);
    EXPECT_EQ(slots[1].label->getString(), "8");
    // Icons 100 apart, centred.
    EXPECT_FLOAT_EQ(slots[1].icon->getPositionX() - slots[0].icon->getPositionX(), 100.f);
    EXPECT_EQ(offer->buyButton()->getTag(), BuyStepPanel::kBuyTag);
}

TEST_F(BuyStep, ThePanelShowsThePriceAndTheBalanceWithBothButtonsOnIt) {
    startEconomy(5, 120);
    BuyStepPanel* offer = runOutOfMoves({3, 4});
    ASSERT_NE(offer, nullptr);
    ASSERT_NE(offer->priceLabel(), nullptr);
    ASSERT_NE(offer->balanceLabel(), nullptr);
    EXPECT_EQ(offer->priceLabel()->getString(), "50") << "the configured price";
    EXPECT_EQ(offer->balanceLabel()->getString(), "120");
    const eng::Size panel = offer->panel()->getContentSize();
    ASSERT_GT(panel.width, 0);
    for (eng::Node* button : {static_cast<eng::Node*>(offer->buyButton()), static_cast<eng::Node*>(offer->closeButton())}) {
        // The buttons need not be direct children of the panel, so their positions go through
        // world coordinates into the panel's space before the edges are compared.
        const eng::Vec2 at = offer->panel()->convertToNodeSpace(button->getParent()->convertToWorldSpace(button->getPosition()));
        const eng::Size size = button->getContentSize();
        EXPECT_GE(at.x - size.width / 2, 0) << "inside the panel";
        EXPECT_LE(at.x + size.width / 2, panel.width);
        EXPECT_GE(at.y - size.height / 2, 0);
        EXPECT_LE(at.y + size.height / 2, panel.height);
    }
    // Close up right, buy along the foot.
    EXPECT_GT(offer->closeButton()->getPositionY(), panel.height * 0.75f);
    EXPECT_LT(offer->buyButton()->getPositionY(), panel.height * 0.25f);
}

TEST_F(BuyStep, BuyingNeedsThePriceAndSetsTheMovesToFive) {
    // One coin short of the price, then exactly the price.
    for (int coins : {49, 50}) {
        SCOPED_TRACE(coins);
        startEconomy(5, coins);
        BuyStepPanel* offer = runOutOfMoves({3, 4});
        ASSERT_NE(offer, nullptr);
        // Two and not zero, so that setting the moves to five can be told from adding five, which
        // would give 7.
        TopGame::m_moves = 2;  // whatever the counter showed
        int banners = 0;
        auto* listener = eng::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            "showLeftMove", [&banners](eng::EventCustom*) { ++banners; });
        // Drops the calls made while the level was opening; what is found below belongs to the
        // tap.
        m_hostCalls.clear();

        tap(offer->buyButton());
        step(0.6f);
        const bool bought = coins >= 50;
        EXPECT_EQ(purchaseAPI::getCoinsCounts("coins"), bought ? 0 : coins);
        EXPECT_EQ(TopGame::m_moves, bought ? 5 : 2);
        EXPECT_EQ(banners, bought ? 1 : 0);
        EXPECT_EQ(KernelGame::ControlTouch, !bought);
        EXPECT_EQ(hostCalled("host: Statistics_CostCoins(9, 50)"), bought);
        EXPECT_EQ(find<BuyStepPanel>() != nullptr, !bought);
        EXPECT_EQ(m_hud->getLocalZOrder(), bought ? 200 : 200 + BuyStepPanel::kRaise);
        if (bought && TopGame::lab_moves_times) {
            EXPECT_EQ(TopGame::lab_moves_times->getString(), "5");
        }
        // The listener holds a reference to banners, a local of this round, so it must be gone
        // before the round ends.
        eng::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    }
}

TEST_F(BuyStep, DecliningAfterAPurchaseEndsTheLevelAsLostAndStoresNothing) {
    startEconomy(5, 120);
    BuyStepPanel* offer = runOutOfMoves({3, 4});
    ASSERT_NE(offer, nullptr);
    tap(offer->buyButton());
    step(0.6f);
    ASSERT_EQ(TopGame::m_moves, 5);

    // The five moves are used up as well.
    TopGame::m_moves = 0;
    TopGame::win = true;  // the decline clears it whatever it was
    offer = openOffer();
    ASSERT_NE(offer, nullptr);
    tap(offer->closeButton());
    // Time for the panel to close and for the result screen to take over.
    step(0.5f + 0.6f);
    EXPECT_NE(OverScene::OverScene_delegete, nullptr);
    EXPECT_FALSE(TopGame::win);
    EXPECT_TRUE(hostCalled("host: gameLevelEnd(8, false)"));
    // 120 - 50 = 70: declining the second offer does not return what the first one cost.
    EXPECT_EQ(purchaseAPI::getCoinsCounts("coins"), 70);
    // The default of -1 comes back only when nothing is stored, so even a stored 0 would be
    // noticed.
    EXPECT_EQ(storedInt("SD_LEVEL_SCORE_1_8", -1), -1);
    EXPECT_EQ(storedInt("SD_CURR_LEVEL_1.0", -1), -1);
}

TEST_F(BuyStep, BuyingOnABoardWithoutALegalMoveShowsTheNoticeBeforeTheReshuffle) {
    struct Case {
        std::vector<std::string> rows;
        bool notice;
    };
    // Four different candies on two by two cells can never line up. On the second board the 21 at
    // the end of the first row changes places with the 11 next to it in the second row, which
    // makes 11 11 11, so no notice is due.
    const Case cases[] = {
        {{"11 21", "31 41"}, true},
        {{"11 11 21", "31 41 11", "21 31 41"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice);
        startEconomy(5, 50);
        ASSERT_TRUE(selectLevelForPlay(8));
        KernelGame* board = buildBoard(c.rows, {}, 8);
        ASSERT_NE(board, nullptr);
        // buildBoard has already made a display for this board, so it is fetched here and not
        // created a second time.
        m_hud = TopGame::getTopGame();
        ASSERT_NE(m_hud, nullptr);
        step(3.f);  // the goal banner
        TopGame::m_moves = 0;
        BuyStepPanel* offer = openOffer();
        ASSERT_NE(offer, nullptr);
        tap(offer->buyButton());
        // Checked before any time passes: the moves are set by the tap itself, not at the end of
        // the closing animation.
        ASSERT_EQ(TopGame::m_moves, 5);
        frames(2);
        EXPECT_EQ(board->getChildByTag(KernelGame::kNoMoveNoticeTag) != nullptr, c.notice);
        // The notice keeps the board locked until the reshuffle is done.
        EXPECT_EQ(KernelGame::ControlTouch, c.notice);
    }
}

}  // namespace
