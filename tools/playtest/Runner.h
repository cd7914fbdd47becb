// The runner behind orchard-playtest: sets the engine up headless once, checks
// the level content, then plays each run in a child process of its own, so
// every run starts from a fresh store and state as a new player's game would,
// and a crash is caught and reported like any broken invariant.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Playthrough.h"
#include "PlaytestOptions.h"

namespace playtest {

enum ExitCode { kExitDone = 0, kExitBadArguments = 2, kExitBrokenContent = 3, kExitInvariant = 4 };

// Faults of one level's content, each naming its file; empty when playable.
std::vector<std::string> contentFaults(int level);

// One run as a line of JSON (a record line), and back.
std::string resultLine(const RunResult& r);
std::optional<RunResult> parseResultLine(const std::string& line);

class Runner {
public:
    // Headless engine, resource folders (`--resources` first), preloaded art,
    // and the content of every level to play checked. Answers an exit code.
    int setUp(const Options& options);
    // Plays every run the options ask for. Answers an exit code.
    int play(const Options& options);
    // Plays these runs (each must end in its `expected` final state when one
    // is given), with the trace, record and report of the options.
    int playRuns(const std::vector<RunSpec>& runs, const std::vector<std::string>& expected, const Options& options);
    const std::vector<RunResult>& results() const { return m_results; }
    // "N runs on L levels, W won, M moves played", and ", S stuck" if any.
    std::string summary() const;

private:
    std::optional<std::vector<RunSpec>> runsToPlay(const Options& options, std::vector<std::string>& expected);
    RunResult playInChild(const RunSpec& run, const Options& options, size_t index);

    std::vector<RunResult> m_results;
    std::string m_tempRoot;
};

int runPlaytest(const Options& options);

}  // namespace playtest
