// Daily counters: the day they belong to, seconds online today (up to 3601)
// and free spins today. A node that is never shown; its online-time tick runs
// on the scheduler for as long as the process lives.
#pragma once

#include "engine/Node.h"

class MessageControl : public eng::Node {
public:
    static constexpr int kOnlineCap = 3601;

    static MessageControl* getInstance();
    static void destroyInstance();  // tests

    bool init() override;

    // Called every second; counts up to kOnlineCap.
    void scheduleOnLineTimeADD(float dt);
    void SaveMessageToSD();

    int getToday() const { return m_today; }
    int getOnLineTime() const { return m_onLineTime; }
    int getFreespinCount() const { return m_freeSpinCount; }
    void setFreespinCount(int count) { m_freeSpinCount = count; }
    // The stored day was not today when the counters were loaded.
    bool isNewDay() const { return m_today != todayOfMonth(); }

    static int todayOfMonth();

private:
    MessageControl() = default;
    int m_today = 0;
    int m_onLineTime = 0;
    int m_freeSpinCount = 0;
};
