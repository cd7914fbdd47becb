/*
 * Lays out five booster offers on a dialog panel and carries out a purchase when a buy button is
 * tapped. create() records the requested page before init() runs, and init() publishes the dialog
 * and its panel through class-wide pointers that onExit() takes back. Each buy button leads to
 * menuBuyProp(), which checks the balance, spends and credits inside one save batch, reports the
 * purchase and, if a collector is installed, sends a picture of the booster flying.
 */
#include "dialogs/ShopAndGift.h"

#include "board/BoardSound.h"
#include "board/BoosterTools.h"
#include "dialogs/PropFlight.h"
#include "economy/purchaseAPI.h"
#include "engine/Menu.h"
#include "engine/Resets.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/VisibleRect.h"
#include "host/MyJniHelper.h"
#include "board/GameArt.h"

using eng::Vec2;

int ShopAndGift::shopmode = ShopAndGift::kBoosterPage;
eng::Node* ShopAndGift::bg_n = nullptr;
ShopAndGift* ShopAndGift::GetshopDelegate = nullptr;

namespace {

const eng::ResetRegistrar g_shopReset(
    "shop", [] { ShopAndGift::resetShopState(); }, eng::reset_order::kGame,
    [] { return eng::describeValues(ShopAndGift::shopmode, ShopAndGift::bg_n, ShopAndGift::GetshopDelegate); });

constexpr const char* kCoins = "coins";
constexpr int kFlightZ = 20;
// The shipped panel is 640 x 760; its parts are placed from its own size.
const eng::Size kPanelSize(640, 760);

// Falls back to the shipped size when there is no panel or its width is zero, so the layout never
// collapses onto the origin.
eng::Size sizeOf(const eng::Node* panel) {
    return panel && panel->getContentSize().width > 0 ? panel->getContentSize() : kPanelSize;
}

}  // namespace

// Entry i must describe button i + 1, because menuBuyProp() finds an offer by its position. The
// price on show is a picture, so a changed price needs a matching label.
const std::array<ShopAndGift::Offer, ShopAndGift::kOfferCount>& ShopAndGift::offers() {
    static const std::array<Offer, kOfferCount> kOffers = {{
        {booster::kShovel, "btn_gold_Lab30.png", 30},
        {booster::kBomb, "btn_gold_Lab45.png", 45},
        {booster::kCleaner, "btn_gold_Lab45.png", 45},
        {booster::kHammer, "btn_gold_Lab60.png", 60},
        {booster::kCream, "btn_gold_Lab60.png", 60},
    }};
    return kOffers;
}

void ShopAndGift::resetShopState() {
    shopmode = kBoosterPage;
    bg_n = nullptr;
    GetshopDelegate = nullptr;
}

ShopAndGift* ShopAndGift::create(int mode) {
    shopmode = mode;
    return eng::initOrDelete(new ShopAndGift());
}

bool ShopAndGift::init() {
    // Set before the base class initialises, so code running inside that call can already reach
    // the dialog; the failure path withdraws it again.
    GetshopDelegate = this;
    if (!DialogLayer::init()) {
        GetshopDelegate = nullptr;
        return false;
    }
    bg_n = panel();
    return true;
}

void ShopAndGift::onExit() {
    // The class-wide references never outlive the dialog they name.
    if (GetshopDelegate == this) GetshopDelegate = nullptr;
    if (bg_n && bg_n == panel()) bg_n = nullptr;
    DialogLayer::onExit();
}

Vec2 ShopAndGift::panelCentre() const { return Vec2(eng::VisibleRect::center().x, getContentSize().height / 2 + 90); }

Vec2 ShopAndGift::closeButtonPlace() const {
    const eng::Size size = sizeOf(panel());
    return Vec2(size.width - 70, size.height - 200);
}

bool ShopAndGift::buildContent() {
    const eng::Size size = sizeOf(panel());
    const float w = size.width, h = size.height;
    eng::Sprite* header = gameSprite("shopCenter.png");
    header->setPosition(Vec2(w / 2, h - 120));
    panel()->addChild(header, 2);
    eng::Sprite* divider = gameSprite("shop_hengxian.png");
    divider->setPosition(Vec2(w / 2, h - 175));
    panel()->addChild(divider, 2);

    // Rows of three across the panel: three on the first row, the other two
    // centred beneath.
    const float rowY[2] = {h - 290, h - 530};
    // On a 640 x 760 panel the first row stands at x = 130, 320, 510 and y = 470, the second at x
    // = 225, 415 and y = 230. rowY has two entries, so the layout holds six offers at most.
    const int count = int(offers().size());
    for (int i = 0; i < count; ++i) {
        const int row = i / 3, column = i % 3;
        const int inRow = row == 0 ? 3 : count - 3;
        const float x = w / 2 + 190.f * (float(column) - float(inRow - 1) / 2.f);
        addOffer(offers()[size_t(i)], Vec2(x, rowY[row]));
    }
    return true;
}

void ShopAndGift::addOffer(const Offer& offer, Vec2 at) {
    eng::Sprite* frame = gameSprite("xindaojukuang.png");
    frame->setPosition(at);
    panel()->addChild(frame, 3);
    eng::Sprite* picture = gameSprite(booster::tool(offer.button).icon);
    picture->setPosition(at);
    panel()->addChild(picture, 4);

    const int button = offer.button;
    auto* buy =
        gameButton("blue_btn1.png", "blue_btn2.png", [this, button](eng::Ref* sender) { menuBuyProp(sender, button); });
    buy->setScale(0.85f);
    buy->setPosition(at + Vec2(0, -125));
    eng::Sprite* price = gameSprite(offer.priceLabel);
    // The label is a child of the button, so it is centred in the button's own size rather than
    // the panel's.
    price->setPosition(Vec2(buy->getContentSize().width / 2, buy->getContentSize().height / 2));
    buy->addChild(price, 5);
    m_buy[size_t(button - 1)] = buy;
    panel()->addChild(eng::Menu::create(buy), 5);
}

eng::MenuItem* ShopAndGift::buyButton(int button) const {
    return button >= 1 && button <= kOfferCount ? m_buy[size_t(button - 1)] : nullptr;
}

void ShopAndGift::menuBuyProp(eng::Ref*, int button) {
    playBoardSound("btn_click.mp3");
    // The click sounds even when the tap is refused. A tap while the dialog is closing buys
    // nothing.
    if (isClosing() || button < 1 || button > kOfferCount) return;
    const Offer& offer = offers()[size_t(button - 1)];
    // The facade spends without checking, so the balance is checked here.
    if (purchaseAPI::getCoinsCounts(kCoins) < offer.price) return;
    const BoosterTool& tool = booster::tool(button);
    {
        // The coins and the booster they bought are one save, never one alone.
        eng::UserDefault::Batch oneSave;
        purchaseAPI::costCoins(kCoins, offer.price);
        purchaseAPI::rewardProps(tool.stockName, 1);
    }
    MyJniHelper::Statistics_CostCoins(button, offer.price);

    // Only the world map has somewhere for the picture to fly to.
    if (!PropFlight::hasTarget()) return;
    // The target was checked first, so no picture is left lying on the dialog. It gets a parent
    // and a position before the hand-over, since the collector may re-parent it and needs a place
    // to start from.
    eng::Sprite* picture = gameSprite(tool.icon);
    picture->setPosition(convertToNodeSpace(eng::VisibleRect::center()));
    addChild(picture, kFlightZ);
    PropFlight::collect(picture);
}

void ShopAndGift::menuCloseCallback(eng::Ref* sender) { onCloseButton(sender); }

void ShopAndGift::setShopBtnshow(bool, bool, bool) {}
