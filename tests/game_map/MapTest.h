// Fixture for the world map's bars, castle and reward dialogs: the shipped
// economy and pictures, a plain layer standing in for the map with the bars
// over it, and restarts that keep only what reached the disk.
#pragma once

#include <ctime>
#include <string>

#include "ScreenTest.h"

class MapHud;

class MapTest : public ScreenTest {
protected:
    void SetUp() override;

    // The economy started as the launch starts it, from the shipped file or
    // a copy with a text replaced.
    void startShippedEconomy(const std::string& from = "", const std::string& to = "");
    // A new process at `moment`: memory gone, the store read back from disk,
    // the economy started again.
    void relaunch(time_t moment);
    // Enters the stand-in map: the entry steps, then the bars; the map is
    // running when it answers.
    MapHud* enterMap();
    // Time for a dialog to open (and the delayed offer to show).
    void settle() { step(0.5f); }

    static void setWelcomeOver(bool over);
    static int coins();
    static int stock(const char* name);

    eng::Layer* m_map = nullptr;
    MapHud* m_hud = nullptr;
    std::string m_plist = "default.plist";
};
