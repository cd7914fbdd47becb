// The inventory: the owned items in their slots, the bubbles with their
// texts, using the two bottles, and the way out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "DialogTest.h"
#include "dialogs/PackageLayer.h"
#include "economy/ConfigSystem.h"
#include "economy/LifeSystem.h"
#include "economy/purchaseAPI.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "level/GameScene.h"
#include "level/Level.h"
#include "level/TopGame.h"
#include "storage/PropSystemZOP.h"

namespace {

using eng::KeyCode;

// Stocks that each test starts without. SHOVEL and BOMB are items 0 and 1 of the inventory.
const char* const kBoosters[] = {"SHOVEL", "BOMB", "BULLDOZER", "KETTLE", "NEST"};

// Starts each test with 5 lives, no coins and nothing owned, so that whatever fills a slot was put
// there by the test itself.
class Inventory : public DialogTest {
protected:
    void SetUp() override {
        // The economy has to be running before the stocks are cleared, since setStock works from
        // the current count.
        DialogTest::SetUp();
        startShippedEconomy(5, 0);
        for (const char* name : kBoosters) setStock(name, 0);
        setBottles(0, 0);
    }
    // The bottles are kept by PropSystemZOP and not by the store, so setStock can't reach them.
    // Counts are moved one bottle at a time: from 3 to 1 means two uses.
    static void setBottles(int life, int moves) {
        PropSystemZOP* bottles = PropSystemZOP::getInstence();
        while (bottles->getBottlelifeNum() > life) bottles->useProp_Bottlelife();
        while (bottles->getBottlelifeNum() < life) bottles->addProp_BottleLife();
        while (bottles->getBottlemoveNum() > moves) {
            // Using a moves bottle also marks it for the next level. The mark is cleared each
            // time, so that a test doesn't begin with a bottle already in use.
            bottles->useProp_Bottlemove();
            bottles->SetUse_bottlemoveFalse();
        }
        while (bottles->getBottlemoveNum() < moves) bottles->addProp_Bottlemove();
    }
    // Stocks and bottles should be set before this call. The high z-order puts the inventory above
    // anything else in the scene, and one frame runs before the test touches it.
    PackageLayer* open() {
        eng::Scene* scene = runPlainScene();
        PackageLayer* inventory = PackageLayer::create();
        EXPECT_NE(inventory, nullptr);
        scene->addChild(inventory, 999999);
        frames(1);
        return inventory;
    }
    // The text of the bubble's labels, in order.
    static std::vector<std::string> bubbleTexts(const PackageLayer* inventory) {
        // No bubble gives an empty list. Only labels directly under the bubble are taken, in child
        // order, which the tests expect to be the title and then the description.
        std::vector<std::string> texts;
        if (!inventory->bubble()) return texts;
        for (eng::Node* child : inventory->bubble()->getChildren())
            if (auto* label = dynamic_cast<eng::Label*>(child)) texts.push_back(label->getString());
        return texts;
    }
};

TEST_F(Inventory, NothingOwnedShowsNineEmptySlots) {
    PackageLayer* inventory = open();
    // The nine slots are there whatever is owned; an item that isn't owned has no button at all,
    // not a hidden one.
    EXPECT_EQ(inventory->slots().size(), 9u);
    EXPECT_TRUE(inventory->ownedItems().empty());
    for (int item = 0; item < PackageLayer::kItemCount; ++item) EXPECT_EQ(inventory->itemButton(item), nullptr);
}

TEST_F(Inventory, OwnedItemsFillTheSlotsInItemOrderAndShowTheirTexts) {
    setStock("SHOVEL", 2);
    setStock("BOMB", 1);
    PackageLayer* inventory = open();
    // The two lists run in parallel: item 0 with count 2, item 1 with count 1.
    EXPECT_EQ(inventory->ownedItems(), (std::vector<int>{0, 1}));
    EXPECT_EQ(inventory->ownedCounts(), (std::vector<int>{2, 1}));
    struct Case {
        int item;
        size_t slot;
        const char* count;
        std::vector<std::string> texts;
    };
    // The second item is tapped while the bubble of the first is still open, so the bubble must
    // move to the new button and change its texts.
    for (const Case& c : {Case{0, 0, "*2", {"铲子", "铲子可以清除\n地图中的任意\n一个元素"}},
                          Case{1, 1, "*1", {"炸弹", "炸弹可以炸掉\n一个九宫格内的\n所有元素"}}}) {
        SCOPED_TRACE(c.item);
        eng::MenuItem* button = inventory->itemButton(c.item);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getPosition(), inventory->slots()[c.slot]->getPosition());
        ASSERT_NE(inventory->countLabel(c.item), nullptr);
        EXPECT_EQ(inventory->countLabel(c.item)->getString(), c.count);
        tap(button);
        ASSERT_NE(inventory->bubble(), nullptr);
        EXPECT_EQ(inventory->bubble()->getParent(), inventory->panel());
        EXPECT_EQ(inventory->bubble()->getPosition(), button->getPosition() + eng::Vec2(145, 30));
        EXPECT_EQ(bubbleTexts(inventory), c.texts);
        EXPECT_EQ(inventory->useButton(), nullptr) << "boosters are used in a level";
    }
    // A touch beside every button takes the bubble away.
    touchDown(eng::Vec2(20, 20));
    touchUp(eng::Vec2(20, 20));
    EXPECT_EQ(inventory->bubble(), nullptr);
}

