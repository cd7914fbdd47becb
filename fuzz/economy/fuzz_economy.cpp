// The economy's configuration on arbitrary bytes, read for what it means: the
// economy starts from it and is used as a player would (lives spent, coins,
// boosters bought and used, the daily reward, going to the background and
// back). Nothing may crash, hang, overflow or read out of bounds, and no
// count may go below zero.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "economy/purchaseAPI.h"
#include "engine/FileUtils.h"
#include "engine/Resets.h"
#include "engine/UserDefault.h"

namespace {

// The fuzzer's own folder for the file and the store, removed at exit.
std::string g_folder;

void removeFolder() {
    std::error_code ec;
    std::filesystem::remove_all(g_folder, ec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        // In memory where the machine offers it: every store write is flushed with an fsync.
        std::error_code ec;
        const std::filesystem::path shm = "/dev/shm";
        const std::filesystem::path root =
            std::filesystem::is_directory(shm, ec) && access(shm.c_str(), W_OK | X_OK) == 0
                ? shm
                : std::filesystem::temp_directory_path();
        std::string pattern = (root / "osr-fuzz-economy-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        g_folder = pattern;
        std::atexit(removeFolder);
        eng::FileUtils::getInstance().setSearchPaths({g_folder + "/"});
        return true;
    }();
    (void)ready;

    const std::string plist = g_folder + "/default.plist";
    std::ofstream(plist, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), long(size));
    std::error_code ec;
    std::filesystem::remove_all(g_folder + "/store", ec);
    std::filesystem::create_directories(g_folder + "/store", ec);
    eng::UserDefault::setDataDirectory(g_folder + "/store");

    purchaseAPI::initPurchaseSystem(plist, "default.png");
    for (int i = 0; i < 3; ++i) purchaseAPI::costOneLife();
    if (purchaseAPI::getCurLives() < 0) __builtin_trap();
    int minutes = 0, seconds = 0;
    purchaseAPI::getCurDisplayTime(minutes, seconds);
    for (const std::string& kind : purchaseAPI::getCoinKindNames()) {
        purchaseAPI::rewardCoins(kind, 50);
        if (purchaseAPI::getCoinsCounts(kind) >= 20) purchaseAPI::costCoins(kind, 20);
        if (purchaseAPI::getCoinsCounts(kind) < 0) __builtin_trap();
    }
    for (const std::string& name : purchaseAPI::getPropKindNames()) {
        (void)purchaseAPI::getPropPrice(name);
        (void)purchaseAPI::getPropPurchaseWay(name);
        purchaseAPI::rewardProps(name, 1);
        purchaseAPI::useProps(name);
        purchaseAPI::buyProps(name);
        if (purchaseAPI::getPropsNub(name) < 0) __builtin_trap();
    }
    if (!purchaseAPI::hasAlreadyGetDailyRewords()) purchaseAPI::pullDownDailyRewordStuffs();
    const int cycle = purchaseAPI::getRewordDaysCycle();
    for (int day = -1; day <= cycle + 1 && day < 64; ++day) {
        std::string type, kind;
        int count = 0;
        purchaseAPI::getDailyRewordStuffs(day, type, kind, count);
    }
    (void)purchaseAPI::getTodayReward();
    purchaseAPI::enterBackGround();
    purchaseAPI::enterForeGround();
    (void)purchaseAPI::getConfigVerison();

    // The game's singletons back to none, the engine kept.
    eng::resetGroupsBefore(eng::reset_order::kEngineFirst);
    return 0;
}
