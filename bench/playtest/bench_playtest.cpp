// Level plays per minute on one core: the greedy bot plays levels 1 to 30
// through the runner, each play in its own child process as the program
// does, tutorials skipped. The target is 2,400 plays a minute. Wall time
// counts what the machine's other work takes away; processor time does not.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>

#include "Runner.h"
#include "engine/Log.h"
#include "engine/Resets.h"

namespace {

// Processor time used so far by this process and its finished runs.
double cpuSeconds() {
    double total = 0;
    for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage usage{};
        getrusage(who, &usage);
        total += double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                 double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    return total;
}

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
    double seconds = 0, cpu = 0;
    size_t plays = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = cpuSeconds();
        if (runner.playRuns(runs, {}, options) != playtest::kExitDone) {
            state.SkipWithError(("a run broke: " + runner.summary()).c_str());
            return;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu += cpuSeconds() - cpuStart;
        plays += runs.size();
    }
    state.counters["plays_per_minute"] = seconds > 0 ? double(plays) * 60.0 / seconds : 0;
    // The same over processor time: what one core gives when it is not shared.
    state.counters["plays_per_cpu_minute"] = cpu > 0 ? double(plays) * 60.0 / cpu : 0;
}
BENCHMARK(BM_GreedyPlaysLevels1To30)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// What a runner invocation costs before its first play: the engine, every
// sheet and picture (sizes only), the fonts and the level check of one level.
void BM_RunnerSetUp(benchmark::State& state) {
    eng::setLogSink([](const std::string&) {});
    playtest::Options options;
    options.level = 30;
    for (auto _ : state) {
        playtest::Runner runner;
        if (runner.setUp(options) != playtest::kExitDone) {
            state.SkipWithError("the runner could not be set up");
            return;
        }
        state.PauseTiming();
        eng::resetAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RunnerSetUp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
