/*
 * Takes a wheel spin from the tap to the reward. buildContent makes the wheel from the sector
 * names and shows either the free-spin sign or the price. onSpin charges first, a free spin or
 * coins, and then starts the wheel, whose callback onResult shows the won picture for kResultTime
 * and finally calls grant. m_spinning is set at the charge and cleared when that picture goes; in
 * between it blocks both a second spin and the close button.
 */
#include "map/SpinDialog.h"

#include <vector>

#include "board/BoardSound.h"
#include "economy/SpinWheel.h"
#include "economy/purchaseAPI.h"
#include "engine/Actions.h"
#include "engine/Animation.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/VisibleRect.h"
#include "host/MyJniHelper.h"
#include "board/GameArt.h"
#include "level/PanelParts.h"
#include "map/MapLabel.h"
#include "map/MapRewards.h"
#include "map/RewardStats.h"
#include "storage/MessageControl.h"
#include "storage/VellumFileUtils.h"

using eng::Vec2;

const std::array<SpinDialog::Sector, SpinDialog::kSectorCount>& SpinDialog::sectors() {
    // Built once and kept for the whole run, so the pointers findSector returns into it stay
    // valid; onResult holds one across its animation. The "haohua" sector has count 0, so grant
    // gives nothing for it.
    static const std::array<Sector, kSectorCount> table = {{
        {"haohua", "logo_haohua.png", "", 0},
        {"shovel", "spin_shovel.png", "SHOVEL", 1},
        {"shears", "SpanShears.png", "KETTLE", 1},
        {"cream", "SpanCream.png", "NEST", 1},
        {"clear", "SpanClear.png", "BULLDOZER", 1},
        {"coin", "spin_glod.png", "coins", 10},
        {"bomb", "spin_bobm.png", "BOMB", 1},
    }};
    return table;
}

// Returns null for an unknown name, which onResult has to handle.
const SpinDialog::Sector* SpinDialog::findSector(const std::string& name) {
    for (const Sector& sector : sectors())
        if (name == sector.name) return &sector;
    return nullptr;
}

SpinDialog* SpinDialog::create() { return eng::initOrDelete(new SpinDialog()); }

eng::SwallowLayer* SpinDialog::addSwallowLayer() {
    eng::SwallowLayer* layer = DialogLayer::addSwallowLayer();
    if (layer) layer->setOpacity(100);
    return layer;
}

Vec2 SpinDialog::panelCentre() const {
    const eng::Rect visible = eng::VisibleRect::getVisibleRect();
    return visible.origin + Vec2(visible.size.width / 2, visible.size.height / 2 + 50);
}

bool SpinDialog::buildContent() {
    eng::Node* frame = panel();
    const eng::Size size = frame->getContentSize();
    const float fw = size.width, fh = size.height;
    std::vector<std::string> names;
    // The names go to the wheel in table order, and the wheel later reports its result as one of
    // these names. Reordering the table therefore also changes which name belongs to which place
    // on the wheel.
    for (const Sector& sector : sectors()) names.push_back(sector.name);
    m_wheel = purchaseAPI::SpinWheelCreate("Spin_ward.png", names);
    if (!m_wheel) return false;
    const Vec2 hub(fw / 2, fh / 2 - 70);
    m_wheel->setPosition(hub);
    frame->addChild(m_wheel, 1);
    eng::Sprite* pointer = gameSprite("SpanPointer.png");
    pointer->setPosition(hub);
    frame->addChild(pointer, 2);
    eng::Sprite* hint = gameSprite("spin_finger.png");
    hint->setPosition(fw / 2 - 35, fh / 2 + m_wheel->getContentSize().height / 2 +
                                       hint->getContentSize().height / 2 - 117);
    frame->addChild(hint, 3);
    m_spin = gameButton("Span_btn1.png", "Span_btn2.png", [this](eng::Ref*) { onSpin(); });
    // A negative y in the frame's own coordinates puts the button below the frame's bottom edge.
    m_spin->setPosition(fw / 2, -60);
    frame->addChild(eng::Menu::create(m_spin), 4);

    // The factor defaults to 1, so with nothing stored the first paid spin costs 1 * 30 = 30 coins
    // and the next 60.
    m_paid = VellumFileUtils::getIntegerDataFromSD(MapRewards::kSpinTimesKey, 1);
    if (MessageControl::getInstance()->getFreespinCount() >= 1) {
        const eng::Rect visible = eng::VisibleRect::getVisibleRect();
        m_freeSign = gameSprite("Span_txt_dayFree.png");
        m_freeSign->setPosition(visible.origin + Vec2(visible.size.width / 2, visible.size.height - 130));
        // The sign belongs to the dialog and not to the frame, so it is placed in coordinates of
        // the visible area.
        addChild(m_freeSign, kPanelZ + 1);
    } else {
        showPrice();
    }
    return true;
}

// May be called repeatedly: the coin and the label are created the first time, and later calls
// only renew the number.
void SpinDialog::showPrice() {
    if (m_freeSign) {
        m_freeSign->removeFromParent();
        // Removal can free the sign, so the pointer is cleared at once; the next call tests it
        // again.
        m_freeSign = nullptr;
    }
    eng::Node* frame = panel();
    const eng::Size size = frame->getContentSize();
    if (!m_coin) {
        m_coin = gameSprite("gold_01.png");
        m_coin->setPosition(size.width / 2, size.height / 2 - 40);
        frame->addChild(m_coin, 5);
    }
    if (!m_price) {
        m_price = mapLabel("Level_topNumber.fnt", "");
        // Anchored at its left edge, the price grows to the right, so 30 and 120 start at the same
        // place.
        m_price->setAnchorPoint(Vec2(0, 0.5f));
        m_price->setScale(1.2f);
        m_price->setPosition(size.width / 2 - 25, size.height / 2 - 100);
        frame->addChild(m_price, 5);
    }
    m_price->setString(std::to_string(price()));
}

