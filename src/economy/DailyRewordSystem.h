// The daily sign-in: decides once per process whether today is a new login
// day, counts login days and remembers whether today's reward was taken. Also
// the generic credit of coins and props that every reward in the game uses.
// The calendar dialog that shows and grants the reward is DailyRewardLayer.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "economy/DailyRewordData.h"

namespace purchase {

class DailyRewordSystem {
public:
    static int reward_cycle;
    static int day_index;
    static std::vector<DailyRewordData*> _rewordDateArray;
    static std::string daily_type;
    static std::string daily_kind;
    static int daily_count;
    static bool _hasAlreadyGetDailyReword;

    // The start-up decision; false (and nothing decided) when the records do
    // not match the cycle. `lastLeft` is the stored moment as it was before
    // this launch stored the present (the two-argument form reads it now).
    static bool init(const std::vector<DailyRewordData*>& records, int cycle);
    static bool init(const std::vector<DailyRewordData*>& records, int cycle, time_t lastLeft);
    static int getRewordDay() { return day_index; }
    static int getRewordDaysCycle() { return reward_cycle; }
    static bool hasAlreadyGetDailyRewards() { return _hasAlreadyGetDailyReword; }
    // Marks today's reward as taken (stored at once) and answers its count.
    static int getTodayReward();
    static void pullDownDailyRewordStuffs() { getTodayReward(); }
    // The configured record of a login day, the cycle repeating; false when
    // there is none.
    static bool getDailyRewordStuffs(int day, std::string& type, std::string& kind, int& count);

    // "coins": n coins of `kind`; "props": addProps(kind, n); anything else
    // nothing.
    static void extraReword(const std::string& type, const std::string& kind, int n);
    static void rewardCoins(const std::string& kind, int n) { extraReword("coins", kind, n); }
    static void rewardProps(const std::string& name, int n) { extraReword("props", name, n); }

    static void reset();  // tests
};

}  // namespace purchase
