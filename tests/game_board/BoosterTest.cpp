// The booster bar in a played level: unlocking and stock display, pressing a
// tool and releasing it over a target, what each tool hits, and the keyboard
// driving the same swaps and boosters as touches.
#include <gtest/gtest.h>

#include <algorithm>

#include "SceneTest.h"
#include "board/BoosterTools.h"
#include "board/CandyBox.h"
#include "board/KernelGame.h"
#include "board/ObstacleBox.h"
#include "board/RugBox.h"
#include "board/ToolTipEff.h"
#include "dialogs/ShopAndGift.h"
#include "economy/PropDate.h"
#include "economy/PropSystem.h"
#include "economy/purchaseAPI.h"
#include "engine/FileUtils.h"
#include "engine/Menu.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "host/HostBackend.h"
#include "level/GameScene.h"
#include "level/KeyboardPlay.h"
#include "level/TopGame.h"
#include "storage/VellumFileUtils.h"

namespace {

using eng::KeyCode;
using eng::Vec2;

// The tests share one pattern: open() builds a small board inside a level scene, press() and use()
// send touches to it, and results are read from KernelGame's static cell arrays and from the stock
// in PropSystem. Boards are written top row first while row 0 is the bottom one, so the last
// string handed to open() is row 0.
class Boosters : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // Host calls are collected from here on, so hostCalls() counts over the whole test,
        // including what setStock() causes.
        host::setCallObserver([this](const HostCall& call) { calls.push_back(call); });
        for (int tool = 1; tool <= booster::kCount; ++tool) {
            purchase::PropDate record;
            record.name = booster::tool(tool).stockName;
            // The stock checks build on this 3: a count still at 3 means nothing was used, 2 means
            // one use.
            record.initCount = 3;
            record.purchaseCount = 3;
            record.purchaseWay = "coins";
            record.price = 30;
            m_records.push_back(record);
        }
        // The pointers are taken once m_records has its final size, because a push_back that
        // reallocates would leave earlier ones dangling. The records sit in the fixture, so they
        // outlive this local vector.
        std::vector<purchase::PropDate*> records;
        for (auto& r : m_records) records.push_back(&r);
        purchase::PropSystem::startPropSystem(records);
        // Every tool unlocked and introduced, unless a test says otherwise.
        reach(50);
        for (int tool = 1; tool <= booster::kCount; ++tool) setIntroduced(tool, true);
    }

    static void reach(int level) { VellumFileUtils::saveIntegerDataToSD("SD_CURR_LEVEL_1.0", level); }
    static void setIntroduced(int tool, bool done) {
        // The stored flag is the inverse of the argument: true in UserDefault means the
        // introduction is still to come.
        eng::UserDefault::getInstance()->setBoolForKey(booster::introFlagKey(tool), !done);
    }
    static int stock(int tool) { return purchase::PropSystem::getInstance()->getPropsCount(booster::tool(tool).stockName); }
    // Reaches n from either side. Going from 3 to 0 spends three props one at a time; going from 2
    // to 4 skips the loop and adds the difference of 2.
    static void setStock(int tool, int n) {
        auto* props = purchase::PropSystem::getInstance();
        const std::string name = booster::tool(tool).stockName;
        while (props->getPropsCount(name) > n) props->useProps(name);
        if (props->getPropsCount(name) < n) props->addProps(name, n - props->getPropsCount(name));
    }

    // The level on a board topped by a row with one legal swap, so the board
    // does not start by reshuffling; the rows below keep their numbers.
    GameScene* open(std::vector<std::string> rows, std::vector<_Target> targets = {}, int level = 900) {
        // Cells are separated by single spaces, so the width is the number of spaces plus one. A
        // cell such as "21+63" holds no space and counts once.
        const size_t width = std::count(rows[0].begin(), rows[0].end(), ' ') + 1;
        // The legal swap is the 31 with the 21 on its right, which makes 21 21 21. These four
        // cells mean a board must be at least four columns wide.
        std::string top = "21 21 31 21";
        // Wider boards are filled with alternating 41 and 51, which adds no run: five columns give
        // "21 21 31 21 41".
        for (size_t col = 4; col < width; ++col) top += col % 2 ? " 51" : " 41";
        // Rows count from the bottom, so a row added on top shifts none of them: kPlain keeps rows
        // 0 to 4 and the extra row becomes row 5.
        rows.insert(rows.begin(), top);
        return openScene(rows, 20, std::move(targets), level);
    }

    static KernelGame* board() { return KernelGame::myKernelGame; }
    static ObstacleBox* obstacle(int row, int col) { return KernelGame::ObstacleBox_Arr[row][col]; }
    static CandyBox* candy(int row, int col) { return KernelGame::CandyBox_Arr[row][col]; }
    // An empty obstacle cell reads as 0, which lets tests compare kinds without a null check.
    static int obstacleKind(int row, int col) { return obstacle(row, col) ? obstacle(row, col)->m_kind : 0; }
    // The icon's position is in board space while touches are in screen space. It is read anew on
    // every call, so a release aimed at the tool goes to where the icon is at that moment.
    Vec2 toolOnScreen(int tool) const { return board()->convertToWorldSpace(board()->toolIcon(tool)->getPosition()); }
    void press(int tool) { touchDown(toolOnScreen(tool)); }
    // Press and release follow each other with no time passing between them. Whatever a tool does
    // later than its release shows up only after step() or frames().
    void use(int tool, int row, int col) {
        press(tool);
        touchUp(cellOnScreen(row, col));
    }
    bool helpPanelShown() const { return board()->getChildByTag(booster::kHelpPanelTag) != nullptr; }
    // Matches on the method name and the first argument; a call without arguments is passed over
    // before args[0] is read.
    int hostCalls(const std::string& method, int arg) const {
        int n = 0;
        for (const HostCall& c : calls)
            if (c.method == method && !c.args.empty() && c.args[0].value == arg) ++n;
        return n;
    }

    std::vector<purchase::PropDate> m_records;
    std::vector<HostCall> calls;
};

