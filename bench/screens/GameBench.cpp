/*
 * Builds the whole game in a fixed order for a benchmark program and takes it down again. One flag
 * makes a repeated set-up, or a teardown without a set-up, do nothing. The folder made for the
 * store is remembered so that teardown can delete it.
 */
#include "GameBench.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/AppDelegate.h"
#include "app/GameScreens.h"
#include "board/GameRandom.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "level/OpenLevel.h"

namespace bench {

namespace {

bool g_ready = false;
std::string g_store;

}  // namespace

void setUpGame() {
    if (g_ready) return;
    g_ready = true;
    eng::setLogSink([](const std::string&) {});
    SDL_Init(SDL_INIT_EVENTS);
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    std::string pattern = (std::filesystem::temp_directory_path() / "osr-bench-XXXXXX").string();
    // mkdtemp writes the final name over the Xs, hence the writable string. If it fails, g_store
    // stays empty and teardown removes no folder.
    if (char* made = mkdtemp(pattern.data())) g_store = made;
    eng::UserDefault::setDataDirectory(g_store);
    AppDelegate::setUpEngine({std::string(OSR_RESOURCES_DIR) + "/"});
    // The level's display, the map and the menus, as the game links them.
    installGameScreens();
    AppDelegate::startGameServices();
    GameRandom::setFixedSeed(1);
    preloadLevelArt();
}

void tearDownGame() {
    if (!g_ready) return;
    eng::releaseEngineResources();
    std::error_code ec;
    if (!g_store.empty()) std::filesystem::remove_all(g_store, ec);
    IMG_Quit();
    SDL_Quit();
    g_ready = false;
}

}  // namespace bench