TEST_F(Inventory, TheLastLifeBottleGivesFiveLivesUpToTheCapacityAndGoes) {
    // Adds 2 - 5 = -3 to reach 2 lives. Five more would make 7, so a result of 5 shows that the
    // capacity holds.
    purchase::LifeSystem::getInstance()->addLives(2 - lives());
    setBottles(1, 0);
    PackageLayer* inventory = open();
    tap(inventory->itemButton(PackageLayer::kLifeBottle));
    EXPECT_EQ(bubbleTexts(inventory), (std::vector<std::string>{"生命药剂", "使用后能将生命\n恢复到满状态"}));
    ASSERT_NE(inventory->useButton(), nullptr);
    tap(inventory->useButton());
    EXPECT_EQ(lives(), 5);
    EXPECT_EQ(PropSystemZOP::getInstence()->getBottlelifeNum(), 0);
    EXPECT_TRUE(hostCalled("host: Statistics_UseProp(6)"));
    // Unlike an item that was never owned, a used-up one keeps its button and label, hidden. Code
    // that looks for owned items can't rely on the null check alone once a bottle has been used.
    EXPECT_FALSE(inventory->itemButton(PackageLayer::kLifeBottle)->isVisible());
    EXPECT_FALSE(inventory->countLabel(PackageLayer::kLifeBottle)->isVisible());
    EXPECT_EQ(inventory->bubble(), nullptr);
}

TEST_F(Inventory, ALifeBottleDuringAnUnlimitedPeriodStartsItAfresh) {
    const int period = purchase::ConfigSystem::getInstance()->getUnLimitedLivesTime();
    purchase::LifeSystem::getInstance()->startUnlimitedLivesMode(period);
    // Five seconds pass so that the timer is below the full period; only a fresh start can bring
    // it back to exactly that value.
    step(5.f);
    setBottles(2, 0);
    PackageLayer* inventory = open();
    tap(inventory->itemButton(PackageLayer::kLifeBottle));
    tap(inventory->useButton());
    int minutes = 0, seconds = 0;
    purchaseAPI::getCurDisplayTime(minutes, seconds);
    EXPECT_EQ(minutes * 60 + seconds, period);
    EXPECT_EQ(inventory->countLabel(PackageLayer::kLifeBottle)->getString(), "*1");
    EXPECT_NE(inventory->bubble(), nullptr) << "one left: the bubble stays";
}

TEST_F(Inventory, ASecondMovesBottleForTheSameLevelChangesNothing) {
    // Two bottles, so that after the first use one is left and the bubble with its button stays
    // open for a second tap.
    setBottles(0, 2);
    PackageLayer* inventory = open();
    tap(inventory->itemButton(PackageLayer::kMovesBottle));
    EXPECT_EQ(bubbleTexts(inventory),
              (std::vector<std::string>{"加5步", "使用后将在下一\n关开始前为您\n增加5个移动步数"}));
    tap(inventory->useButton());
    EXPECT_TRUE(PropSystemZOP::getInstence()->getUse_bottlemove());
    EXPECT_EQ(PropSystemZOP::getInstence()->getBottlemoveNum(), 1);
    EXPECT_EQ(inventory->countLabel(PackageLayer::kMovesBottle)->getString(), "*1");
    // The mark for the next level is already set, so this tap must neither take a bottle, 1 stays
    // 1, nor report another use to the host.
    tap(inventory->useButton());
    EXPECT_EQ(PropSystemZOP::getInstence()->getBottlemoveNum(), 1);
    EXPECT_EQ(inventory->countLabel(PackageLayer::kMovesBottle)->getString(), "*1");
    EXPECT_EQ(std::count(m_hostCalls.begin(), m_hostCalls.end(), "host: Statistics_UseProp(7)"), 1);
}

