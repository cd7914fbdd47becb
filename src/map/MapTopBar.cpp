/*
 * Lays out the map's top bar from sprites, labels and menu buttons, then keeps it current by
 * polling. init builds the lives, coins and wheel groups in turn and finishes with a first update,
 * so the nodes update touches must exist by then. Once onEnter has scheduled it, update reads
 * purchaseAPI and MessageControl and changes pictures, texts and visibility to match. Taps run the
 * other way: they leave through SceneFlow or MapRewards, and whatever they change in the balances
 * shows at a later update.
 */
#include "map/MapTopBar.h"

#include <string>

#include "board/BoardSound.h"
#include "economy/purchaseAPI.h"
#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/VisibleRect.h"
#include "board/GameArt.h"
#include "level/SceneFlow.h"
#include "map/MapLabel.h"
#include "map/MapRewards.h"
#include "storage/MessageControl.h"

using eng::Vec2;

namespace {

// Each at least two digits, as "%02d" prints them; the bar asks every frame,
// and formatting through printf was the larger part of its update.
std::string twoDigits(int value) {
    // 7 gives "07" and 12 gives "12"; a negative value skips the padding, so -5 stays "-5" as
    // printf would print it.
    return value >= 0 && value < 10 ? "0" + std::to_string(value) : std::to_string(value);
}

std::string clockText(int minutes, int seconds) { return twoDigits(minutes) + ":" + twoDigits(seconds); }

// The back and wheel buttons breathe for as long as they are shown.
void breathe(eng::Node* node) {
    // One second down to 0.9 and one second back to 1. ScaleTo works with absolute scales, so a
    // button given a scale of its own would lose it here.
    node->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::ScaleTo::create(1.f, 0.9f), eng::ScaleTo::create(1.f, 1.f))));
}

eng::Label* barLabel(const std::string& text) { return mapLabel("font_2.fnt", text); }

}  // namespace

// On success the bar is autoreleased, so the caller must add it to a parent to keep it alive. On
// failure it has not been autoreleased yet and is deleted directly.
MapTopBar* MapTopBar::create() {
    auto* bar = new MapTopBar();
    if (bar->init()) {
        bar->autorelease();
        return bar;
    }
    delete bar;
    return nullptr;
}

bool MapTopBar::init() {
    if (!Node::init()) return false;
    const eng::Rect visible = eng::VisibleRect::getVisibleRect();
    // The middle of the visible area's top edge. Heights grow upwards, so the groups hang from
    // this point by subtracting from y.
    const Vec2 cxTop(visible.origin.x + visible.size.width / 2, visible.origin.y + visible.size.height);
    eng::Sprite* top = gameSprite("Level_top_01.png");
    top->setPosition(cxTop.x, cxTop.y - top->getContentSize().height / 2);
    addChild(top, 0);
    buildLives(cxTop);
    buildCoins(cxTop);
    buildBackAndWheel();
    // Fills the texts and sets visibility before the first frame. It must stay after the three
    // builders, because update uses their nodes without null checks.
    update(0);
    return true;
}

void MapTopBar::buildLives(Vec2 cxTop) {
    m_livesItem = gameButton("Level_map_life.png", "Level_map_life.png", [this](eng::Ref*) { openGetLives(); });
    const eng::Size size = m_livesItem->getContentSize();
    // Puts the item's right edge 75 left of the middle and its top edge 15 below the top: an item
    // 200 wide has its centre 175 to the left. buildCoins mirrors this on the right.
    const Vec2 at(cxTop.x - (size.width / 2 + 75), cxTop.y - (size.height / 2 + 15));
    m_livesItem->setPosition(at);
    m_livesPlus = gameButton("Level_map_add_01.png", "Level_map_add_02.png", [this](eng::Ref*) { openGetLives(); });
    m_livesPlus->setScale(0.8f);
    // The "+" is centred 10 inside the item's right edge, so it overlaps the end of the bar.
    m_livesPlus->setPosition(at + Vec2(size.width / 2 - 10, 1));
    addChild(eng::Menu::create(m_livesItem, m_livesPlus), 1);

    // Must name the picture really loaded, since update swaps the icon only when this name differs
    // from the wanted one.
    m_iconName = "life.png";
    m_lifeIcon = gameSprite(m_iconName);
    m_lifeIcon->setScale(0.8f);
    m_lifeIcon->setPosition(at + Vec2(-100.3f, 0.5f));
    addChild(m_lifeIcon, 2);
    m_livesLabel = barLabel("");
    m_livesLabel->setPosition(at + Vec2(-101.3f, 10.5f));
    addChild(m_livesLabel, 3);
    m_full = gameSprite("Level_full.png");
    m_full->setPosition(at + Vec2(10, 0));
    addChild(m_full, 2);
    m_countdown = barLabel("");
    m_countdown->setScale(0.95f);
    // The countdown has to be a child of the item before showInItem runs, because its place is
    // worked out from the parent's size.
    m_livesItem->addChild(m_countdown, 2);
    showInItem(m_countdown, clockText(15, 0), -17);
}

