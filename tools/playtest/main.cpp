// orchard-playtest: plays levels headless with the real game code, scripted or
// by a bot, and reports traces, records, replays and a level report.
#include <cstdio>
#include <string>

#include "Journey.h"
#include "PlaytestOptions.h"
#include "Runner.h"
#include "engine/Log.h"

int main(int argc, char** argv) {
    const std::string program = argc > 0 ? argv[0] : "orchard-playtest";
    const auto parsed = playtest::parseOptions(argc, argv);
    if (!parsed.ok) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), parsed.error.c_str());
        return playtest::kExitBadArguments;
    }
    if (parsed.options.help) {
        std::fputs(playtest::usage(program).c_str(), stdout);
        return playtest::kExitDone;
    }
    // The game's own log lines are not the runner's output.
    eng::setLogSink([](const std::string&) {});
    if (parsed.options.journey) return playtest::runJourney(parsed.options);
    return playtest::runPlaytest(parsed.options);
}
