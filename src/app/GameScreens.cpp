/*
 * Gives the scene flow a way to make each screen without knowing its class. Main menu, world map
 * and get-lives are factories, run when the screen is asked for; the shop is a layer laid over the
 * running scene, so its callback takes a page and a z.
 */
#include "app/GameScreens.h"

#include "app/MainScene.h"
#include "dialogs/GetLifeScene.h"
#include "dialogs/ShopAndGift.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "level/LevelBoardHud.h"
#include "level/SceneFlow.h"
#include "map/LevelsScene.h"

void installGameScreens() {
    installLevelBoardHud();
    using SceneFlow::Screen;
    SceneFlow::install(Screen::MainMenu, [] { return MainScene::createScene(); });
    SceneFlow::install(Screen::WorldMap, [] { return LevelsScene::createScene(); });
    SceneFlow::install(Screen::GetLives, [] { return GetLifeScene::createScene(); });
    SceneFlow::installShop([](int page, int z) {
        ShopAndGift* shop = ShopAndGift::create(page);
        if (!shop) return false;
        eng::Scene* running = eng::Director::getInstance()->getRunningScene();
        // With no scene to hold the shop, the caller is told it did not open.
        if (!running) return false;
        running->addChild(shop, z);
        // The booster page shows only its booster tab.
        if (page == 3 && ShopAndGift::GetshopDelegate) ShopAndGift::GetshopDelegate->setShopBtnshow(false, true, false);
        return true;
    });
}
