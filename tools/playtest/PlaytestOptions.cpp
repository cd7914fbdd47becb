/*
 * Turns the command line into an Options value and refuses combinations that contradict each other
 * or leave out what a run needs. One table, declare, feeds both parsing and the help text.
 * parseOptions first lets the parser handle each option by itself, then checks the options against
 * one another, with separate rules for a journey, a replay and an ordinary run. The result becomes
 * ok only at the end of one of these paths, so an early return reports failure.
 */
#include "PlaytestOptions.h"

#include <climits>

#include "engine/OptionParser.h"

namespace playtest {

// None leaves the switch and shares the final return with any value outside the enumerators.
const char* botName(BotKind bot) {
    switch (bot) {
        case BotKind::Greedy: return "greedy";
        case BotKind::Random: return "random";
        case BotKind::None: break;
    }
    return "none";
}

// --all wins over a single level here, though parseOptions refuses the pair. With neither, as in a
// replay or a journey, the list is empty.
std::vector<int> Options::levels() const {
    std::vector<int> out;
    if (all) {
        for (int n = 1; n <= 150; ++n) out.push_back(n);
    } else if (level) {
        out.push_back(*level);
    }
    return out;
}

namespace {

// Declared in the order the help lists them; --all and --help go unlisted.
void declare(eng::OptionParser& p, Options& o) {
    // The setters keep a reference to o, so the Options must outlive the parser. The casts from
    // long to int rely on the bounds given beside them.
    p.whole("--level", 1, 150, [&o](long v) { o.level = int(v); }, "--level needs a level number from 1 to 150",
            {"N", "level to play (1-150); --all plays every level"});
    p.path("--resources", o.resourcesDir, "--resources needs a path",
           {"DIR", "searched before the shipped content (levels.plist, levelN.tmx, ...)"});
    p.path("--data-dir", o.dataDir, "--data-dir needs a path",
           {"DIR", "the store to use (default: a fresh one per run in a temporary folder)"});
    p.whole("--seed", LONG_MIN, LONG_MAX, [&o](long v) { o.seed = v; }, "--seed needs a whole number",
            {"S", "seed of the board's random generator (default 1); runs use S .. S+K-1"});
    p.text(
        "--moves",
        [&o](const std::string& value) {
            // The callback answers with an error message, or an empty string once the value is
            // stored. A malformed list leaves o.moves unset. Later checks ask whether the optional
            // is set, not whether it holds moves, so an empty list would still count as given.
            std::string why;
            auto moves = parseMoves(value, why);
            if (!moves) return "--moves: " + why;
            o.moves = std::move(*moves);
            return std::string();
        },
        "--moves needs a list of moves such as \"0,1,d 2,2,w\"",
        {"LIST", "swipes, one per turn: row,column,direction (w up, s down, a left, d right)"});
    p.text(
        "--bot",
        [&o](const std::string& kind) {
            if (kind == "greedy") o.bot = BotKind::Greedy;
            else if (kind == "random") o.bot = BotKind::Random;
            else return std::string("--bot needs greedy or random");
            return std::string();
        },
        "--bot needs greedy or random", {"KIND", "greedy (a good player's choice) or random (any legal move)"});
    p.whole("--runs", 1, 1000000, [&o](long v) { o.runs = int(v); }, "--runs needs a whole number above 0",
            {"K", "K seeds per level"});
    p.whole("--buy-moves", 0, 1000, [&o](long v) { o.buyMoves = int(v); },
            "--buy-moves needs a whole number from 0 to 1000",
            {"K", "buy up to K out-of-moves offers (declined otherwise)"});
    p.flag({"--skip-tutorials"}, o.skipTutorials, {"", "mark every tutorial tip as already shown"});
    p.flag({"--launch"}, o.launch,
           {"", "reach the level as a player does: loading screen, main menu, world map, intro"});
    p.path("--trace", o.traceFile, "--trace needs a path",
           {"FILE", "JSON lines: start, turn, refused, reverted, offer, end, stopped, tip"});
    p.path("--record", o.recordFile, "--record needs a path",
           {"FILE", "level, seed and applied moves of every run, with its final state"});
    p.path("--replay", o.replayFile, "--replay needs a path",
           {"FILE", "plays a record again; fails unless the final state is identical"});
    p.path("--report", o.reportFile, "--report needs a path",
           {"FILE", "per-level table (Markdown): win rate, stars, moves left, score, turns"});
    p.flag({"--journey"}, o.journey,
           {"", "a player's whole game from a fresh store: menu, map, dialogs, levels, over launches and days"});
    // The default in this help text is typed by hand and has to follow Options::untilLevel.
    p.whole("--until-level", 1, 150, [&o](long v) { o.untilLevel = int(v); },
            "--until-level needs a level number from 1 to 150", {"N", "the journey ends once level N is won (default 5)"});
    p.whole("--days", 1, 365, [&o](long v) { o.days = int(v); }, "--days needs a whole number from 1 to 365",
            {"D", "days the journey spreads over; the game clock moves on a day between them"});
    p.whole("--launches", 1, 1000, [&o](long v) { o.launches = int(v); },
            "--launches needs a whole number from 1 to 1000",
            {"K", "the journey quits and starts the game again K-1 times"});
    p.text(
        "--kill-at",
        [&o](const std::string& when) {
            // Only one word is accepted, so a bool is enough to hold the choice.
            if (when != "random") return std::string("--kill-at needs random");
            o.killAtRandom = true;
            return std::string();
        },
        "--kill-at needs random", {"random", "kills every launch but the last at a random frame or store write"});
    p.flag({"--all"}, o.all);
    p.flag({"--help", "-h"}, o.help);
}

eng::OptionParser parser() {
    return eng::OptionParser([](const std::string& arg) { return "unknown option " + arg; });
}

}  // namespace

ParseResult parseOptions(int argc, const char* const* argv) {
    ParseResult result;
    Options& o = result.options;
    // Records the message and hands back a copy of result, which lets each check below be a single
    // return statement.
    auto fail = [&](const std::string& message) {
        result.ok = false;
        result.error = eng::OptionParser::failure(message);
        return result;
    };
    eng::OptionParser p = parser();
    declare(p, o);
    if (!p.parse(argc, argv)) {
        result.error = p.error();
        return result;
    }

    // Help is answered before the combination checks, so --help works without a level or a way to
    // play.
    if (o.help) {
        result.ok = true;
        return result;
    }
    if (o.journey) {
        // Options without an "unset" state are compared with their defaults, so an explicit --runs
        // 1 passes unnoticed.
        if (o.level || o.all || o.moves || o.bot != BotKind::None || !o.reportFile.empty() || o.runs != 1)
            return fail("--journey plays the whole game itself; it takes no --level, --all, --moves, --bot, --runs or --report");
        if (!o.replayFile.empty() && !o.recordFile.empty()) return fail("--replay and --record exclude each other");
        // Each day needs at least one launch: --days 3 --launches 2 is refused, 3 and 3 pass. As
        // launches defaults to 1, --days 2 alone is refused too.
        if (o.days > o.launches) return fail("--days needs at least as many --launches, one a day or more");
        result.ok = true;
        return result;
    }
    // These literals repeat the defaults in Options. Changing a default there without changing it
    // here would make every run without --journey fail at this point.
    if (o.untilLevel != 5 || o.days != 1 || o.launches != 1 || o.killAtRandom)
        return fail("--until-level, --days, --launches and --kill-at need --journey");
    // Which play: a replay brings its own levels, seeds and moves.
    if (!o.replayFile.empty()) {
        if (o.level || o.all || o.moves || o.bot != BotKind::None || !o.recordFile.empty())
            return fail("--replay plays what the file holds; it takes no --level, --all, --moves, --bot or --record");
    } else {
        if (!o.level && !o.all) return fail("say which level: --level N or --all");
        if (o.level && o.all) return fail("--level and --all exclude each other");
        if (o.moves && o.bot != BotKind::None) return fail("--moves and --bot exclude each other");
        if (!o.moves && o.bot == BotKind::None) return fail("say how to play: --moves \"R,C,D ...\" or --bot greedy|random");
        // By now exactly one of --level and --all is set, and exactly one of --moves and --bot. A
        // script therefore goes with a single level and a single run.
        if (o.moves && (o.runs > 1 || o.all)) return fail("--moves plays one level once; --runs and --all need --bot");
    }
    // A single level played once has no table to fill: --level 5 --bot greedy needs --runs 2 or
    // more before --report is accepted. A replay is exempt.
    if (!o.reportFile.empty() && o.runs == 1 && !o.all && o.replayFile.empty())
        return fail("--report needs --runs or --all");
    result.ok = true;
    return result;
}

std::string usage(const std::string& program) {
    // Nothing is parsed here; the Options only gives the setters something to refer to while the
    // parser lists its help.
    Options unused;
    eng::OptionParser p = parser();
    declare(p, unused);
    // The synopsis is written by hand, while the lines per option come from declare, so a new
    // option has to be added in both places.
    return "usage: " + program +
           " --level N [--resources DIR] [--data-dir DIR] [--seed S] [--moves \"R,C,D R,C,D ...\"]\n"
           "       [--bot greedy|random] [--runs K] [--all] [--buy-moves K] [--skip-tutorials] [--launch]\n"
           "       [--trace FILE] [--record FILE] [--replay FILE] [--report FILE]\n"
           "   or: " + program + " --journey [--until-level N] [--days D] [--launches K] [--kill-at random] [--seed S]\n"
           "       [--trace FILE] [--record FILE | --replay FILE] [--data-dir DIR]\n"
           "\n"
           "Plays levels headless with the real game, 1/60 s per frame as fast as the machine allows.\n" +
           p.helpLines(19) + "Exit status: 0 done, 2 bad arguments, 3 broken level content, 4 an invariant broke.\n";
}

}  // namespace playtest
