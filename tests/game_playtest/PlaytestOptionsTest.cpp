// The runner's command line, its move lists, the lines it reads back and the
// level report's arithmetic.
#include <gtest/gtest.h>

#include <vector>

#include "JsonLine.h"
#include "PlaytestOptions.h"
#include "Report.h"
#include "Runner.h"

using namespace playtest;

namespace {

// Puts a program name in front, as in a real argv, so the tests list only the options. The array
// lives only for this call, while the strings are literals and outlast it.
ParseResult parse(std::vector<const char*> args) {
    args.insert(args.begin(), "orchard-playtest");
    return parseOptions(int(args.size()), args.data());
}

}  // namespace

// Each row names a fragment of the expected message, so the wording around it may change freely. A
// row has to reach its own complaint: the one about --runs 0, for example, also names a level and
// a bot, or another message would come first.
TEST(PlaytestOptions, BadArgumentsSayWhatIsWrong) {
    struct Case {
        std::vector<const char*> args;
        const char* says;
    } cases[] = {
        {{}, "--level N or --all"},
        {{"--level", "0", "--bot", "greedy"}, "1 to 150"},
        {{"--level", "151", "--bot", "greedy"}, "1 to 150"},
        {{"--level", "x", "--bot", "greedy"}, "1 to 150"},
        {{"--level", "3"}, "--moves"},
        {{"--level", "3", "--bot", "smart"}, "greedy or random"},
        {{"--level", "3", "--moves", "1,2,x"}, "bad move \"1,2,x\""},
        {{"--level", "3", "--moves", "1,2"}, "bad move"},
        {{"--level", "3", "--moves", "20,2,w"}, "bad move"},
        {{"--level", "3", "--moves", "1,2,w", "--bot", "greedy"}, "exclude"},
        {{"--level", "3", "--all", "--bot", "greedy"}, "exclude"},
        {{"--level", "3", "--moves", "1,2,w", "--runs", "2"}, "need --bot"},
        {{"--level", "3", "--bot", "greedy", "--runs", "0"}, "above 0"},
        {{"--level", "3", "--bot", "greedy", "--report", "r.md"}, "--report needs"},
        {{"--level", "3", "--bot", "greedy", "--trace"}, "--trace needs a path"},
        {{"--replay", "r.jsonl", "--level", "3"}, "--replay plays"},
        {{"--level", "3", "--bot", "greedy", "--fast"}, "unknown option --fast"},
    };
    for (const Case& c : cases) {
        const ParseResult r = parse(c.args);
        EXPECT_FALSE(r.ok) << c.says;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
    }
}

TEST(PlaytestOptions, ReadsEveryOption) {
    // Mixes both spellings, --level=12 and a value as the next argument. The seed -7 shows that a
    // value starting with a dash isn't taken for an option.
    const ParseResult r =
        parse({"--level=12", "--resources", "res", "--data-dir", "data", "--seed", "-7", "--bot", "random", "--runs",
               "3", "--buy-moves", "2", "--skip-tutorials", "--launch", "--trace", "t", "--record", "rec", "--report",
               "rep"});
    ASSERT_TRUE(r.ok) << r.error;
    const Options& o = r.options;
    EXPECT_EQ(o.level, 12);
    EXPECT_EQ(o.resourcesDir, "res");
    EXPECT_EQ(o.dataDir, "data");
    EXPECT_EQ(o.seed, -7);
    EXPECT_EQ(o.bot, BotKind::Random);
    EXPECT_EQ(o.runs, 3);
    EXPECT_EQ(o.buyMoves, 2);
    EXPECT_TRUE(o.skipTutorials);
    EXPECT_TRUE(o.launch);
    EXPECT_EQ(o.traceFile, "t");
    EXPECT_EQ(o.recordFile, "rec");
    EXPECT_EQ(o.reportFile, "rep");
    EXPECT_EQ(o.levels(), std::vector<int>{12});

    const ParseResult all = parse({"--all", "--bot", "greedy"});
    ASSERT_TRUE(all.ok);
    // --all expands to as many levels as the accepted range 1 to 150 holds.
    EXPECT_EQ(all.options.levels().size(), 150u);
    // A replay accepts a trace file although it refuses a level, and it needs no bot or moves.
    EXPECT_TRUE(parse({"--replay", "r.jsonl", "--trace", "t"}).ok);
}

TEST(PlaytestMoves, ParsesAndFormatsSwipes) {
    std::string why;
    // Spaces and tabs separate the moves, and blanks at either end are ignored. Formatting puts a
    // single space between them, so the text comes back tidied, not identical.
    const auto moves = parseMoves("  0,1,d 12,3,w\t4,0,a 1,1,s ", why);
    ASSERT_TRUE(moves) << why;
    ASSERT_EQ(moves->size(), 4u);
    EXPECT_EQ((*moves)[1], (Move{12, 3, 'w'}));
    EXPECT_EQ(formatMoves(*moves), "0,1,d 12,3,w 4,0,a 1,1,s");
    // The target is plain arithmetic without clamping: w from row 12 gives 13, and a from column 0
    // gives -1. Callers have to check the bounds themselves.
    EXPECT_EQ(targetRow((*moves)[1]), 13);
    EXPECT_EQ(targetCol((*moves)[2]), -1);
    // An empty text is a valid list of no moves, unlike a malformed one, which gives no list at
    // all.
    EXPECT_TRUE(parseMoves("", why)->empty());
    EXPECT_FALSE(parseMoves("1,1,dd", why));
    EXPECT_FALSE(parseMoves("-1,1,d", why));
}

