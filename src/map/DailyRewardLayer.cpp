/*
 * Lays out the calendar board, gives out one reward when its button is pressed and plays the
 * animation for it. buildContent() fixes m_day once from the purchaseAPI state, and the ticks, the
 * reward lookup and the celebration all work from that field. A sign-in first stores the gift and
 * the mark together, and only then touches the screen. Coins fly to the coin bar, while other
 * rewards travel on to the CastleMenu, which also gets the reminder when the dialog closes with
 * the reward untaken.
 */
#include "map/DailyRewardLayer.h"

#include <string>

#include "board/BoardSound.h"
#include "economy/DailyRewordSystem.h"
#include "economy/purchaseAPI.h"
#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/VisibleRect.h"
#include "host/MyJniHelper.h"
#include "board/GameArt.h"
#include "map/CastleMenu.h"
#include "map/MapRewards.h"
#include "map/RewardStats.h"
#include "storage/PropSystemZOP.h"

using eng::Vec2;

namespace {

// Both rows use this step around the board's middle: days 1 to 4 stand at -183, -61, 61 and 183,
// days 5 to 7 at -122, 0 and 122.
constexpr int kTileSpacing = 122;

}  // namespace

// Entry d - 1 belongs to day d. The count of a bottle reaches only the label and the statistics:
// grant() adds one bottle per call, so a larger count here would need a change there.
const std::array<DailyRewardLayer::DayReward, DailyRewardLayer::kDays>& DailyRewardLayer::rewardTable() {
    static const std::array<DayReward, kDays> table = {{
        {Grant::Booster, "SHOVEL", 1, "Diary_shove.png"},
        {Grant::Coins, "coins", 10, "Diary_gold.png"},
        {Grant::LifeBottle, "", 1, "Diary_Life.png"},
        {Grant::Booster, "BULLDOZER", 1, "Diary_cream.png"},
        {Grant::Coins, "coins", 20, "Diary_gold.png"},
        {Grant::MovesBottle, "", 1, "Diary_move.png"},
        {Grant::Coins, "coins", 30, "Diary_gold.png"},
    }};
    return table;
}

// Login days wrap after a week: 7 gives 7, 8 gives 1. With today's reward taken, day 7 becomes 8
// and is not wrapped, so the test d < m_day ticks every tile, the last included.
int DailyRewardLayer::shownDay() {
    const int loginDay = purchaseAPI::getRewordDay();
    // Before the daily system decided anything the counter is 0: day 1.
    int day = loginDay >= 1 ? (loginDay - 1) % kDays + 1 : 1;
    if (purchaseAPI::hasAlreadyGetDailyRewords()) ++day;
    return day;
}

DailyRewardLayer* DailyRewardLayer::create() { return eng::initOrDelete(new DailyRewardLayer()); }

// Each tick carries its day as its tag within the tile. The day has to be 1 to 7, since tile()
// does not check its index; a tile not built yet gives null.
eng::Node* DailyRewardLayer::tick(int d) const {
    eng::Sprite* t = tile(d);
    return t ? t->getChildByTag(d) : nullptr;
}

bool DailyRewardLayer::buildContent() {
    m_day = shownDay();
    eng::Node* board = panel();
    const eng::Size size = board->getContentSize();
    const float w = size.width, h = size.height;
    eng::Sprite* inner = gameSprite("Diary_bgbg.png");
    inner->setPosition(w / 2, h * 0.4f + 25);
    board->addChild(inner, 0);
    eng::Sprite* title = gameSprite("Day_jiangli.png");
    title->setPosition(w / 2, h * 0.925f);
    board->addChild(title, 1);
    eng::Sprite* bar = gameSprite("Diary_downBar.png");
    bar->setPosition(w * 0.475f - 1, h * 0.19f + 5);
    bar->setScaleX(1.005f);
    board->addChild(bar, 1);

    m_signIn = gameButton("Diary_Sign1.png", "Diary_Sign2.png", [this](eng::Ref*) { onSignIn(); });
    m_signIn->setPosition(w / 2, h / 2 - 108);
    m_signIn->setVisible(!purchaseAPI::hasAlreadyGetDailyRewords());
    board->addChild(eng::Menu::create(m_signIn), 5);

    for (int d = 1; d <= kDays; ++d) addTile(d);
    return true;
}

void DailyRewardLayer::addTile(int d) {
    eng::Node* board = panel();
    const eng::Size size = board->getContentSize();
    eng::Sprite* tile = gameSprite("Diary_RewardBg.png");
    // Four days on the upper row, three below.
    if (d < 5)
        tile->setPosition(size.width / 2 + (float(d) - 2.5f) * kTileSpacing, size.height / 2 + 150);
    else
        tile->setPosition(size.width / 2 + float(d - 6) * kTileSpacing, size.height / 2 + 12);
    board->addChild(tile, 2, d);
    m_tiles[size_t(d - 1)] = tile;

    const DayReward& reward = rewardTable()[size_t(d - 1)];
    const eng::Size t = tile->getContentSize();
    eng::Sprite* dayTitle = gameSprite("Diary_day" + std::to_string(d) + ".png");
    dayTitle->setPosition(t.width / 2, 105);
    tile->addChild(dayTitle, 1);
    eng::Sprite* picture = gameSprite(reward.picture);
    picture->setPosition(t.width / 2, t.height / 2 - 15);
    tile->addChild(picture, 2);
    if (eng::Label* count = gameLabel("font8.fnt", "*" + std::to_string(reward.count))) {
        count->setPosition(t.width * 0.7f, t.height * 0.2f);
        tile->addChild(count, 3);
    }
    eng::Sprite* tick = gameSprite("Diary_Rewardgou.png");
    tick->setPosition(t.width / 2, t.height / 2);
    // Later ticks are built hidden, so onSignIn() only has to show one. With m_day 3, days 1 and 2
    // start ticked.
    tick->setVisible(d < m_day);
    tile->addChild(tick, kTickZ, d);
}

