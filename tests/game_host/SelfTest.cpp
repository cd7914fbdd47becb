// Test-only entry point: lets the Java test trigger every native-to-host call.
#include <jni.h>

#include "host/HostBackend.h"
#include "host/MyJniHelper.h"

extern "C" JNIEXPORT void JNICALL Java_com_tarnvik_GameJni_runNativeCalls(JNIEnv*, jclass) {
    MyJniHelper::gameLevelStart(12);
    // A method the host lacks must be skipped without leaving an exception behind.
    host::send({"noSuchMethod", "()V", {}});
    MyJniHelper::gameLevelEnd(12, true);
    MyJniHelper::gamePause();
    MyJniHelper::gameClose();
    MyJniHelper::EnterGameScene(true);
    MyJniHelper::TriggerPointCallBack(4);
    MyJniHelper::Statistics_UseProp(3);
    MyJniHelper::Statistics_GetFreeProp(2, 5, 1);
    MyJniHelper::Statistics_CostCoins(9, 50);
}
