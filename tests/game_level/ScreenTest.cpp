/*
 * Prepares what the screens need to run without the shipped pictures and level table. SetUp lets
 * the board fixture go first, then adds search paths, fills the frame cache with placeholders,
 * starts recording host calls and writes the level table into the temporary folder. Recorded calls
 * gather in m_hostCalls, which hostCalled searches. The economy is not part of SetUp: a test that
 * depends on lives or coins calls startEconomy before it opens a screen.
 */
#include "ScreenTest.h"

#include <fstream>

#include "economy/LifeSystem.h"
#include "economy/purchaseAPI.h"
#include "engine/FileUtils.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "host/HostBackend.h"
#include "storage/VellumFileUtils.h"

namespace {

// A frame name as the screens ask for it, with the size the frame reports.
struct Picture {
    const char* name;
    float w, h;
};

// The panel pictures at their shipped sizes (the layout follows them); each is
// one small placeholder texture.
const Picture kPictures[] = {
    {"Tipshow.png", 600, 680},        {"top_dengji.png", 380, 100},     {"bottom_diban.png", 520, 140},
    {"star1.png", 100, 100},          {"star2.png", 100, 100},          {"star3.png", 100, 100},
    {"star1_2.png", 100, 100},        {"star2_2.png", 100, 100},        {"star3_2.png", 100, 100},
    {"target.png", 120, 36},          {"Span_btn1.png", 220, 90},       {"Span_btn2.png", 220, 90},
    {"btn_cancel1.png", 64, 64},      {"btn_cancel2.png", 64, 64},      {"huifu.png", 200, 84},
    {"huifu1.png", 200, 84},          {"chongwan.png", 200, 84},        {"chongwan1.png", 200, 84},
    {"gou.png", 40, 40},              {"xiaocha.png", 40, 40},          {"h1.png", 8, 8},
    {"Tip_lives_target.png", 620, 640}, {"Txt_Continue.png", 420, 80},  {"+5bu.png", 240, 96},
    {"+5bu2.png", 240, 96},           {"beijing1.jpg", 800, 1280},      {"beijing2.jpg", 800, 1280},
};

}  // namespace

void ScreenTest::SetUp() {
    BoardTest::SetUp();
    auto& files = eng::FileUtils::getInstance();
    files.addSearchPath(OSR_FIXTURES_DIR "/economy", true);
    files.addSearchPath(OSR_RESOURCES_DIR "/fonts", true);
    // 8 x 8 pixels of 4 bytes each, 256 bytes, all with the same value.
    std::vector<uint8_t> pixels(8 * 8 * 4, 200);
    eng::Texture2D* texture = eng::Texture2D::createWithPixels(8, 8, pixels, "test:panel");
    auto& cache = eng::SpriteFrameCache::getInstance();
    // Every frame shares the one 8 x 8 texture but gives the listed size as its original size, so
    // layout sums work out as with the real picture.
    for (const Picture& p : kPictures)
        cache.addSpriteFrame(
            eng::SpriteFrame::create(texture, eng::Rect(0, 0, 8, 8), false, eng::Vec2::ZERO, eng::Size(p.w, p.h)),
            p.name);
    // The observer keeps a pointer to this fixture and stores each call as a line of text.
    host::setCallObserver([this](const HostCall& call) { m_hostCalls.push_back(host::describe(call)); });
    writeLevelTable();
}

void ScreenTest::writeLevelTable() {
    std::ofstream out(tempDir() + "/levels.plist");
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n";
    // Keys run from level0 to kLevelCount - 1, all with the same record.
    for (int i = 0; i < Level::kLevelCount; ++i)
        out << "<key>level" << i << "</key><dict><key>move</key><string>20</string><key>pos</key><string>{0,0}"
            << "</string><key>show</key><string>11:20,21:20,31:20,41:20</string><key>targets</key>"
            << "<string>11:30,21:20</string></dict>\n";
    out << "</dict></plist>\n";
}

void ScreenTest::startEconomy(int lives, int coins) {
    ASSERT_TRUE(purchaseAPI::initPurchaseSystem("economy.plist", "economy.png"));
    // Adds the difference to reach an exact count: with 5 lives present and 3 wanted it adds -2.
    // Coins are handled the same way.
    purchase::LifeSystem::getInstance()->addLives(lives - purchaseAPI::getCurLives());
    purchaseAPI::rewardCoins("coins", coins - purchaseAPI::getCoinsCounts("coins"));
}

void ScreenTest::tap(eng::Node* node) {
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_NE(node, nullptr);
    tapNode(node);
}

bool ScreenTest::hostCalled(const std::string& line) const { return hasCall(m_hostCalls, line); }

int ScreenTest::storedInt(const std::string& key, int fallback) {
    return VellumFileUtils::getIntegerDataFromSD(key.c_str(), fallback);
}
