// Reading the economy file: every value, the ordering rules, and missing parts
// switching only their own subsystem off.
#include <gtest/gtest.h>

#include "EconomyTest.h"
#include "economy/ConfigSystem.h"
#include "engine/SpriteFrameCache.h"

using purchase::ConfigSystem;

namespace {

// The base fixture puts the economy folder on the search path, which is why the tests can name
// bare files such as sparse.plist.
class Config : public EconomyTest {};

TEST_F(Config, ReadsEverySection) {
    ConfigSystem* config = ConfigSystem::LoadConfig("economy.plist", "economy.png");
    ASSERT_EQ(config, ConfigSystem::getInstance());
    // Only the tail of the path is compared, since the bare name was resolved through the search
    // path and the folder before it depends on the machine.
    EXPECT_NE(config->getPlistPath().find("fixtures/economy/economy.plist"), std::string::npos);
    EXPECT_NE(config->getTexturePath().find("fixtures/economy/economy.png"), std::string::npos);
    EXPECT_DOUBLE_EQ(config->getConfigVerison(), 2.5);

    EXPECT_TRUE(config->isLifeSystemActive());
    EXPECT_EQ(config->getDefaultMaxLivesSpace(), 5);
    EXPECT_EQ(config->getDefaultOneLifeTime(), 300);
    EXPECT_EQ(config->getPurchaseMaxLivesSpace(), 8);
    EXPECT_EQ(config->getUnLimitedLivesTime(), 3600);
    EXPECT_EQ(config->getInitLives(), 3);

    // "cycle" is text in the fixture; day "4" lies beyond the cycle.
    EXPECT_TRUE(config->isDailyRewordSystemActive());
    EXPECT_EQ(config->getDailyRewordCycle(), 3);
    const auto days = config->getDailyRewordDateArray();
    // An assertion that stops the test, because the lines below index the three days.
    ASSERT_EQ(days.size(), 3u);
    EXPECT_EQ(days[0]->type, "props");
    EXPECT_EQ(days[0]->kind, "SHOVEL");
    EXPECT_EQ(days[1]->kind, "coins");
    EXPECT_EQ(days[1]->count, 10);
    EXPECT_EQ(days[2]->kind, "FULL_LIFE");

    EXPECT_TRUE(config->isPropSystemActive());
    const auto props = config->getPropDateArray();
    std::vector<std::string> names;
    for (const auto* prop : props) names.push_back(prop->name);
    // The records come in alphabetical order of name. The fixed indices below rest on that: 0 is
    // ADD_FIVE_MOVE, 2 FULL_LIFE, 3 KETTLE, 5 SHOVEL and 6 UNLIMITED_LIFE, so a prop added to the
    // fixture can shift them.
    EXPECT_EQ(names, (std::vector<std::string>{"ADD_FIVE_MOVE", "BOMB", "FULL_LIFE", "KETTLE", "MORE_LIVES", "SHOVEL",
                                               "UNLIMITED_LIFE"}));
    const purchase::PropDate& kettle = *props[3];
    EXPECT_DOUBLE_EQ(kettle.price, 29.9);  // kept as configured; purchases truncate
    EXPECT_EQ(kettle.purchaseWay, "coins");
    EXPECT_EQ(kettle.purchaseCount, 1);
    const purchase::PropDate& shovel = *props[5];
    EXPECT_EQ(shovel.initCount, 2);
    EXPECT_FALSE(shovel.realTime || shovel.isPurchaseLives || shovel.isPurchaseUnlimitedLives ||
                 shovel.isPurchaseMaxLivesSpace);
    EXPECT_TRUE(props[0]->realTime);
    // One prop may carry several effects: FULL_LIFE both gives lives and raises the capacity.
    EXPECT_TRUE(props[2]->isPurchaseLives && props[2]->isPurchaseMaxLivesSpace);
    EXPECT_TRUE(props[6]->isPurchaseUnlimitedLives);

    EXPECT_TRUE(config->isVirtualCoinsSystemActive());
    const eng::ValueMap& shops = config->getCoinShopValueMapArray();
    ASSERT_EQ(shops.size(), 1u);
    EXPECT_EQ(eng::valueForKey(shops, "shop")["name"].asString(), "coins");

    // Numeric keys in numeric order ("10" after "3"), others after them.
    EXPECT_TRUE(config->isSpinWheelActive());
    // The weights are not sorted by size; each must stay at the place of its sector, since the
    // wheel pairs the two lists by position.
    EXPECT_EQ(config->getProbArr(), (std::vector<int>{30, 60, 4, 5, 1}));

    // The same file is the sheet of the economy's pictures.
    EXPECT_NE(eng::SpriteFrameCache::getInstance().findSpriteFrame("econ_coin.png"), nullptr);
    // A complete file must load without a single complaint.
    EXPECT_EQ(logCount("ConfigSystem"), 0);
}

TEST_F(Config, MissingPartsLogOneLineAndStayInactive) {
    ConfigSystem* config = ConfigSystem::LoadConfig("sparse.plist", "economy.png");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(logCount("\"LifeSystem\" section"), 1);
    // One faulty day turns the whole sign-in off, and the list of days is empty below rather than
    // cut short.
    EXPECT_EQ(logCount("\"DailyRewordSystem\" day \"2\""), 1);
    EXPECT_EQ(logCount("\"AllProps\""), 1);
    EXPECT_EQ(logCount("\"AllShops\""), 1);
    EXPECT_EQ(logCount("SpinWheel"), 0);  // inactive is not missing

    EXPECT_FALSE(config->isLifeSystemActive());
    // Zero is what the getter answers for an inactive section, and it is the value the foreground
    // catch-up at the end of this test has to cope with.
    EXPECT_EQ(config->getDefaultOneLifeTime(), 0);
    EXPECT_FALSE(config->isDailyRewordSystemActive());
    EXPECT_TRUE(config->getDailyRewordDateArray().empty());
    EXPECT_FALSE(config->isPropSystemActive());
    EXPECT_TRUE(config->getPropDateArray().empty());
    EXPECT_FALSE(config->isVirtualCoinsSystemActive());
    // An inactive wheel ignores its probabilities.
    EXPECT_FALSE(config->isSpinWheelActive());
    EXPECT_TRUE(config->getProbArr().empty());
    EXPECT_DOUBLE_EQ(config->getConfigVerison(), 0.0);

    // The launch goes on with whatever is left.
    ConfigSystem::destroyInstance();
    EXPECT_TRUE(start("sparse.plist"));
    // With the life section inactive an attempt is free and always granted.
    EXPECT_TRUE(purchaseAPI::costOneLife());
    // With the props inactive a count reads as 0 and using one fails, without a crash or a stop.
    EXPECT_EQ(purchaseAPI::getPropsNub("SHOVEL"), 0);
    EXPECT_FALSE(purchaseAPI::useProps("SHOVEL"));
    // Returning from the background recreates lives without a time per life;
    // the catch-up must not divide by it.
    purchaseAPI::enterBackGround();
    GameClock::advance(1000);
    purchaseAPI::enterForeGround();
    // Two seconds let the recreated life timer tick as well, not just the catch-up.
    step(2.0f);
    EXPECT_TRUE(purchaseAPI::costOneLife());
}

// Two degrees of loss: a file without its economy dictionary, then no file at all.
TEST_F(Config, WithoutTheEconomyDictionaryOrFileNothingRuns) {
    ConfigSystem* config = ConfigSystem::LoadConfig("no_cfg.plist", "economy.png");
    EXPECT_EQ(logCount("\"cfg_purchase\""), 1);
    EXPECT_EQ(logCount("section"), 0);  // one line, not one per section
    EXPECT_FALSE(config->isLifeSystemActive() || config->isDailyRewordSystemActive() ||
                 config->isPropSystemActive() || config->isVirtualCoinsSystemActive() ||
                 config->isSpinWheelActive());
    EXPECT_DOUBLE_EQ(config->getConfigVerison(), 1.0);

    ConfigSystem::destroyInstance();
    // The count further down must come from the second start alone.
    clearLog();
    // A file that cannot be found makes the start answer false, while the sparse file above still
    // answers true. Even so, the config instance exists and can be asked, and lives are free.
    EXPECT_FALSE(start("missing.plist"));
    EXPECT_FALSE(ConfigSystem::getInstance()->isPropSystemActive());
    EXPECT_EQ(logCount("missing.plist"), 1);
    EXPECT_TRUE(purchaseAPI::costOneLife());
}

// Values no game could run with are refused with a line in the log.
TEST_F(Config, OutOfRangeValuesAreLoggedAndReplaced) {
    // Only the first match of each text is replaced, so each one carries enough around the number
    // to hit the intended entry: the closing tags after 50 pick the coins' starting balance, and
    // the key before 2 picks the shovel's count.
    const std::vector<std::pair<std::string, std::string>> edits = {
        {"defaultMaxLives</key><integer>5", "defaultMaxLives</key><integer>-5"},
        {"<integer>50</integer></dict>", "<integer>-100</integer></dict>"},
        {"initCount</key><integer>2<", "initCount</key><integer>-2<"},
    };
    // The edited copy lies in the test's folder and is passed by full path, while the picture is
    // still found through the search path.
    const std::string path = variant("economy.plist", edits);
    ASSERT_TRUE(purchaseAPI::initPurchaseSystem(path, "economy.png"));
    // A refused capacity gets the fallback, whereas refused starting counts become 0.
    EXPECT_EQ(ConfigSystem::getInstance()->getDefaultMaxLivesSpace(), ConfigSystem::kFallbackMaxLives);
    // A new player starts with full lives, so the replaced capacity shows here too, not the
    // initLives of 3 in the file.
    EXPECT_EQ(purchaseAPI::getCurLives(), ConfigSystem::kFallbackMaxLives);
    EXPECT_EQ(purchaseAPI::getCoinsCounts("coins"), 0);
    EXPECT_EQ(purchaseAPI::getPropsNub("SHOVEL"), 0);
    // The log line names the key and the refused value, and the value is what tells the two
    // initCount entries apart.
    EXPECT_EQ(logCount("\"defaultMaxLives\" = -5"), 1);
    EXPECT_EQ(logCount("\"initCount\" = -100"), 1);
    EXPECT_EQ(logCount("\"initCount\" = -2"), 1);
}

TEST_F(Config, LoadedOnceForTheProcess) {
    ConfigSystem* first = ConfigSystem::LoadConfig("economy.plist", "economy.png");
    const auto props = first->getPropDateArray();
    EXPECT_EQ(ConfigSystem::LoadConfig("sparse.plist", "economy.png"), first);
    EXPECT_EQ(logCount("already loaded"), 1);
    // This compares the pointers, not the contents. The sparse file has no props, so a reload
    // would leave the list empty, and records rebuilt with equal values would most likely differ
    // in address.
    EXPECT_EQ(first->getPropDateArray(), props);  // records others point at survive
}

TEST_F(Config, ShippedFileHasEverySectionActive) {
    const std::string shipped = OSR_RESOURCES_DIR "/purchaseConf/default.plist";
    // A checkout without the shipped file skips the test instead of failing it.
    if (!eng::FileUtils::getInstance().isFileExist(shipped)) GTEST_SKIP() << "no shipped economy file yet";
    ConfigSystem* config = ConfigSystem::LoadConfig(shipped, OSR_RESOURCES_DIR "/purchaseConf/default.png");
    EXPECT_TRUE(config->isLifeSystemActive());
    EXPECT_TRUE(config->isDailyRewordSystemActive());
    EXPECT_TRUE(config->isPropSystemActive());
    EXPECT_TRUE(config->isVirtualCoinsSystemActive());
    EXPECT_TRUE(config->isSpinWheelActive());
    // The time per life must be positive, as the catch-up divides the time away by it.
    EXPECT_GT(config->getDefaultOneLifeTime(), 0);
    // Every day of the cycle needs its own record; with a cycle of 3, exactly three must have been
    // read.
    EXPECT_EQ(int(config->getDailyRewordDateArray().size()), config->getDailyRewordCycle());
    EXPECT_EQ(logCount("ConfigSystem"), 0);
    // The props the game's callers name.
    std::vector<std::string> names;
    for (const auto* prop : config->getPropDateArray()) names.push_back(prop->name);
    // Callers look props up by these strings, so a renamed or dropped entry in the file is caught
    // here, with the name in the message.
    for (const char* name : {"SHOVEL", "BOMB", "BULLDOZER", "KETTLE", "NEST", "ADD_FIVE_MOVE", "ADD_FIFTEEN_MOVE",
                             "FULL_LIFE", "UNLIMITED_LIFE"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

}  // namespace
