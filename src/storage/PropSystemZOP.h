// The two bottle items: a life bottle and a moves bottle (five extra moves in
// the next level), from the daily reward, used from the inventory.
#pragma once

class PropSystemZOP {
public:
    static PropSystemZOP* getInstence();
    static void destroyInstance();  // tests

    void addProp_BottleLife();
    void addProp_Bottlemove();
    int getBottlelifeNum() const { return m_bottleLife; }
    int getBottlemoveNum() const { return m_bottleMove; }
    bool getUse_bottlemove() const { return m_useBottleMove; }
    void SetUse_bottlemoveFalse();
    // Takes one life bottle; false when there is none.
    bool useProp_Bottlelife();
    // Sets a moves bottle for the next level; false when one is already set or
    // none is left.
    bool useProp_Bottlemove();
    // Writes the three values; every change above also flushes them.
    void saveData();

private:
    PropSystemZOP();
    // saveData, flushed.
    void store();
    int m_bottleLife = 1;
    int m_bottleMove = 1;
    bool m_useBottleMove = false;
};
