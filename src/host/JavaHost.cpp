/*
 * Carries host calls into Java and converts strings both ways. attachJavaVM stores the machine in
 * an atomic; until then currentEnv yields null and sendToJava answers false, which makes
 * host::send log the call instead. With an environment at hand, sendToJava looks up class and
 * method, packs the arguments and calls, clearing Java exceptions along the way. The two string
 * functions go through UTF-16 units and share no state with the calls.
 */
#include "host/JavaHost.h"

#include <atomic>
#include <vector>

#include "engine/Log.h"
#include "host/HostBackend.h"

namespace host {
namespace {

std::atomic<JavaVM*> g_vm{nullptr};
constexpr const char* kHostClass = "com/tarnvik/GameJni";

// The JNIEnv belongs to one thread, so it is asked for on each call and not kept. Null means no
// machine or a failed attach.
JNIEnv* currentEnv() {
    JavaVM* vm = g_vm.load();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) return env;
    // The game loop's thread must be attached to reach the host.
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
    return env;
}

// A failed lookup or a throwing Java method leaves an exception pending, and most JNI functions
// must not be called until it is cleared.
void clearPending(JNIEnv* env) {
    if (env->ExceptionCheck()) env->ExceptionClear();
}

}  // namespace

void attachJavaVM(JavaVM* vm) { g_vm.store(vm); }
JavaVM* attachedJavaVM() { return g_vm.load(); }

bool sendToJava(const HostCall& call) {
    JNIEnv* env = currentEnv();
    if (!env) return false;
    // Looked up at the moment of the call: a host without the class or the
    // method simply does not hear about it.
    jclass cls = env->FindClass(kHostClass);
    if (!cls) {
        clearPending(env);
        // Still true: a Java host exists, so send writes no log line and MyJniHelper::gameClose
        // leaves the loop running.
        return true;
    }
    jmethodID method = env->GetStaticMethodID(cls, call.method.c_str(), call.signature.c_str());
    if (!method) {
        clearPending(env);
        env->DeleteLocalRef(cls);
        return true;
    }
    // jvalue is a union, and JNI picks the member by the signature. Each kind must therefore match
    // its letter there: Bool with Z, Int with I.
    std::vector<jvalue> args(call.args.size());
    for (size_t i = 0; i < call.args.size(); ++i) {
        if (call.args[i].kind == HostArg::Kind::Bool)
            args[i].z = call.args[i].value ? JNI_TRUE : JNI_FALSE;
        else
            args[i].i = call.args[i].value;
    }
    env->CallStaticVoidMethodA(cls, method, args.data());
    clearPending(env);
    // Freed by hand, because a thread attached from native code may not return to Java, where
    // local references are released.
    env->DeleteLocalRef(cls);
    return true;
}

// A null string gives an empty one.
std::string fromJavaString(JNIEnv* env, jstring text) {
    if (!text) return std::string();
    const jsize len = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<size_t>(len));
    env->GetStringRegion(text, 0, len, units.data());
    std::string out;
    out.reserve(size_t(len));
    for (jsize i = 0; i < len; ++i) {
        uint32_t cp = units[size_t(i)];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < len) {
            const uint32_t low = units[size_t(i) + 1];
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600. The extra step of i skips the low half.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

jstring toJavaString(JNIEnv* env, const std::string& utf8) {
    std::vector<jchar> units;
    units.reserve(utf8.size());
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t n = utf8.size();
    for (size_t i = 0; i < n;) {
        const unsigned char lead = s[i];
        uint32_t cp = 0;
        size_t len = 0;
        // The lead byte gives the length and the top bits. C0, C1 and F5 upward match no branch,
        // keep length 0 and count as broken, as does a stray continuation byte.
        if (lead < 0x80) { cp = lead; len = 1; }
        else if (lead >= 0xC2 && lead <= 0xDF) { cp = lead & 0x1Fu; len = 2; }
        else if (lead >= 0xE0 && lead <= 0xEF) { cp = lead & 0x0Fu; len = 3; }
        else if (lead >= 0xF0 && lead <= 0xF4) { cp = lead & 0x07u; len = 4; }
        // The length is checked against the end first, so a sequence cut off there is never read
        // past the buffer.
        bool valid = len != 0 && i + len <= n;
        for (size_t k = 1; valid && k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) valid = false;
            else cp = (cp << 6) | (s[i + k] & 0x3Fu);
        }
        if (!valid) {
            // Broken input becomes a replacement character, one per bad byte.
            units.push_back(0xFFFD);
            ++i;
            continue;
        }
        i += len;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            // Splits into a pair again: 0x1F600 less 0x10000 is 0xF600, giving D83D and DE00.
            units.push_back(jchar(0xD800 + (cp >> 10)));
            units.push_back(jchar(0xDC00 + (cp & 0x3FF)));
        } else {
            units.push_back(jchar(cp));
        }
    }
    return env->NewString(units.data(), jsize(units.size()));
}

}  // namespace host
