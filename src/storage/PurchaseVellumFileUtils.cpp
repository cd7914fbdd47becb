#include "storage/PurchaseVellumFileUtils.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "engine/Resets.h"
#include "engine/UserDefault.h"
#include "storage/BaseData.h"

using eng::UserDefault;

namespace purchase {
namespace {

// The map's bar shows stored counts every frame, and decoding one costs a few
// allocations; the store seldom changes between two frames, so a count read
// since the store last changed is answered as it was.
struct ReadCount {
    uint64_t storeRevision = 0;
    int defaultValue = 0;
    int value = 0;
};
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
std::unordered_map<std::string, ReadCount, NameHash, std::equal_to<>> g_readCounts;

const eng::ResetRegistrar g_readCountsReset(
    "stored counts read", [] { g_readCounts.clear(); }, eng::reset_order::kGame,
    [] { return eng::describeValues(g_readCounts.size()); });

std::string encodeText(const std::string& text) {
    return BaseData::saveData(text.data(), unsigned(text.size()));
}

// The leading integer of a text: optional blanks, optional sign, digits; 0 when
// there is none. Saturates instead of overflowing on absurd digit runs.
int leadingInteger(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                               text[i] == '\v' || text[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > 2147483648LL) value = 2147483648LL;
    }
    if (negative) value = -value;
    if (value > 2147483647LL) value = 2147483647LL;
    return int(value);
}

}  // namespace

std::string VellumFileUtils::ecryptKey(const char* name) {
    const size_t len = std::strlen(name);
    if (len > kMaxNameBytes) return std::string();
    std::string key = "a";
    key.reserve(1 + 2 * len);
    static constexpr char kHex[] = "0123456789abcdef";
    for (size_t i = 0; i < len; ++i) {
        // Printed as a signed byte widened to int, so bytes of 128 and above
        // give eight digits (ffffff..), as stored files already contain.
        // (By hand: the booster bar reads its counts every frame.)
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte >= 0x80) key += "ffffff";
        if (byte >= 0x10) key += kHex[byte >> 4];
        key += kHex[byte & 0xf];
    }
    return key;
}

void VellumFileUtils::saveIntegerDataToSD(const char* name, int value) {
    const std::string key = ecryptKey(name);
    UserDefault::getInstance()->setStringForKey(key, encodeText(std::to_string(value)));
    UserDefault::getInstance()->flush();
}

int VellumFileUtils::getIntegerDataFromSD(const char* name, int defaultValue) {
    const uint64_t revision = UserDefault::revision();
    auto known = g_readCounts.find(std::string_view(name));
    if (known != g_readCounts.end() && known->second.storeRevision == revision &&
        known->second.defaultValue == defaultValue)
        return known->second.value;
    const std::string key = ecryptKey(name);
    const std::string fallback = encodeText(std::to_string(defaultValue));
    const std::string stored = UserDefault::getInstance()->getStringForKey(key, fallback);
    const int value = leadingInteger(BaseData::parseData(stored));
    if (known == g_readCounts.end()) known = g_readCounts.emplace(name, ReadCount{}).first;
    known->second = ReadCount{revision, defaultValue, value};
    return value;
}

void VellumFileUtils::saveStringDataToSD(const char* name, const std::string& value) {
    const std::string key = ecryptKey(name);
    UserDefault::getInstance()->setStringForKey(key, encodeText(value));
    UserDefault::getInstance()->flush();
}

std::string VellumFileUtils::getStringDataFromSD(const char* name, const std::string& defaultValue) {
    const std::string key = ecryptKey(name);
    return BaseData::parseData(UserDefault::getInstance()->getStringForKey(key, encodeText(defaultValue)));
}

}  // namespace purchase
