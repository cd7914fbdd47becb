#include "economy/LifeSystem.h"
#include "engine/Resets.h"

#include <algorithm>
#include <climits>

#include "economy/ConfigSystem.h"
#include "economy/Date.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/UserDefault.h"
#include "storage/GameClock.h"
#include "storage/PurchaseVellumFileUtils.h"

namespace purchase {
namespace {

enum StoreIndex { kCurLives, kMaxLives, kIsUnlimited, kCounterOneLife, kCounterUnlimited, kCurUnlimited, kKeyCount };

const char* const kKeys[kKeyCount] = {
    "PURCHASE_SD_KEY_CURLIVES",
    "PURCHASE_SD_KEY_MAX_LIVES",
    "PURCHASE_SD_KEY_IS_UNLIMITED_TIME",
    "PURCHASE_SD_KEY_COUNTER_FOR_ONE_LIFE",
    "PURCHASE_SD_KEY_COUNTER_FOR_UNLIMITED_TIME",
    "PURCHASE_SD_KEY_CUR_UNLIMITED_TIME",
};

const char* const kTickKey = "purchase.LifeSystem.tick";

int load(StoreIndex index, int fallback) { return VellumFileUtils::getIntegerDataFromSD(kKeys[index], fallback); }
void save(StoreIndex index, int value) { VellumFileUtils::saveIntegerDataToSD(kKeys[index], value); }

eng::Scheduler* scheduler() { return eng::Director::getInstance()->getScheduler(); }

// A stored value kept within [low, high]; a damaged or edited store gets a
// line in the log.
int inRange(StoreIndex index, int value, int low, int high) {
    const int kept = std::clamp(value, low, std::max(low, high));
    if (kept != value) eng::log("LifeSystem: stored %s was %d, out of range; using %d", kKeys[index], value, kept);
    return kept;
}

}  // namespace

int LifeSystem::_defaultMaxLives = 0;
int LifeSystem::_defaultOneLifeTime = 0;
int LifeSystem::_counterForOneLives = 0;
int LifeSystem::_isInUnlimitedMode = 0;
int LifeSystem::_curUnlimitedTime = 0;
int LifeSystem::_counterForUnlimitedTime = 0;
LifeSystem* LifeSystem::_instance = nullptr;

// First of all: the lives stop their tick on the director's scheduler.
const eng::ResetRegistrar g_livesReset(
    "lives", [] { LifeSystem::destroyInstance(); }, eng::reset_order::kGameServices, [] {
        return eng::describeValues(LifeSystem::_instance != nullptr, LifeSystem::_defaultMaxLives,
                                   LifeSystem::_defaultOneLifeTime, LifeSystem::_counterForOneLives,
                                   LifeSystem::_isInUnlimitedMode, LifeSystem::_curUnlimitedTime,
                                   LifeSystem::_counterForUnlimitedTime);
    });

LifeSystem::LifeSystem() {
    // Not a node: the tick must survive every scene change.
    scheduler()->schedule([this](float dt) { update(dt); }, this, 1.0f, eng::Scheduler::REPEAT_FOREVER, 0.0f, false,
                          kTickKey);
}

LifeSystem::~LifeSystem() { scheduler()->unscheduleAllForTarget(this); }

LifeSystem* LifeSystem::creatLifeSystem(int maxLives, int oneLifeTime) {
    if (_instance) return _instance;
    _instance = new LifeSystem();
    _defaultMaxLives = maxLives;
    _defaultOneLifeTime = oneLifeTime;
    if (oneLifeTime <= 0) eng::warn("LifeSystem: no time per life configured (%d s); lives do not refill", oneLifeTime);
    _instance->loadLifeSystemRelatives();
    return _instance;
}

void LifeSystem::stopLifeSystem() {
    if (!_instance) return;
    _instance->storeLifeSystemRelatives();
    delete _instance;
    _instance = nullptr;
}

void LifeSystem::destroyInstance() {
    delete _instance;
    _instance = nullptr;
    _defaultMaxLives = _defaultOneLifeTime = _counterForOneLives = 0;
    _isInUnlimitedMode = _curUnlimitedTime = _counterForUnlimitedTime = 0;
}

const char* LifeSystem::getSdKeyByIndex(int index) {
    return index >= 0 && index < kKeyCount ? kKeys[index] : nullptr;
}

int LifeSystem::getCurLives() const { return load(kCurLives, _defaultMaxLives); }

int LifeSystem::getCurMaxLivesSpace() const { return load(kMaxLives, _defaultMaxLives); }

void LifeSystem::addLives(int n) {
    const long long lives = (long long)getCurLives() + n;
    save(kCurLives, int(std::clamp<long long>(lives, 0, std::max(0, getCurMaxLivesSpace()))));
}

bool LifeSystem::costOneLife() {
    if (isInUnlimitedMode()) return true;
    if (getCurLives() <= 0) return false;
    addLives(-1);
    return true;
}

void LifeSystem::addUpMaxLiveSpace(int n) {
    if (getCurMaxLivesSpace() < n) save(kMaxLives, n);
}

void LifeSystem::startUnlimitedLivesMode(int seconds) {
    if (seconds <= 0) return;
    eng::UserDefault::Batch oneSave;
    _isInUnlimitedMode = 1;
    save(kIsUnlimited, 1);
    // Stored with the rest so a process killed before the next save point does
    // not resume an earlier period's progress.
    _counterForUnlimitedTime = 0;
    save(kCounterUnlimited, 0);
    _curUnlimitedTime = seconds;
    save(kCurUnlimited, seconds);
}

void LifeSystem::getCurDisplayTime(int& minutes, int& seconds) const {
    int remaining = 0;
    if (isInUnlimitedMode())
        remaining = _curUnlimitedTime - _counterForUnlimitedTime;
    else if (getCurLives() != getCurMaxLivesSpace())
        remaining = _defaultOneLifeTime - _counterForOneLives;
    minutes = remaining / 60;
    seconds = remaining % 60;
}

void LifeSystem::endUnlimitedPeriod() {
    _isInUnlimitedMode = 0;
    save(kIsUnlimited, 0);
}

void LifeSystem::update(float /*dt*/) {
    if (isInUnlimitedMode()) {
        if (++_counterForUnlimitedTime >= _curUnlimitedTime) {
            endUnlimitedPeriod();
            save(kCurLives, getCurMaxLivesSpace());
        }
        return;
    }
    if (getCurLives() >= getCurMaxLivesSpace()) {
        _counterForOneLives = 0;
        return;
    }
    if (_defaultOneLifeTime <= 0) return;
    if (++_counterForOneLives >= _defaultOneLifeTime) {
        _counterForOneLives = 0;
        addLives(1);
    }
}

void LifeSystem::storeLifeSystemRelatives() {
    eng::UserDefault::Batch oneSave;
    save(kCounterOneLife, _counterForOneLives);
    save(kCounterUnlimited, _counterForUnlimitedTime);
    save(kIsUnlimited, _isInUnlimitedMode);
    save(kCurUnlimited, _curUnlimitedTime);
}

void LifeSystem::loadStoredRelatives() {
    // The capacity only ever grows from the default to the purchasable one.
    const ConfigSystem* config = ConfigSystem::getInstance();
    const int topCapacity = std::max(_defaultMaxLives, config ? config->getPurchaseMaxLivesSpace() : 0);
    const int storedCapacity = getCurMaxLivesSpace();
    const int capacity = inRange(kMaxLives, storedCapacity, _defaultMaxLives, topCapacity);
    if (capacity != storedCapacity) save(kMaxLives, capacity);
    const int storedLives = getCurLives();
    const int lives = inRange(kCurLives, storedLives, 0, capacity);
    if (lives != storedLives) save(kCurLives, lives);

    _counterForOneLives = inRange(kCounterOneLife, load(kCounterOneLife, 0), 0, _defaultOneLifeTime - 1);
    _isInUnlimitedMode = inRange(kIsUnlimited, load(kIsUnlimited, 0), 0, 1);
    _curUnlimitedTime = inRange(kCurUnlimited, load(kCurUnlimited, 0), 0, INT_MAX);
    _counterForUnlimitedTime = inRange(kCounterUnlimited, load(kCounterUnlimited, 0), 0, _curUnlimitedTime);
    if (isInUnlimitedMode() && _curUnlimitedTime <= 0) _isInUnlimitedMode = 0;
}

void LifeSystem::loadLifeSystemRelatives() {
    // Lives, counters and the present moment reach the disk together: a
    // process ended before its next save point cannot credit the same
    // absence again.
    eng::UserDefault::Batch oneSave;
    loadStoredRelatives();

    // Whole moments, not calendar fields: a clock set back (by hand, or by a
    // daylight-saving change) counts no time, and time counts on from the
    // present. A later month is just more seconds.
    const long long elapsed = (long long)GameClock::now() - (long long)Date::lastLeftMoment();
    if (elapsed > 0) {
        if (isInUnlimitedMode()) {
            const long long spent = _counterForUnlimitedTime + elapsed;
            _counterForUnlimitedTime = int(std::min<long long>(spent, _curUnlimitedTime));
            if (spent >= _curUnlimitedTime) endUnlimitedPeriod();
        } else if (_defaultOneLifeTime > 0) {
            const long long counted = elapsed + _counterForOneLives;
            const long long gained = counted / _defaultOneLifeTime;
            addLives(int(std::min<long long>(gained, std::max(0, getCurMaxLivesSpace()))));
            _counterForOneLives = getCurLives() < getCurMaxLivesSpace() ? int(counted % _defaultOneLifeTime) : 0;
        }
    }
    storeLifeSystemRelatives();
    Date::storeCurrentDate();
}

}  // namespace purchase
