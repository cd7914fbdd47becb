#include "economy/Date.h"

#include "storage/GameClock.h"
#include "storage/PurchaseVellumFileUtils.h"

namespace purchase {
namespace {

const char* const kKeys[Date::kFieldCount] = {
    "PURCHASE_SD_KEY_LATEST_LOGIN_YEAR", "PURCHASE_SD_KEY_LATEST_LOGIN_MONTH", "PURCHASE_SD_KEY_LATEST_LOGIN_DAY",
    "PURCHASE_SD_KEY_LATEST_LOGIN_HOUR", "PURCHASE_SD_KEY_LATEST_LOGIN_MIN",   "PURCHASE_SD_KEY_LATEST_LOGIN_SEC",
};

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

Date g_lastLogin;

}  // namespace

Date Date::get_date_now() {
    const std::tm now = GameClock::localNow();
    Date date;
    date.second = now.tm_sec;
    date.minute = now.tm_min;
    date.hour = now.tm_hour;
    date.day = now.tm_mday;
    date.month = now.tm_mon;
    date.year = now.tm_year;
    return date;
}

const Date& Date::get_last_login_date() {
    Date now = get_date_now();
    for (int i = 0; i < kFieldCount; ++i)
        field(g_lastLogin, i) = VellumFileUtils::getIntegerDataFromSD(kKeys[i], field(now, i));
    return g_lastLogin;
}

void Date::storeCurrentDate() {
    Date now = get_date_now();
    for (int i = 0; i < kFieldCount; ++i) VellumFileUtils::saveIntegerDataToSD(kKeys[i], field(now, i));
}

const char* Date::getSdKeyByIndex(int index) {
    return index >= 0 && index < kFieldCount ? kKeys[index] : nullptr;
}

}  // namespace purchase
