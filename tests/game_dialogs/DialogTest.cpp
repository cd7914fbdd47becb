/*
 * Prepares the pictures and the economy that the dialog tests run on. Amounts are set by adding
 * the difference to what the store holds, and read back through the same purchaseAPI, so the
 * economy has to be started before any of them is touched. A plain scene then serves as the ground
 * for a dialog.
 */
#include "DialogTest.h"

#include "economy/LifeSystem.h"
#include "economy/purchaseAPI.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"

void DialogTest::SetUp() {
    ScreenTest::SetUp();
    auto& files = eng::FileUtils::getInstance();
    for (const char* folder : {"purchaseConf", "game_dialog", "New_ZOP", "show", "game", "buylives", "bg_dialogtip",
                               "Package", "dailyreward"})
        files.addSearchPath(std::string(OSR_RESOURCES_DIR) + "/" + folder, true);
}

// Differences may be negative: with 5 lives held, asking for 2 adds -3.
void DialogTest::startShippedEconomy(int lives, int coins) {
    ASSERT_TRUE(purchaseAPI::initPurchaseSystem("default.plist", "default.png"));
    purchase::LifeSystem::getInstance()->addLives(lives - purchaseAPI::getCurLives());
    purchaseAPI::rewardCoins("coins", coins - purchaseAPI::getCoinsCounts("coins"));
}

int DialogTest::coins() { return purchaseAPI::getCoinsCounts("coins"); }

int DialogTest::lives() { return purchaseAPI::getCurLives(); }

int DialogTest::stock(const char* name) { return purchaseAPI::getPropsNub(name); }

void DialogTest::setStock(const char* name, int count) {
    purchaseAPI::rewardProps(name, count - stock(name));
}

eng::Scene* DialogTest::runPlainScene() {
    eng::Scene* scene = eng::Scene::create();
    runScene(scene);
    return scene;
}

// A visible node still doesn't count when an ancestor is hidden or it belongs to no scene.
bool DialogTest::isShown(const eng::Node* node) {
    if (!node || !node->getScene()) return false;
    for (const eng::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}