// The moves bottle set from the inventory gives the next level five moves
// more once its goal banner has gone.
TEST_F(Inventory, TheMovesBottleGivesTheNextLevelFiveMoreMoves) {
    setBottles(0, 1);
    PackageLayer* inventory = open();
    tap(inventory->itemButton(PackageLayer::kMovesBottle));
    tap(inventory->useButton());
    EXPECT_FALSE(inventory->itemButton(PackageLayer::kMovesBottle)->isVisible());

    // The map is written before level 2 is selected. Each row and column holds three different
    // candies, so the board starts without a match.
    writeMap({"11 21 31", "21 31 11", "31 11 21"}, 2);
    ASSERT_TRUE(selectLevelForPlay(2));
    // Read after the level is selected and before its scene runs, so the five extra moves aren't
    // in it yet.
    const int moves = TopGame::m_moves;
    runScene(GameScene::createScene());
    step(4.f);
    EXPECT_EQ(TopGame::m_moves, moves + 5);
    // The mark must be gone once the moves are given, or the following level would get them as
    // well.
    EXPECT_FALSE(PropSystemZOP::getInstence()->getUse_bottlemove());
}

TEST_F(Inventory, ClosesShrinkingFromItsButtonOrTheBackKey) {
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey);
        PackageLayer* inventory = open();
        // Closing takes the layer off its parent, which could free it. The extra reference keeps
        // it valid for the last check and is given back at the end of each pass.
        inventory->retain();
        if (byKey)
            pressKey(KeyCode::KEY_BACK);
        else
            tap(inventory->closeButton());
        // Two points in the closing animation: after 0.1 s the panel is smaller but still
        // attached, and after 0.25 s in all the layer has left the scene.
        step(0.1f);
        EXPECT_LT(inventory->panel()->getScale(), 1.f);
        EXPECT_NE(inventory->getParent(), nullptr);
        step(0.15f);
        EXPECT_EQ(inventory->getParent(), nullptr);
        inventory->release();
    }
}

TEST_F(Inventory, TheKeyboardOpensABubbleAndUsesABottle) {
    setStock("SHOVEL", 1);
    setBottles(1, 0);
    // Adds 1 - 5 = -4, leaving 1 life, so the bottle has something to restore.
    purchase::LifeSystem::getInstance()->addLives(1 - lives());
    PackageLayer* inventory = open();
    pressKey(KeyCode::KEY_RIGHT_ARROW);
    // Bounded like the loop further down, so a focus that never reaches its button fails at the
    // assertion rather than hanging the test.
    for (int i = 0; i < 4 && inventory->focus().current() != inventory->itemButton(PackageLayer::kLifeBottle); ++i)
        pressKey(KeyCode::KEY_RIGHT_ARROW);
    ASSERT_EQ(inventory->focus().current(), inventory->itemButton(PackageLayer::kLifeBottle));
    pressKey(KeyCode::KEY_ENTER);
    ASSERT_NE(inventory->useButton(), nullptr);
    // Fetched after the bubble has opened, because its use button doesn't exist before that and
    // has to join the focusable items.
    const std::vector<eng::MenuItem*> focusable = inventory->focus().items();
    EXPECT_NE(std::find(focusable.begin(), focusable.end(), inventory->useButton()), focusable.end());
    EXPECT_NE(std::find(focusable.begin(), focusable.end(), inventory->closeButton()), focusable.end());
    for (int i = 0; i < 4 && inventory->focus().current() != inventory->useButton(); ++i)
        pressKey(KeyCode::KEY_DOWN_ARROW);
    ASSERT_EQ(inventory->focus().current(), inventory->useButton());
    pressKey(KeyCode::KEY_ENTER);
    EXPECT_EQ(lives(), 5);
}

}  // namespace