// Five rows of mixed candies without a run; (2,2) is red.
const std::vector<std::string> kPlain = {
    "31 41 51 31 41", "41 51 31 41 51", "51 31 11 51 31", "31 41 51 31 41", "41 51 31 41 51",
};

TEST_F(Boosters, WithoutStockAPressOpensTheShopInsteadOfSelecting) {
    ASSERT_NE(open(kPlain), nullptr);
    setStock(booster::kShovel, 0);
    press(booster::kShovel);
    EXPECT_EQ(GameScene::m_tool_index, 0);
    ASSERT_NE(ShopAndGift::GetshopDelegate, nullptr);
    EXPECT_EQ(ShopAndGift::GetshopDelegate->getScene(), GameScene::GameScene_delegate->getScene());
    EXPECT_FALSE(helpPanelShown());
    touchUp(toolOnScreen(booster::kShovel));
    // The shop is taken away by hand, so that the null checks further down speak only of the later
    // presses.
    ShopAndGift::GetshopDelegate->removeFromParent();

    // The hammer, in a level without sugar-packed targets, opens nothing.
    setStock(booster::kHammer, 0);
    press(booster::kHammer);
    touchUp(toolOnScreen(booster::kHammer));
    EXPECT_EQ(GameScene::m_tool_index, 0);
    EXPECT_EQ(ShopAndGift::GetshopDelegate, nullptr);

    // With stock the press selects the tool and explains it.
    setStock(booster::kShovel, 2);
    press(booster::kShovel);
    EXPECT_EQ(GameScene::m_tool_index, booster::kShovel);
    EXPECT_TRUE(helpPanelShown());
    // The held icon is lifted to this order, which puts it above siblings with a lower one.
    EXPECT_EQ(board()->toolIcon(booster::kShovel)->getLocalZOrder(), 9999);
    EXPECT_EQ(ShopAndGift::GetshopDelegate, nullptr);
}

TEST_F(Boosters, TheAddButtonOpensTheShop) {
    ASSERT_NE(open(kPlain), nullptr);
    const Vec2 at = board()->convertToWorldSpace(board()->toolBuyButton(booster::kBomb)->getPosition());
    touchDown(at);
    touchUp(at);
    // The logged number is the tool's, so this also proves that the touch met the bomb's button
    // and not a neighbour's.
    EXPECT_TRUE(logContains("-tool: 2--"));
    EXPECT_NE(ShopAndGift::GetshopDelegate, nullptr);
    EXPECT_EQ(GameScene::m_tool_index, 0) << "the add button selects nothing";
}

