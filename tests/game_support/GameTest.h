// Fixture for game tests: the engine fixture plus every game singleton and
// class-wide group reset, the store in the test's own folder and the calendar
// clock fixed.
#pragma once

#include <ctime>

#include "EngineTest.h"

class GameTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A local moment: year, month 1-12, day, hour, minute, second.
    static time_t localMoment(int year, int month, int day, int hour = 12, int minute = 0, int second = 0);
    // Drops the in-memory store and reads it back from disk, as a restart would.
    void reloadStore();
};

// The game's memory back to its start state while the engine stays up, as a
// restart of the game would leave it: every registered group ordered before
// the engine's.
void resetGameSingletons();
