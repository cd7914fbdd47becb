// Where MyJniHelper's calls go. The host class's static void methods take only
// ints and booleans, so one argument list type covers them all.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct HostArg {
    enum class Kind { Int, Bool } kind;
    int value;
    static HostArg i(int v) { return {Kind::Int, v}; }
    static HostArg b(bool v) { return {Kind::Bool, v ? 1 : 0}; }
};

struct HostCall {
    std::string method;
    std::string signature;
    std::vector<HostArg> args;
};

namespace host {

// The Java host when a virtual machine is attached, else the desktop log.
// True when the Java host received it.
bool send(const HostCall& call);

// One log line for a call: `host: gameLevelEnd(3, true)`.
std::string describe(const HostCall& call);

// Tests watch calls here; an empty function stops watching.
void setCallObserver(std::function<void(const HostCall&)> observer);

// Implemented by the Java backend when it is built; answers false (call not
// delivered) when no virtual machine is attached.
bool sendToJava(const HostCall& call);

}  // namespace host
