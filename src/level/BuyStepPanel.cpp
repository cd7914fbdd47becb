#include "level/BuyStepPanel.h"

#include "board/BoardSound.h"
#include "board/GameArt.h"
#include "board/KernelGame.h"
#include "economy/purchaseAPI.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/VisibleRect.h"
#include "host/MyJniHelper.h"
#include "level/TopGame.h"

using eng::Vec2;

namespace {

constexpr int kDimmerZ = 999;
// The panel drops this far when it leaves, and comes in from as far below.
constexpr float kDrop = 700.f;
// Where the buttons sit on the panel: the close button this far in from the
// upper right corner, the buy button's centre this high above the foot.
constexpr float kCornerInset = 60.f;
constexpr float kBuyY = 95.f;

// A coin and an amount beside it, centred on `at`.
eng::Label* coinAmount(eng::Node* panel, Vec2 at, const std::string& amount) {
    eng::Sprite* coin = gameSprite("Level_gold.png");
    coin->setScale(0.7f);
    panel->addChild(coin, 2);
    eng::Label* label = gameLabel("font_2.fnt", amount);
    const float coinWidth = coin->getContentSize().width * 0.7f;
    const float labelWidth = label ? label->getContentSize().width * 0.8f : 0.f;
    const float left = at.x - (coinWidth + 8 + labelWidth) / 2;
    coin->setPosition(Vec2(left + coinWidth / 2, at.y));
    if (label) {
        label->setScale(0.8f);
        label->setPosition(Vec2(left + coinWidth + 8 + labelWidth / 2, at.y));
        panel->addChild(label, 2);
    }
    return label;
}

}  // namespace

BuyStepPanel* BuyStepPanel::open(TopGame* hud) {
    if (!hud) return nullptr;
    return eng::initOrDelete(new BuyStepPanel(), hud);
}

bool BuyStepPanel::init(TopGame* hud) {
    m_hud = hud;
    hud->setLocalZOrder(hud->getLocalZOrder() + kRaise);

    // The dimmer: a small picture stretched over 800 x 1280 screen units
    // whatever its own size.
    m_dimmer = gameSprite("h1.png");
    const eng::Size dot = m_dimmer->getContentSize();
    if (dot.width > 0 && dot.height > 0)
        m_dimmer->setScale(800.f * eng::VisibleRect::getScale() / dot.width, 1280.f / dot.height);
    m_dimmer->setPosition(hud->convertToNodeSpace(eng::VisibleRect::center()));
    hud->addChild(m_dimmer, kDimmerZ);

    if (!DialogLayer::init()) return false;
    hud->addChild(this, kZOrder);
    return true;
}

eng::Node* BuyStepPanel::buildPanel() {
    // The dialog sits at the display's origin, so the display's space is the panel's parent space.
    m_rest = m_hud->convertToNodeSpace(eng::VisibleRect::center() + Vec2(0, 90));
    eng::Sprite* panel = gameSprite("Tip_lives_target.png");
    panel->setPosition(m_rest - Vec2(0, kDrop));
    addChild(panel, DialogLayer::kPanelZ);
    return panel;
}

void BuyStepPanel::runOpening() {
    panel()->runAction(
        eng::Sequence::create(eng::MoveTo::create(0.3f, m_rest), eng::JumpBy::create(0.2f, Vec2::ZERO, 20.f, 1)));
}

bool BuyStepPanel::buildContent() {
    eng::Node* panel = this->panel();
    const eng::Size size = panel->getContentSize().width > 0 ? panel->getContentSize() : eng::Size(620, 640);
    const float w = size.width, h = size.height;

    eng::Sprite* caption = gameSprite("Txt_Continue.png");
    caption->setPosition(Vec2(w / 2, h / 2 + 150));
    panel->addChild(caption, 1);
    eng::Sprite* board = gameSprite("bottom_diban.png");
    // A little higher than the caption's own layout would put it, to leave
    // the foot to the price and the buy button.
    board->setPosition(Vec2(w / 2, h / 2 - 60));
    panel->addChild(board, 1);

    TargetRowLook look;
    look.iconScale = 0.8f;
    look.progress = true;
    look.labelWhenMet = true;
    look.markOffset = Vec2(20, -20);
    look.labelOffset = Vec2(0, -50);
    look.labelScale = 0.8f;
    m_slots = addTargetRow(panel, board->getPosition() + Vec2(0, -30 + 50), look, 2);

    // Close in the panel's upper right corner, buy centred along its foot
    // with the price just above it and the coins the player has up left.
    auto* close = gameButton("btn_cancel1.png", "btn_cancel1.png", [this](eng::Ref* sender) { menuCloseTipCallback(sender); });
    close->setPosition(Vec2(w - kCornerInset, h - kCornerInset));
    auto* buy = gameButton("+5bu.png", "+5bu2.png", [this](eng::Ref* item) { menuBuyCallback(item); });
    buy->setTag(kBuyTag);
    buy->setPosition(Vec2(w / 2, kBuyY));
    m_close = close;
    m_buy = buy;
    panel->addChild(eng::Menu::create(close, buy), 5);

    const int price = int(purchaseAPI::getPropPrice(kItem) + 0.5);
    m_price = coinAmount(panel, Vec2(w / 2, kBuyY + buy->getContentSize().height / 2 + 22), std::to_string(price));
    m_balance = coinAmount(panel, Vec2(kCornerInset + 60, h - kCornerInset),
                           std::to_string(purchaseAPI::getCoinsCounts("coins")));
    return true;
}

eng::FiniteTimeAction* BuyStepPanel::closingAnimation() {
    return eng::Sequence::create(eng::JumpBy::create(0.2f, Vec2::ZERO, 20.f, 1), eng::MoveBy::create(0.3f, Vec2(0, -kDrop)));
}

void BuyStepPanel::onClosed() {
    if (m_dimmer) m_dimmer->removeFromParent();
    m_dimmer = nullptr;
}

void BuyStepPanel::menuBuyCallback(eng::Ref*) {
    if (isClosing()) return;
    const std::string item = kItem;
    const double price = purchaseAPI::getPropPrice(item);
    const int balance = purchaseAPI::getCoinsCounts("coins");
    if (double(balance) < price) return;
    if (!purchaseAPI::usePropsWithPurchase(item)) return;
    MyJniHelper::Statistics_CostCoins(9, 50);
    m_hud->setLocalZOrder(m_hud->getLocalZOrder() - kRaise);
    close();

    TopGame::m_moves = kBoughtMoves;
    if (eng::Label* moves = TopGame::lab_moves_times) {
        moves->setString(std::to_string(TopGame::m_moves));
        moves->stopAllActions();
        moves->runAction(eng::Sequence::create(eng::ScaleTo::create(0.1f, 1.4f), eng::ScaleTo::create(0.1f, 1.f)));
    }
    eng::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("showLeftMove");
    KernelGame::ControlTouch = false;
    // A board without a legal move gets the notice, then the reshuffle.
    if (KernelGame* board = KernelGame::myKernelGame; board && board->validationBoxs()) board->showNoMoveNotice();
}

void BuyStepPanel::menuCloseTipCallback(eng::Ref*) {
    TopGame* hud = m_hud;
    closeThen([hud] {
        TopGame::win = false;
        hud->toOverScene(-1);
    });
}
