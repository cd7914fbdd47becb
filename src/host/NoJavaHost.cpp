// Built when no JDK is available: there is never a Java host to reach.
#include "host/HostBackend.h"

namespace host {
bool sendToJava(const HostCall&) { return false; }
}  // namespace host
