/*
 * Reads the economy plist into a single in-memory configuration. LoadConfig() creates the
 * instance, resolves the two paths and passes them to LoadConfigWithAbosolutePath(), which empties
 * the object, registers the sprite frames and runs one parser per section found. A parser takes
 * over its subsystem's active flag, replaces numbers that are too low and switches the flag off
 * when a dictionary it needs is missing. The day and prop records are owned here and handed out as
 * raw pointers, so destroying or reloading the configuration invalidates them.
 */
#include "economy/ConfigSystem.h"
#include "engine/Resets.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/PlistReader.h"
#include "engine/SpriteFrameCache.h"

using eng::Value;

namespace purchase {
namespace {

ConfigSystem* g_instance = nullptr;
const eng::ResetRegistrar g_configReset(
    "economy configuration", [] { ConfigSystem::destroyInstance(); }, eng::reset_order::kGame,
    [] { return eng::describeValues(g_instance != nullptr); });

// The whole key as a decimal number, for ordering the wheel's sectors.
bool numericKey(const std::string& key, long& out) {
    // An empty key must be refused by hand: strtol would stop at the terminator at once and the
    // key would pass as 0.
    if (key.empty()) return false;
    char* end = nullptr;
    // strtol leaves errno alone on success, so an old error has to be cleared before the overflow
    // test below. "12" passes; "12a" fails because the parse stops at the letter.
    errno = 0;
    out = std::strtol(key.c_str(), &end, 10);
    return errno == 0 && *end == '\0';
}

}  // namespace

ConfigSystem* ConfigSystem::LoadConfig(const std::string& plistName, const std::string& textureName) {
    if (g_instance) {
        eng::log("ConfigSystem: already loaded from \"%s\"; \"%s\" is not read again", g_instance->m_plistPath.c_str(),
                 plistName.c_str());
        return g_instance;
    }
    // The instance exists before the file is looked up, so getInstance() is not null after a
    // missing file; isLoaded() tells the two cases apart.
    g_instance = new ConfigSystem();
    const eng::FileUtils& files = eng::FileUtils::getInstance();
    const std::string plistPath = files.findFullPath(plistName);
    if (plistPath.empty()) {
        eng::warn("ConfigSystem: no economy file \"%s\"; the economy stays inactive", plistName.c_str());
        return g_instance;
    }
    const std::string texturePath = files.fullPathForFilename(textureName);
    // When the texture is not found, its name is passed on as given.
    g_instance->LoadConfigWithAbosolutePath(plistPath, texturePath.empty() ? textureName : texturePath);
    return g_instance;
}

ConfigSystem* ConfigSystem::getInstance() { return g_instance; }

// Also ends the life of every record handed out by the array getters, so their holders must be
// reset too.
void ConfigSystem::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

// Moves a fresh object over this one, which frees the records and returns every field to its
// default, active flags included.
void ConfigSystem::clear() {
    *this = ConfigSystem();
}

bool ConfigSystem::present(const Value& value, const char* what) const {
    if (value.getType() == Value::Type::MAP) return true;
    eng::warn("ConfigSystem: \"%s\" has no %s; that part of the economy stays inactive", m_plistPath.c_str(), what);
    return false;
}

// The fallback is not checked against `low`, so the caller has to pass a usable one: a
// "defaultMaxLives" of 0 is below 1 and becomes 5.
int ConfigSystem::atLeast(int value, int low, int fallback, const std::string& what) const {
    if (value >= low) return value;
    eng::log("ConfigSystem: \"%s\" gives %s = %d, below %d; using %d", m_plistPath.c_str(), what.c_str(), value, low,
             fallback);
    return fallback;
}

bool ConfigSystem::LoadConfigWithAbosolutePath(const std::string& plistPath, const std::string& texturePath) {
    // Has to come before the paths are stored, since it would wipe them. The paths are set before
    // any parsing because the log lines of the helpers name the file.
    clear();
    m_plistPath = plistPath;
    m_texturePath = texturePath;

    // The file doubles as the sprite sheet of the economy's pictures.
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(plistPath, texturePath);

    Value root;
    if (!eng::PlistReader::readFile(plistPath, root)) {
        eng::warn("ConfigSystem: \"%s\" could not be read; the economy stays inactive", plistPath.c_str());
        return false;
    }

    // This refers into `root`, which ends with the function, so the parsers must copy whatever
    // they keep.
    const Value& cfg = root["cfg_purchase"];
    if (present(cfg, "\"cfg_purchase\" dictionary")) {
        // Each section is optional: an absent one simply keeps its subsystem off.
        if (present(cfg["LifeSystem"], "\"LifeSystem\" section")) parseLifeSystemConf(cfg["LifeSystem"]);
        if (present(cfg["DailyRewordSystem"], "\"DailyRewordSystem\" section"))
            parseDailyRewordSystemConf(cfg["DailyRewordSystem"]);
        if (present(cfg["PropSystem"], "\"PropSystem\" section")) parsePropSystemConf(cfg["PropSystem"]);
        if (present(cfg["VirtualCoinSystem"], "\"VirtualCoinSystem\" section"))
            parseVirtualCoinSystemConf(cfg["VirtualCoinSystem"]);
        if (present(cfg["SpinWheel"], "\"SpinWheel\" section")) parseSpinWheelConf(cfg["SpinWheel"]);
    }
    // Reached even without a "cfg_purchase" dictionary: loaded means that the file was read, not
    // that any subsystem is active.
    m_version = root["Version"].asDouble();
    m_loaded = true;
    return true;
}

void ConfigSystem::parseLifeSystemConf(const Value& section) {
    m_lifeActive = section["active"].asBool();
    // A capacity of 0 or less would lock the player out of every level.
    m_defaultMaxLives = atLeast(section["defaultMaxLives"].asInt(), 1, kFallbackMaxLives, "\"defaultMaxLives\"");
    m_oneLifeTime = atLeast(section["oneLifeTime"].asInt(), 0, 0, "\"oneLifeTime\"");
    m_purchaseMaxLives = atLeast(section["purchaseMaxLives"].asInt(), 0, 0, "\"purchaseMaxLives\"");
    m_unlimitedTime = atLeast(section["unLimitedTime"].asInt(), 0, 0, "\"unLimitedTime\"");
    // Kept as the file gives it; unlike the values above, it has no lower bound here.
    m_initLives = section["initLives"].asInt();
}

void ConfigSystem::parseDailyRewordSystemConf(const Value& section) {
    m_dailyActive = section["active"].asBool();
    m_dailyCycle = section["cycle"].asInt();
    // Days are keyed "1" up to the cycle. With a cycle of 0 or less nothing is read and the flag
    // keeps the file's value; DailyRewordSystem::init() refuses such a cycle itself.
    for (int day = 1; day <= m_dailyCycle; ++day) {
        const std::string key = std::to_string(day);
        const Value& entry = section[key];
        if (!present(entry, ("\"DailyRewordSystem\" day \"" + key + "\"").c_str())) {
            // A cycle with a hole cannot be handed out day by day.
            m_dailyActive = false;
            // The days already read go too: with a cycle of 7 and no day "4", the three earlier
            // records are dropped. The cycle stays 7, so the record count no longer matches it.
            m_dailyRecords.clear();
            return;
        }
        auto record = std::make_unique<DailyRewordData>();
        record->type = entry["type"].asString();
        record->kind = entry["kind"].asString();
        record->count = entry["count"].asInt();
        m_dailyRecords.push_back(std::move(record));
    }
}

void ConfigSystem::parsePropSystemConf(const Value& section) {
    m_propActive = section["active"].asBool();
    const Value& all = section["AllProps"];
    if (!present(all, "\"PropSystem\" \"AllProps\" dictionary")) {
        m_propActive = false;
        return;
    }
    for (const auto& [name, entry] : all.asValueMap()) {
        auto prop = std::make_unique<PropDate>();
        prop->name = name;
        prop->initCount = atLeast(entry["initCount"].asInt(), 0, 0, "\"" + name + "\" \"initCount\"");
        prop->purchaseCount = atLeast(entry["purchaseCount"].asInt(), 0, 0, "\"" + name + "\" \"purchaseCount\"");
        prop->purchaseWay = entry["purchaseWay"].asString();
        prop->price = entry["price"].asDouble();
        // A negative price would pay the buyer.
        if (!(prop->price >= 0.0)) {
            eng::log("ConfigSystem: \"%s\" gives \"%s\" a price of %g; using 0", m_plistPath.c_str(), name.c_str(),
                     prop->price);
            prop->price = 0.0;
        }
        prop->realTime = entry["realTime"].asBool();
        prop->isPurchaseLives = entry["isPurchaseLives"].asBool();
        prop->isPurchaseUnlimitedLives = entry["isPurchaseUnlimitedLives"].asBool();
        prop->isPurchaseMaxLivesSpace = entry["isPurchaseMaxLivesSpace"].asBool();
        // The record sits behind its own pointer, so its address stays the same while the vector
        // grows.
        m_props.push_back(std::move(prop));
    }
}

void ConfigSystem::parseVirtualCoinSystemConf(const Value& section) {
    m_coinActive = section["active"].asBool();
    const Value& shops = section["AllShops"];
    if (!present(shops, "\"VirtualCoinSystem\" \"AllShops\" dictionary")) {
        m_coinActive = false;
        return;
    }
    m_allShops = shops.asValueMap();
    // A new player's balance cannot start in debt.
    for (auto& [entryKey, shop] : m_allShops) {
        // Entries that are not dictionaries have no balance to correct and stay as they are.
        if (shop.getType() != Value::Type::MAP) continue;
        const int initCount = shop["initCount"].asInt();
        const int kept = atLeast(initCount, 0, 0, "\"" + entryKey + "\" \"initCount\"");
        if (kept == initCount) continue;
        // Only a corrected shop is rebuilt: its fields are copied, "initCount" is replaced and the
        // result is put back under the same key, so -5 becomes 0 and the other fields survive.
        eng::ValueMap fields = shop.asValueMap();
        fields["initCount"] = Value(kept);
        shop = Value(std::move(fields));
    }
}

void ConfigSystem::parseSpinWheelConf(const Value& section) {
    m_spinActive = section["active"].asBool();
    m_probabilities.clear();
    // An inactive wheel keeps an empty list, whatever the file holds.
    if (!m_spinActive) return;
    const Value& probability = section["probability"];
    if (!present(probability, "\"SpinWheel\" \"probability\" dictionary")) {
        m_spinActive = false;
        return;
    }
    // Sector i takes the i-th key: numeric keys in numeric order ("10" after
    // "9"), any others after them in text order.
    std::vector<std::pair<std::string, int>> entries;
    for (const auto& [key, value] : probability.asValueMap()) entries.emplace_back(key, value.asInt());
    // The keys "10", "2" and "a" end up as "2", "10", "a". Two non-numeric keys compare as equal,
    // and so do "1" and "01", so the sort has to be stable to keep such keys in the order the map
    // gave them.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        long na = 0, nb = 0;
        const bool aNumeric = numericKey(a.first, na);
        const bool bNumeric = numericKey(b.first, nb);
        if (aNumeric != bNumeric) return aNumeric;
        return aNumeric && na < nb;
    });
    for (const auto& entry : entries) m_probabilities.push_back(entry.second);
}

// The vector is new on each call, but the records in it still belong to the configuration; callers
// must not delete them.
std::vector<DailyRewordData*> ConfigSystem::getDailyRewordDateArray() const {
    std::vector<DailyRewordData*> out;
    for (const auto& record : m_dailyRecords) out.push_back(record.get());
    return out;
}

// Lends out the prop records on the same terms as the day records.
std::vector<PropDate*> ConfigSystem::getPropDateArray() const {
    std::vector<PropDate*> out;
    for (const auto& prop : m_props) out.push_back(prop.get());
    return out;
}

}  // namespace purchase
