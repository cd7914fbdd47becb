// A moment in broken-down local time, and the stored moment the game was last
// left, which the lives' catch-up and the daily reward compare with the
// present. The present always comes from GameClock.
#pragma once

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
    static void storeCurrentDate();
    // The store key of field i (0 year ... 5 second), nothing for others.
    static const char* getSdKeyByIndex(int index);
};

}  // namespace purchase
