// A moment in broken-down local time, and the stored moment the game was last
// left, which the lives' catch-up and the daily reward compare with the
// present. The present always comes from GameClock.
//
// The stored moment is kept twice: as the six local-time fields every build
// reads, and as seconds since the epoch beside them, so that comparisons do
// not depend on the calendar, the time zone or a daylight-saving change.
#pragma once

#include <ctime>

namespace purchase {

struct Date {
    int second = 0;
    int minute = 0;
    int hour = 0;
    int day = 0;    // of the month, 1-31
    int month = 0;  // 0-11
    int year = 0;   // counted from 1900

    static constexpr int kFieldCount = 6;

    static Date get_date_now();
    // The stored moment; a field never stored takes the present's value. The
    // record is shared and overwritten by the next call.
    static const Date& get_last_login_date();
    // The stored moment as seconds since the epoch: the epoch value when the
    // six fields still describe it, else (fields written by a build that kept
    // no epoch value) the fields read as local time; the present when
    // nothing is stored.
    static time_t lastLeftMoment();
    // Fields and epoch value, in one save.
    static void storeCurrentDate();
    // The store key of field i (0 year ... 5 second), nothing for others.
    static const char* getSdKeyByIndex(int index);

    // A moment's local-time fields.
    static Date fromMoment(time_t moment);
    // Whether a's calendar day (local time) comes before b's.
    static bool dayBefore(const Date& a, const Date& b);
};

}  // namespace purchase
