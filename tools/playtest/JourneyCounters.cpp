/*
 * Turns the saved game into a map from names to numbers, then compares, prints and checks such
 * maps. One reader asks the running economy and the other asks the store, both under the same
 * names, so their results can be compared directly. An entry missing from the store stays out of
 * the map instead of reading as 0. The map is sorted by name, which gives equal counters the same
 * JSON text, as a replay needs.
 */
#include "JourneyCounters.h"

#include "JsonLine.h"
#include "board/BoosterTools.h"
#include "economy/LifeSystem.h"
#include "economy/PropSystem.h"
#include "economy/VirtualCoinSystem.h"
#include "economy/purchaseAPI.h"
#include "engine/UserDefault.h"
#include "level/Level.h"
#include "storage/Progress.h"
#include "storage/PropSystemZOP.h"
#include "storage/PurchaseVellumFileUtils.h"

namespace playtest {

namespace {

// The bottles' own entries, which the next launch reads back.
constexpr const char* kLifeBottleKey = "bottle_life_num";
constexpr const char* kMovesBottleKey = "bottle_move_num";
// Passed as the default value, so that an entry never written can be told from a stored 0.
constexpr int kAbsent = -1;

// Level and stars come through Progress for both readers. A level without stars gets no entry, and
// the comparisons read that as 0.
void addProgress(Counters& c) {
    c[kLevel] = Progress::currentLevel();
    for (int level = 1; level <= Level::kLevelCount; ++level)
        if (const int stars = Progress::storedStars(level); stars > 0) c[starsCounter(level)] = stars;
}

// A stored number, left out when the entry was never written.
void addStored(Counters& c, const std::string& name, const std::string& key) {
    const int value = purchase::VellumFileUtils::getIntegerDataFromSD(key.c_str(), kAbsent);
    if (value != kAbsent) c[name] = value;
}

}  // namespace

std::string stockCounter(const std::string& stockName) { return "stock." + stockName; }
std::string starsCounter(int level) { return "stars." + std::to_string(level); }

Counters gameCounters() {
    Counters c;
    c[kCoins] = purchaseAPI::getCoinsCounts("coins");
    c[kLives] = purchaseAPI::getCurLives();
    c[kCapacity] = purchaseAPI::getCurMaxLivesSpace();
    // Tools are numbered from 1 up to and including kCount.
    for (int tool = 1; tool <= booster::kCount; ++tool) {
        const char* name = booster::tool(tool).stockName;
        c[stockCounter(name)] = purchaseAPI::getPropsNub(name);
    }
    const PropSystemZOP* bottles = PropSystemZOP::getInstence();
    c[kLifeBottles] = bottles->getBottlelifeNum();
    c[kMovesBottles] = bottles->getBottlemoveNum();
    addProgress(c);
    return c;
}

// Goes by the store's own keys and doesn't ask the economy for coins, lives or boosters, so it can
// run before the economy is started.
Counters storedCounters() {
    Counters c;
    addStored(c, kCoins, purchase::VirtualCoinSystem::getSdKeyByKind("coins"));
    addStored(c, kLives, purchase::LifeSystem::getSdKeyByIndex(0));
    addStored(c, kCapacity, purchase::LifeSystem::getSdKeyByIndex(1));
    for (int tool = 1; tool <= booster::kCount; ++tool) {
        const char* name = booster::tool(tool).stockName;
        addStored(c, stockCounter(name), purchase::PropSystem::getSdKeyByName(name));
    }
    eng::UserDefault* store = eng::UserDefault::getInstance();
    // hasKey keeps an unwritten bottle entry out of the map, as addStored does for the others.
    if (store->hasKey(kLifeBottleKey)) c[kLifeBottles] = store->getIntegerForKey(kLifeBottleKey);
    if (store->hasKey(kMovesBottleKey)) c[kMovesBottles] = store->getIntegerForKey(kMovesBottleKey);
    addProgress(c);
    return c;
}

std::string countersJson(const Counters& c) {
    std::string out = "{";
    for (const auto& [name, value] : c) {
        // A length above 1 means that something already follows the opening brace.
        if (out.size() > 1) out += ',';
        out += "\"" + jsonEscape(name) + "\":" + std::to_string(value);
    }
    return out + "}";
}

// Reads the compact form that countersJson writes, without spaces, and takes names as they stand
// between the quotes. "{}" gives an empty map; a form it can't read gives no value.
std::optional<Counters> parseCountersJson(const std::string& object) {
    if (object.size() < 2 || object.front() != '{' || object.back() != '}') return std::nullopt;
    Counters c;
    size_t at = 1;
    while (at < object.size() - 1) {
        if (object[at] == ',') ++at;
        if (object[at] != '"') return std::nullopt;
        const size_t nameEnd = object.find('"', at + 1);
        if (nameEnd == std::string::npos || object[nameEnd + 1] != ':') return std::nullopt;
        // The text is known to end in a brace, so an end is found. In {"lives":5} the name ends at
        // 7 and the value at 10, which leaves one character, the 5.
        const size_t valueEnd = object.find_first_of(",}", nameEnd + 2);
        const auto value = wholeNumber(std::string_view(object).substr(nameEnd + 2, valueEnd - nameEnd - 2));
        if (!value) return std::nullopt;
        c[object.substr(at + 1, nameEnd - at - 1)] = *value;
        at = valueEnd;
    }
    return c;
}

// From coins 120 to coins 90 and stock.hammer 1 gives coins -30 and stock.hammer +1. The second
// loop catches counters that are gone afterwards, and a 0 on one side equals an absent entry on
// the other.
Counters difference(const Counters& before, const Counters& after) {
    Counters diff;
    auto value = [](const Counters& c, const std::string& name) {
        const auto it = c.find(name);
        return it == c.end() ? 0L : it->second;
    };
    for (const auto& [name, v] : after)
        if (v != value(before, name)) diff[name] = v - value(before, name);
    for (const auto& [name, v] : before)
        if (!after.count(name) && v != 0) diff[name] = -v;
    return diff;
}

std::string describeDifference(const Counters& diff) {
    if (diff.empty()) return "nothing";
    std::string out;
    for (const auto& [name, delta] : diff) {
        if (!out.empty()) out += ", ";
        // A negative number brings its own sign, so just a rise needs one added.
        out += name + (delta > 0 ? " +" : " ") + std::to_string(delta);
    }
    return out;
}

// Answers the first broken rule in name order. The lives rule is skipped when either number is
// missing, as it can be for a store never written.
std::optional<std::string> checkBounds(const Counters& c) {
    for (const auto& [name, value] : c)
        if (value < 0) return name + " is negative (" + std::to_string(value) + ")";
    const auto lives = c.find(kLives), capacity = c.find(kCapacity);
    if (lives != c.end() && capacity != c.end() && lives->second > capacity->second)
        return "lives " + std::to_string(lives->second) + " above their capacity " + std::to_string(capacity->second);
    return std::nullopt;
}

std::optional<std::string> checkProgressKept(const Counters& before, const Counters& after) {
    for (const auto& [name, value] : before) {
        // rfind from position 0 is a test for a prefix. Coins, lives and stock may go down, so
        // they are passed over.
        if (name != kLevel && name.rfind("stars.", 0) != 0) continue;
        const auto it = after.find(name);
        const long now = it == after.end() ? 0 : it->second;
        if (now < value) return name + " went down from " + std::to_string(value) + " to " + std::to_string(now);
    }
    return std::nullopt;
}

}  // namespace playtest
