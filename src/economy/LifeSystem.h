// Lives: spent on every attempt, refilled one at a time up to a capacity by a
// one-second tick on the engine's scheduler (so it runs across scenes), and
// caught up from the wall clock after a restart or a stay in the background.
// An unlimited period lets play cost nothing for a while.
//
// Lives and capacity exist only in the store; the counters live here and are
// stored when the game is left, and together with the present moment as soon
// as the catch-up has run.
#pragma once

namespace purchase {

class LifeSystem {
public:
    static int _defaultMaxLives;
    static int _defaultOneLifeTime;
    static int _counterForOneLives;
    static int _isInUnlimitedMode;
    static int _curUnlimitedTime;
    static int _counterForUnlimitedTime;
    static LifeSystem* _instance;

    // Creates the live object (or keeps the one already running, so a second
    // foreground call cannot count the time away twice), starts its tick and
    // runs the catch-up.
    static LifeSystem* creatLifeSystem(int maxLives, int oneLifeTime);
    static LifeSystem* getInstance() { return _instance; }
    // Stores the counters and destroys the object; its tick stops.
    static void stopLifeSystem();
    // Destroys without storing and forgets every class-wide value (tests).
    static void destroyInstance();

    // The store key of value i (0-5), nothing for others.
    static const char* getSdKeyByIndex(int index);

    int getCurLives() const;
    int getCurMaxLivesSpace() const;
    // Clamped to 0 ... capacity; n may be negative.
    void addLives(int n);
    bool costOneLife();
    // Raises the capacity to n, never by n.
    void addUpMaxLiveSpace(int n);
    // A new full period; one already running is replaced, not extended.
    void startUnlimitedLivesMode(int seconds);
    static bool isInUnlimitedMode() { return _isInUnlimitedMode != 0; }
    // The countdown to show: of the unlimited period, or to the next life
    // (0:00 at full lives).
    void getCurDisplayTime(int& minutes, int& seconds) const;

    // One tick; every call counts as one second whatever dt is.
    void update(float dt);
    void storeLifeSystemRelatives();
    // The catch-up: credits the seconds since the stored moment (none when
    // the clock went back) and stores the result with the present moment.
    void loadLifeSystemRelatives();

    LifeSystem(const LifeSystem&) = delete;
    LifeSystem& operator=(const LifeSystem&) = delete;

private:
    LifeSystem();
    ~LifeSystem();
    void endUnlimitedPeriod();
    // The stored values, each kept within its range.
    void loadStoredRelatives();
};

}  // namespace purchase
