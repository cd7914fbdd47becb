#include "economy/VirtualCoinSystem.h"
#include "engine/Resets.h"

#include <algorithm>
#include <climits>

#include "storage/PurchaseVellumFileUtils.h"

namespace purchase {

std::vector<std::string> _coinKindNames;
namespace {
const eng::ResetRegistrar g_coinsReset(
    "coin kinds", [] { VirtualCoinSystem::reset(); }, eng::reset_order::kGame,
    [] { return eng::describeValues(_coinKindNames.size()); });
}  // namespace

std::string VirtualCoinSystem::getSdKeyByKind(const std::string& kind) {
    return "PURCHASE_SD_KEY_VIRTUAL_COIN_SYS_" + kind + "_COIN_COUNT";
}

void VirtualCoinSystem::startVirtualSystem(const eng::ValueMap& allShops) {
    _coinKindNames.clear();
    for (const auto& [entryKey, shop] : allShops) {
        const int initCount = shop["initCount"].asInt();
        const std::string name = shop["name"].asString();
        _coinKindNames.push_back(name);
        const std::string key = getSdKeyByKind(name);
        if (VellumFileUtils::getIntegerDataFromSD(key.c_str(), initCount) == initCount)
            VellumFileUtils::saveIntegerDataToSD(key.c_str(), initCount);
    }
}

int VirtualCoinSystem::getCoinsCounts(const std::string& kind) {
    return VellumFileUtils::getIntegerDataFromSD(getSdKeyByKind(kind).c_str(), 0);
}

bool VirtualCoinSystem::costCoins(const std::string& kind, int n) {
    const long long left = (long long)getCoinsCounts(kind) - n;
    if (left < 0) return false;
    VellumFileUtils::saveIntegerDataToSD(getSdKeyByKind(kind).c_str(), int(left));
    return true;
}

void VirtualCoinSystem::addCoins(const std::string& kind, int n) {
    // Saturates rather than wrapping at the ends of the stored integer.
    const long long sum = std::clamp<long long>((long long)getCoinsCounts(kind) + n, INT_MIN, INT_MAX);
    VellumFileUtils::saveIntegerDataToSD(getSdKeyByKind(kind).c_str(), int(sum));
}

void VirtualCoinSystem::reset() { _coinKindNames.clear(); }

}  // namespace purchase