TEST_F(Boosters, AShovelBoughtInTheShopShowsOnTheBarNextFrameAndFliesNowhere) {
    eng::FileUtils::getInstance().addSearchPath(OSR_RESOURCES_DIR "/New_ZOP", true);
    ASSERT_NE(open(kPlain), nullptr);
    setStock(booster::kShovel, 0);
    // Adding the difference brings the balance to exactly 30, the price SetUp gives the tools, so
    // one purchase has to leave 0.
    purchaseAPI::rewardCoins("coins", 30 - purchaseAPI::getCoinsCounts("coins"));
    frames(1);
    press(booster::kShovel);
    touchUp(toolOnScreen(booster::kShovel));
    ShopAndGift* shop = ShopAndGift::GetshopDelegate;
    ASSERT_NE(shop, nullptr);
    step(0.3f);
    // Counted before the purchase, so that a picture added to the shop as a direct child would
    // show as a higher number.
    const size_t children = shop->getChildrenCount();
    const Vec2 buy = shop->buyButton(booster::kShovel)->convertToWorldSpaceAR(Vec2::ZERO);
    touchDown(buy);
    touchUp(buy);
    EXPECT_EQ(stock(booster::kShovel), 1);
    EXPECT_EQ(purchaseAPI::getCoinsCounts("coins"), 0);
    EXPECT_EQ(shop->getChildrenCount(), children) << "no picture flies in a level";
    auto* label = dynamic_cast<eng::Label*>(board()->toolLabel(booster::kShovel));
    ASSERT_NE(label, nullptr);
    // The purchase has already raised the stock, but the label is brought up to date by a frame
    // and none has run since. Moving the frames(1) below above this check would break it.
    EXPECT_FALSE(label->isVisible());
    frames(1);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->getString(), "1");
}

TEST_F(Boosters, ReleasingOnTheToolItselfUsesNothing) {
    ASSERT_NE(open(kPlain), nullptr);
    const auto before = candyGrid();
    press(booster::kBomb);
    ASSERT_EQ(GameScene::m_tool_index, booster::kBomb);
    touchUp(toolOnScreen(booster::kBomb));
    // Half a second is enough for the icon to be back; the check below wants it at its home
    // position exactly.
    step(0.5f);
    EXPECT_EQ(GameScene::m_tool_index, 0);
    EXPECT_EQ(stock(booster::kBomb), 3);
    EXPECT_FALSE(helpPanelShown());
    EXPECT_FALSE(KernelGame::ControlTouch);
    EXPECT_EQ(candyGrid(), before);
    EXPECT_EQ(board()->toolIcon(booster::kBomb)->getPosition(), booster::tool(booster::kBomb).home);
    // The whole board is searched, since a highlight left behind could sit on any cell and not
    // only near the tool.
    for (int r = 0; r < KernelGame::Row_InMap; ++r)
        for (int c = 0; c < KernelGame::Col_InMap; ++c) EXPECT_FALSE(tooltip::carries(candy(r, c)));
}

TEST_F(Boosters, HammerAndCreamNeedTheirTargets) {
    // With the row that open() adds on top, the first string is row 1. The 69 is therefore at
    // (1,0) and the cake of type 1 at (1,2).
    const std::vector<std::string> rows = {"69 41 1 51", "11 21 31 41"};
    ASSERT_NE(open(rows), nullptr);
    for (int tool : {booster::kHammer, booster::kCream}) {
        press(tool);
        // The refusal comes at the press, before any cell is chosen. The release over a fitting
        // cell then checks that nothing is used up after all.
        EXPECT_EQ(GameScene::m_tool_index, 0) << tool;
        touchUp(cellOnScreen(1, tool == booster::kHammer ? 0 : 2));
        // A full second covers effects that come later than the release, such as the shovel's
        // strike after half a second.
        step(1.f);
        EXPECT_EQ(stock(tool), 3) << tool;
    }
    EXPECT_EQ(obstacleKind(1, 0), 69);
    EXPECT_EQ(candy(1, 2)->m_type, 1);

    // Asked for by the level, the hammer is taken.
    ASSERT_NE(open(rows, {{66, 3}}), nullptr);
    press(booster::kHammer);
    EXPECT_EQ(GameScene::m_tool_index, booster::kHammer);
}

