// One launch of a journey, in a child process of its own: the store of the
// journey's data folder, the game clock at the launch's moment, then the real
// application from its loading screen, played by touches and key presses on
// the nodes on screen. It checks the journey's rules on every economy change
// and at every screen, writes the trace, and tells the parent how it ended
// through a pipe, one JSON line per message.
#pragma once

#include <ctime>
#include <optional>
#include <string>

#include "JourneyCounters.h"

namespace playtest {

struct LaunchPlan {
    int index = 0;  // 0 first
    int day = 0;    // of the journey, 0 first
    time_t start = 0;
    long seed = 1;
    int untilLevel = 5;
    // Launches left after this one; the levels still to win are shared out.
    int launchesAfter = 0;
    // Killed at this frame or at the store write after this many, whichever
    // comes first; no kill when unset.
    std::optional<long> killFrame;
    std::optional<int> killFlush;
    // The counters around the moment the last launch was killed: each must
    // read back as one of the two.
    std::optional<Counters> killedBefore, killedAfter;
    std::string traceFile;
    std::string dataDir;
};

// Plays the launch and answers the process's exit status; the messages go to
// `fd`. On a kill it does not return.
int playLaunch(const LaunchPlan& plan, int fd);

}  // namespace playtest
