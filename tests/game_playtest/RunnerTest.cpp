// The orchard-playtest program itself: exit statuses, a scripted run's trace,
// records replayed to the same final state, a tampered record caught.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "EngineTest.h"
#include "ImageBytes.h"
#include "JsonLine.h"

namespace {

class PlaytestProgram : public EngineTest {
protected:
    struct Outcome {
        int status = -1;
        std::string out, err;
    };
    // `fault`: one the runner makes on purpose (ORCHARD_PLAYTEST_FAULT).
    Outcome run(const std::string& args, const std::string& fault = "") {
        const std::string out = tempDir() + "/out.txt", err = tempDir() + "/err.txt";
        const std::string command = (fault.empty() ? "" : "ORCHARD_PLAYTEST_FAULT=" + fault + " ") +
                                    std::string(OSR_PLAYTEST_EXE) + " " + args + " >" + out + " 2>" + err;
        const int raw = std::system(command.c_str());
        Outcome o;
        o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        o.out = read(out);
        o.err = read(err);
        return o;
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::vector<std::string> lines(const std::string& path) {
        std::ifstream in(path);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) out.push_back(line);
        return out;
    }
    std::string path(const std::string& name) { return tempDir() + "/" + name; }
    static std::vector<std::string> events(const std::string& trace) {
        std::vector<std::string> out;
        for (const auto& line : lines(trace)) out.push_back(playtest::jsonString(line, "event").value_or("?"));
        return out;
    }
    // A resources folder named `name` whose level table gives `level` these moves.
    std::string levelWithMoves(const std::string& name, int level, int moves) {
        std::string table = read(std::string(OSR_RESOURCES_DIR) + "/data/levels.plist");
        const size_t entry = table.find("<key>level" + std::to_string(level - 1) + "</key>");
        EXPECT_NE(entry, std::string::npos);
        const size_t value = table.find("<string>", table.find("<key>move</key>", entry)) + 8;
        table.replace(value, table.find("</string>", value) - value, std::to_string(moves));
        const std::string dir = path(name);
        std::filesystem::create_directories(dir);
        std::ofstream(dir + "/levels.plist") << table;
        return dir;
    }
    // What broke, as printed and as the trace's last object says.
    void expectBroken(const Outcome& o, const std::string& trace, const std::string& where, const std::string& what) {
        EXPECT_EQ(o.status, 4) << o.err;
        EXPECT_NE(o.err.find("orchard-playtest: " + where + ": " + what), std::string::npos) << o.err;
        const auto objects = lines(trace);
        ASSERT_FALSE(objects.empty());
        EXPECT_EQ(playtest::jsonString(objects.back(), "event"), "broken");
        EXPECT_EQ(playtest::jsonString(objects.back(), "what"), what);
    }
};

TEST_F(PlaytestProgram, BadArgumentsExitTwoWithAReason) {
    for (const char* args : {"", "--level 3", "--level 3 --bot greedy --runs x", "--replay /nonexistent/record"}) {
        const Outcome o = run(args);
        EXPECT_EQ(o.status, 2) << args;
        EXPECT_NE(o.err.find("orchard-playtest"), std::string::npos) << args << ": " << o.err;
    }
    EXPECT_EQ(run("--help").status, 0);
}

TEST_F(PlaytestProgram, BrokenLevelContentExitsThreeNamingTheFile) {
    const std::string dir = path("broken");
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/level5.tmx") << "<map version=\"1.10\" width=\"9\"";
    const Outcome o = run("--level 5 --bot greedy --resources " + dir);
    EXPECT_EQ(o.status, 3) << o.err;
    EXPECT_NE(o.err.find(dir + "/level5.tmx"), std::string::npos) << o.err;

    // A record the game would not play: its file and entry named, nothing played.
    const std::string moves = levelWithMoves("negative-moves", 5, -5);
    const Outcome record = run("--level 5 --bot greedy --resources " + moves + " --record " + path("r.jsonl"));
    EXPECT_EQ(record.status, 3) << record.err;
    EXPECT_NE(record.err.find(moves + "/levels.plist: levels.plist: level4: moves \"-5\" is not a whole number"),
              std::string::npos)
        << record.err;
}

// A broken candy sheet is broken content, not a board that never moves: the
// runner names the file and plays nothing.
TEST_F(PlaytestProgram, ABrokenCandySheetExitsThreeNamingTheFile) {
    const std::string shipped = std::string(OSR_RESOURCES_DIR) + "/game/";
    const testimages::Bytes picture = testimages::read(shipped + "Candy.png");
    const testimages::Bytes sheet = testimages::read(shipped + "Candy.plist");
    ASSERT_FALSE(picture.empty());
    struct Case {
        std::string what, file;
        testimages::Bytes png, plist;
        std::string reason;
    };
    // The shipped picture stands in for one missing beside the sheet, so the
    // missing one is a name nothing has.
    std::string renamed(sheet.begin(), sheet.end());
    renamed.replace(renamed.find("<string>Candy.png</string>"), 26, "<string>CandyGone.png</string>");
    std::vector<Case> cases = {
        {"picture missing", "CandyGone.png", {}, testimages::Bytes(renamed.begin(), renamed.end()), "file not found"},
        {"sheet cut off", "Candy.plist", picture, testimages::Bytes(sheet.begin(), sheet.begin() + 3000), ":"},
    };
    for (auto& broken : testimages::brokenVariants(picture))
        cases.push_back({broken.what, "Candy.png", broken.bytes, sheet, ": "});
    cases[2].reason = "PNG cut off";
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = path("sheet" + std::to_string(n++));
        std::filesystem::create_directories(dir);
        if (!c.png.empty()) testimages::write(dir + "/Candy.png", c.png);
        testimages::write(dir + "/Candy.plist", c.plist);
        const Outcome o = run("--level 12 --bot greedy --resources " + dir + " --record " + path("r.jsonl"));
        EXPECT_EQ(o.status, 3) << o.err;
        const std::string line = "orchard-playtest: broken level content: " +
                                 (c.png.empty() ? c.file : dir + "/" + c.file);
        EXPECT_NE(o.err.find(line), std::string::npos) << o.err;
        EXPECT_NE(o.err.find(c.reason), std::string::npos) << o.err;
        EXPECT_EQ(o.err.find("libpng"), std::string::npos) << o.err;
        EXPECT_EQ(o.out, "") << "nothing played";
    }
}

