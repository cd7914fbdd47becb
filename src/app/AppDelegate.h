// The game's application delegate: what happens at launch and when the
// window goes to the background or comes back.
#pragma once

#include "engine/Application.h"

class AppDelegate : public eng::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
