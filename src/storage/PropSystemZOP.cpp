/*
 * Holds the two bottle counts and the flag for a moves bottle in use, loaded from UserDefault when
 * the single instance is created. The methods that add or use a bottle change the members first
 * and then call store, which writes all three values through saveData and flushes them. Once
 * useProp_Bottlemove has set the flag, it refuses further bottles until SetUse_bottlemoveFalse
 * clears it.
 */
#include "storage/PropSystemZOP.h"
#include "engine/Resets.h"

#include "engine/UserDefault.h"

using eng::UserDefault;

namespace {
PropSystemZOP* g_instance = nullptr;
const eng::ResetRegistrar g_bottlesReset(
    "bottles", [] { PropSystemZOP::destroyInstance(); }, eng::reset_order::kGame,
    [] { return eng::describeValues(g_instance != nullptr); });
}  // namespace

PropSystemZOP* PropSystemZOP::getInstence() {
    if (!g_instance) g_instance = new PropSystemZOP();
    return g_instance;
}

void PropSystemZOP::destroyInstance() {
    // Writes nothing; the next getInstence reads the values back from UserDefault.
    delete g_instance;
    g_instance = nullptr;
}

PropSystemZOP::PropSystemZOP() {
    auto* store = UserDefault::getInstance();
    // With nothing stored yet, the player starts with one bottle of each kind.
    m_bottleLife = store->getIntegerForKey("bottle_life_num", 1);
    m_bottleMove = store->getIntegerForKey("bottle_move_num", 1);
    m_useBottleMove = store->getBoolForKey("use_bottlemove", false);
}

// Every change reaches the disk at once: a bottle used and then restored by
// a crash would be used twice, and one received and then lost never arrived.
void PropSystemZOP::addProp_BottleLife() {
    ++m_bottleLife;
    store();
}
void PropSystemZOP::addProp_Bottlemove() {
    ++m_bottleMove;
    store();
}
void PropSystemZOP::SetUse_bottlemoveFalse() {
    m_useBottleMove = false;
    store();
}

bool PropSystemZOP::useProp_Bottlelife() {
    if (m_bottleLife <= 0) return false;
    --m_bottleLife;
    store();
    return true;
}

bool PropSystemZOP::useProp_Bottlemove() {
    // A refusal changes neither the count nor the flag, so nothing needs storing.
    if (m_useBottleMove || m_bottleMove <= 0) return false;
    --m_bottleMove;
    m_useBottleMove = true;
    store();
    return true;
}

void PropSystemZOP::store() {
    saveData();
    UserDefault::getInstance()->flush();
}

void PropSystemZOP::saveData() {
    auto* store = UserDefault::getInstance();
    store->setIntegerForKey("bottle_life_num", m_bottleLife);
    store->setIntegerForKey("bottle_move_num", m_bottleMove);
    store->setBoolForKey("use_bottlemove", m_useBottleMove);
}
