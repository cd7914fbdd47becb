// The playtest's record reader on arbitrary lines: it answers a run or
// nothing, never crashes, and a run it reads is written back to a line that
// reads as the same run, its script included.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "Moves.h"
#include "Runner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    std::string why;
    if (const auto moves = playtest::parseMoves(line, why)) {
        const auto again = playtest::parseMoves(playtest::formatMoves(*moves), why);
        if (!again || *again != *moves) __builtin_trap();
    }
    auto run = playtest::parseResultLine(line);
    if (!run) return 0;
    // The writer blanks control characters in the failure text; nothing else may change.
    for (char& c : run->failure)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    if (run->run.level < 1 || run->run.level > 150) __builtin_trap();
    const auto back = playtest::parseResultLine(playtest::resultLine(*run));
    if (!back) __builtin_trap();
    const struct {
        const char* what;
        bool same;
    } fields[] = {
        {"level", back->run.level == run->run.level},
        {"seed", back->run.seed == run->run.seed},
        {"bot", back->run.bot == run->run.bot},
        {"buyMoves", back->run.buyMoves == run->run.buyMoves},
        {"skipTutorials", back->run.skipTutorials == run->run.skipTutorials},
        {"outcome", back->outcome == run->outcome},
        {"won", back->won == run->won},
        {"stars", back->stars == run->stars},
        {"movesLeft", back->movesLeft == run->movesLeft},
        {"score", back->score == run->score},
        {"turns", back->turns == run->turns},
        {"moves", back->applied == run->applied},
        {"failure", back->failure == run->failure},
        {"final", back->finalTrace == run->finalTrace},
    };
    for (const auto& field : fields) {
        if (field.same) continue;
        std::fprintf(stderr, "fuzz_record: \"%s\" changed on the way back\n", field.what);
        __builtin_trap();
    }
    return 0;
}
