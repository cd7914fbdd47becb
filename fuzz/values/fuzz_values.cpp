// Stored economy values on arbitrary bytes: the lenient Base64 decoder never
// crashes, what it gives back survives an encoding unchanged, a stored text
// that decodes to a number reads back as that number, and any name gives a
// bounded key.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/UserDefault.h"
#include "storage/BaseData.h"
#include "storage/PurchaseVellumFileUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool hermetic = [] {
        // An empty store that is never flushed: nothing is written anywhere.
        eng::UserDefault::setDataDirectory("/nonexistent-osr-fuzz/");
        return true;
    }();
    (void)hermetic;

    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string decoded = purchase::BaseData::parseData(text);
    if (decoded.size() > size) __builtin_trap();
    const std::string encoded = purchase::BaseData::saveData(decoded.data(), unsigned(decoded.size()));
    if (purchase::BaseData::parseData(encoded) != decoded) __builtin_trap();

    // The stored text as the value of an economy entry.
    const std::string key = purchase::VellumFileUtils::ecryptKey("fuzz");
    eng::UserDefault::getInstance()->setStringForKey(key, text);
    const int number = purchase::VellumFileUtils::getIntegerDataFromSD("fuzz", 0);
    if (purchase::VellumFileUtils::getStringDataFromSD("fuzz", "") != decoded) __builtin_trap();
    for (long n : {0L, 1L, -1L, 2147483647L, -2147483647L - 1})
        if (decoded == std::to_string(n) && number != n) __builtin_trap();

    // The bytes as an entry's name: "a" and at most eight digits a byte, or nothing past the limit.
    const std::string name(text.c_str());
    const std::string nameKey = purchase::VellumFileUtils::ecryptKey(name.c_str());
    if (name.size() > purchase::VellumFileUtils::kMaxNameBytes ? !nameKey.empty()
                                                                : nameKey.size() > 1 + 8 * name.size())
        __builtin_trap();
    return 0;
}
