/*
 * Sends synthetic touches to menus and checks which item is selected, which callback runs, and how
 * items are laid out, toggled, scaled and tinted. A press selects the item under it, a move can
 * shift or drop the selection, and a release activates the item that is still selected. Counters
 * captured by the item callbacks record the activations. Menus are added to the running scene
 * before a touch is sent, while the layout checks need no scene at all.
 */
#include <gtest/gtest.h>

#include "LabelsFixture.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"

using namespace eng;

namespace {

// A 40 x 20 image item centred at `pos`, counting its activations.
MenuItemImage* imageItem(Vec2 pos, int& hits) {
    // The callback keeps a reference to hits, so the counter has to outlive the last activation of
    // the item.
    MenuItemImage* item =
        MenuItemImage::create("btn_normal.png", "btn_pressed.png", "btn_disabled.png", [&hits](Ref*) { ++hits; });
    if (item) item->setPosition(pos);
    return item;
}

}  // namespace

TEST_F(LabelsTest, MenuActivatesOnReleaseOverTheSelectedItemOnly) {
    int a = 0, b = 0;
    MenuItemImage* itemA = imageItem({100, 100}, a);
    MenuItemImage* itemB = imageItem({200, 100}, b);
    ASSERT_NE(itemA, nullptr);
    Menu* menu = Menu::create(itemA, itemB);
    scene->addChild(menu);
    // With the menu at the origin, item positions are also scene positions. Item A then covers x
    // 80..120 and item B x 180..220, both y 90..110, which the touches below rely on.
    EXPECT_EQ(menu->getPosition(), Vec2::ZERO);

    // Press shows the pressed image; release inside activates once.
    touchDown({105, 95});
    EXPECT_TRUE(itemA->isSelected());
    EXPECT_TRUE(itemA->getSelectedImage()->isVisible());
    EXPECT_FALSE(itemA->getNormalImage()->isVisible());
    touchUp({105, 95});
    EXPECT_EQ(a, 1);
    EXPECT_FALSE(itemA->isSelected());
    EXPECT_TRUE(itemA->getNormalImage()->isVisible());

    // Press, slide off, release: nothing.
    touchDown({100, 100});
    // (150, 150) lies outside both items, so the selection is dropped and no other item takes it.
    touchMove({150, 150});
    EXPECT_FALSE(itemA->isSelected());
    touchUp({150, 150});
    EXPECT_EQ(a, 1);

    // Sliding from one item onto another moves the selection; release activates the new one.
    touchDown({100, 100});
    touchMove({200, 105});
    EXPECT_FALSE(itemA->isSelected());
    EXPECT_TRUE(itemB->isSelected());
    touchUp({200, 105});
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);

    // A cancelled touch only unselects.
    touchDown({100, 100});
    dispatcher()->dispatchTouchCancelled(0, {100, 100});
    EXPECT_FALSE(itemA->isSelected());
    EXPECT_EQ(a, 1);
}

TEST_F(LabelsTest, MenuIgnoresDisabledHiddenAndMissesAndTopmostItemWins) {
    int low = 0, high = 0, under = 0;
    // lowItem covers x 80..120 and highItem x 90..130, so a touch at x = 105 lies on both.
    MenuItemImage* lowItem = imageItem({100, 100}, low);
    MenuItemImage* highItem = imageItem({110, 100}, high);
    Menu* menu = Menu::create(lowItem, highItem);
    scene->addChild(menu);
    // A listener beneath the menu sees touches the menu does not claim.
    auto* below = EventListenerTouchOneByOne::create();
    below->onTouchBegan = [&under](Touch*, Event*) { ++under; return true; };
    dispatcher()->addEventListenerWithFixedPriority(below, 1);

    tap({105, 100});  // both items cover it; the later one is on top
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(under, 0);

    highItem->setEnabled(false);
    EXPECT_TRUE(highItem->getDisabledImage()->isVisible());
    // A disabled item does not block the one below it: the same touch now reaches lowItem.
    tap({105, 100});
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 1);

    lowItem->setVisible(false);
    tap({105, 100});
    EXPECT_EQ(low, 1);
    // With one item disabled and the other hidden, nothing in the menu claims the touch and it
    // goes on to the listener.
    EXPECT_EQ(under, 1);

    lowItem->setVisible(true);
    menu->setEnabled(false);
    tap({105, 100});
    EXPECT_EQ(low, 1);
    menu->setEnabled(true);
    menu->setVisible(false);
    tap({105, 100});
    EXPECT_EQ(low, 1);
    menu->setVisible(true);

    tap({500, 500});  // misses every item
    // Four touches went past the menu: one with no usable item, one with the menu disabled, one
    // with it hidden, and this miss.
    EXPECT_EQ(under, 4);
}