TEST(PlaytestRecords, ARunSurvivesItsRecordLine) {
    RunResult r;
    r.run.level = 17;
    r.run.seed = 42;
    r.run.bot = BotKind::Greedy;
    r.run.buyMoves = 1;
    r.run.skipTutorials = true;
    r.run.launch = true;
    r.outcome = Outcome::Ended;
    r.won = true;
    r.stars = 3;
    r.movesLeft = 4;
    r.score = 5120;
    r.turns = 21;
    r.offersBought = 1;
    // The quotes would end the string early in the record line if they weren't escaped on writing
    // and restored on reading.
    r.failure = "a \"quoted\" word";
    r.applied = {{0, 1, 'd'}, {3, 3, 's'}};
    // The trace is itself an object with nested arrays, and it must come back as exactly the same
    // text.
    r.finalTrace = R"({"event":"end","targets":[{"code":11,"count":3,"got":3}],"candy":[[11,0],[21,31]]})";

    const auto back = parseResultLine(resultLine(r));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->run.level, 17);
    EXPECT_EQ(back->run.seed, 42);
    EXPECT_EQ(back->run.bot, BotKind::Greedy);
    EXPECT_EQ(back->run.buyMoves, 1);
    EXPECT_TRUE(back->run.skipTutorials);
    EXPECT_TRUE(back->run.launch);
    EXPECT_EQ(back->outcome, Outcome::Ended);
    EXPECT_TRUE(back->won);
    EXPECT_EQ(back->stars, 3);
    EXPECT_EQ(back->movesLeft, 4);
    EXPECT_EQ(back->score, 5120);
    EXPECT_EQ(back->turns, 21);
    EXPECT_EQ(back->failure, r.failure);
    EXPECT_EQ(back->applied, r.applied);
    EXPECT_EQ(back->finalTrace, r.finalTrace);

    // Well-formed but incomplete: a record lacking its other members is refused, not filled with
    // defaults.
    EXPECT_FALSE(parseResultLine("{\"level\":3}"));
    EXPECT_FALSE(parseResultLine("not json"));
    EXPECT_EQ(jsonMember(r.finalTrace, "candy"), "[[11,0],[21,31]]");
    EXPECT_EQ(jsonMember(r.finalTrace, "got"), std::nullopt);  // only top-level members
}

TEST(PlaytestReport, MeansPerLevelAndTheBestTwentieth) {
    std::vector<RunResult> runs;
    // Level 5: 40 runs, moves left 0..39, every other one won.
    for (int i = 0; i < 40; ++i) {
        RunResult r;
        r.run.level = 5;
        // Even numbers win, so 20 of the 40 runs do. With 2 stars for each win, the mean over all
        // runs is 40 / 40 = 1.
        r.won = i % 2 == 0;
        r.stars = r.won ? 2 : 0;
        r.movesLeft = i;
        r.score = 100 * i;
        r.turns = 10;
        runs.push_back(r);
    }
    // Added after level 5 although its number is lower, so the summary has to sort by level to put
    // it first.
    RunResult single;
    single.run.level = 2;
    single.won = true;
    single.stars = 3;
    single.movesLeft = 7;
    runs.push_back(single);

    const auto levels = summarise(runs);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].level, 2);
    EXPECT_DOUBLE_EQ(levels[0].best5MovesLeft, 7);  // at least one run counts
    const LevelSummary& five = levels[1];
    EXPECT_EQ(five.runs, 40);
    EXPECT_DOUBLE_EQ(five.winRate, 0.5);
    EXPECT_DOUBLE_EQ(five.meanStars, 1);
    // The moves left add up to 0 + 1 + ... + 39 = 780, and 780 / 40 = 19.5. The mean score is 100
    // times that.
    EXPECT_DOUBLE_EQ(five.meanMovesLeft, 19.5);
    EXPECT_DOUBLE_EQ(five.meanScore, 1950);
    // Lost runs count here too: the run with 39 moves left has an odd number and was lost.
    EXPECT_DOUBLE_EQ(five.best5MovesLeft, 38.5);  // the best 2 of 40: 39 and 38

    const std::string table = reportMarkdown(levels, "By hand.");
    // The table rounds each column in its own way: the win rate as a whole percentage, stars to
    // two decimals, moves and turns to one, the score to none.
    EXPECT_NE(table.find("| 5 | 40 | 50 % | 1.00 | 19.5 | 1950 | 10.0 | 38.5 |"), std::string::npos) << table;
}
