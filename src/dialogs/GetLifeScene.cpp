/*
 * Turns a small table of offers into a screen with one buy button for each. A button's tag travels
 * through its callback back to the table row, which gives the item to pay for and the numbers to
 * report. A purchase that goes through closes the screen, while too few coins put the shop on top
 * and leave the screen standing.
 */
#include "dialogs/GetLifeScene.h"

#include <iterator>
#include <string>

#include "board/BoardSound.h"
#include "dialogs/ShopAndGift.h"
#include "economy/purchaseAPI.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/VisibleRect.h"
#include "host/MyJniHelper.h"
#include "board/GameArt.h"
#include "level/SceneFlow.h"

using eng::Vec2;

namespace {

// One offer: the item bought, its pictures and what the host hears. The
// host's numbers are fixed, whatever the configured price.
struct LifeOffer {
    int tag;
    const char* item;
    const char* picture;
    const char* normal;
    const char* pressed;
    int reportReason;
    int reportAmount;
};

constexpr LifeOffer kOffers[] = {
    {GetLifeScene::kFullLivesTag, GetLifeScene::kFullLivesItem, "max.png", "buyMaxLife.png", "buyMaxLife1.png", 7, 40},
    {GetLifeScene::kUnlimitedTag, "UNLIMITED_LIFE", "Level_unLimited.png", "buy2hourLife.png", "buy2hourLife1.png", 8,
     80},
};

// Null for a tag outside the table; the buy callback then does nothing beyond the click sound.
const LifeOffer* offerOf(int tag) {
    for (const LifeOffer& offer : kOffers)
        if (offer.tag == tag) return &offer;
    return nullptr;
}

// The shipped panel is 620 x 640; its parts are placed from its own size.
const eng::Size kPanelSize(620, 640);

// A missing panel or one without width falls back to the shipped size, so places worked out from
// it stay on a sensible grid.
eng::Size sizeOf(const eng::Node* panel) {
    return panel && panel->getContentSize().width > 0 ? panel->getContentSize() : kPanelSize;
}

}  // namespace

eng::Scene* GetLifeScene::createScene() {
    GetLifeScene* layer = create();
    if (!layer) return nullptr;
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(layer);
    return scene;
}

GetLifeScene* GetLifeScene::create() { return eng::initOrDelete(new GetLifeScene()); }

eng::Node* GetLifeScene::buildPanel() {
    eng::Sprite* background = gameSprite("beijing1.jpg");
    background->setPosition(eng::VisibleRect::center());
    // One step below the panel's z-order, so the backdrop is drawn behind it.
    addChild(background, kPanelZ - 1);
    return DialogLayer::buildPanel();
}

Vec2 GetLifeScene::panelCentre() const { return eng::VisibleRect::center() + Vec2(0, 100); }

Vec2 GetLifeScene::closeButtonPlace() const {
    // At the shipped 620 x 640 this gives (560, 580), inside the top right corner.
    const eng::Size size = sizeOf(panel());
    return Vec2(size.width - 60, size.height - 60);
}

bool GetLifeScene::buildContent() {
    const eng::Size size = sizeOf(panel());
    const float w = size.width, h = size.height;
    eng::Sprite* title = gameSprite("Title_life.png");
    title->setPosition(Vec2(w / 2, h * 3 / 4 - 20));
    panel()->addChild(title, 2);

    // The full-lives offer above the unlimited one, each picture left of its
    // button.
    eng::Menu* menu = eng::Menu::create();
    // One height per offer, in table order: 300 and 160 on a panel 640 high. Another offer needs
    // another entry here, as the loop runs over the table and indexes this array.
    const float rowY[2] = {h / 2 - 20, h / 2 - 160};
    for (size_t i = 0; i < std::size(kOffers); ++i) {
        const LifeOffer& offer = kOffers[i];
        eng::Sprite* picture = gameSprite(offer.picture);
        picture->setPosition(Vec2(w / 2 - 130, rowY[i]));
        panel()->addChild(picture, 2);
        // Captured by value, because the callback runs after the loop has ended.
        const int tag = offer.tag;
        auto* buy =
            gameButton(offer.normal, offer.pressed, [this, tag](eng::Ref* sender) { menuBuyLifeCallback(sender, tag); });
        buy->setTag(tag);
        buy->setPosition(Vec2(w / 2 + 120, rowY[i]));
        menu->addChild(buy);
        (tag == kFullLivesTag ? m_fullLives : m_unlimited) = buy;
    }
    panel()->addChild(menu, 5);
    return true;
}

void GetLifeScene::menuBuyLifeCallback(eng::Ref*, int tag) {
    playBoardSound("btn_click.mp3");
    const LifeOffer* offer = offerOf(tag);
    // A tap during closing is dropped, so one opening cannot buy twice on its way out.
    if (isClosing() || !offer) return;
    const std::string item = offer->item;
    const int balance = purchaseAPI::getCoinsCounts("coins");
    // A balance equal to the price is enough; only a smaller one leads to the shop.
    if (double(balance) < purchaseAPI::getPropPrice(item)) {
        if (ShopAndGift* shop = ShopAndGift::create(ShopAndGift::kBoosterPage)) addChild(shop, kShopZ);
        return;
    }
    // A purchase that did not go through is neither reported nor left.
    if (!purchaseAPI::usePropsWithPurchase(item)) return;
    MyJniHelper::Statistics_CostCoins(offer->reportReason, offer->reportAmount);
    close();
}

void GetLifeScene::menuCloseCallback(eng::Ref* sender) { onCloseButton(sender); }

// A zero-length delay is still a real action to run, but shows nothing.
eng::FiniteTimeAction* GetLifeScene::closingAnimation() { return eng::DelayTime::create(0.f); }

void GetLifeScene::dismiss() {
    // A count of 1 means this scene stands alone.
    eng::Director* director = eng::Director::getInstance();
    // Opened as the only scene (nothing to go back to), the map takes over
    // rather than the game ending.
    if (director->getSceneStackSize() > 1)
        director->popScene();
    else
        SceneFlow::replace(SceneFlow::Screen::WorldMap, 0.f);
}