TEST_F(Boosters, TheShovelBreaksIceAndLeavesTheCandy) {
    ASSERT_NE(open({"72 14 61 51", "21+63 41 51 31"}), nullptr);
    // Monsters, machines and bees cannot be dug out.
    for (int col = 0; col < 3; ++col) {
        // Columns 0 to 2 of row 1 hold the 72, the 14 and the 61 in turn. The tool is let go each
        // time without costing a shovel.
        use(booster::kShovel, 1, col);
        step(1.f);
        EXPECT_EQ(GameScene::m_tool_index, 0);
    }
    EXPECT_EQ(stock(booster::kShovel), 3);
    EXPECT_EQ(obstacleKind(1, 0), 72);
    EXPECT_EQ(obstacleKind(1, 1), 14);
    EXPECT_EQ(obstacle(1, 2)->m_hitCount, 1);

    // Leaves a single shovel, so the next use is the last one. Two are spent here, and the host
    // counts of 1 below show that this draining is not reported as use.
    setStock(booster::kShovel, 1);
    // The pointer is kept to prove that the very same candy survives, and not a new one of the
    // same type.
    CandyBox* underIce = candy(0, 0);
    use(booster::kShovel, 0, 0);
    // The shovel is paid for at the release, well before it strikes.
    EXPECT_EQ(stock(booster::kShovel), 0);
    EXPECT_EQ(hostCalls("TriggerPointCallBack", 7), 1) << "the last shovel was used";
    EXPECT_EQ(hostCalls("Statistics_UseProp", 1), 1);
    EXPECT_TRUE(KernelGame::ControlTouch);
    // The two steps bracket the strike: at 0.45 s the ice is still whole, at 0.55 s it is gone.
    step(0.45f);
    EXPECT_EQ(obstacleKind(0, 0), 63) << "the ice breaks when the shovel has struck";
    step(0.1f);
    EXPECT_EQ(obstacle(0, 0), nullptr);
    EXPECT_EQ(candy(0, 0), underIce);
    EXPECT_EQ(underIce->m_type, 21);
}

TEST_F(Boosters, TheShovelTakesOneCandyHalfASecondLater) {
    ASSERT_NE(open(kPlain, {{11, 5}}), nullptr);
    use(booster::kShovel, 2, 2);
    step(0.45f);
    EXPECT_NE(candy(2, 2), nullptr);
    // The target counts with the strike and not with the release, so it is still 0 here.
    EXPECT_EQ(TopGame::m_scores[0], 0);
    step(0.1f);
    EXPECT_EQ(candy(2, 2), nullptr);
    EXPECT_EQ(TopGame::m_scores[0], 1);
}

TEST_F(Boosters, TheBombHitsItsBlockButNeverMachinesOrBees) {
    ASSERT_NE(open(
                  {
                      "31 41 51 31 41",
                      "41 61 62 21+63 51",
                      "51 69 11 72 31",
                      "31 14 62 11 41",
                      "41 51 31 41 51",
                  },
                  {{11, 10}}),
              nullptr);
    // The block around (2,2) covers rows 1 to 3 and columns 1 to 3. Its red candies are at (2,2)
    // and (1,3), which gives the score of 2. No time is stepped, so these results are there as
    // soon as the touch ends.
    use(booster::kBomb, 2, 2);
    EXPECT_EQ(TopGame::m_scores[0], 2) << "both red candies of the block";
    EXPECT_EQ(obstacle(3, 2), nullptr) << "stone";
    EXPECT_EQ(obstacle(1, 2), nullptr) << "stone";
    EXPECT_EQ(obstacle(3, 3), nullptr) << "ice";
    ASSERT_NE(candy(3, 3), nullptr);
    EXPECT_EQ(candy(3, 3)->m_type, 21) << "the candy under the ice stays";
    // Layered obstacles lose one step per hit: the 69 at (2,1) becomes 68 and the 72 at (2,3)
    // becomes 71.
    EXPECT_EQ(obstacleKind(2, 1), 68);
    EXPECT_EQ(obstacleKind(2, 3), 71);
    EXPECT_EQ(obstacleKind(1, 1), 14) << "machines are not hit";
    EXPECT_EQ(obstacle(3, 1)->m_hitCount, 1) << "bees are not hit";
    // These two cells lie just below and just above the block and prove its edges.
    EXPECT_NE(candy(0, 2), nullptr);
    EXPECT_NE(candy(4, 2), nullptr);
    EXPECT_EQ(stock(booster::kBomb), 2);
    // A booster is no move: no move used, monsters and bombs stay as they are.
    EXPECT_EQ(TopGame::m_moves, 20);
    EXPECT_FALSE(board()->m_monsterTurn);
    EXPECT_FALSE(board()->m_bombTurn);
}

