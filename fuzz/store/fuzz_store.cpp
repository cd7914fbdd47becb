// The store's loader on arbitrary bytes: it answers entries or an error, and
// whatever it accepts must survive a write and a second read unchanged.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "storage/StoreFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::StoreEntries entries;
    std::string error;
    if (!eng::parseStore(std::string_view(reinterpret_cast<const char*>(data), size), entries, error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    eng::StoreEntries again;
    if (!eng::parseStore(eng::serialiseStore(entries), again, error)) __builtin_trap();
    if (again.size() != entries.size()) __builtin_trap();
    for (auto a = entries.begin(), b = again.begin(); a != entries.end(); ++a, ++b) {
        if (a->first != b->first || a->second.type != b->second.type || a->second.text != b->second.text)
            __builtin_trap();
    }
    return 0;
}