TEST_F(PlaytestProgram, ScriptedSwipesThatCannotHappenAreRecordedThenTheRunStops) {
    // Nothing lies left of or below the bottom-left cell.
    const Outcome o = run("--level 5 --skip-tutorials --seed 3 --moves \"0,0,a 0,0,s\" --trace " + path("t.jsonl") +
                          " --record " + path("r.jsonl"));
    ASSERT_EQ(o.status, 0) << o.err;
    const auto trace = lines(path("t.jsonl"));
    std::vector<std::string> events;
    for (const auto& line : trace) events.push_back(playtest::jsonString(line, "event").value_or("?"));
    EXPECT_EQ(events, (std::vector<std::string>{"start", "refused", "refused", "stopped"}));
    EXPECT_EQ(playtest::jsonLong(trace.front(), "level"), 5);

    const auto record = lines(path("r.jsonl"));
    ASSERT_EQ(record.size(), 1u);
    EXPECT_EQ(playtest::jsonString(record[0], "moves"), "0,0,a 0,0,s");
    EXPECT_EQ(playtest::jsonLong(record[0], "seed"), 3);
    EXPECT_EQ(playtest::jsonMember(record[0], "final"), trace.back());

    const Outcome replay = run("--replay " + path("r.jsonl"));
    EXPECT_EQ(replay.status, 0) << replay.err;
    EXPECT_NE(replay.out.find("replay identical"), std::string::npos) << replay.out;

    // A record whose final state differs fails the replay.
    std::string tampered = record[0];
    tampered.replace(tampered.rfind("\"score\":0"), 9, "\"score\":5");
    std::ofstream(path("bad.jsonl")) << tampered << "\n";
    const Outcome bad = run("--replay " + path("bad.jsonl"));
    EXPECT_EQ(bad.status, 4);
    EXPECT_NE(bad.err.find("first difference: score"), std::string::npos) << bad.err;
}

