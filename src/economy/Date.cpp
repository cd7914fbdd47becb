/*
 * Converts between moments and local calendar fields, and keeps the last login in the store in
 * both forms. storeCurrentDate() writes six separate fields plus the epoch seconds, and
 * lastLeftMoment() reads them back, using the epoch only while it agrees with the fields. Since
 * storing overwrites the previous login, that login has to be read first.
 */
#include "economy/Date.h"

#include <charconv>
#include <string>
#include <tuple>

#include "engine/UserDefault.h"
#include "storage/GameClock.h"
#include "storage/PurchaseVellumFileUtils.h"

namespace purchase {
namespace {

// The order must match field(), which pairs each key with its member by index.
const char* const kKeys[Date::kFieldCount] = {
    "PURCHASE_SD_KEY_LATEST_LOGIN_YEAR", "PURCHASE_SD_KEY_LATEST_LOGIN_MONTH", "PURCHASE_SD_KEY_LATEST_LOGIN_DAY",
    "PURCHASE_SD_KEY_LATEST_LOGIN_HOUR", "PURCHASE_SD_KEY_LATEST_LOGIN_MIN",   "PURCHASE_SD_KEY_LATEST_LOGIN_SEC",
};
// Decimal seconds since the epoch, encoded like every economy value; a string
// entry, since an int would end in 2038.
const char* const kMomentKey = "PURCHASE_SD_KEY_LATEST_LOGIN_MOMENT";

// Field i in the order of the store keys.
int& field(Date& date, int index) {
    switch (index) {
        case 0: return date.year;
        case 1: return date.month;
        case 2: return date.day;
        case 3: return date.hour;
        case 4: return date.minute;
        default: return date.second;
    }
}

// Takes copies because field() needs objects it may modify.
bool sameFields(Date a, Date b) {
    for (int i = 0; i < Date::kFieldCount; ++i)
        if (field(a, i) != field(b, i)) return false;
    return true;
}

// A value no stored field can hold, to tell "absent" from any stored number.
constexpr int kAbsent = -2147483647 - 1;

Date g_lastLogin;

}  // namespace

// The fields keep the conventions of std::tm, years since 1900 and months from 0, so January 2024
// is year 124, month 0. lastLeftMoment() relies on this when it copies them back unchanged.
Date Date::fromMoment(time_t moment) {
    std::tm local{};
    localtime_r(&moment, &local);
    Date date;
    date.second = local.tm_sec;
    date.minute = local.tm_min;
    date.hour = local.tm_hour;
    date.day = local.tm_mday;
    date.month = local.tm_mon;
    date.year = local.tm_year;
    return date;
}

// The time of day is ignored: 23:59 comes a day before 00:01 of the next date, while two moments
// on one date give false.
bool Date::dayBefore(const Date& a, const Date& b) {
    return std::tie(a.year, a.month, a.day) < std::tie(b.year, b.month, b.day);
}

Date Date::get_date_now() { return fromMoment(GameClock::now()); }

// The reference names one shared object, which the next call overwrites.
const Date& Date::get_last_login_date() {
    Date now = get_date_now();
    for (int i = 0; i < kFieldCount; ++i)
        field(g_lastLogin, i) = VellumFileUtils::getIntegerDataFromSD(kKeys[i], field(now, i));
    return g_lastLogin;
}

time_t Date::lastLeftMoment() {
    const time_t now = GameClock::now();
    Date stored;
    bool anyField = false;
    for (int i = 0; i < kFieldCount; ++i) {
        field(stored, i) = VellumFileUtils::getIntegerDataFromSD(kKeys[i], kAbsent);
        anyField = anyField || field(stored, i) != kAbsent;
    }
    const std::string text = VellumFileUtils::getStringDataFromSD(kMomentKey, "");
    long long epoch = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), epoch);
    // The whole text has to be a number; "123x" stops early and is treated as no epoch.
    const bool haveEpoch = ec == std::errc() && end == text.data() + text.size() && !text.empty();
    if (!anyField) return haveEpoch ? time_t(epoch) : now;
    // Absent fields take the present's, as the fields alone always did.
    Date present = fromMoment(now);
    for (int i = 0; i < kFieldCount; ++i)
        if (field(stored, i) == kAbsent) field(stored, i) = field(present, i);
    // If the fields were changed on their own, or the time zone moved, the two forms disagree and
    // the fields win.
    if (haveEpoch && sameFields(fromMoment(time_t(epoch)), stored)) return time_t(epoch);
    std::tm local{};
    local.tm_year = stored.year;
    local.tm_mon = stored.month;
    local.tm_mday = stored.day;
    local.tm_hour = stored.hour;
    local.tm_min = stored.minute;
    local.tm_sec = stored.second;
    // Lets mktime work out daylight saving itself; a fixed 0 would put summer times off by the
    // daylight-saving shift.
    local.tm_isdst = -1;
    const time_t moment = std::mktime(&local);
    // mktime answers -1 when it cannot represent the date; the present stands in for it.
    return moment == time_t(-1) ? now : moment;
}

void Date::storeCurrentDate() {
    // One clock reading serves both forms; two readings could fall in different seconds and fail
    // the comparison in lastLeftMoment().
    const time_t moment = GameClock::now();
    Date now = fromMoment(moment);
    eng::UserDefault::Batch oneSave;
    for (int i = 0; i < kFieldCount; ++i) VellumFileUtils::saveIntegerDataToSD(kKeys[i], field(now, i));
    VellumFileUtils::saveStringDataToSD(kMomentKey, std::to_string((long long)moment));
}

const char* Date::getSdKeyByIndex(int index) {
    return index >= 0 && index < kFieldCount ? kKeys[index] : nullptr;
}

}  // namespace purchase
