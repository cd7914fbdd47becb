// A level record's "move", "show" and "targets" strings (three lines of the
// input) read by the game's rules: a record they let through is one the
// board can play: moves 1 to 99, a spawn pool of 1 to 100 places of candies,
// 1 to 4 distinct targets the board counts, each asked for 1 to 999 times.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "board/BoardTypes.h"
#include "level/Level.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string parts[3];
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const size_t end = i < 2 ? text.find('\n', start) : std::string::npos;
        parts[i] = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    Level::Fields read;
    if (!Level::recordFaults(parts[0], parts[1], parts[2], read).empty()) return 0;
    if (read.move < Level::kMinMoves || read.move > Level::kMaxMoves) __builtin_trap();
    int pool = 0;
    for (const auto& [type, weight] : read.show) {
        if (!code::isCandyCode(type) || code::isCollectible(type) || weight < 0) __builtin_trap();
        pool += weight;
    }
    if (pool < 1 || pool > Level::kSpawnPoolSize) __builtin_trap();
    if (read.targets.empty() || read.targets.size() > size_t(Level::kMaxTargets)) __builtin_trap();
    std::set<int> seen;
    for (const auto& [type, count] : read.targets)
        if (!code::isCountedTarget(type) || count < 1 || count > Level::kMaxTargetCount || !seen.insert(type).second)
            __builtin_trap();
    std::vector<_Show> show;
    for (const auto& [type, weight] : read.show) show.push_back({type, weight});
    std::vector<_Target> targets;
    for (const auto& [type, count] : read.targets) targets.push_back({type, count});
    const Level level(eng::Vec2(), read.move, int(show.size()), show.data(), int(targets.size()), targets.data());
    if (!level.isPlayable() || level.GetTargetSum() < 1) __builtin_trap();
    return 0;
}
