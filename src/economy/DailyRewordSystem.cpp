/*
 * Works out at start-up whether this launch opens a new login day and publishes that day's reward
 * in static fields. init() compares the last stored moment with the clock, then either keeps the
 * login count or advances it and clears the stored collected flag. getTodayReward() only marks the
 * reward as taken and answers its size; crediting is a separate step through extraReword(). The
 * day records are borrowed pointers and must outlive their use here.
 */
#include "economy/DailyRewordSystem.h"
#include "engine/Resets.h"

#include "economy/Date.h"
#include "economy/PropSystem.h"
#include "economy/VirtualCoinSystem.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "storage/GameClock.h"
#include "storage/PurchaseVellumFileUtils.h"

namespace purchase {
namespace {

const char* const kLoginDaysKey = "PURCHASE_SD_KEY_DATES_ALREADY_LOGINED";
const char* const kCollectedKey = "PURCHASE_SD_KEY_HAS_ALREADY_GET_DAILY_REWARDS";

// Index into the cycle; stored counters are trusted, so keep it in range even
// for a negative one.
size_t wrap(int value, int cycle) { return size_t((value % cycle + cycle) % cycle); }

}  // namespace

int DailyRewordSystem::reward_cycle = 0;
int DailyRewordSystem::day_index = 0;
std::vector<DailyRewordData*> DailyRewordSystem::_rewordDateArray;
std::string DailyRewordSystem::daily_type;
std::string DailyRewordSystem::daily_kind;
int DailyRewordSystem::daily_count = 0;
bool DailyRewordSystem::_hasAlreadyGetDailyReword = false;

namespace {
const eng::ResetRegistrar g_dailyReset(
    "daily reward", [] { DailyRewordSystem::reset(); }, eng::reset_order::kGame, [] {
        return eng::describeValues(DailyRewordSystem::reward_cycle, DailyRewordSystem::day_index,
                                   DailyRewordSystem::_rewordDateArray.size(), DailyRewordSystem::daily_type,
                                   DailyRewordSystem::daily_kind, DailyRewordSystem::daily_count,
                                   DailyRewordSystem::_hasAlreadyGetDailyReword);
    });
}  // namespace

bool DailyRewordSystem::init(const std::vector<DailyRewordData*>& records, int cycle) {
    return init(records, cycle, Date::lastLeftMoment());
}

bool DailyRewordSystem::init(const std::vector<DailyRewordData*>& records, int cycle, time_t lastLeft) {
    _rewordDateArray = records;
    // reward_cycle is set only after this check, so when the first init() is refused,
    // getDailyRewordStuffs() finds a cycle of 0 and answers false.
    if (int(records.size()) != cycle || cycle <= 0) {
        eng::warn("DailyRewordSystem: %zu day records for a cycle of %d; no daily reward", records.size(), cycle);
        return false;
    }
    reward_cycle = cycle;

    // Days are calendar days in local time; which moment is later is decided
    // on whole moments, so a set-back clock never reads as "moved on".
    const time_t present = GameClock::now();
    const Date now = Date::fromMoment(present);
    const Date last = Date::fromMoment(lastLeft);
    const int days = VellumFileUtils::getIntegerDataFromSD(kLoginDaysKey, 0);

    DailyRewordData* today = nullptr;
    // A count of 0 means no login was ever counted, so the first launch takes the new-day branch
    // even though its dates are equal. A last login dated after today counts as the same day.
    if (days != 0 && !Date::dayBefore(last, now)) {
        day_index = days;
        today = _rewordDateArray[wrap(days - 1, cycle)];
        // An equal moment counts as a clock that stood still. Zeroing the count below changes the
        // shared record itself, so getDailyRewordStuffs() reports 0 for that day too.
        if (present > lastLeft) {
            _hasAlreadyGetDailyReword = VellumFileUtils::getIntegerDataFromSD(kCollectedKey, 0) != 0;
        } else {
            // The clock stood still or went back: nothing more to collect today.
            today->count = 0;
            _hasAlreadyGetDailyReword = true;
        }
    } else {
        // The old count is the index of the new day: after 7 logins in a cycle of 7, the index
        // wraps to 0 and day_index becomes 8. The branch above subtracts 1 because its day is
        // already counted.
        today = _rewordDateArray[wrap(days, cycle)];
        day_index = days + 1;
        // The advanced count and the cleared flag belong in one save; the count alone would leave
        // the new day marked as collected.
        eng::UserDefault::Batch oneSave;
        VellumFileUtils::saveIntegerDataToSD(kLoginDaysKey, day_index);
        VellumFileUtils::saveIntegerDataToSD(kCollectedKey, 0);
    }
    daily_type = today->type;
    daily_kind = today->kind;
    daily_count = today->count;
    return true;
}

int DailyRewordSystem::getTodayReward() {
    _hasAlreadyGetDailyReword = true;
    VellumFileUtils::saveIntegerDataToSD(kCollectedKey, 1);
    return daily_count;
}

bool DailyRewordSystem::getDailyRewordStuffs(int day, std::string& type, std::string& kind, int& count) {
    if (reward_cycle <= 0 || _rewordDateArray.empty()) return false;
    // Days start at 1: in a cycle of 7, day 8 gives the first record and day 0 the last.
    const DailyRewordData* record = _rewordDateArray[wrap(day - 1, reward_cycle)];
    type = record->type;
    kind = record->kind;
    count = record->count;
    return true;
}

void DailyRewordSystem::extraReword(const std::string& type, const std::string& kind, int n) {
    if (type == "coins") {
        VirtualCoinSystem::addCoins(kind, n);
    } else if (type == "props") {
        if (PropSystem* props = PropSystem::getInstance())
            props->addProps(kind, n);
        else
            eng::log("DailyRewordSystem: props are inactive; \"%s\" x%d is not credited", kind.c_str(), n);
    }
}

void DailyRewordSystem::reset() {
    reward_cycle = day_index = daily_count = 0;
    // Drops the borrowed pointers only; the records and the stored counters remain.
    _rewordDateArray.clear();
    daily_type.clear();
    daily_kind.clear();
    _hasAlreadyGetDailyReword = false;
}

}  // namespace purchase
