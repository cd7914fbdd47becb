// The economy file, read once at launch and kept in memory. The other economy
// classes ask it for their settings and hold pointers to its records, which
// live as long as the configuration does.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "economy/DailyRewordData.h"
#include "economy/PropDate.h"
#include "engine/Value.h"

namespace purchase {

class ConfigSystem {
public:
    // The capacity a new player gets when "defaultMaxLives" is not a positive
    // number (the profile's own default).
    static constexpr int kFallbackMaxLives = 5;

    // Creates the configuration from two names found through the resource
    // folders. A second call keeps the first configuration (others hold its
    // records) and says so in the log.
    static ConfigSystem* LoadConfig(const std::string& plistName, const std::string& textureName);
    static ConfigSystem* getInstance();
    static void destroyInstance();  // tests

    // Registers the file as a sprite sheet, then reads its sections. False when
    // the file cannot be read at all; a missing part only switches its
    // subsystem off.
    bool LoadConfigWithAbosolutePath(const std::string& plistPath, const std::string& texturePath);

    // The file was found and read.
    bool isLoaded() const { return m_loaded; }
    const std::string& getPlistPath() const { return m_plistPath; }
    const std::string& getTexturePath() const { return m_texturePath; }

    bool isLifeSystemActive() const { return m_lifeActive; }
    int getInitLives() const { return m_initLives; }
    int getDefaultMaxLivesSpace() const { return m_defaultMaxLives; }
    int getDefaultOneLifeTime() const { return m_oneLifeTime; }
    int getPurchaseMaxLivesSpace() const { return m_purchaseMaxLives; }
    int getUnLimitedLivesTime() const { return m_unlimitedTime; }

    bool isDailyRewordSystemActive() const { return m_dailyActive; }
    int getDailyRewordCycle() const { return m_dailyCycle; }
    std::vector<DailyRewordData*> getDailyRewordDateArray() const;

    bool isPropSystemActive() const { return m_propActive; }
    std::vector<PropDate*> getPropDateArray() const;

    bool isVirtualCoinsSystemActive() const { return m_coinActive; }
    const eng::ValueMap& getCoinShopValueMapArray() const { return m_allShops; }

    bool isSpinWheelActive() const { return m_spinActive; }
    std::vector<int> getProbArr() const { return m_probabilities; }

    double getConfigVerison() const { return m_version; }

private:
    ConfigSystem() = default;
    void clear();
    void parseLifeSystemConf(const eng::Value& section);
    void parseDailyRewordSystemConf(const eng::Value& section);
    void parsePropSystemConf(const eng::Value& section);
    void parseVirtualCoinSystemConf(const eng::Value& section);
    void parseSpinWheelConf(const eng::Value& section);
    // A section or dictionary that an active subsystem needs; one log line
    // when it is absent or of another type.
    bool present(const eng::Value& value, const char* what) const;
    // `value` when it is at least `low`; otherwise one log line and `fallback`.
    int atLeast(int value, int low, int fallback, const std::string& what) const;

    bool m_loaded = false;
    std::string m_plistPath;
    std::string m_texturePath;

    bool m_lifeActive = false;
    int m_initLives = 0;
    int m_defaultMaxLives = 0;
    int m_oneLifeTime = 0;
    int m_purchaseMaxLives = 0;
    int m_unlimitedTime = 0;

    bool m_dailyActive = false;
    int m_dailyCycle = 0;
    std::vector<std::unique_ptr<DailyRewordData>> m_dailyRecords;

    bool m_propActive = false;
    std::vector<std::unique_ptr<PropDate>> m_props;

    bool m_coinActive = false;
    eng::ValueMap m_allShops;

    bool m_spinActive = false;
    std::vector<int> m_probabilities;

    double m_version = 0.0;
};

}  // namespace purchase
