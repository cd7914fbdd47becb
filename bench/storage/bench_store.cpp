// What a save costs: set every entry of a store of N entries, then flush it to
// disk (atomic replace with two fsyncs). Reported per flush and per entry;
// and a save point with nothing new, which writes nothing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/UserDefault.h"

namespace {

std::string makeTempDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "osr-bench-store-XXXXXX").string();
    return mkdtemp(templ.data()) ? templ : std::string();
}

void BM_StoreWriteAndFlush(benchmark::State& state) {
    const std::string dir = makeTempDir();
    if (dir.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    eng::UserDefault::reset();
    eng::UserDefault::setDataDirectory(dir);
    eng::UserDefault* store = eng::UserDefault::getInstance();
    const int entries = int(state.range(0));
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < entries; ++i) {
            const std::string key = "level/" + std::to_string(i);
            if (i % 3 == 0) store->setIntegerForKey(key + "/stars", round + i);
            else if (i % 3 == 1) store->setStringForKey(key + "/name", "level <" + std::to_string(round) + ">");
            else store->setDoubleForKey(key + "/time", round * 0.25 + i);
        }
        if (!store->flush()) {
            state.SkipWithError("flush failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * entries);
    // Seconds per entry written (time column: per flush).
    state.counters["per_entry"] =
        benchmark::Counter(double(entries), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    eng::UserDefault::reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
// fsync waits on the disk, so wall time is what the player feels.
BENCHMARK(BM_StoreWriteAndFlush)->Arg(100)->Arg(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Setting the entries alone, to tell the in-memory cost from the flush's.
void BM_StoreSetOnly(benchmark::State& state) {
    const std::string dir = makeTempDir();
    eng::UserDefault::reset();
    eng::UserDefault::setDataDirectory(dir);
    eng::UserDefault* store = eng::UserDefault::getInstance();
    const int entries = int(state.range(0));
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < entries; ++i) store->setIntegerForKey("level/" + std::to_string(i), round + i);
    }
    state.SetItemsProcessed(state.iterations() * entries);
    eng::UserDefault::reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_StoreSetOnly)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A save point whose values are all as stored already (a board marking help
// it marked before, a second save of the same stars): nothing reaches the disk.
void BM_StoreFlushNothingNew(benchmark::State& state) {
    const std::string dir = makeTempDir();
    eng::UserDefault::reset();
    eng::UserDefault::setDataDirectory(dir);
    eng::UserDefault* store = eng::UserDefault::getInstance();
    const int entries = int(state.range(0));
    for (int i = 0; i < entries; ++i) store->setIntegerForKey("level/" + std::to_string(i), i);
    store->flush();
    const int writes = eng::UserDefault::flushCount();
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) store->setIntegerForKey("level/" + std::to_string(i), i);
        benchmark::DoNotOptimize(store->flush());
    }
    state.counters["writes"] = double(eng::UserDefault::flushCount() - writes);
    eng::UserDefault::reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_StoreFlushNothingNew)->Arg(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
