// The one way the rest of the game reaches the economy: start and stop it
// around the application's life cycle, and use lives, coins, props, the daily
// reward and the spin wheel. It keeps no state of its own.
//
// While the life section is inactive (or the economy never started), lives
// count as unlimited: every attempt is free and nothing is spent.
#pragma once

#include <string>
#include <vector>

#include "economy/SpinWheel.h"

class purchaseAPI {
public:
    // Lifecycle.
    // Reads the configuration and starts each active part: lives, props,
    // coins, daily reward. False when the file could not be read.
    static bool initPurchaseSystem(const std::string& plistName, const std::string& textureName);
    // Stores the life counters, stops the life timer, stores the moment.
    static void enterBackGround();
    // Recreates the life timer; the time away is credited.
    static void enterForeGround();
    // Stores the life counters and the moment; the timer keeps running.
    static void prepareToExit();
    static void stopPurchaseSystem() { enterBackGround(); }
    static double getConfigVerison();

    // Lives.
    static int getCurLives();
    static int getCurMaxLivesSpace();
    // False when no life is left and no unlimited period runs.
    static bool costOneLife();
    static bool isInUnlimitedTime();
    static void getCurDisplayTime(int& minutes, int& seconds);

    // Coins.
    static int getCoinsCounts(std::string kind);
    static std::vector<std::string> getCoinKindNames();
    static void rewardCoins(std::string kind, int n);
    // Does not check the balance: compare getCoinsCounts with n first.
    static void costCoins(std::string kind, int n);

    // Props.
    static std::vector<std::string> getPropKindNames();
    static int getPropsNub(std::string name);
    static bool useProps(std::string name);
    static bool usePropsWithPurchase(std::string name);
    static bool buyProps(std::string name);
    static double getPropPrice(std::string name);
    static std::string getPropPurchaseWay(std::string name);
    static void rewardProps(std::string name, int n);

    // Daily reward.
    static bool hasAlreadyGetDailyRewords();
    static int getRewordDay();
    static int getRewordDaysCycle();
    static int getTodayReward();
    static void pullDownDailyRewordStuffs();
    static bool getDailyRewordStuffs(int day, std::string& type, std::string& kind, int& count);

    // Spin wheel.
    // The wheel, with the configured weights when the wheel section is active.
    static SpinWheel* SpinWheelCreate(std::string image, std::vector<std::string> sectors);
    static void setProbFromAnchorage(std::vector<int> weights);
    static void setSpinParams(float duration, int turns, float centre, float width);
    static void startSpin(SpinWheel::Callback callback, bool flag);
};
