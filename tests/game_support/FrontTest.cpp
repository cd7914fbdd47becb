/*
 * Prepares the front screens on top of the board fixture: it sets up the engine's content folders,
 * writes a level table, records host calls as text and takes over the loading screen's image
 * requests. Requests wait in the fake loader until deliver answers them in order, so a test
 * decides when loading advances. The store helpers write single values for a screen to find.
 */
#include "FrontTest.h"

#include <fstream>

#include "app/AppDelegate.h"
#include "app/LoadingScene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/UserDefault.h"
#include "host/HostBackend.h"
#include "map/LevelsScene.h"
#include "storage/VellumFileUtils.h"

void FrontTest::SetUp() {
    BoardTest::SetUp();
    // The test's own level files first, then the board fixtures, then the
    // shipped content in its folders.
    AppDelegate::setUpEngine({tempDir() + "/", std::string(OSR_FIXTURES_DIR) + "/board/",
                              std::string(OSR_RESOURCES_DIR) + "/"});
    writeLevelTable();
    host::setCallObserver([this](const HostCall& call) { m_hostCalls.push_back(host::describe(call)); });
    // Nothing is loaded here: name and callback are only queued, so the loading screen waits until
    // deliver runs the callback.
    LoadingScene::setImageRequester([this](const std::string& name, std::function<void(eng::Texture2D*)> arrived) {
        m_loader.pending.emplace_back(name, std::move(arrived));
    });
}

void FrontTest::writeLevelTable() {
    std::ofstream out(tempDir() + "/levels.plist");
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n";
    for (int n = 1; n <= Level::kLevelCount; ++n) {
        // 100 units apart, up from 200 above the bottom of the map.
        const int up = 200 + (n - 1) * 100;
        // The height is subtracted because y is written from the top, and the base changes after
        // level 95. Level 1 gets 11520 - 200 = 11320, level 95 gets 11520 - 9600 = 1920 and level
        // 96 gets 15360 - 9700 = 5660.
        const int y = (n <= 95 ? 11520 : 15360) - up;
        // Keys count from zero, so level 1 is stored as "level0". The x position cycles through
        // 350, 450, 550 and 250.
        out << "<key>level" << n - 1 << "</key><dict><key>move</key><string>20</string><key>pos</key><string>{"
            << 250 + 100 * (n % 4) << "," << y << "}</string><key>show</key><string>11:20,21:20,31:20,41:20</string>"
            << "<key>targets</key><string>" << (n == 1 ? "11:3" : "11:30,21:20") << "</string></dict>\n";
    }
    out << "</dict></plist>\n";
}

FrontTest::FakeLoader& FrontTest::fakeLoader() { return m_loader; }

void FrontTest::FakeLoader::deliver(size_t n, bool missing) {
    // One white pixel, created on first use and shared by all requests in all tests.
    static eng::RefPtr<eng::Texture2D> texture(
        eng::Texture2D::createWithPixels(1, 1, std::vector<uint8_t>(4, 255), "test:arrived"));
    // Stops early when nothing is waiting, so n may be larger than the queue. Answered requests
    // stay in pending, and delivered is the index of the next one.
    for (; n > 0 && delivered < pending.size(); --n) pending[delivered++].second(missing ? nullptr : texture.get());
}

eng::Vec2 FrontTest::nodeOnScreen(int level) {
    const eng::Node* node = LevelsScene::LevelsScene_delegate ? LevelsScene::LevelsScene_delegate->levelNode(level)
                                                              : nullptr;
    // Without a map or such a node the answer is a point far off the screen, so a position check
    // fails instead of crashing.
    return node ? node->convertToWorldSpaceAR(eng::Vec2::ZERO) : eng::Vec2(-1000, -1000);
}

void FrontTest::storeInt(const std::string& key, int value) { VellumFileUtils::saveIntegerDataToSD(key.c_str(), value); }

void FrontTest::storeBool(const std::string& key, bool value) {
    eng::UserDefault::getInstance()->setBoolForKey(key, value);
}