TEST_F(Boosters, ABoosterLeavesMonstersAndBombCountdownsAlone) {
    // The first string is row 1, with the monster at (1,1); the candy carrying the bomb is at
    // (0,0) in the bottom row. One shovel cannot fulfil a target of 50.
    ASSERT_NE(open({"41 72 51 41", "13 41 51 31"}, {{51, 50}}), nullptr);
    ObstacleBox* monster = obstacle(1, 1);
    CandyBox* bombCandy = candy(0, 0);
    use(booster::kShovel, 0, 3);
    // Three seconds take in the strike, the fall and the refill. Countdown and monster are checked
    // only once the board is unlocked, when a turn would have had its chance to run.
    step(3.f);
    EXPECT_FALSE(KernelGame::ControlTouch) << "settled";
    EXPECT_EQ(obstacle(1, 1), monster) << "the monster did not eat";
    EXPECT_EQ(monster->m_kind, 72);
    EXPECT_EQ(candy(0, 0), bombCandy);
    EXPECT_EQ(bombCandy->m_bombCount, 9);
    EXPECT_EQ(TopGame::m_moves, 20);
}

TEST_F(Boosters, ABombOnJamSpreadsItOverItsBlock) {
    ASSERT_NE(open({"11 21 62 41", "31 41+-1 51 31", "21 11+-1 31 41"}, {{-1, 20}}), nullptr);
    use(booster::kBomb, 1, 1);
    // The block has nine cells. Two already have jam, (0,1) and (1,1), and the stone fills (2,2),
    // which leaves six to count.
    EXPECT_EQ(TopGame::m_scores[0], 6) << "every jam-free candy cell of the block";
    for (const Cell& c : CellList{{2, 0}, {2, 1}, {1, 0}, {1, 2}, {0, 0}, {0, 2}})
        EXPECT_NE(KernelGame::RugBox_Arr[c.first][c.second], nullptr) << c.first << "," << c.second;
    EXPECT_EQ(KernelGame::RugBox_Arr[2][2], nullptr) << "the stone's cell gets none";
}

TEST_F(Boosters, TheCleanerSweepsItsRowAndFiresTheLinesOnIt) {
    ASSERT_NE(open({"41 51 41 51 41", "11 62 14 61 21+63"}, {{41, 5}}), nullptr);
    board()->placeMarker(12, 0, 0, 2);  // clears its column when set off
    // The sweep begins at column 0 of row 0, so the marker's cell is the first one reached.
    use(booster::kCleaner, 0, 0);
    // Each cell takes 0.15 s. The first is still full at 0.1 s and empty at 0.2 s.
    step(0.1f);
    EXPECT_NE(candy(0, 0), nullptr) << "cleared when the cleaner arrives";
    step(0.1f);
    EXPECT_EQ(candy(0, 0), nullptr);
    EXPECT_EQ(candy(1, 0), nullptr) << "the column marker under it fired";
    // The single 41 counted is the one at (1,0), which the column marker took; row 0 has no 41 of
    // its own.
    EXPECT_EQ(TopGame::m_scores[0], 1);
    // This brings the clock to 0.8 s. All five cells are done by 0.75 s, and the refill at 0.9 s
    // has not yet moved candies down into them.
    step(0.6f);
    EXPECT_EQ(obstacle(0, 1), nullptr) << "stone";
    EXPECT_EQ(obstacle(0, 4), nullptr) << "ice";
    ASSERT_NE(candy(0, 4), nullptr);
    EXPECT_EQ(candy(0, 4)->m_type, 21);
    EXPECT_EQ(obstacleKind(0, 2), 14) << "machines are not hit";
    EXPECT_EQ(obstacle(0, 3)->m_hitCount, 1) << "bees are not hit";
    EXPECT_NE(candy(1, 4), nullptr) << "the row above stays";
}