TEST_F(LabelsTest, MenuItemCallbackMayRemoveTheMenu) {
    int hits = 0;
    MenuItemImage* item = imageItem({100, 100}, hits);
    Menu* menu = Menu::create(item);
    scene->addChild(menu);
    // The callback detaches the menu while that menu is still handling the release, so menu and
    // item must stay alive until the callback returns.
    item->setCallback([&hits, menu](Ref* sender) {
        ++hits;
        EXPECT_NE(dynamic_cast<MenuItemImage*>(sender), nullptr);
        menu->removeFromParent();
    });
    tap({100, 100});
    // Drawing a frame after the removal shows that the scene can go on without the menu.
    step();
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(LabelsTest, MenuAlignsItemsAroundItsOrigin) {
    int hits = 0;
    MenuItemImage* a = imageItem({}, hits);
    MenuItemImage* b = imageItem({}, hits);
    MenuItemImage* c = imageItem({}, hits);
    Menu* menu = Menu::create(a, b, c);
    menu->alignItemsVerticallyWithPadding(10);
    // The step between centres is height 20 + padding 10 = 30, and the first item goes on top, so
    // the three centres are 30, 0 and -30.
    EXPECT_EQ(a->getPosition(), Vec2(0, 30));
    EXPECT_EQ(b->getPosition(), Vec2(0, 0));
    EXPECT_EQ(c->getPosition(), Vec2(0, -30));
    menu->alignItemsHorizontally();  // default padding 5
    // Horizontally the step is width 40 + padding 5 = 45, with the first item on the left.
    EXPECT_EQ(a->getPosition(), Vec2(-45, 0));
    EXPECT_EQ(c->getPosition(), Vec2(45, 0));
}

TEST_F(LabelsTest, ImageItemNeedsItsNormalImageOnly) {
    EXPECT_EQ(MenuItemImage::create("no_such.png", "btn_pressed.png"), nullptr);
    MenuItemImage* item = MenuItemImage::create("btn_normal.png", "no_such_pressed.png");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getSelectedImage(), nullptr);
    EXPECT_EQ(item->getContentSize(), Size(40, 20));
    // Selecting an item that has no selected image must leave the normal one on show, or the item
    // would vanish while pressed.
    item->selected();
    EXPECT_TRUE(item->getNormalImage()->isVisible());
}

TEST_F(LabelsTest, ToggleCyclesItsItemsAndReportsTheNewIndex) {
    int dummy = 0;
    MenuItemImage* on = imageItem({}, dummy);
    MenuItemImage* off = imageItem({}, dummy);
    MenuItemImage* third = imageItem({}, dummy);
    std::vector<unsigned> seen;
    MenuItemToggle* toggle = MenuItemToggle::createWithCallback(
        [&seen](Ref* sender) { seen.push_back(static_cast<MenuItemToggle*>(sender)->getSelectedIndex()); }, on, off,
        third);
    ASSERT_NE(toggle, nullptr);
    toggle->setPosition(300, 300);
    scene->addChild(Menu::create(toggle));
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    EXPECT_EQ(toggle->getContentSize(), Size(40, 20));
    // Only the item on show is a child of the toggle. The others have no parent, yet must stay
    // alive for their turn.
    EXPECT_EQ(on->getParent(), toggle);
    EXPECT_EQ(off->getParent(), nullptr);

    for (int i = 0; i < 4; ++i) tap({300, 300});
    // Starting at 0, each tap advances first and then calls back, so the callback sees the new
    // index; after 2 it wraps round to 0. The fourth tap ends at 1, which is off.
    EXPECT_EQ(seen, (std::vector<unsigned>{1, 2, 0, 1}));
    EXPECT_EQ(toggle->getSelectedItem(), off);
    EXPECT_EQ(off->getParent(), toggle);
    EXPECT_EQ(on->getParent(), nullptr);

    // Pressing selects the shown sub-item.
    touchDown({300, 300});
    EXPECT_TRUE(off->isSelected());
    touchUp({300, 300});
    // The release moves the toggle on to the third item, and the one being replaced must not stay
    // selected.
    EXPECT_FALSE(off->isSelected());

    toggle->setSelectedIndex(0);
    EXPECT_EQ(toggle->getSelectedItem(), on);
    toggle->setSelectedIndex(7);  // out of range: unchanged
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    toggle->setEnabled(false);
    tap({300, 300});
    // Four taps plus the press and release above make 5. Neither call of setSelectedIndex ran the
    // callback, and the disabled toggle ignored the last tap.
    EXPECT_EQ(seen.size(), 5u);
    // Index 0 is on show, so this item is hidden; disabling the toggle reaches hidden items as
    // well.
    EXPECT_FALSE(third->isEnabled());
}

TEST_F(LabelsTest, LabelItemGrowsWhileSelectedAndGreysWhenDisabled) {
    Label* label = Label::createWithBMFont("test_font.fnt", "AB");
    ASSERT_NE(label, nullptr);
    int hits = 0;
    MenuItemLabel* item = MenuItemLabel::create(label, [&hits](Ref*) { ++hits; });
    item->setPosition(200, 200);
    item->setScale(0.5f);
    scene->addChild(Menu::create(item));
    EXPECT_EQ(item->getContentSize(), Size(21, 20));

    touchDown({200, 200});
    // The growth is relative to the item's own scale: 0.5 x 1.2 = 0.6. Release returns it to 0.5
    // and not to 1.
    EXPECT_FLOAT_EQ(item->getScale(), 0.6f);
    touchUp({200, 200});
    EXPECT_FLOAT_EQ(item->getScale(), 0.5f);
    EXPECT_EQ(hits, 1);

    item->setEnabled(false);
    EXPECT_EQ(label->getColor(), Color3B(126, 126, 126));
    item->setEnabled(true);
    EXPECT_EQ(label->getColor(), Color3B::WHITE);
    item->setString("ABAB");
    // Each "AB" is 12 - 2 + 11 = 21 wide and there is no kerning from B to A, so the item grows to
    // 42 along with its label.
    EXPECT_EQ(item->getContentSize(), Size(42, 20));
}

TEST_F(LabelsTest, MenuCascadesOpacityAndColourToItemImages) {
    int hits = 0;
    MenuItemImage* item = imageItem({100, 100}, hits);
    Menu* menu = Menu::create(item);
    scene->addChild(menu);
    menu->setOpacity(100);
    menu->setColor(Color3B(0, 255, 0));
    // The values pass through two levels, from menu to item to image, and show up in the displayed
    // values of the image.
    EXPECT_EQ(item->getNormalImage()->getDisplayedOpacity(), 100);
    EXPECT_EQ(item->getNormalImage()->getDisplayedColor(), Color3B(0, 255, 0));
}
