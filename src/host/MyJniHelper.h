// Calls to the host application's class "com/tarnvik/GameJni". Each call is
// fire-and-forget: nothing is returned and nothing waits for the host. Inside a
// Java host the methods are looked up at the moment of the call; on the
// desktop each call is written to the log instead.
#pragma once

class MyJniHelper {
public:
    static void gameLevelStart(int level);
    static void gameLevelEnd(int level, bool won);
    static void gamePause();
    static void gameClose();
    // Host method "ShowBanner".
    static void EnterGameScene(bool on);
    static void TriggerPointCallBack(int point);
    static void Statistics_UseProp(int item);
    static void Statistics_GetFreeProp(int source, int item, int amount);
    static void Statistics_CostCoins(int reason, int amount);
};