TEST_F(Boosters, TheCleanerWaitsForAColourMarkerInItsRow) {
    struct Case {
        bool colourMarker;
        float gone;  // when the cleaner leaves and the refill starts
    } cases[] = {
        // Five cells of 0.15 s, then 0.15 s; or the marker cell's 0.45 s + 1.1 s.
        {false, 0.9f},
        {true, 0.75f + 1.55f},
    };
    for (const Case& c : cases) {
        ASSERT_NE(open({"41 51 41 51 41", "11 21 31 21 11"}), nullptr);
        // Column 2 is the third cell of the sweep and is reached at 3 x 0.15 = 0.45 s. Adding the
        // colour effect's 1.1 s gives the 1.55 s used in the table.
        if (c.colourMarker) board()->placeMarker(4, 0, 2, 2);
        use(booster::kCleaner, 0, 0);
        // Checks 0.05 s on either side of the expected end: 0.85 and 0.95 s without the marker,
        // 2.25 and 2.35 s with it.
        step(c.gone - 0.05f);
        EXPECT_NE(board()->getChildByTag(booster::kSweeperTag), nullptr) << c.colourMarker;
        EXPECT_TRUE(KernelGame::ControlTouch);
        step(0.1f);
        EXPECT_EQ(board()->getChildByTag(booster::kSweeperTag), nullptr) << c.colourMarker;
    }
}

TEST_F(Boosters, TheIdleHintWaitsWhileABoosterActsAndCountsFromItsEnd) {
    // Counts the visible hint dots. Cells may have no dot at all, so the pointer is tested before
    // its visibility.
    auto dotsShown = [] {
        int n = 0;
        for (int row = 0; row < KernelGame::Row_InMap; ++row)
            for (int col = 0; col < KernelGame::Col_InMap; ++col)
                n += KernelGame::guandianBox_Arr[row][col] && KernelGame::guandianBox_Arr[row][col]->isVisible();
        return n;
    };
    ASSERT_NE(open(kPlain, {{11, 99}}), nullptr);
    step(9.f);  // the hint is due 12 s after the board was built, within the sweep
    use(booster::kCleaner, 0, 0);
    int settledAt = -1;
    // Runs frame by frame so that a hint flashing up for one frame would be caught. The limit of
    // 240 frames keeps a board that stays locked from hanging the test.
    for (int frame = 0; frame < 4 * 60 && settledAt < 0; ++frame) {
        frames(1);
        ASSERT_EQ(dotsShown(), 0) << "frame " << frame << " of the sweep";
        if (!KernelGame::ControlTouch) settledAt = frame;
    }
    // A negative value means the limit was hit before the board settled, and the times below would
    // then measure nothing.
    ASSERT_GE(settledAt, 0);
    // The hint is due 12 s after settling: none at 11.8 s, some at 12.2 s.
    step(11.8f);
    EXPECT_EQ(dotsShown(), 0) << "the timer starts over when the board settles";
    step(0.4f);
    EXPECT_GT(dotsShown(), 0);
}

TEST_F(Boosters, TheHammerTakesOneLayerOffEverySugarPackedCandy) {
    ASSERT_NE(open({"69 41 68 51", "11 67 21 31"}, {{66, 5}}), nullptr);
    // The hammer is released over one 69, yet the 68 and the 67 elsewhere must lose a layer too:
    // 69 to 68, 68 to 67, and 67 to an empty cell.
    use(booster::kHammer, 1, 0);
    EXPECT_EQ(obstacleKind(1, 0), 68);
    EXPECT_EQ(obstacleKind(1, 2), 67);
    EXPECT_EQ(obstacle(0, 1), nullptr) << "the last layer went";
    // Three obstacles were hit but only the one that vanished counts toward the target.
    EXPECT_EQ(TopGame::m_scores[0], 1);
    EXPECT_EQ(stock(booster::kHammer), 2);
    step(1.f);
    EXPECT_EQ(obstacleKind(1, 0), 68) << "one use, one layer";
}

TEST_F(Boosters, CreamRaisesEveryCakeAndFreesCoveredOnes) {
    ASSERT_NE(open({"1 41 2 51", "11 1+63 21 31"}, {{3, 2}}), nullptr);
    // One use meets three cases: the type 1 at (1,0) goes up to 2, the type 2 at (1,2) is
    // finished, and the type 1 under the cover at (0,1) keeps its type.
    use(booster::kCream, 1, 0);
    EXPECT_EQ(candy(1, 0)->m_type, 2);
    EXPECT_EQ(candy(1, 2), nullptr) << "a finished cake leaves its cell at once";
    EXPECT_EQ(obstacle(0, 1), nullptr);
    ASSERT_NE(candy(0, 1), nullptr);
    EXPECT_EQ(candy(0, 1)->m_type, 1) << "a covered cake only loses its cover";
    // The highlight shown while the tool was held has to go with the use, also on a cake that
    // stays.
    EXPECT_FALSE(tooltip::carries(candy(0, 1)));
}

