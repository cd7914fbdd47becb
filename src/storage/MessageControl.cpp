#include "storage/MessageControl.h"
#include "engine/Resets.h"

#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "engine/UserDefault.h"
#include "storage/GameClock.h"

using eng::UserDefault;

namespace {
MessageControl* g_instance = nullptr;
const char* const kOnlineTimerKey = "MessageControl.onlineTime";
// It leaves the director's scheduler when it goes.
const eng::ResetRegistrar g_messagesReset(
    "messages", [] { MessageControl::destroyInstance(); }, eng::reset_order::kGameServices,
    [] { return eng::describeValues(g_instance != nullptr); });
}  // namespace

int MessageControl::todayOfMonth() { return GameClock::localNow().tm_mday; }

MessageControl* MessageControl::getInstance() {
    if (g_instance) return g_instance;
    g_instance = new MessageControl();
    if (!g_instance->init()) {
        delete g_instance;
        g_instance = nullptr;
        return nullptr;
    }
    // Kept for the life of the process; the scheduler targets it directly
    // because it is never part of a running scene.
    if (g_instance->isNewDay() || g_instance->m_onLineTime < kOnlineCap) {
        MessageControl* self = g_instance;
        eng::Director::getInstance()->getScheduler()->schedule(
            [self](float dt) { self->scheduleOnLineTimeADD(dt); }, self, 1.0f, false, kOnlineTimerKey);
    }
    return g_instance;
}

void MessageControl::destroyInstance() {
    if (!g_instance) return;
    eng::Director::getInstance()->getScheduler()->unscheduleAllForTarget(g_instance);
    g_instance->release();
    g_instance = nullptr;
}

bool MessageControl::init() {
    if (!Node::init()) return false;
    auto* store = UserDefault::getInstance();
    m_today = store->getIntegerForKey("Today", 0);
    m_onLineTime = store->getIntegerForKey("OnLineTime", 0);
    m_freeSpinCount = store->getIntegerForKey("FreespinCount", 0);
    if (m_today != todayOfMonth()) {
        // A new day starts with one free spin and no time online.
        m_freeSpinCount = 1;
        m_onLineTime = 0;
    }
    return true;
}

void MessageControl::scheduleOnLineTimeADD(float /*dt*/) {
    if (m_onLineTime <= kOnlineCap - 1) ++m_onLineTime;
}

void MessageControl::SaveMessageToSD() {
    auto* store = UserDefault::getInstance();
    // The day and its counters belong together: one save.
    UserDefault::Batch oneSave;
    const int today = todayOfMonth();
    store->setIntegerForKey("Today", today);
    const bool resetOnline = m_today != today || m_onLineTime > kOnlineCap - 1;
    store->setIntegerForKey("OnLineTime", resetOnline ? 0 : m_onLineTime);
    store->setIntegerForKey("FreespinCount", m_freeSpinCount);
    store->flush();
}
