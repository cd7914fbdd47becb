#include "economy/PropSystem.h"
#include "engine/Resets.h"

#include "economy/ConfigSystem.h"
#include "economy/LifeSystem.h"
#include "economy/VirtualCoinSystem.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "storage/PurchaseVellumFileUtils.h"

namespace purchase {
namespace {

PropSystem* g_instance = nullptr;
const eng::ResetRegistrar g_stockReset(
    "stock", [] { PropSystem::destroyInstance(); }, eng::reset_order::kGame,
    [] { return eng::describeValues(g_instance != nullptr); });

bool changesLives(PropSystem::Kind kind) {
    return kind == PropSystem::Kind::RefillLives || kind == PropSystem::Kind::UnlimitedLives ||
           kind == PropSystem::Kind::MaxLivesSpace;
}

// Life props need the live life object, which is absent while lives are
// inactive.
LifeSystem* lives(const PropDate& prop) {
    LifeSystem* system = LifeSystem::getInstance();
    if (!system) eng::log("PropSystem: \"%s\" changes lives, but lives are not running", prop.name.c_str());
    return system;
}

}  // namespace

PropSystem::PropSystem(const std::vector<PropDate*>& records) : m_props(records) {
    for (const PropDate* prop : m_props) m_names.push_back(prop->name);
}

PropSystem* PropSystem::startPropSystem(const std::vector<PropDate*>& records) {
    delete g_instance;
    g_instance = new PropSystem(records);
    return g_instance;
}

PropSystem* PropSystem::getInstance() { return g_instance; }

void PropSystem::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

PropSystem::Kind PropSystem::kindOf(const PropDate& prop) {
    if (prop.isPurchaseLives) return Kind::RefillLives;
    if (prop.isPurchaseUnlimitedLives) return Kind::UnlimitedLives;
    if (prop.isPurchaseMaxLivesSpace) return Kind::MaxLivesSpace;
    if (prop.realTime) return Kind::PayOnly;
    return Kind::Stock;
}

std::string PropSystem::getSdKeyByName(const std::string& name) { return "SD_KEY_PURCHASE_PROP_" + name; }

PropDate* PropSystem::findPropByName(const std::string& name) const {
    for (PropDate* prop : m_props)
        if (prop->name == name) return prop;
    eng::warn("PropSystem: no prop \"%s\" in the configuration", name.c_str());
    return nullptr;
}

int PropSystem::getPropsCount(const std::string& name) const {
    const PropDate* prop = findPropByName(name);
    if (!prop) return 0;
    return VellumFileUtils::getIntegerDataFromSD(getSdKeyByName(name).c_str(), prop->initCount);
}

bool PropSystem::useProps(const std::string& name) {
    const PropDate* prop = findPropByName(name);
    if (!prop || kindOf(*prop) != Kind::Stock) return false;
    const int count = getPropsCount(name);
    if (count <= 0) return false;
    VellumFileUtils::saveIntegerDataToSD(getSdKeyByName(name).c_str(), count - 1);
    return true;
}

void PropSystem::addProps(const std::string& name, int n) {
    const PropDate* prop = findPropByName(name);
    if (!prop) return;
    const ConfigSystem* config = ConfigSystem::getInstance();
    switch (kindOf(*prop)) {
        case Kind::RefillLives:
            if (LifeSystem* system = lives(*prop)) system->addLives(system->getCurMaxLivesSpace());
            break;
        case Kind::UnlimitedLives:
            if (LifeSystem* system = lives(*prop))
                system->startUnlimitedLivesMode(config ? config->getUnLimitedLivesTime() : 0);
            break;
        case Kind::MaxLivesSpace:
            if (LifeSystem* system = lives(*prop)) {
                eng::UserDefault::Batch oneSave;
                system->addUpMaxLiveSpace(config ? config->getPurchaseMaxLivesSpace() : 0);
                system->addLives(system->getCurMaxLivesSpace());
            }
            break;
        case Kind::PayOnly:
            break;
        case Kind::Stock:
            VellumFileUtils::saveIntegerDataToSD(getSdKeyByName(name).c_str(), getPropsCount(name) + n);
            break;
    }
}

bool PropSystem::buyProps(const std::string& name) {
    const PropDate* prop = findPropByName(name);
    if (!prop) return false;
    // Never take coins for an effect that cannot happen.
    if (changesLives(kindOf(*prop)) && !lives(*prop)) return false;
    // The coins and what they bought are saved together, never one alone.
    eng::UserDefault::Batch oneSave;
    if (!VirtualCoinSystem::costCoins(prop->purchaseWay, int(prop->price))) return false;
    addProps(name, prop->purchaseCount);
    return true;
}

bool PropSystem::usePropsWithPurchase(const std::string& name) {
    eng::UserDefault::Batch oneSave;
    if (useProps(name)) return true;
    if (!buyProps(name)) return false;
    useProps(name);
    return true;
}

double PropSystem::getPropPrice(const std::string& name) const {
    const PropDate* prop = findPropByName(name);
    return prop ? prop->price : 0.0;
}

std::string PropSystem::getPropPurchaseWay(const std::string& name) const {
    const PropDate* prop = findPropByName(name);
    return prop ? prop->purchaseWay : std::string();
}

}  // namespace purchase