TEST_F(Boosters, AToolNotYetIntroducedKeepsItsLabelHidden) {
    struct Case {
        int reached;
        bool introduced;
        int level;
        bool nodesShown;
        bool labelShown;
    } cases[] = {
        {5, false, 900, false, false},   // not reached yet
        {8, false, 900, false, false},   // reached, but this is not its level
        {20, false, 900, true, false},   // passed by without its introduction: no count
        {20, true, 900, true, true},
    };
    setStock(booster::kShovel, 3);
    for (const Case& c : cases) {
        // Progress and flag are set before the scene is built, and each case opens a new one, so
        // no visibility carries over.
        reach(c.reached);
        setIntroduced(booster::kShovel, c.introduced);
        ASSERT_NE(open(kPlain, {}, c.level), nullptr);
        frames(2);
        auto* label = static_cast<eng::Label*>(board()->toolLabel(booster::kShovel));
        EXPECT_EQ(board()->toolIcon(booster::kShovel)->isVisible(), c.nodesShown) << c.reached;
        EXPECT_EQ(label->isVisible(), c.labelShown) << c.reached << " " << c.introduced;
        if (c.labelShown) {
            EXPECT_EQ(label->getString(), "3");
        }
    }
}

TEST_F(Boosters, TheNewestLevelIntroducesItsTool) {
    // Progress equals the level being opened, which sets this apart from the case above where
    // level 8 was reached but level 900 is played.
    reach(8);
    setIntroduced(booster::kShovel, false);
    ASSERT_NE(open(kPlain, {}, 8), nullptr);  // 2.5 s into the level
    // Running the introduction clears the flag by itself; the test set it to pending and does not
    // touch it again.
    EXPECT_FALSE(booster::notYetIntroduced(booster::kShovel));
    auto* label = static_cast<eng::Label*>(board()->toolLabel(booster::kShovel));
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->getString(), "3");
    EXPECT_TRUE(KernelGame::ControlTouch) << "the icon is still springing up";
    step(0.75f);
    EXPECT_FALSE(KernelGame::ControlTouch);
}

TEST_F(Boosters, TheStockIconShowsWhetherAnyIsLeft) {
    ASSERT_NE(open(kPlain), nullptr);
    setStock(booster::kBomb, 0);
    // The label follows the stock once per frame, so a frame must pass after each change before it
    // is read.
    frames(1);
    EXPECT_FALSE(board()->toolLabel(booster::kBomb)->isVisible());
    setStock(booster::kBomb, 4);
    frames(1);
    EXPECT_TRUE(board()->toolLabel(booster::kBomb)->isVisible());
    EXPECT_EQ(static_cast<eng::Label*>(board()->toolLabel(booster::kBomb))->getString(), "4");
}

// ------------------------------------------------------------------ keyboard

class KeyboardPlayTest : public Boosters {
protected:
    // Finds the player by its type among the board's children; null when the board has none.
    KeyboardPlay* keyboard() const {
        for (eng::Node* child : board()->getChildren())
            if (auto* k = dynamic_cast<KeyboardPlay*>(child)) return k;
        return nullptr;
    }
    // Shows the cursor and walks it to the cell.
    void cursorTo(int row, int col) {
        // The cursor is read again after every press, so it does not matter whether this first
        // press moves it. The cell must exist, or the loops would not end, and no candy may be
        // picked, since an arrow would then swap it.
        pressKey(KeyCode::KEY_UP_ARROW);
        while (keyboard()->cursor().first < row) pressKey(KeyCode::KEY_UP_ARROW);
        while (keyboard()->cursor().first > row) pressKey(KeyCode::KEY_DOWN_ARROW);
        while (keyboard()->cursor().second < col) pressKey(KeyCode::KEY_RIGHT_ARROW);
        while (keyboard()->cursor().second > col) pressKey(KeyCode::KEY_LEFT_ARROW);
    }
};