eng::MenuItem* SpinDialog::buildCloseButton() {
    eng::MenuItem* close = gameButton("Level_back1.png", "Level_back2.png", [this](eng::Ref* s) { onCloseButton(s); });
    close->setPosition(eng::VisibleRect::leftBottom() + Vec2(close->getContentSize().width / 2 + 2, 90));
    addChild(eng::Menu::create(close), kCloseMenuZ);
    return close;
}

void SpinDialog::onCloseButton(eng::Ref* sender) {
    // Closing waits until the result has been shown, because the pending callbacks use this dialog
    // and the reward is not granted before then.
    if (m_spinning) return;
    DialogLayer::onCloseButton(sender);
}

void SpinDialog::onSpin() {
    if (m_spinning || isClosing()) return;
    playBoardSound("btn_click.mp3");
    // What the spin costs, the paid spins' count that sets the next price and
    // the wheel's first-spin mark: one save, as the wheel starts.
    eng::UserDefault::Batch oneSave;
    MessageControl* counters = MessageControl::getInstance();
    if (counters->getFreespinCount() < 1) {
        // Taken before m_paid goes up, so the player pays the price on display: with a factor of 2
        // this spin costs 60 and the next 90.
        const int cost = price();
        if (purchaseAPI::getCoinsCounts("coins") < cost) {
            MapRewards::openShop();
            // Nothing has been charged or counted at this point, so the player can buy coins and
            // tap again.
            return;
        }
        ++m_paid;
        m_spinning = true;
        purchaseAPI::costCoins("coins", cost);
        MyJniHelper::Statistics_CostCoins(rewardstats::kSpinCost, cost);
    } else {
        // A free spin leaves m_paid alone and so does not raise the price of paid ones.
        counters->setFreespinCount(counters->getFreespinCount() - 1);
        // Kept at once, so a restart the same day does not give the spin again.
        counters->SaveMessageToSD();
        m_spinning = true;
    }
    VellumFileUtils::saveIntegerDataToSD(MapRewards::kSpinTimesKey, m_paid);
    m_wheel->startSpin([this](const std::string& sector) { onResult(sector); }, true);

    // The lights are optional: without an animation the spin goes on. The tag lets onResult stop
    // this loop alone.
    if (eng::Animation* lights = numberedAnimation("spin_frame_%d.png", 2, 0.1f)) {
        eng::Action* loop = eng::RepeatForever::create(eng::Animate::create(lights));
        loop->setTag(kFrameAnimationTag);
        panel()->runAction(loop);
    }
    playBoardSound("span.mp3");
}

void SpinDialog::onResult(const std::string& name) {
    auto* frame = static_cast<eng::Sprite*>(panel());
    frame->stopAllActionsByTag(kFrameAnimationTag);
    // The stopped loop may have left another picture on the frame, so the resting one is set
    // again.
    setGamePicture(frame, "spin_frame_1.png");
    const eng::Size size = frame->getContentSize();
    const Vec2 centre(size.width / 2, size.height / 2);

    eng::SwallowLayer* cover = eng::SwallowLayer::create();
    // The cover is a child of the frame, so the corner of the visible area is converted into the
    // frame's space first.
    cover->setPosition(frame->convertToNodeSpace(eng::VisibleRect::leftBottom()));
    cover->setOpacity(0);
    frame->addChild(cover, kResultZ);
    eng::Sprite* rays = gameSprite("booster_bg.png");
    rays->setPosition(centre);
    frame->addChild(rays, kResultZ);
    const Sector* sector = findSector(name);
    // An unknown sector name still gets a picture, but the null pointer means no reward is granted
    // below.
    eng::Sprite* picture = gameSprite(sector ? sector->picture : "logo_haohua.png");
    picture->setPosition(centre);
    frame->addChild(picture, kResultZ);
    playBoardSound("getward.mp3");

    rays->runAction(eng::Sequence::create(
        eng::RotateBy::create(kResultTime, 50), eng::CallFunc::create([this, cover, rays, picture, sector] {
            cover->removeFromParent();
            picture->removeFromParent();
            m_spinning = false;
            // After the last free spin this replaces the sign with the price; after a paid one it
            // shows the raised price.
            if (MessageControl::getInstance()->getFreespinCount() < 1) showPrice();
            if (sector) grant(*sector);
            // Removed last, because the sequence now calling this lambda runs on the rays
            // themselves.
            rays->removeFromParent();
        })));
}

void SpinDialog::grant(const Sector& sector) {
    const std::string stock = sector.stockName;
    if (stock.empty() || sector.count <= 0) return;
    // Coins go to the balance and are reported under their own item number; other stock names
    // count as boosters.
    if (stock == "coins") {
        purchaseAPI::rewardCoins(stock, sector.count);
        MyJniHelper::Statistics_GetFreeProp(rewardstats::kFromWheel, rewardstats::kCoins, sector.count);
        return;
    }
    purchaseAPI::rewardProps(stock, sector.count);
    rewardstats::reportBooster(rewardstats::kFromWheel, stock, sector.count);
}