// A swap of two plain candies that lines nothing up comes back: "reverted",
// no move used, and the next swipe is tried.
TEST_F(PlaytestProgram, ASwapThatMakesNoRunIsRevertedAndTheNextOneTried) {
    ASSERT_EQ(run("--level 5 --skip-tutorials --seed 3 --moves \"\" --trace " + path("start.jsonl")).status, 0);
    const std::string start = lines(path("start.jsonl")).front();
    // The board as numbers, row 0 first.
    auto grid = [](const std::string& layer) {
        std::vector<std::vector<int>> rows;
        std::vector<int> row;
        long value = 0;
        bool inNumber = false;
        for (char ch : layer.substr(1)) {
            if (ch >= '0' && ch <= '9') {
                value = value * 10 + (ch - '0');
                inNumber = true;
                continue;
            }
            if (inNumber) row.push_back(int(value));
            value = 0;
            inNumber = false;
            if (ch == ']' && !row.empty()) rows.push_back(row), row.clear();
        }
        return rows;
    };
    auto candy = grid(*playtest::jsonMember(start, "candy"));
    const auto obstacle = grid(*playtest::jsonMember(start, "obstacle"));
    const auto syrup = grid(*playtest::jsonMember(start, "syrup"));
    const int rows = int(candy.size()), cols = int(candy[0].size());
    auto runThrough = [&](int r, int c) {
        const int colour = candy[r][c] / 10;
        auto same = [&](int rr, int cc) {
            return rr >= 0 && rr < rows && cc >= 0 && cc < cols && candy[rr][cc] >= 11 && candy[rr][cc] / 10 == colour;
        };
        int h = 1, v = 1;
        for (int k = 1; same(r, c + k); ++k) ++h;
        for (int k = 1; same(r, c - k); ++k) ++h;
        for (int k = 1; same(r + k, c); ++k) ++v;
        for (int k = 1; same(r - k, c); ++k) ++v;
        return h >= 3 || v >= 3;
    };
    std::string quiet;
    for (int r = 0; r < rows && quiet.empty(); ++r) {
        for (int c = 0; c + 1 < cols && quiet.empty(); ++c) {
            auto plain = [&](int cc) {
                return candy[r][cc] >= 11 && candy[r][cc] % 10 == 1 && !obstacle[r][cc] && !syrup[r][cc];
            };
            if (!plain(c) || !plain(c + 1) || candy[r][c] / 10 == candy[r][c + 1] / 10) continue;
            std::swap(candy[r][c], candy[r][c + 1]);
            if (!runThrough(r, c) && !runThrough(r, c + 1)) quiet = std::to_string(r) + "," + std::to_string(c) + ",d";
            std::swap(candy[r][c], candy[r][c + 1]);
        }
    }
    ASSERT_FALSE(quiet.empty()) << "no quiet swap on the board";

    ASSERT_EQ(run("--level 5 --skip-tutorials --seed 3 --moves \"" + quiet + " 0,0,s\" --trace " + path("t.jsonl"))
                  .status,
              0);
    std::vector<std::string> events;
    for (const auto& line : lines(path("t.jsonl"))) events.push_back(playtest::jsonString(line, "event").value_or("?"));
    EXPECT_EQ(events, (std::vector<std::string>{"start", "reverted", "refused", "stopped"})) << quiet;
    const auto trace = lines(path("t.jsonl"));
    EXPECT_EQ(playtest::jsonLong(trace[1], "moves"), playtest::jsonLong(start, "moves"));
    EXPECT_EQ(playtest::jsonMember(trace[1], "candy"), playtest::jsonMember(start, "candy"));
}

// With one move and one offer bought: the offer, five more moves, the offer
// again, declined, and the level ends lost after six turns.
TEST_F(PlaytestProgram, OneOfferIsBoughtTheNextDeclined) {
    const std::string dir = levelWithMoves("one-move", 30, 1);

    const Outcome o = run("--level 30 --bot greedy --skip-tutorials --buy-moves 1 --resources " + dir + " --trace " +
                          path("t.jsonl") + " --record " + path("r.jsonl"));
    ASSERT_EQ(o.status, 0) << o.err;
    std::vector<std::string> events;
    std::vector<long> moves;
    for (const auto& line : lines(path("t.jsonl"))) {
        events.push_back(playtest::jsonString(line, "event").value_or("?"));
        moves.push_back(playtest::jsonLong(line, "moves").value_or(-1));
    }
    EXPECT_EQ(events, (std::vector<std::string>{"start", "offer", "turn", "turn", "turn", "turn", "turn", "offer", "end"}));
    EXPECT_EQ(moves, (std::vector<long>{1, 0, 5, 4, 3, 2, 1, 0, 0}));
    const std::string record = lines(path("r.jsonl")).front();
    EXPECT_EQ(playtest::jsonLong(record, "offersBought"), 1);
    EXPECT_EQ(playtest::jsonLong(record, "turns"), 6);
    EXPECT_EQ(playtest::jsonBool(record, "won"), false);
    // A replay looks in the same folders.
    EXPECT_EQ(run("--replay " + path("r.jsonl") + " --resources " + dir).status, 0);
}

