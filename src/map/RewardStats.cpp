/*
 * Turns a booster's stock name into its bar number by searching the tool table, and passes that
 * number on to the host's statistics.
 */
#include "map/RewardStats.h"

#include "board/BoosterTools.h"
#include "host/MyJniHelper.h"

namespace rewardstats {

int boosterItem(const std::string& stockName) {
    for (int tool = 1; tool <= booster::kCount; ++tool)
        if (stockName == booster::tool(tool).stockName) return tool;
    return 0;
}

void reportBooster(int source, const std::string& stockName, int amount) {
    MyJniHelper::Statistics_GetFreeProp(source, boosterItem(stockName), amount);
}

}  // namespace rewardstats
