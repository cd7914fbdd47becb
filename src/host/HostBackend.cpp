/*
 * Offers every call to the observer first, then to Java, and falls back to a log line only when
 * sendToJava answers false. The observer is the one piece of shared state, and a registered reset
 * empties it.
 */
#include "host/HostBackend.h"
#include "engine/Resets.h"

#include "engine/Log.h"

namespace host {
namespace {
std::function<void(const HostCall&)> g_observer;
const eng::ResetRegistrar g_observerReset(
    "host call observer", [] { setCallObserver({}); }, eng::reset_order::kGame,
    [] { return eng::describeValues(bool(g_observer)); });
}  // namespace

std::string describe(const HostCall& call) {
    std::string text = "host: " + call.method + "(";
    for (size_t i = 0; i < call.args.size(); ++i) {
        if (i) text += ", ";
        const HostArg& a = call.args[i];
        text += a.kind == HostArg::Kind::Bool ? (a.value ? "true" : "false") : std::to_string(a.value);
    }
    return text + ")";
}

bool send(const HostCall& call) {
    // Runs before delivery, so a watcher sees calls that Java takes as well as those that end in
    // the log.
    if (g_observer) g_observer(call);
    if (sendToJava(call)) return true;
    eng::log("%s", describe(call).c_str());
    return false;
}

void setCallObserver(std::function<void(const HostCall&)> observer) { g_observer = std::move(observer); }

}  // namespace host