// A board locked with nothing moving but endless loops (the collectibles'
// exit arrows, the hint's blink) is stuck; a long bonus after a win is not.
TEST_F(PlaytestProgram, ABoardLockedWithNothingMovingIsStuck) {
    const std::string args = "--level 30 --seed 4 --bot greedy --skip-tutorials --trace " + path("t.jsonl");
    const Outcome stuck = run(args, "locked-board");
    expectBroken(stuck, path("t.jsonl"), "level 30, seed 4, move 0",
                 "the board has been locked for 60 s with nothing moving (stuck)");
    EXPECT_EQ(events(path("t.jsonl")), (std::vector<std::string>{"start", "broken"}));

    // Won with 47 moves left: the bonus keeps the board locked a long while.
    const Outcome won = run("--level 41 --seed 108 --bot greedy --record " + path("r.jsonl"));
    ASSERT_EQ(won.status, 0) << won.err;
    const std::string record = lines(path("r.jsonl")).front();
    EXPECT_EQ(playtest::jsonBool(record, "won"), true);
    EXPECT_GT(playtest::jsonLong(record, "movesLeft").value_or(0), 20);
    EXPECT_EQ(playtest::jsonLong(*playtest::jsonMember(record, "final"), "moves"), 0) << "the bonus used them all";
}

// A board that waits with moves left and no swap it would keep is stuck: each
// such play is counted, named in the report and the summary, and fails the whole.
TEST_F(PlaytestProgram, AWaitingBoardWithoutASwapToMakeIsStuck) {
    const Outcome o = run("--level 5 --seed 4 --runs 2 --bot greedy --skip-tutorials --report " + path("r.md") +
                              " --record " + path("r.jsonl") + " --trace " + path("t.jsonl"),
                          "dead-board");
    EXPECT_EQ(o.status, 4) << o.err;
    // Level 5 starts with 20 moves.
    const std::string what = "20 moves left and no swap makes a run, yet the board waits (stuck)";
    EXPECT_NE(o.err.find("orchard-playtest: level 5, seed 4, move 0: " + what), std::string::npos) << o.err;
    EXPECT_NE(o.out.find("2 runs on 1 levels, 0 won, 0 moves played, 2 stuck"), std::string::npos) << o.out;
    EXPECT_NE(read(path("r.md")).find("no swap that makes a run: level 5 (seeds 4, 5)."), std::string::npos)
        << read(path("r.md"));
    const auto record = lines(path("r.jsonl"));
    ASSERT_EQ(record.size(), 2u) << "the second run is played after the first got stuck";
    EXPECT_EQ(playtest::jsonString(record[0], "outcome"), "stuck");
    EXPECT_EQ(playtest::jsonString(record[0], "failure"), what);
    EXPECT_EQ(events(path("t.jsonl")), (std::vector<std::string>{"start", "stuck", "start", "stuck"}));
}

// A level must end (won, lost or out of moves) within its moves and the
// offers bought: a move not used, or a board that reshuffles for ever.
TEST_F(PlaytestProgram, ALevelOutlastingItsMovesIsReported) {
    const std::string three = levelWithMoves("three-moves", 30, 3);
    const std::string args =
        "--level 30 --seed 4 --bot greedy --skip-tutorials --resources " + three + " --trace " + path("t.jsonl");
    const Outcome free = run(args, "free-moves");
    expectBroken(free, path("t.jsonl"), "level 30, seed 4, move 3",
                 "3 turns played on a budget of 3 moves, and the board waits for another swap");
    EXPECT_EQ(events(path("t.jsonl")), (std::vector<std::string>{"start", "turn", "turn", "turn", "broken"}));
    // Played as it is, the third move brings the offer and the level ends.
    ASSERT_EQ(run(args).status, 0);
    EXPECT_EQ(events(path("t.jsonl")), (std::vector<std::string>{"start", "turn", "turn", "offer", "end"}));

    // No swap on two by two ever lines up three: broken content, not played.
    const std::string dead = levelWithMoves("dead-board", 5, 1);
    std::filesystem::copy_file(std::string(OSR_FIXTURES_DIR) + "/game_playtest/dead-board/level5.tmx",
                               dead + "/level5.tmx");
    const Outcome never = run("--level 5 --seed 4 --bot greedy --resources " + dead + " --trace " + path("d.jsonl"));
    EXPECT_EQ(never.status, 3) << never.err;
    EXPECT_NE(never.err.find(dead + "/level5.tmx: level5.tmx: no arrangement of candies on this board gives a legal move"),
              std::string::npos)
        << never.err;
}

}  // namespace

