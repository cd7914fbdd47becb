// The entry points the host application calls. They run on the calling
// thread, which must be the game loop's.
#include <jni.h>

#include "host/JavaHost.h"

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    host::attachJavaVM(vm);
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL Java_com_tarnvik_GameJni_VideoResult(JNIEnv*, jclass, jint, jboolean) {}
JNIEXPORT void JNICALL Java_com_tarnvik_GameJni_loginSuccess(JNIEnv*, jclass, jboolean) {}
JNIEXPORT void JNICALL Java_com_tarnvik_GameJni_loginOutSuccess(JNIEnv*, jclass, jboolean) {}
JNIEXPORT void JNICALL Java_com_tarnvik_GameJni_setFriendsScore(JNIEnv*, jclass, jint, jint, jstring, jstring) {}

JNIEXPORT jstring JNICALL Java_com_tarnvik_GameJni_parseXML(JNIEnv* env, jclass, jstring text) {
    return host::toJavaString(env, host::fromJavaString(env, text));
}

}  // extern "C"
