/*
 * Builds one corner button with a row of others stacked behind it, slides them out and back, and
 * keeps two counters in step with the labels drawn on the buttons. init() fixes the castle's
 * position, and the fan methods read it back as the origin for their moves. Between onEnter() and
 * onExit() outside code can reach the menu through g_current and through a handler in PropFlight.
 * menuActionControl() raises the signs that something waits, and the button handlers take them
 * down again.
 */
#include "map/CastleMenu.h"

#include <string>

#include "board/BoardSound.h"
#include "dialogs/PropFlight.h"
#include "economy/purchaseAPI.h"
#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/VisibleRect.h"
#include "board/GameArt.h"
#include "map/MapRewards.h"

using eng::Vec2;

namespace {

CastleMenu* g_current = nullptr;

// Where the fan buttons stand when open, from the castle; closed, they wait
// just below its middle.
const Vec2 kFanOffsets[3] = {{-125, -10}, {-250, -10}, {-375, -10}};
const Vec2 kFanClosed{0, -10};

}  // namespace

CastleMenu* CastleMenu::create() {
    auto* menu = new CastleMenu();
    if (menu->init()) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

CastleMenu* CastleMenu::current() { return g_current; }

void CastleMenu::onEnter() {
    Node::onEnter();
    g_current = this;
    // What a dialog hands out while the map is shown flies in here.
    PropFlight::install([this](eng::Sprite* picture) { CollectPropAniWith(picture); });
}

void CastleMenu::onExit() {
    // On a scene change the new map's menu may enter before this one leaves. Without the test the
    // old menu would wipe the newcomer's pointer and its flight handler.
    if (g_current == this) {
        g_current = nullptr;
        PropFlight::install(nullptr);
    }
    Node::onExit();
}

bool CastleMenu::init() {
    if (!Node::init()) return false;
    const eng::Rect visible = eng::VisibleRect::getVisibleRect();
    m_castle = gameButton("CandyCastle.png", "CandyCastle.png", [this](eng::Ref*) { onCastle(); });
    const eng::Size castleSize = m_castle->getContentSize();
    const Vec2 at(visible.origin.x + visible.size.width - castleSize.width / 2,
                  visible.origin.y + castleSize.height + 180);
    m_castle->setPosition(at);

    m_package = gameButton("Candy_Package.png", "Candy_Package.png", [this](eng::Ref*) { onInventory(); });
    m_daily = gameButton("Candy_Dialy.png", "Candy_Dialy.png", [this](eng::Ref*) { onDaily(); });
    m_shop = gameButton("Candy_Shop.png", "Candy_Shop.png", [this](eng::Ref*) { onShop(); });
    auto* menu = eng::Menu::create();
    for (eng::MenuItem* button : {m_package, m_daily, m_shop}) {
        button->setPosition(at + kFanClosed);
        button->setVisible(false);
        menu->addChild(button, 1);
    }
    menu->addChild(m_castle, 2);
    addChild(menu, kCastleZ);

    eng::Sprite* backdrop = gameSprite("CandyCastle_Bar.png");
    // The anchor sits near the right edge, so scaling leaves that point on the castle and the bar
    // stretches mostly to the left, where the fan opens.
    backdrop->setAnchorPoint(Vec2(0.95f, 0.6f));
    backdrop->setPosition(at);
    backdrop->setScale(0.1f);
    addChild(backdrop, kBackdropZ);
    m_backdrop = backdrop;

    // What waits in the castle since the last visit.
    if (!purchaseAPI::hasAlreadyGetDailyRewords() && !MapRewards::ShowAniDialy)
        menuActionControl(true, false, true, 0);
    // The flag says only that something arrived, not how much, so the badges start at 1 here.
    if (MapRewards::ShowAniPackage) menuActionControl(true, true, false, 1);
    return true;
}

void CastleMenu::onCastle() {
    playBoardSound("btn_click.mp3");
    stopJiggle(m_castle);
    hideBadge(m_castle, "num1", m_castleBadge);
    if (m_open)
        closeFan();
    else
        openFan();
    // m_open is the state the fan is heading for, not the one it has reached: a tap in mid-slide
    // turns the buttons round.
    m_open = !m_open;
}

void CastleMenu::openFan() {
    const Vec2 at = m_castle->getPosition();
    eng::MenuItem* fan[3] = {m_package, m_daily, m_shop};
    for (int i = 0; i < 3; ++i) {
        // A close still under way ends in Hide, which would blank the button after it had opened.
        // Stopping by tag cancels that and leaves the jiggle, which has its own tag, running.
        fan[i]->stopActionByTag(kFanTag);
        fan[i]->setVisible(true);
        eng::Action* move = eng::MoveTo::create(kFanTime, at + kFanOffsets[i]);
        move->setTag(kFanTag);
        fan[i]->runAction(move);
    }
    m_backdrop->stopAllActions();
    m_backdrop->runAction(eng::ScaleTo::create(kFanTime, 1.f));
}

void CastleMenu::closeFan() {
    const Vec2 at = m_castle->getPosition();
    for (eng::MenuItem* button : {m_package, m_daily, m_shop}) {
        button->stopActionByTag(kFanTag);
        eng::Action* move = eng::Sequence::create(eng::MoveTo::create(kFanTime, at + kFanClosed), eng::Hide::create());
        move->setTag(kFanTag);
        button->runAction(move);
    }
    m_backdrop->stopAllActions();
    m_backdrop->runAction(eng::ScaleTo::create(kFanTime, 0.1f));
}

// Clears the inventory's own count only; the castle's goes when the castle is tapped, so the two
// numbers can differ. Dropping the flag keeps the next map from asking again.
void CastleMenu::onInventory() {
    playBoardSound("btn_click.mp3");
    stopJiggle(m_package);
    hideBadge(m_package, "num2", m_packageBadge);
    MapRewards::ShowAniPackage = false;
    MapRewards::openInventory(getParent());
}

void CastleMenu::onDaily() {
    playBoardSound("btn_click.mp3");
    stopJiggle(m_daily);
    MapRewards::showDailyReword(getParent());
}

void CastleMenu::onShop() {
    playBoardSound("btn_click.mp3");
    MapRewards::openShop();
}

// The badge is independent of the flags and goes to both counters. Two calls of (true, true,
// false, 1) from zero leave both badges at 2 but start each jiggle just once.
void CastleMenu::menuActionControl(bool castle, bool package, bool daily, int badge) {
    if (castle && !m_open) jiggle(m_castle);
    if (package) jiggle(m_package);
    if (daily) jiggle(m_daily);
    if (badge != 0) {
        addToBadge(m_castle, "num1", m_castleBadge, badge);
        addToBadge(m_package, "num2", m_packageBadge, badge);
    }
}

bool CastleMenu::isJiggling(eng::Node* node) { return node && node->getActionByTag(kAttentionTag) != nullptr; }

void CastleMenu::jiggle(eng::Node* node) {
    if (isJiggling(node)) return;
    // One round lasts 1 s + 6 x 0.3 s = 2.8 s and ends at scale 1, so repeats join without a jump.
    // The easing wraps the whole round, so the opening pause is bent with the rest.
    auto* once = eng::Sequence::create(eng::DelayTime::create(1.f), eng::ScaleTo::create(0.3f, 0.8f, 1.3f),
                                       eng::ScaleTo::create(0.3f, 1.1f, 0.9f), eng::ScaleTo::create(0.3f, 0.8f, 1.2f),
                                       eng::ScaleTo::create(0.3f, 1.1f, 0.9f), eng::ScaleTo::create(0.3f, 0.85f, 1.2f),
                                       eng::ScaleTo::create(0.3f, 1.f));
    eng::Action* forever = eng::RepeatForever::create(eng::EaseBounceIn::create(once));
    forever->setTag(kAttentionTag);
    node->runAction(forever);
}

void CastleMenu::stopJiggle(eng::Node* node) {
    node->stopAllActionsByTag(kAttentionTag);
    node->setScale(1.f);
}

void CastleMenu::addToBadge(eng::MenuItem* button, const char* name, int& count, int badge) {
    count += badge;
    auto* label = dynamic_cast<eng::Label*>(button->getChildByName(name));
    if (!label) {
        label = gameLabel("font_3.fnt", "");
        if (!label) return;
        label->setName(name);
        const eng::Size& size = button->getContentSize();
        label->setPosition(size.width - 30, size.height - 20);
        button->addChild(label, 10);
    }
    label->setString(std::to_string(count));
    label->setVisible(true);
}

void CastleMenu::hideBadge(eng::MenuItem* button, const char* name, int& count) {
    count = 0;
    // The label is removed, not hidden, so the next addToBadge() makes a new one and counts from
    // zero.
    if (eng::Node* label = button->getChildByName(name)) label->removeFromParent();
}

void CastleMenu::CollectPropAniWith(eng::Sprite* sprite) {
    if (!sprite) return;
    // The picture flies under the castle menu, so closing the dialog it came
    // from does not cut the flight short.
    sprite->retain();
    const Vec2 from = sprite->getParent() ? sprite->getParent()->convertToWorldSpace(sprite->getPosition())
                                          : sprite->getPosition();
    // Multiplies in the scales of all the old parents so the picture keeps its size on screen: 2
    // inside a panel at 0.5 becomes 1. This menu's own scale is not divided out, so it has to stay
    // 1.
    float scale = sprite->getScale();
    for (eng::Node* up = sprite->getParent(); up; up = up->getParent()) scale *= up->getScale();
    sprite->stopAllActions();
    // The old parent may hold the last reference; the retain() above carries the picture over to
    // addChild() below.
    sprite->removeFromParent();
    sprite->setPosition(convertToNodeSpace(from));
    sprite->setScale(scale);
    addChild(sprite, kFlightZ);
    sprite->release();

    m_package->setVisible(true);
    // The target is fixed at take-off: with the fan closed it lies behind the castle, and opening
    // the fan in mid-flight does not redirect the picture.
    const Vec2 target = convertToNodeSpace(m_package->getParent()->convertToWorldSpace(m_package->getPosition()));
    eng::MenuItem* button = m_package;
    sprite->runAction(eng::Sequence::create(
        eng::JumpTo::create(0.8f, target, 200, 1), eng::CallFunc::create([this, sprite, button] {
            sprite->removeFromParent();
            button->runAction(eng::Sequence::create(
                eng::EaseElasticOut::create(eng::Sequence::create(eng::ScaleTo::create(0.5f, 1.5f, 1.25f),
                                                                  eng::ScaleTo::create(0.2f, 1.f, 1.f)),
                                            0.7f),
                eng::CallFunc::create([this, button] {
                    // Closed, the button waits hidden behind the castle again.
                    if (!m_open) button->setVisible(false);
                })));
            menuActionControl(true, true, false, 1);
        })));
}
