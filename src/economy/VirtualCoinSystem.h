// Coin balances, one per coin kind of the economy file ("coins" in this game).
// A balance exists only in the store; nothing is cached.
#pragma once

#include <string>
#include <vector>

#include "engine/Value.h"

namespace purchase {

// The coin kinds in the order of the configuration.
extern std::vector<std::string> _coinKindNames;

class VirtualCoinSystem {
public:
    // Lists the kinds and gives a kind never stored before its "initCount";
    // an existing balance is left alone.
    static void startVirtualSystem(const eng::ValueMap& allShops);
    static int getCoinsCounts(const std::string& kind);
    // Refuses (false, nothing changed) when the balance would go below 0.
    static bool costCoins(const std::string& kind, int n);
    // Unbounded either way.
    static void addCoins(const std::string& kind, int n);
    static std::vector<std::string> getCoinKindNames() { return _coinKindNames; }
    static std::string getSdKeyByKind(const std::string& kind);
    static void reset();  // tests
};

}  // namespace purchase
