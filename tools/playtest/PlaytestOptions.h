// Command-line options of the playtest runner and their parsing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Moves.h"

namespace playtest {

enum class BotKind { None, Greedy, Random };

struct Options {
    std::optional<int> level;  // --level N (1-150)
    bool all = false;          // --all: every level
    std::string resourcesDir;
    std::string dataDir;
    long seed = 1;
    int runs = 1;
    std::optional<std::vector<Move>> moves;  // --moves: a scripted run
    BotKind bot = BotKind::None;
    int buyMoves = 0;
    bool skipTutorials = false;
    // --launch: from the loading screen through the menu (and the map), as a
    // player reaches the level.
    bool launch = false;
    std::string traceFile;
    std::string recordFile;
    std::string replayFile;
    std::string reportFile;
    bool help = false;

    // --journey: the whole game from an empty data folder, by touches alone,
    // over several launches and days (see Journey.h).
    bool journey = false;
    int untilLevel = 5;
    int days = 1;
    int launches = 1;
    // --kill-at random: each launch but the last is killed at a random moment.
    bool killAtRandom = false;

    // The levels to play, in order.
    std::vector<int> levels() const;
};

struct ParseResult {
    bool ok = false;
    Options options;
    std::string error;  // why parsing failed, ready to print
};

// argv[0] is the program name and is skipped.
ParseResult parseOptions(int argc, const char* const* argv);
std::string usage(const std::string& program);

const char* botName(BotKind bot);

}  // namespace playtest
