// The property-list reader on arbitrary bytes: it answers a value or an error,
// and whatever it accepts must write out and read back to the same text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/PlistReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    eng::Value value;
    std::string error;
    if (!eng::PlistReader::readString(text, value, &error, "fuzz.plist")) {
        if (error.empty() || !value.isNull()) __builtin_trap();
        return 0;
    }
    const std::string written = eng::PlistReader::writeToString(value);
    eng::Value again;
    if (!eng::PlistReader::readString(written, again, &error)) __builtin_trap();
    if (eng::PlistReader::writeToString(again) != written) __builtin_trap();

    // The point readers take any text.
    const std::string asText = value.asString();
    (void)eng::PointFromString(asText);
    (void)eng::RectFromString(asText);
    return 0;
}
