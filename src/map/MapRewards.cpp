/*
 * Runs the economy's part of entering the map: first the one-time booster gift, then the daily
 * offer, which a delayed action on the map opens. Saved keys decide whether a gift is due and the
 * welcome is over, while ShowAniDialy limits the offer within one run.
 */
#include "map/MapRewards.h"
#include "engine/Resets.h"

#include "board/BoosterTools.h"
#include "dialogs/PackageLayer.h"
#include "economy/purchaseAPI.h"
#include "engine/Actions.h"
#include "engine/UserDefault.h"
#include "level/SceneFlow.h"
#include "level/TopGame.h"
#include "map/DailyRewardLayer.h"
#include "map/LevelsScene.h"
#include "map/SpinDialog.h"
#include "storage/VellumFileUtils.h"

bool MapRewards::ShowAniDialy = true;
bool MapRewards::ShowAniPackage = false;

void MapRewards::reset() {
    ShowAniDialy = true;
    ShowAniPackage = false;
}

namespace {
// Ties both flags to the engine's common reset, which can also read out their values.
const eng::ResetRegistrar g_mapRewardsReset(
    "map rewards", [] { MapRewards::reset(); }, eng::reset_order::kGame,
    [] { return eng::describeValues(MapRewards::ShowAniDialy, MapRewards::ShowAniPackage); });
}  // namespace

void MapRewards::onMapEntered(eng::Node* map) {
    // The gift and the day's offer are saved together as the map opens.
    eng::UserDefault::Batch oneSave;
    grantFreeBoosters();
    offerDailyReward(map);
}

void MapRewards::grantFreeBoosters() {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    // A missing key means no gift is due.
    if (!store->getBoolForKey(TopGame::kFreeBoostersKey, false)) return;
    // The boosters and the mark that they were given are one save.
    eng::UserDefault::Batch oneSave;
    for (int tool = 1; tool <= booster::kCount; ++tool)
        purchaseAPI::rewardProps(booster::tool(tool).stockName, kFreeBoosters);
    // Cleared in the same batch as the boosters, so the gift can't be saved as given without them,
    // or be given twice.
    store->setBoolForKey(TopGame::kFreeBoostersKey, false);
    store->flush();
}

bool MapRewards::welcomeIsOver() {
    // A missing key counts as a welcome still to come, so a new player gets no offer yet.
    return !eng::UserDefault::getInstance()->getBoolForKey(LevelsScene::kWelcomeKey, true);
}

bool MapRewards::offerDailyReward(eng::Node* map) {
    // The flag is only read here and cleared in showDailyReword, so an offer whose map goes away
    // within the delay can be made again on the next entry.
    if (!map || purchaseAPI::hasAlreadyGetDailyRewords() || !ShowAniDialy || !welcomeIsOver()) return false;
    VellumFileUtils::saveIntegerDataToSD(kSpinTimesKey, 1);
    // The action belongs to the map it captures, so it does not outlive that pointer.
    map->runAction(eng::Sequence::create(eng::DelayTime::create(kOfferDelay),
                                         eng::CallFunc::create([map] { showDailyReword(map); })));
    return true;
}

bool MapRewards::showDailyReword(eng::Node* map) {
    // Cleared even when no dialog can be made, so a failed offer is not repeated in this run.
    ShowAniDialy = false;
    DailyRewardLayer* dialog = map ? DailyRewardLayer::create() : nullptr;
    if (!dialog) return false;
    map->addChild(dialog, kDailyZ);
    return true;
}

bool MapRewards::showSpinDialog(eng::Node* map) {
    SpinDialog* dialog = map ? SpinDialog::create() : nullptr;
    if (!dialog) return false;
    map->addChild(dialog, kSpinZ);
    return true;
}

bool MapRewards::openShop() { return SceneFlow::openShop(3, kShopZ); }

bool MapRewards::openInventory(eng::Node* map) {
    PackageLayer* dialog = map ? PackageLayer::create() : nullptr;
    if (!dialog) return false;
    map->addChild(dialog, kInventoryZ);
    return true;
}
