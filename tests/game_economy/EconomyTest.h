// Economy tests: the fixture economy file on the search path, started the way
// the launch starts it, and restarts that keep only what reached the disk.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "GameTest.h"
#include "economy/purchaseAPI.h"
#include "engine/FileUtils.h"
#include "storage/GameClock.h"
#include "storage/PurchaseVellumFileUtils.h"

class EconomyTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        eng::FileUtils::getInstance().addSearchPath(OSR_FIXTURES_DIR "/economy", true);
    }

    static bool start(const std::string& plist = "economy.plist") {
        return purchaseAPI::initPurchaseSystem(plist, "economy.png");
    }

    // The process ends without a save point and starts again at the same
    // moment: memory is gone, the store is read back from disk.
    void restart(const std::string& plist = "economy.plist") {
        const time_t moment = GameClock::now();
        resetGameSingletons();
        GameClock::setNow(moment);
        reloadStore();
        start(plist);
    }

    // A copy of a fixture with text replaced, in the test's folder; answers
    // its full path.
    std::string variant(const std::string& fixture, const std::vector<std::pair<std::string, std::string>>& edits) {
        std::string text = eng::FileUtils::getInstance().getStringFromFile(fixture);
        for (const auto& [from, to] : edits) {
            const size_t at = text.find(from);
            EXPECT_NE(at, std::string::npos) << from;
            if (at != std::string::npos) text.replace(at, from.size(), to);
        }
        const std::string path = tempDir() + "/" + fixture;
        FILE* file = std::fopen(path.c_str(), "w");
        std::fputs(text.c_str(), file);
        std::fclose(file);
        return path;
    }

    static int stored(const char* name, int fallback = -12345) {
        return purchase::VellumFileUtils::getIntegerDataFromSD(name, fallback);
    }
    static void store(const char* name, int value) { purchase::VellumFileUtils::saveIntegerDataToSD(name, value); }

    int logCount(const std::string& text) const {
        int n = 0;
        for (const std::string& line : logLines())
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }
};
