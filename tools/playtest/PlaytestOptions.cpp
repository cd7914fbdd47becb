#include "PlaytestOptions.h"

#include <string_view>

#include "JsonLine.h"

namespace playtest {

const char* botName(BotKind bot) {
    switch (bot) {
        case BotKind::Greedy: return "greedy";
        case BotKind::Random: return "random";
        case BotKind::None: break;
    }
    return "none";
}

std::vector<int> Options::levels() const {
    std::vector<int> out;
    if (all) {
        for (int n = 1; n <= 150; ++n) out.push_back(n);
    } else if (level) {
        out.push_back(*level);
    }
    return out;
}

ParseResult parseOptions(int argc, const char* const* argv) {
    ParseResult result;
    Options& o = result.options;
    auto fail = [&](std::string message) {
        result.ok = false;
        result.error = std::move(message) + " (try --help)";
        return result;
    };

    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        std::string_view name = arg;
        std::string inlineValue;
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            inlineValue = std::string(arg.substr(eq + 1));
        }
        const bool hasInline = name.size() != arg.size();
        auto takeValue = [&]() -> const char* {
            if (hasInline) return inlineValue.c_str();
            if (i + 1 >= argc) return nullptr;
            return argv[++i];
        };
        auto takeNumber = [&](long low, long high, long& out) {
            const char* v = takeValue();
            const auto number = v ? wholeNumber(v) : std::nullopt;
            if (!number || *number < low || *number > high) return false;
            out = *number;
            return true;
        };
        auto takePath = [&](std::string& out) {
            const char* v = takeValue();
            if (!v || !*v) return false;
            out = v;
            return true;
        };

        long n = 0;
        if ((name == "--help" || name == "-h") && !hasInline) {
            o.help = true;
        } else if (name == "--all" && !hasInline) {
            o.all = true;
        } else if (name == "--skip-tutorials" && !hasInline) {
            o.skipTutorials = true;
        } else if (name == "--level") {
            if (!takeNumber(1, 150, n)) return fail("--level needs a level number from 1 to 150");
            o.level = int(n);
        } else if (name == "--seed") {
            const char* v = takeValue();
            const auto seed = v ? wholeNumber(v) : std::nullopt;
            if (!seed) return fail("--seed needs a whole number");
            o.seed = *seed;
        } else if (name == "--runs") {
            if (!takeNumber(1, 1000000, n)) return fail("--runs needs a whole number above 0");
            o.runs = int(n);
        } else if (name == "--buy-moves") {
            if (!takeNumber(0, 1000, n)) return fail("--buy-moves needs a whole number from 0 to 1000");
            o.buyMoves = int(n);
        } else if (name == "--moves") {
            const char* v = takeValue();
            if (!v) return fail("--moves needs a list of moves such as \"0,1,d 2,2,w\"");
            std::string why;
            auto moves = parseMoves(v, why);
            if (!moves) return fail("--moves: " + why);
            o.moves = std::move(*moves);
        } else if (name == "--bot") {
            const char* v = takeValue();
            const std::string_view kind = v ? v : "";
            if (kind == "greedy") o.bot = BotKind::Greedy;
            else if (kind == "random") o.bot = BotKind::Random;
            else return fail("--bot needs greedy or random");
        } else if (name == "--resources" || name == "--data-dir" || name == "--trace" || name == "--record" ||
                   name == "--replay" || name == "--report") {
            std::string& target = name == "--resources" ? o.resourcesDir
                                  : name == "--data-dir" ? o.dataDir
                                  : name == "--trace"    ? o.traceFile
                                  : name == "--record"   ? o.recordFile
                                  : name == "--replay"   ? o.replayFile
                                                         : o.reportFile;
            if (!takePath(target)) return fail(std::string(name) + " needs a path");
        } else {
            return fail("unknown option " + std::string(arg));
        }
    }

    if (o.help) {
        result.ok = true;
        return result;
    }
    // Which play: a replay brings its own levels, seeds and moves.
    if (!o.replayFile.empty()) {
        if (o.level || o.all || o.moves || o.bot != BotKind::None || !o.recordFile.empty())
            return fail("--replay plays what the file holds; it takes no --level, --all, --moves, --bot or --record");
    } else {
        if (!o.level && !o.all) return fail("say which level: --level N or --all");
        if (o.level && o.all) return fail("--level and --all exclude each other");
        if (o.moves && o.bot != BotKind::None) return fail("--moves and --bot exclude each other");
        if (!o.moves && o.bot == BotKind::None) return fail("say how to play: --moves \"R,C,D ...\" or --bot greedy|random");
        if (o.moves && (o.runs > 1 || o.all)) return fail("--moves plays one level once; --runs and --all need --bot");
    }
    if (!o.reportFile.empty() && o.runs == 1 && !o.all && o.replayFile.empty())
        return fail("--report needs --runs or --all");
    result.ok = true;
    return result;
}

std::string usage(const std::string& program) {
    return "usage: " + program +
           " --level N [--resources DIR] [--data-dir DIR] [--seed S] [--moves \"R,C,D R,C,D ...\"]\n"
           "       [--bot greedy|random] [--runs K] [--all] [--buy-moves K] [--skip-tutorials]\n"
           "       [--trace FILE] [--record FILE] [--replay FILE] [--report FILE]\n"
           "\n"
           "Plays levels headless with the real game, 1/60 s per frame as fast as the machine allows.\n"
           "  --level N          level to play (1-150); --all plays every level\n"
           "  --resources DIR    searched before the shipped content (levels.plist, levelN.tmx, ...)\n"
           "  --data-dir DIR     the store to use (default: a fresh one per run in a temporary folder)\n"
           "  --seed S           seed of the board's random generator (default 1); runs use S .. S+K-1\n"
           "  --moves LIST       swipes, one per turn: row,column,direction (w up, s down, a left, d right)\n"
           "  --bot KIND         greedy (a good player's choice) or random (any legal move)\n"
           "  --runs K           K seeds per level\n"
           "  --buy-moves K      buy up to K out-of-moves offers (declined otherwise)\n"
           "  --skip-tutorials   mark every tutorial tip as already shown\n"
           "  --trace FILE       JSON lines: start, turn, refused, reverted, offer, end, stopped, tip\n"
           "  --record FILE      level, seed and applied moves of every run, with its final state\n"
           "  --replay FILE      plays a record again; fails unless the final state is identical\n"
           "  --report FILE      per-level table (Markdown): win rate, stars, moves left, score, turns\n"
           "Exit status: 0 done, 2 bad arguments, 3 broken level content, 4 an invariant broke.\n";
}

}  // namespace playtest