TEST_F(KeyboardPlayTest, EnterAndAnArrowSwapAsASlideDoes) {
    std::vector<Cell> handed;
    KernelGame::shapeObserver = [&](int row, int col, const CellList&, int shape) {
        handed.emplace_back(row, col);
        EXPECT_EQ(shape, 12);
    };
    // No helper row is added here: the 11 at (1,2) sits above the 21 at (0,2), and moving it down
    // makes 11 11 11 11 in row 0, a row of four.
    ASSERT_NE(openScene({"41 51 31 51 41", "51 41 11 41 51", "11 11 21 11 31"}), nullptr);
    ASSERT_NE(keyboard(), nullptr);
    EXPECT_FALSE(keyboard()->isCursorShown());
    cursorTo(1, 2);
    EXPECT_TRUE(keyboard()->isCursorShown());
    pressKey(KeyCode::KEY_ENTER);
    EXPECT_EQ(keyboard()->picked(), (Cell{1, 2}));
    // Down lowers the row number, so the picked candy trades places with (0,2).
    pressKey(KeyCode::KEY_DOWN_ARROW);
    step(0.25f);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0], (Cell{0, 2}));
    EXPECT_EQ(TopGame::m_moves, 19);
    EXPECT_EQ(keyboard()->cursor(), (Cell{0, 2})) << "the cursor follows the candy";
}

TEST_F(KeyboardPlayTest, ANumberPicksABoosterAndEnterUsesIt) {
    ASSERT_NE(open(kPlain, {{11, 5}}), nullptr);
    cursorTo(0, 0);
    pressKey(KeyCode::KEY_2);
    EXPECT_EQ(GameScene::m_tool_index, booster::kBomb);
    // The cursor is in the corner (0,0), where the block is cut off by the board's edge but still
    // reaches (1,1).
    EXPECT_TRUE(tooltip::carries(candy(1, 1))) << "the held bomb shows its block";
    pressKey(KeyCode::KEY_2);  // put back
    EXPECT_EQ(GameScene::m_tool_index, 0);
    EXPECT_EQ(stock(booster::kBomb), 3);

    pressKey(KeyCode::KEY_2);
    // Moving with the bomb in hand moves the highlight too: around (2,2) it reaches (3,3) and has
    // left (0,0).
    cursorTo(2, 2);
    EXPECT_TRUE(tooltip::carries(candy(3, 3)));
    EXPECT_FALSE(tooltip::carries(candy(0, 0)));
    pressKey(KeyCode::KEY_ENTER);
    EXPECT_EQ(GameScene::m_tool_index, 0);
    EXPECT_EQ(stock(booster::kBomb), 2);
    // The only red candy within rows 1 to 3 and columns 1 to 3 is the one at (2,2).
    EXPECT_EQ(TopGame::m_scores[0], 1);
    EXPECT_EQ(candy(2, 2), nullptr);
    EXPECT_EQ(candy(1, 1), nullptr);
    EXPECT_NE(candy(0, 0), nullptr);
}

TEST_F(KeyboardPlayTest, PageKeysStepThroughTheBarAndPastItsEndPutTheBoosterBack) {
    ASSERT_NE(open(kPlain, {{11, 5}}), nullptr);
    for (int tool = 1; tool <= booster::kCount; ++tool) setStock(tool, 2);
    cursorTo(0, 0);
    std::vector<int> held;
    // Notes the held tool after every page key, so the whole sequence can be compared at once.
    auto stepped = [&](KeyCode key) {
        pressKey(key);
        held.push_back(GameScene::m_tool_index);
    };
    stepped(KeyCode::KEY_PG_DOWN);
    stepped(KeyCode::KEY_PG_DOWN);
    stepped(KeyCode::KEY_PG_UP);
    stepped(KeyCode::KEY_PG_UP);  // before the first: none held
    EXPECT_EQ(held, (std::vector<int>{booster::kShovel, booster::kBomb, booster::kShovel, 0}));
    EXPECT_EQ(keyboard()->heldTool(), 0);
    EXPECT_EQ(stock(booster::kShovel), 2) << "stepping uses nothing";

    // With none of the bomb left it is refused, and the next step goes past it.
    setStock(booster::kBomb, 0);
    held.clear();
    stepped(KeyCode::KEY_PG_DOWN);
    stepped(KeyCode::KEY_PG_DOWN);
    EXPECT_EQ(held.front(), booster::kShovel);
    // Only the bomb is ruled out; which later tool is held, or whether one is, stays open because
    // tools can be refused for want of targets.
    EXPECT_NE(held.back(), booster::kBomb);
}

}  // namespace
