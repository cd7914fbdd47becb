// The Java side of the host bridge (built when a JDK's jni.h is available).
#pragma once

#include <jni.h>

#include <string>

namespace host {

// Remembered from JNI_OnLoad; calls reach Java only once it is set.
void attachJavaVM(JavaVM* vm);
JavaVM* attachedJavaVM();

// Java strings <-> standard UTF-8, through UTF-16 so characters outside the
// basic plane and embedded NULs survive (JNI's own UTF-8 is a modified form).
std::string fromJavaString(JNIEnv* env, jstring text);
jstring toJavaString(JNIEnv* env, const std::string& utf8);

}  // namespace host
