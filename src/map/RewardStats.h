// How the map's free rewards are reported to the host's statistics: where an
// item came from and which item it was (boosters by their bar number).
#pragma once

#include <string>

namespace rewardstats {

constexpr int kFromDaily = 1;
constexpr int kFromWheel = 2;

constexpr int kCoins = 0;
constexpr int kLifeBottle = 6;
constexpr int kMovesBottle = 7;

// Spending coins on a paid spin.
constexpr int kSpinCost = 6;

// The bar number (1 to 5) of a booster's stock name, 0 for anything else.
int boosterItem(const std::string& stockName);

// Statistics_GetFreeProp for a booster of that stock name.
void reportBooster(int source, const std::string& stockName, int amount);

}  // namespace rewardstats
