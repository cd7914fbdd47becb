#include "economy/purchaseAPI.h"

#include "economy/ConfigSystem.h"
#include "economy/DailyRewordSystem.h"
#include "economy/Date.h"
#include "economy/LifeSystem.h"
#include "economy/PropSystem.h"
#include "economy/VirtualCoinSystem.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"

using purchase::ConfigSystem;
using purchase::DailyRewordSystem;
using purchase::LifeSystem;
using purchase::PropSystem;
using purchase::VirtualCoinSystem;

namespace {

bool livesActive() {
    const ConfigSystem* config = ConfigSystem::getInstance();
    return config && config->isLifeSystemActive();
}

// The running life object, or nothing while lives are inactive (unlimited)
// or the game is in the background.
LifeSystem* lives() { return livesActive() ? LifeSystem::getInstance() : nullptr; }

// What inactive lives show: a full store of the configured size.
int configuredCapacity() {
    const ConfigSystem* config = ConfigSystem::getInstance();
    return config ? config->getDefaultMaxLivesSpace() : 0;
}

PropSystem* props() { return PropSystem::getInstance(); }

LifeSystem* createLives() {
    const ConfigSystem* config = ConfigSystem::getInstance();
    if (!config) return nullptr;
    return LifeSystem::creatLifeSystem(config->getDefaultMaxLivesSpace(), config->getDefaultOneLifeTime());
}

}  // namespace

bool purchaseAPI::initPurchaseSystem(const std::string& plistName, const std::string& textureName) {
    ConfigSystem* config = ConfigSystem::LoadConfig(plistName, textureName);
    // Everything the launch decides (lives caught up, starting balances, a new
    // login day) reaches the disk in one save, with the present moment.
    eng::UserDefault::Batch oneSave;
    // The daily decision compares with the moment as the last run left it,
    // before the lives' catch-up stores the present.
    const time_t lastLeft = purchase::Date::lastLeftMoment();
    if (config->isLifeSystemActive())
        createLives();
    else
        eng::log("purchaseAPI: lives are inactive; every attempt is free and no life is spent");
    if (config->isPropSystemActive()) PropSystem::startPropSystem(config->getPropDateArray());
    if (config->isVirtualCoinsSystemActive()) VirtualCoinSystem::startVirtualSystem(config->getCoinShopValueMapArray());
    if (config->isDailyRewordSystemActive()) {
        DailyRewordSystem::init(config->getDailyRewordDateArray(), config->getDailyRewordCycle(), lastLeft);
        // Without lives nothing else stores it, and a relaunch would count
        // the same day again.
        if (!LifeSystem::getInstance()) purchase::Date::storeCurrentDate();
    }
    return config->isLoaded();
}

void purchaseAPI::enterBackGround() {
    eng::UserDefault::Batch oneSave;
    LifeSystem::stopLifeSystem();
    purchase::Date::storeCurrentDate();
}

void purchaseAPI::enterForeGround() { createLives(); }

void purchaseAPI::prepareToExit() {
    eng::UserDefault::Batch oneSave;
    if (LifeSystem* system = LifeSystem::getInstance()) system->storeLifeSystemRelatives();
    purchase::Date::storeCurrentDate();
}

double purchaseAPI::getConfigVerison() {
    const ConfigSystem* config = ConfigSystem::getInstance();
    return config ? config->getConfigVerison() : 0.0;
}

int purchaseAPI::getCurLives() {
    if (!livesActive()) return configuredCapacity();
    LifeSystem* system = lives();
    return system ? system->getCurLives() : 0;
}

int purchaseAPI::getCurMaxLivesSpace() {
    if (!livesActive()) return configuredCapacity();
    LifeSystem* system = lives();
    return system ? system->getCurMaxLivesSpace() : 0;
}

bool purchaseAPI::costOneLife() {
    if (!livesActive()) return true;
    LifeSystem* system = lives();
    if (!system) {
        eng::log("purchaseAPI: costOneLife while lives are stopped");
        return false;
    }
    return system->costOneLife();
}

bool purchaseAPI::isInUnlimitedTime() { return !livesActive() || LifeSystem::isInUnlimitedMode(); }

void purchaseAPI::getCurDisplayTime(int& minutes, int& seconds) {
    minutes = seconds = 0;
    if (LifeSystem* system = lives()) system->getCurDisplayTime(minutes, seconds);
}

int purchaseAPI::getCoinsCounts(std::string kind) { return VirtualCoinSystem::getCoinsCounts(kind); }

std::vector<std::string> purchaseAPI::getCoinKindNames() { return VirtualCoinSystem::getCoinKindNames(); }

void purchaseAPI::rewardCoins(std::string kind, int n) { DailyRewordSystem::rewardCoins(kind, n); }

void purchaseAPI::costCoins(std::string kind, int n) { rewardCoins(std::move(kind), -n); }

std::vector<std::string> purchaseAPI::getPropKindNames() {
    return props() ? props()->getPropKindNames() : std::vector<std::string>();
}

int purchaseAPI::getPropsNub(std::string name) { return props() ? props()->getPropsCount(name) : 0; }

bool purchaseAPI::useProps(std::string name) { return props() && props()->useProps(name); }

bool purchaseAPI::usePropsWithPurchase(std::string name) { return props() && props()->usePropsWithPurchase(name); }

bool purchaseAPI::buyProps(std::string name) { return props() && props()->buyProps(name); }

double purchaseAPI::getPropPrice(std::string name) { return props() ? props()->getPropPrice(name) : 0.0; }

std::string purchaseAPI::getPropPurchaseWay(std::string name) {
    return props() ? props()->getPropPurchaseWay(name) : std::string();
}

void purchaseAPI::rewardProps(std::string name, int n) { DailyRewordSystem::rewardProps(name, n); }

bool purchaseAPI::hasAlreadyGetDailyRewords() { return DailyRewordSystem::hasAlreadyGetDailyRewards(); }

int purchaseAPI::getRewordDay() { return DailyRewordSystem::getRewordDay(); }

int purchaseAPI::getRewordDaysCycle() { return DailyRewordSystem::getRewordDaysCycle(); }

int purchaseAPI::getTodayReward() { return DailyRewordSystem::getTodayReward(); }

void purchaseAPI::pullDownDailyRewordStuffs() { DailyRewordSystem::pullDownDailyRewordStuffs(); }

bool purchaseAPI::getDailyRewordStuffs(int day, std::string& type, std::string& kind, int& count) {
    return DailyRewordSystem::getDailyRewordStuffs(day, type, kind, count);
}

SpinWheel* purchaseAPI::SpinWheelCreate(std::string image, std::vector<std::string> sectors) {
    SpinWheel* wheel = SpinWheel::create(image, sectors);
    const ConfigSystem* config = ConfigSystem::getInstance();
    if (wheel && config && config->isSpinWheelActive()) wheel->setProbFromAnchorage(config->getProbArr());
    return wheel;
}

void purchaseAPI::setProbFromAnchorage(std::vector<int> weights) {
    if (SpinWheel::_instance) SpinWheel::_instance->setProbFromAnchorage(weights);
}

void purchaseAPI::setSpinParams(float duration, int turns, float centre, float width) {
    if (SpinWheel::_instance) SpinWheel::_instance->setSpinParams(duration, turns, centre, width);
}

void purchaseAPI::startSpin(SpinWheel::Callback callback, bool flag) {
    if (SpinWheel::_instance) SpinWheel::_instance->startSpin(std::move(callback), flag);
}
