// orchard-playtest --journey: a player's whole game, from an empty data folder
// over several launches and days, each launch a child process that starts the
// real application and plays it by touches (JourneyLaunch.h). Between
// launches the game clock moves on to the launch's moment; with --kill-at
// random every launch but the last is killed at a random frame or store
// write, and the next one checks what the store kept.
#pragma once

#include <string>

#include "PlaytestOptions.h"

namespace playtest {

// Answers the program's exit status (0, 2, 3 or 4 as for plays).
int runJourney(const Options& options);

// The journey's own options as a record's first line, and back (false when
// the line is not one).
std::string journeyHeader(const Options& options);
bool parseJourneyHeader(const std::string& line, Options& options);

}  // namespace playtest
