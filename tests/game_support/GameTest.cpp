/*
 * Gives each game test the same start: an empty in-memory store in the test's own folder, the
 * game's screens installed, noon on 14 March 2026 and a fixed random seed. The engine fixture is
 * set up first because the store's folder lies inside its temporary one.
 */
#include "GameTest.h"

#include "engine/Resets.h"
#include "engine/UserDefault.h"
#include "storage/GameClock.h"
#include "board/GameRandom.h"
#include "app/GameScreens.h"

void resetGameSingletons() { eng::resetGroupsBefore(eng::reset_order::kEngineFirst); }

void GameTest::SetUp() {
    EngineTest::SetUp();
    eng::UserDefault::reset();
    eng::UserDefault::setDataDirectory(tempDir() + "/store");
    installGameScreens();
    GameClock::setNow(localMoment(2026, 3, 14));
    GameRandom::setFixedSeed(1);
}

void GameTest::TearDown() { EngineTest::TearDown(); }

time_t GameTest::localMoment(int year, int month, int day, int hour, int minute, int second) {
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    // A negative value lets mktime work out daylight saving for that date, so the hour asked for
    // is the local hour.
    fields.tm_isdst = -1;
    return std::mktime(&fields);
}

void GameTest::reloadStore() {
    // The folder is noted before the reset and set again after it. Values not yet flushed are
    // lost.
    const std::string dir = eng::UserDefault::getDataDirectory();
    eng::UserDefault::reset();
    eng::UserDefault::setDataDirectory(dir);
}