Vec2 DailyRewardLayer::closeButtonPlace() const {
    const eng::Size& size = panel()->getContentSize();
    return Vec2(size.width - 30, size.height - 80);
}

// m_day was settled when the dialog was built and stands one day ahead if the reward was taken by
// then, so the first check also keeps tomorrow's gift from being handed out.
void DailyRewardLayer::onSignIn() {
    // Taken already (a second press before the button went away) or nothing
    // to show it on: nothing more to give.
    if (purchaseAPI::hasAlreadyGetDailyRewords() || m_day < 1 || m_day > kDays) return;
    playBoardSound("btn_click.mp3");
    const DayReward& reward = rewardTable()[size_t(m_day - 1)];
    {
        // The gift and the mark that it was taken are one save: a crash
        // between them would give it again.
        eng::UserDefault::Batch oneSave;
        grant(reward);
        purchaseAPI::getTodayReward();
    }
    // m_day stays as it was after the grant, so it still names the tile just earned.
    m_signIn->setVisible(false);
    if (eng::Node* t = tick(m_day)) t->setVisible(true);
    celebrate(reward);
}

// Coins and boosters go into stock through purchaseAPI, bottles through PropSystemZOP. Coins are
// the one kind with no statistics call here.
void DailyRewardLayer::grant(const DayReward& reward) {
    switch (reward.grant) {
        case Grant::Coins:
            purchaseAPI::rewardCoins(reward.stockName, reward.count);
            break;
        case Grant::Booster:
            purchaseAPI::rewardProps(reward.stockName, reward.count);
            rewardstats::reportBooster(rewardstats::kFromDaily, reward.stockName, reward.count);
            break;
        case Grant::LifeBottle:
        case Grant::MovesBottle: {
            PropSystemZOP* bottles = PropSystemZOP::getInstence();
            const bool life = reward.grant == Grant::LifeBottle;
            if (life)
                bottles->addProp_BottleLife();
            else
                bottles->addProp_Bottlemove();
            // Written at once: a reward the player saw arrive must survive a
            // restart as the boosters and coins do.
            bottles->saveData();
            MyJniHelper::Statistics_GetFreeProp(rewardstats::kFromDaily,
                                                life ? rewardstats::kLifeBottle : rewardstats::kMovesBottle,
                                                reward.count);
            break;
        }
    }
}

// Relies on the range check in onSignIn() for the tile index. A second copy of the picture grows
// over the board, so the tile keeps its own; cover, rays and picture are stacked in that order
// above the tiles and the button.
void DailyRewardLayer::celebrate(const DayReward& reward) {
    eng::Node* board = panel();
    eng::Sprite* tile = m_tiles[size_t(m_day - 1)];
    const Vec2 at = tile->getPosition();

    eng::SwallowLayer* cover = eng::SwallowLayer::create();
    cover->setPosition(board->convertToNodeSpace(eng::VisibleRect::leftBottom()));
    board->addChild(cover, kCoverZ);
    eng::Sprite* rays = gameSprite("booster_bg.png");
    rays->setPosition(at);
    rays->runAction(eng::RepeatForever::create(eng::RotateBy::create(0.6f, 60)));
    board->addChild(rays, kRaysZ);
    eng::Sprite* picture = gameSprite(reward.picture);
    picture->setPosition(at);
    picture->runAction(eng::Sequence::create(eng::ScaleTo::create(0.3f, 2.5f), eng::ScaleTo::create(0.15f, 2.f)));
    board->addChild(picture, kPictureZ);

    if (reward.grant != Grant::Coins) {
        // Remembered apart from the menu: with no castle up, the next one reads the flag in its
        // init().
        MapRewards::ShowAniPackage = true;
        CastleMenu* castle = CastleMenu::current();
        // The flight adds the badge for this reward; here only the jiggle.
        if (castle) castle->menuActionControl(true, true, false, 0);
        // Timed on the rays, which go with it, so the picture is free to fly.
        rays->runAction(eng::Sequence::create(eng::DelayTime::create(1.f), eng::CallFunc::create([picture, rays, cover] {
            // Looked up again, because the castle seen a second ago may have left the screen.
            if (CastleMenu* menu = CastleMenu::current())
                menu->CollectPropAniWith(picture);
            else
                picture->removeFromParent();
            rays->removeFromParent();
            cover->removeFromParent();
        })));
        return;
    }
    const eng::Rect visible = eng::VisibleRect::getVisibleRect();
    const Vec2 coinBar = board->convertToNodeSpace(
        visible.origin + Vec2(visible.size.width / 2 + 180, visible.size.height - 90));
    // The pop takes 0.3 + 0.15 = 0.45 s, so this 0.5 s wait lets it finish before the flight
    // begins to shrink the same picture; two scale actions at once would fight. Everything is
    // cleared after 1 s.
    picture->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.5f),
        eng::Spawn::create(eng::MoveTo::create(0.5f, coinBar), eng::ScaleTo::create(0.5f, 0.7f)),
        eng::CallFunc::create([picture, rays, cover] {
            picture->removeFromParent();
            rays->removeFromParent();
            cover->removeFromParent();
        })));
}

void DailyRewardLayer::onClosed() {
    if (purchaseAPI::hasAlreadyGetDailyRewords()) return;
    // Still waiting: the castle and its daily button keep asking.
    if (CastleMenu* castle = CastleMenu::current()) castle->menuActionControl(true, false, true, 0);
}