namespace {

// A new player's runs: the tips' "ok" buttons are pressed, the shown swipes
// made, the shovel lesson followed, and the finished tutorials stored as done.
TEST_F(PlaytestProgram, TutorialLevelsArePlayedThroughTheirTips) {
    for (int level : {1, 2, 8, 30}) {
        const std::string store = path("store" + std::to_string(level));
        std::filesystem::create_directories(store);
        const Outcome o = run("--level " + std::to_string(level) + " --bot greedy --data-dir " + store + " --record " +
                              path("r.jsonl"));
        ASSERT_EQ(o.status, 0) << level << ": " << o.err;
        const auto record = lines(path("r.jsonl"));
        ASSERT_EQ(record.size(), 1u);
        EXPECT_EQ(playtest::jsonString(record[0], "outcome"), "end") << level;
        const long oks = playtest::jsonLong(record[0], "tipOks").value_or(0);
        EXPECT_GE(oks, 1) << level;
        const bool done = read(store + "/UserDefault.xml")
                              .find("key=\"ShowTip_" + std::to_string(level) + "\" type=\"bool\" value=\"false\"") !=
                          std::string::npos;
        // Level 1's last tip comes at the third turn end, which a quick win never reaches.
        if (level != 1 || oks == 4) {
            EXPECT_TRUE(done) << level;
        }
    }
}

// The launch path: loading screen and menu, then straight into level 1 on a
// fresh store, or by the map (past the welcome) and the intro for a later
// level. The level plays as it does when opened directly, and replays so.
TEST_F(PlaytestProgram, TheLaunchPathReachesTheLevelAsAPlayerDoes) {
    struct Case {
        int level;
        const char* passed;  // the switch the way there turned off
    };
    for (const Case c : {Case{1, "ToLevel_1ZOP"}, Case{5, "NewLevelScene_Tip_ZOP"}}) {
        SCOPED_TRACE(c.level);
        const std::string store = path("launch" + std::to_string(c.level));
        std::filesystem::create_directories(store);
        const std::string level = "--level " + std::to_string(c.level) + " --bot greedy --skip-tutorials";
        ASSERT_EQ(run(level + " --launch --data-dir " + store + " --record " + path("l.jsonl")).status, 0);
        ASSERT_EQ(run(level + " --record " + path("d.jsonl")).status, 0);
        const auto launched = lines(path("l.jsonl")), direct = lines(path("d.jsonl"));
        ASSERT_EQ(launched.size(), 1u);
        ASSERT_EQ(direct.size(), 1u);
        EXPECT_EQ(playtest::jsonBool(launched[0], "launch"), true);
        EXPECT_EQ(playtest::jsonMember(launched[0], "final"), playtest::jsonMember(direct[0], "final"));
        EXPECT_NE(read(store + "/UserDefault.xml").find(std::string("key=\"") + c.passed + "\" type=\"bool\" value=\"false\""),
                  std::string::npos);
        const Outcome replay = run("--replay " + path("l.jsonl"));
        EXPECT_EQ(replay.status, 0) << replay.err;
        EXPECT_NE(replay.out.find("replay identical"), std::string::npos) << replay.out;
    }
}

// A scripted swipe the tip does not show is refused; the shown one is played.
TEST_F(PlaytestProgram, TipsRefuseOtherScriptedSwipes) {
    const Outcome o = run("--level 1 --moves \"0,3,d 6,2,s\" --seed 2 --trace " + path("t.jsonl"));
    ASSERT_EQ(o.status, 0) << o.err;
    std::vector<std::string> events;
    for (const auto& line : lines(path("t.jsonl"))) events.push_back(playtest::jsonString(line, "event").value_or("?"));
    const std::vector<std::string> opening = {"tip", "tip", "tip", "start", "refused", "turn"};
    ASSERT_GE(events.size(), opening.size());
    EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + long(opening.size())), opening);
}

