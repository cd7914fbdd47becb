/*
 * Shows the owned items as buttons in a grid and lets the bottles be used from a bubble. Building
 * the content takes a snapshot of the stock and fills the slots from the first one, so an item's
 * slot depends on what else is owned, while its button and label are found by item number. A tap
 * swaps the bubble, and using a bottle changes the stock and then refreshes that item's count. The
 * grid is not laid out again, so an item that runs out leaves its slot empty.
 */
#include "dialogs/PackageLayer.h"

#include "engine/UserDefault.h"

#include <cstdio>
#include <string>

#include "board/BoardSound.h"
#include "board/BoosterTools.h"
#include "economy/ConfigSystem.h"
#include "economy/LifeSystem.h"
#include "economy/purchaseAPI.h"
#include "engine/Actions.h"
#include "engine/Event.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/VisibleRect.h"
#include "host/MyJniHelper.h"
#include "board/GameArt.h"
#include "storage/PropSystemZOP.h"

using eng::Vec2;

namespace {

constexpr const char* kTextFont = "w9_BG.TTF";
// Above the slots at 2 and below the bubble at 11; the count labels go one higher than the menu,
// at 6.
constexpr int kItemMenuZ = 5;
constexpr int kFlightZ = 30;
// What the host hears when a bottle is used.
constexpr int kLifeBottleReport = 6;
constexpr int kMovesBottleReport = 7;
// The shipped backing is 540 x 560; its parts are placed from its own size.
const eng::Size kBackingSize(540, 560);

// Rows of this type are indexed by item number, so their order must follow the item constants. The
// descriptions carry their own line breaks because their label is created with a zero size, which
// gives it no width to wrap to.
struct ItemText {
    const char* name;
    const char* description;
};

const ItemText kTexts[PackageLayer::kItemCount] = {
    {"铲子", "铲子可以清除\n地图中的任意\n一个元素"},
    {"炸弹", "炸弹可以炸掉\n一个九宫格内的\n所有元素"},
    {"吸尘器", "吸尘器可以清除\n一整行的元素"},
    {"锤子", "锤子可以用来\n收集蜂蜜"},
    {"奶油棒", "奶油棒能一次性\n让所有蛋糕\n等级+1"},
    {"生命药剂", "使用后能将生命\n恢复到满状态"},
    {"加5步", "使用后将在下一\n关开始前为您\n增加5个移动步数"},
};

// Guards each lookup by item number, so a number outside 0 to 6 never indexes an array.
bool isItem(int item) { return item >= 0 && item < PackageLayer::kItemCount; }

std::string countText(int count) { return "*" + std::to_string(count); }

std::string pictureOf(int item) { return "Package_prop" + std::to_string(item) + ".png"; }

// Uses the shipped size when the backing is missing or has no width.
eng::Size sizeOf(const eng::Node* backing) {
    return backing && backing->getContentSize().width > 0 ? backing->getContentSize() : kBackingSize;
}

}  // namespace

PackageLayer* PackageLayer::create() { return eng::initOrDelete(new PackageLayer()); }

const char* PackageLayer::itemName(int item) { return isItem(item) ? kTexts[item].name : ""; }

const char* PackageLayer::itemDescription(int item) { return isItem(item) ? kTexts[item].description : ""; }

// Booster tools are numbered from 1 and items from 0, so item 0 reads the stock of tool 1 and item
// 4 that of tool 5. The bottles come from their own store, and any other number counts as none.
int PackageLayer::countOf(int item) {
    if (item >= 0 && item < kBoosterItems) return purchaseAPI::getPropsNub(booster::tool(item + 1).stockName);
    PropSystemZOP* bottles = PropSystemZOP::getInstence();
    if (item == kLifeBottle) return bottles->getBottlelifeNum();
    if (item == kMovesBottle) return bottles->getBottlemoveNum();
    return 0;
}

eng::SwallowLayer* PackageLayer::addSwallowLayer() {
    eng::SwallowLayer* layer = DialogLayer::addSwallowLayer();
    // Touches that reach the swallowing layer missed every button: they take
    // the bubble away.
    if (eng::EventListenerTouchOneByOne* listener = layer ? layer->getTouchListener() : nullptr) {
        // The handler already installed is kept and asked first, so it still decides whether the
        // touch is taken. The bubble goes only when it is; with no earlier handler, every touch
        // counts as taken.
        auto began = listener->onTouchBegan;
        listener->onTouchBegan = [this, began](eng::Touch* touch, eng::Event* event) {
            const bool taken = began ? began(touch, event) : true;
            if (taken) removeBubble();
            return taken;
        };
    }
    return layer;
}

