// The game's application delegate: what happens at launch and when the
// window goes to the background or comes back.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Application.h"

class AppDelegate : public eng::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // What every launch sets up before its first scene: the view, the
    // resource folders (in search order) and the frame rate. The playtest
    // runner calls it too and then opens a level itself.
    static void setUpEngine(const std::vector<std::string>& resourceFolders);
    // What a launch starts once the store is reachable: the economy, and
    // legacy gold moved into coins.
    static void startGameServices();
    // The loading screen, which leads on to the main menu; `shown` runs
    // once it has been on screen for a frame.
    static void runFirstScene(std::function<void()> shown = {});
    // The launch's game services, if they are still waiting for the loading
    // screen's first frame: a save on the way to the background needs them.
    static void startDueServices();
    // The shipped content's folders, in search order (those that exist).
    static std::vector<std::string> shippedResourceFolders();
};
