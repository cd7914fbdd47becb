// Level plays per minute on one core: the greedy bot plays levels 1 to 30
// through the runner, each play in its own child process as the program
// does, tutorials skipped. The target is 2,400 plays a minute.
#include <benchmark/benchmark.h>

#include <chrono>

#include "Runner.h"
#include "engine/Log.h"

namespace {

void BM_GreedyPlaysLevels1To30(benchmark::State& state) {
    eng::setLogSink([](const std::string&) {});
    playtest::Options options;
    options.all = true;
    options.bot = playtest::BotKind::Greedy;
    options.skipTutorials = true;
    static playtest::Runner runner;
    static const bool ready = runner.setUp(options) == playtest::kExitDone;
    if (!ready) {
        state.SkipWithError("the runner could not be set up");
        return;
    }
    std::vector<playtest::RunSpec> runs;
    for (int level = 1; level <= 30; ++level) {
        playtest::RunSpec run;
        run.level = level;
        run.seed = 1;
        run.bot = playtest::BotKind::Greedy;
        run.skipTutorials = true;
        runs.push_back(run);
    }
    double seconds = 0;
    size_t plays = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (runner.playRuns(runs, {}, options) != playtest::kExitDone) {
            state.SkipWithError(("a run broke: " + runner.summary()).c_str());
            return;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        plays += runs.size();
    }
    state.counters["plays_per_minute"] = seconds > 0 ? double(plays) * 60.0 / seconds : 0;
}
BENCHMARK(BM_GreedyPlaysLevels1To30)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