eng::Node* PackageLayer::buildPanel() {
    eng::Sprite* background = gameSprite("Diary_bg.png");
    background->setPosition(eng::VisibleRect::center());
    addChild(background, kPanelZ - 1);
    return DialogLayer::buildPanel();
}

Vec2 PackageLayer::closeButtonPlace() const {
    // On a 540 x 560 backing this is (510, 600), 40 above its top edge.
    const eng::Size size = sizeOf(panel());
    return Vec2(size.width - 30, size.height + 40);
}

eng::FiniteTimeAction* PackageLayer::closingAnimation() { return eng::ScaleTo::create(0.2f, 0.1f); }

void PackageLayer::initPackage() {
    // Both lists are emptied first, so a repeated call does not double them. They stay parallel:
    // entry k of one belongs to entry k of the other.
    m_items.clear();
    m_counts.clear();
    for (int item = 0; item < kItemCount; ++item) {
        const int count = countOf(item);
        if (count <= 0) continue;
        m_items.push_back(item);
        m_counts.push_back(count);
    }
}

bool PackageLayer::buildContent() {
    const eng::Size size = sizeOf(panel());
    const float w = size.width, h = size.height;
    eng::Sprite* title = gameSprite("Package_Title.png");
    title->setPosition(Vec2(w / 2, h + 40));
    panel()->addChild(title, 2);

    const float columnX[3] = {-158.f, 0.f, 158.f};
    std::vector<Vec2> places;
    for (int k = 0; k < kSlotCount; ++k) {
        // The whole-number division picks the row and the remainder the column. Slot 4 is in the
        // middle column at 545 - 167 = 378, and slot 8 in the right one at 211.
        const Vec2 at(w / 2 + columnX[k % 3], 545.f - 167.f * float(k / 3));
        eng::Sprite* slot = gameSprite("Package_PropBg.png");
        slot->setPosition(at);
        panel()->addChild(slot, 2);
        m_slots.push_back(slot);
        places.push_back(at);
    }

    initPackage();
    eng::Menu* menu = eng::Menu::create();
    // Bounded by both lists, so an owned item without a place is skipped rather than read past the
    // end.
    for (size_t k = 0; k < m_items.size() && k < places.size(); ++k) {
        const int item = m_items[k];
        const std::string picture = pictureOf(item);
        auto* button =
            gameButton(picture, picture, [this, item](eng::Ref* sender) { MenuPackageCallBack(sender, item); });
        button->setTag(item);
        button->setPosition(places[k]);
        menu->addChild(button);
        // Stored by item, not by slot: owning only items 2 and 5 puts item 5 in the second slot
        // but still at index 5. Items not owned keep a null entry.
        m_buttons[size_t(item)] = button;
        if (eng::Label* label = gameLabel("Level_topNumber.fnt", countText(m_counts[k]))) {
            label->setTag(item);
            label->setPosition(places[k] + Vec2(30, -50));
            // The label hangs on the panel above the menu, so the button does not cover it.
            panel()->addChild(label, kItemMenuZ + 1);
            m_labels[size_t(item)] = label;
        }
    }
    panel()->addChild(menu, kItemMenuZ);
    return true;
}

eng::MenuItem* PackageLayer::itemButton(int item) const { return isItem(item) ? m_buttons[size_t(item)] : nullptr; }

eng::Label* PackageLayer::countLabel(int item) const { return isItem(item) ? m_labels[size_t(item)] : nullptr; }

// The use button is a child of the bubble and goes with it, so both pointers are cleared together.
void PackageLayer::removeBubble() {
    if (!m_bubble) return;
    m_bubble->removeFromParent();
    m_bubble = nullptr;
    m_use = nullptr;
}

void PackageLayer::MenuPackageCallBack(eng::Ref*, int item) {
    eng::MenuItem* button = itemButton(item);
    // An item that was not owned when the grid was built has no button, and so no place for a
    // bubble.
    if (isClosing() || !button) return;
    // Must come before the assignment below, which would otherwise lose the old bubble and leave
    // it on the panel.
    removeBubble();
    m_bubble = CreateMessage(button->getPosition(), item);
    panel()->addChild(m_bubble, kBubbleZ);
}

