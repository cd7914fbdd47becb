#include "host/MyJniHelper.h"

#include "engine/Director.h"
#include "host/HostBackend.h"

void MyJniHelper::gameLevelStart(int level) { host::send({"gameLevelStart", "(I)V", {HostArg::i(level)}}); }

void MyJniHelper::gameLevelEnd(int level, bool won) {
    host::send({"gameLevelEnd", "(IZ)V", {HostArg::i(level), HostArg::b(won)}});
}

void MyJniHelper::gamePause() { host::send({"gamePause", "()V", {}}); }

void MyJniHelper::gameClose() {
    // A phone's host decides about leaving; on the desktop there is no one
    // else to ask, so the player's wish ends the loop, and the shell saves on
    // the way out as it does when the window is closed.
    if (!host::send({"gameClose", "()V", {}})) eng::Director::getInstance()->end();
}

void MyJniHelper::EnterGameScene(bool on) { host::send({"ShowBanner", "(Z)V", {HostArg::b(on)}}); }

void MyJniHelper::TriggerPointCallBack(int point) {
    host::send({"TriggerPointCallBack", "(I)V", {HostArg::i(point)}});
}

void MyJniHelper::Statistics_UseProp(int item) { host::send({"Statistics_UseProp", "(I)V", {HostArg::i(item)}}); }

void MyJniHelper::Statistics_GetFreeProp(int source, int item, int amount) {
    host::send({"Statistics_GetFreeProp", "(III)V", {HostArg::i(source), HostArg::i(item), HostArg::i(amount)}});
}

void MyJniHelper::Statistics_CostCoins(int reason, int amount) {
    host::send({"Statistics_CostCoins", "(II)V", {HostArg::i(reason), HostArg::i(amount)}});
}
