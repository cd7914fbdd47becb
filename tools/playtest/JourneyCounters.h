// What a journey watches in the saved game: coins, lives and their capacity,
// the boosters and bottles in stock, the current level and each level's
// stars, by name. Read either as the running game sees them, or straight from
// the store as the next launch will find them.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace playtest {

using Counters = std::map<std::string, long>;

// Names of the counters that are not a level's stars.
inline constexpr const char* kCoins = "coins";
inline constexpr const char* kLives = "lives";
inline constexpr const char* kCapacity = "capacity";
inline constexpr const char* kLevel = "level";
inline constexpr const char* kLifeBottles = "bottle.life";
inline constexpr const char* kMovesBottles = "bottle.moves";
// A booster's stock is "stock.<its stock name>", a level's stars "stars.<n>".
std::string stockCounter(const std::string& stockName);
std::string starsCounter(int level);

// As the running game sees them (the economy started).
Counters gameCounters();
// As the store on disk holds them, read before the economy starts.
Counters storedCounters();

// {"coins":120,"lives":5,...}
std::string countersJson(const Counters& c);
std::optional<Counters> parseCountersJson(const std::string& object);

// After minus before, for the counters that differ (absent counts as 0).
Counters difference(const Counters& before, const Counters& after);
// "coins -30, stock.hammer +1"; "nothing" when empty.
std::string describeDifference(const Counters& diff);

// What must hold of any set of counters: nothing negative, lives within their
// capacity. Answers the broken rule.
std::optional<std::string> checkBounds(const Counters& c);
// Stars and the current level never go down.
std::optional<std::string> checkProgressKept(const Counters& before, const Counters& after);

}  // namespace playtest