eng::Node* PackageLayer::CreateMessage(Vec2 position, int item) {
    eng::Sprite* bubble = gameSprite("Package_Kuang.png");
    bubble->setPosition(position + Vec2(145, 30));
    const eng::Size size = bubble->getContentSize().width > 0 ? bubble->getContentSize() : eng::Size(300, 170);
    if (eng::Label* name = eng::Label::createWithTTF(itemName(item), kTextFont, 24)) {
        name->setPosition(Vec2(size.width / 2, size.height - 25));
        bubble->addChild(name, 1);
    }
    if (eng::Label* text = eng::Label::createWithTTF(itemDescription(item), kTextFont, 18, eng::Size::ZERO,
                                                     eng::TextHAlignment::CENTER)) {
        text->setPosition(Vec2(size.width / 2, size.height / 2 + 5));
        bubble->addChild(text, 1);
    }
    // Boosters get no use button, so the pointer must not keep one from an earlier bubble.
    m_use = nullptr;
    if (item == kLifeBottle || item == kMovesBottle) {
        auto* use = gameButton("Package_btnshow1.png", "Package_btnshow2.png",
                               [this, item](eng::Ref* sender) { MenuPackageActionCallBack(sender, item); });
        use->setPosition(Vec2(size.width / 2, 10));
        bubble->addChild(eng::Menu::create(use), 2);
        m_use = use;
    }
    return bubble;
}

void PackageLayer::MenuPackageActionCallBack(eng::Ref*, int item) {
    if (isClosing()) return;
    PropSystemZOP* bottles = PropSystemZOP::getInstence();
    int count = 0;
    if (item == kLifeBottle) {
        MyJniHelper::Statistics_UseProp(kLifeBottleReport);
        // The bottle and the lives it gives are one save.
        eng::UserDefault::Batch oneSave;
        // The lives depend on a bottle really being taken from the stock. During an unlimited
        // period a bottle starts that mode with the configured time instead of adding lives.
        if (bottles->useProp_Bottlelife()) {
            if (purchase::LifeSystem* lives = purchase::LifeSystem::getInstance()) {
                if (purchase::LifeSystem::isInUnlimitedMode())
                    lives->startUnlimitedLivesMode(purchase::ConfigSystem::getInstance()->getUnLimitedLivesTime());
                else
                    lives->addLives(kBottleLives);
            }
        }
        // Read back from the store rather than reduced by one, so a use that was refused leaves
        // the shown number right.
        count = bottles->getBottlelifeNum();
        flyLifeBottle();
    } else if (item == kMovesBottle) {
        // One moves bottle waits for the next level at most.
        if (!bottles->getUse_bottlemove() && bottles->useProp_Bottlemove())
            MyJniHelper::Statistics_UseProp(kMovesBottleReport);
        // With a bottle already waiting, the test above stops before spending, and this count
        // comes back unchanged.
        count = bottles->getBottlemoveNum();
    } else {
        // Boosters cannot be used from here, so there is no count to refresh.
        return;
    }
    showCount(item, count);
}

void PackageLayer::showCount(int item, int count) {
    eng::Label* label = countLabel(item);
    if (label) label->setString(countText(count));
    // At zero the button and label are hidden rather than removed, which keeps the stored pointers
    // valid. The bubble goes too, and its use button with it.
    if (count >= 1) return;
    if (eng::MenuItem* button = itemButton(item)) button->setVisible(false);
    if (label) label->setVisible(false);
    removeBubble();
}

void PackageLayer::flyLifeBottle() {
    eng::Sprite* picture = gameSprite(pictureOf(kLifeBottle));
    // Visible-area points are turned into this layer's space, because the picture is added to the
    // layer and not to the panel.
    picture->setPosition(convertToNodeSpace(eng::VisibleRect::center()));
    addChild(picture, kFlightZ);
    // Towards the lives on the map's top bar.
    const eng::Rect visible = eng::VisibleRect::getVisibleRect();
    // 180 left of the middle and 90 below the top: a visible area of 720 x 1280 at the origin
    // gives (180, 1190).
    const Vec2 lifeBar =
        convertToNodeSpace(visible.origin + Vec2(visible.size.width / 2 - 180, visible.size.height - 90));
    // Swells, settles, waits half a second, then moves and shrinks at the same time: 0.3 + 0.15 +
    // 0.5 + 0.5 = 1.45 seconds. The last step removes the picture, which nothing else here keeps
    // track of.
    picture->runAction(eng::Sequence::create(
        eng::ScaleTo::create(0.3f, 2.5f), eng::ScaleTo::create(0.15f, 2.f), eng::DelayTime::create(0.5f),
        eng::Spawn::create(eng::MoveTo::create(0.5f, lifeBar), eng::ScaleTo::create(0.5f, 0.7f)),
        eng::RemoveSelf::create()));
}

void PackageLayer::menucloseCallBack(eng::Ref* sender) { onCloseButton(sender); }