// The short soak: every shipped level once with the greedy bot, then the
// record replayed. Any broken invariant, crash or diverging replay fails it.
TEST_F(PlaytestProgram, EveryLevelPlaysThroughAndReplaysTheSame) {
    const Outcome soak = run("--all --bot greedy --skip-tutorials --record " + path("soak.jsonl"));
    ASSERT_EQ(soak.status, 0) << soak.err;
    const auto record = lines(path("soak.jsonl"));
    ASSERT_EQ(record.size(), 150u);
    size_t moves = 0;
    for (const auto& line : record) {
        EXPECT_EQ(playtest::jsonString(line, "outcome"), "end") << line.substr(0, 80);
        moves += playtest::jsonString(line, "moves").value_or("").empty() ? 0 : 1;
    }
    EXPECT_EQ(moves, 150u) << "every level plays at least one move";

    const Outcome replay = run("--replay " + path("soak.jsonl"));
    EXPECT_EQ(replay.status, 0) << replay.err;
    EXPECT_NE(replay.out.find("replay identical"), std::string::npos) << replay.out;
}

}  // namespace

namespace {

// A short journey: from an empty store to level 5 over two days, the first
// launch killed at a random moment and its store checked by the second.
TEST_F(PlaytestProgram, AJourneyPlaysFromAFreshStoreAcrossAKillAndADayAndReplaysTheSame) {
    const Outcome o = run("--journey --until-level 5 --days 2 --launches 2 --kill-at random --seed 2 --trace " +
                          path("j.jsonl") + " --record " + path("j-record.jsonl"));
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("1 killed"), std::string::npos) << o.out;
    std::vector<std::string> screens, actions;
    int launches = 0, kills = 0, restarts = 0;
    long lastLevel = 0;
    for (const auto& line : lines(path("j.jsonl"))) {
        const std::string event = playtest::jsonString(line, "event").value_or("?");
        launches += event == "launch";
        kills += event == "kill";
        restarts += event == "restart";
        if (event == "screen") screens.push_back(*playtest::jsonString(line, "screen"));
        if (auto action = playtest::jsonString(line, "action")) actions.push_back(*action);
        if (auto level = playtest::jsonLong(line, "level"); level && event != "played") {
            EXPECT_GE(*level, lastLevel) << line;
            lastLevel = *level;
        }
    }
    EXPECT_EQ(launches, 2);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(lastLevel, 6);
    for (const char* screen : {"menu", "map", "map/daily", "map/wheel", "map/shop", "map/inventory", "intro", "level",
                               "result"})
        EXPECT_NE(std::find(screens.begin(), screens.end(), screen), screens.end()) << screen;
    // Each day's reward, and the wheel, the shop and a bottle paid for.
    EXPECT_EQ(std::count(actions.begin(), actions.end(), "daily reward"), 2);
    for (const char* action : {"paid spin", "shop", "moves bottle"})
        EXPECT_NE(std::find(actions.begin(), actions.end(), action), actions.end()) << action;

    const Outcome replay = run("--journey --replay " + path("j-record.jsonl"));
    EXPECT_EQ(replay.status, 0) << replay.err;
    EXPECT_NE(replay.out.find("replay identical"), std::string::npos) << replay.out;
}

// A game that breaks a journey rule stops the journey with exit 4, naming the
// screen and the rule.
TEST_F(PlaytestProgram, ABrokenJourneyRuleExitsFourNamingTheScreenAndTheRule) {
    struct Case {
        const char* fault;
        const char* message;
    };
    const Case cases[] = {
        {"double-daily", "map/daily: daily reward changed stock.SHOVEL +2 where the screen said stock.SHOVEL +1 "
                         "(each store write is what the screen did)"},
        {"double-spin", "map/wheel: paid spin changed coins -60 where the screen said coins -30"},
        {"dialog-leak", "map/daily: the daily reward dialog is still open after its close (every screen opened is "
                        "closed)"},
    };
    for (const Case& c : cases) {
        const Outcome o = run("--journey --until-level 3 --seed 2 --trace " + path("broken.jsonl"), c.fault);
        EXPECT_EQ(o.status, 4) << c.fault << ": " << o.err;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << c.fault << ": " << o.err;
        EXPECT_EQ(playtest::jsonString(lines(path("broken.jsonl")).back(), "event"), "broken") << c.fault;
    }
}

TEST_F(PlaytestProgram, JourneyOptionsAreCheckedTogether) {
    for (const char* args : {"--journey --level 3", "--journey --bot greedy", "--journey --days 3 --launches 2",
                             "--until-level 4 --level 3 --bot greedy", "--journey --kill-at later",
                             "--journey --record a --replay b"}) {
        const Outcome o = run(args);
        EXPECT_EQ(o.status, 2) << args;
        EXPECT_NE(o.err.find("orchard-playtest"), std::string::npos) << args << ": " << o.err;
    }
}

}  // namespace