void MapTopBar::buildCoins(Vec2 cxTop) {
    m_coinsItem = gameButton("Level_map_gold.png", "Level_map_gold.png", [](eng::Ref*) { MapRewards::openShop(); });
    const eng::Size size = m_coinsItem->getContentSize();
    const Vec2 at(cxTop.x + size.width / 2 + 75, cxTop.y - size.height / 2 - 15);
    m_coinsItem->setPosition(at);
    m_coinsPlus = gameButton("Level_map_add_01.png", "Level_map_add_02.png", [](eng::Ref*) { MapRewards::openShop(); });
    m_coinsPlus->setScale(0.8f);
    m_coinsPlus->setPosition(at + Vec2(size.width / 2 - 10, 1));
    addChild(eng::Menu::create(m_coinsItem, m_coinsPlus), 1);

    eng::Sprite* coin = gameSprite("Level_gold.png");
    coin->setScale(0.8f);
    coin->setPosition(at + Vec2(-100, 2.2f));
    addChild(coin, 2);
    m_coins = barLabel("");
    m_coins->setScale(0.95f);
    // Left without text or position here; the first update supplies both through showInItem.
    m_coinsItem->addChild(m_coins, 2);
}

void MapTopBar::buildBackAndWheel() {
    const Vec2 origin = eng::VisibleRect::leftBottom();
    const float width = eng::VisibleRect::getVisibleRect().size.width;
    m_back = gameButton("Level_back1.png", "Level_back2.png", [](eng::Ref*) {
        playBoardSound("btn_click.mp3");
        SceneFlow::replace(SceneFlow::Screen::MainMenu, kBackFade);
    });
    m_back->setPosition(origin + Vec2(m_back->getContentSize().width / 2 + 2, 90));
    breathe(m_back);

    m_wheel = gameButton("show_spin_bg.png", "show_spin_bg.png", [this](eng::Ref*) { openWheel(); });
    const eng::Size size = m_wheel->getContentSize();
    m_wheel->setPosition(origin + Vec2(width - 85, size.height / 2 + 50));
    breathe(m_wheel);
    m_freeSpin = gameSprite("FreeSpin_title.png");
    m_freeSpin->setPosition(size.width / 2, 120);
    m_wheel->addChild(m_freeSpin, 5);
    // A cycle of 3.3 seconds: a wait of 3, then two hops of height 30 within 0.3. The jump's
    // offset is zero, so the badge lands where it started and does not drift over time.
    m_freeSpin->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::DelayTime::create(3.f), eng::JumpBy::create(0.3f, Vec2::ZERO, 30, 2))));
    // Drawn inside the wheel button; a sibling in the menu so it takes taps
    // and the keyboard of its own.
    m_wheelInner = gameButton("show_spin_1.png", "show_spin_2.png", [this](eng::Ref*) { openWheel(); });
    // Relies on the wheel's position set above. The wheel stands at half its height plus 50, so
    // taking half the height off leaves this button 50 above the bottom of the visible area.
    m_wheelInner->setPosition(m_wheel->getPosition() + Vec2(0, -size.height / 2));
    breathe(m_wheelInner);
    auto* menu = eng::Menu::create(m_back);
    menu->addChild(m_wheel, kWheelZ);
    menu->addChild(m_wheelInner, kWheelZ + 1);
    addChild(menu, kWheelZ);
}

void MapTopBar::onEnter() {
    Node::onEnter();
    // The bars show the lives, their clock and the coins as they are on
    // every frame; those change only by the life timer or the player, which
    // wake a waiting window anyway, so the check keeps none awake.
    scheduleUpdate(true);
}

void MapTopBar::openGetLives() {
    playBoardSound("btn_click.mp3");
    SceneFlow::push(SceneFlow::Screen::GetLives);
}

void MapTopBar::openWheel() {
    playBoardSound("btn_click.mp3");
    // The dialog is given the bar's parent, so the bar must already have been added to the map
    // layer.
    MapRewards::showSpinDialog(getParent());
}

void MapTopBar::showInItem(eng::Label* label, const std::string& text, float dx) {
    if (label->getString() == text && label->getParent()) return;
    label->setString(text);
    // Reads the parent's size, so the label must already sit in its item. A later change of the
    // item's size alone does not move the label, as an equal text returns early above.
    const eng::Size item = label->getParent()->getContentSize();
    // A fifth of the label's width shifts longer texts to the right. With an item 200 wide, a
    // label 50 wide and dx -17, x is 100 + 10 - 17 = 93.
    label->setPosition(item.width / 2 + label->getContentSize().width / 5 + dx, item.height / 2 + 5);
}

void MapTopBar::update(float) {
    const bool unlimited = purchaseAPI::isInUnlimitedTime();
    const int lives = purchaseAPI::getCurLives();
    const int capacity = purchaseAPI::getCurMaxLivesSpace();
    const char* icon = unlimited ? "lives_unlimitied.png" : "life.png";
    // The name is recorded only after the picture was really set, so a failed swap is tried again
    // at the next update.
    if (m_iconName != icon && setGamePicture(m_lifeIcon, icon)) m_iconName = icon;
    m_livesLabel->setVisible(!unlimited);
    if (!unlimited) m_livesLabel->setString(std::to_string(lives));

    // With 3 of 5 lives the countdown shows, with 5 of 5 the "full" sign does. Unlimited time
    // always selects the countdown, even when the lives are full.
    const bool counting = lives < capacity || unlimited;
    m_full->setVisible(!counting);
    m_countdown->setVisible(counting);
    if (capacity >= lives) {
        int minutes = 0, seconds = 0;
        purchaseAPI::getCurDisplayTime(minutes, seconds);
        showInItem(m_countdown, clockText(minutes, seconds), -17);
    }
    showInItem(m_coins, std::to_string(purchaseAPI::getCoinsCounts("coins")), -10);
    m_freeSpin->setVisible(MessageControl::getInstance()->getFreespinCount() > 0);
}
