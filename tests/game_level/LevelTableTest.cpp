// Reading "levels.plist" and selecting a level for play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>

#include "GameTest.h"
#include "engine/FileUtils.h"
#include "level/Level.h"
#include "level/TopGame.h"
#include "storage/VellumFileUtils.h"

namespace {

// Writes small "levels.plist" files into the test folder and checks how they are parsed, refused
// and turned into the state of a level. A Record holds the raw strings of one entry, with valid
// defaults, so a test changes just the field it is about. writeTable() has to run before the first
// Level::getLevels(), because the table is read once and then kept. Keys count from 0 while levels
// count from 1, so "level11" is what selectLevelForPlay(12) uses.
struct Record {
    std::string move = "25", pos = "{320,1480}", show = "11:20,21:20,31:20,41:20", targets = "11:30";
};

class LevelTable : public GameTest {
protected:
    // Writes a table of 150 records, with some replaced, into the test folder.
    void writeTable(const std::map<int, Record>& special, const std::set<int>& missing = {}) {
        // Indices in the missing set get no entry at all, while a field set to "-" loses just its
        // key. That gives two different kinds of gap to report.
        std::ofstream out(tempDir() + "/levels.plist");
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n";
        for (int i = 0; i < Level::kLevelCount; ++i) {
            if (missing.count(i)) continue;
            Record r = special.count(i) ? special.at(i) : Record{};
            // Ordinary records get moves of 10 + i % 80, which stays within 10 to 89 and differs
            // between neighbours, so an index that is off by one shows up.
            if (!special.count(i)) r.move = std::to_string(10 + i % 80);
            out << "<key>level" << i << "</key><dict>";
            // The first pair spells out its type, which the braced ones after it then take.
            for (const auto& [k, v] : {std::pair{"move", r.move}, {"pos", r.pos}, {"show", r.show},
                                       {"targets", r.targets}})
                if (v != "-") out << "<key>" << k << "</key><string>" << v << "</string>";
            out << "</dict>\n";
        }
        out << "</dict></plist>\n";
        eng::FileUtils::getInstance().addSearchPath(tempDir(), true);
    }
};

// The lists tolerate an empty pair and spaces: "11:50,,21:50" gives two entries, and "21:0, 31:10"
// keeps its zero weight as a listed entry. Spaces around numbers in the position and the moves are
// skipped too.
TEST_F(LevelTable, RecordsByIndexAndTheirLists) {
    Record doubled;
    doubled.show = "11:50,,21:50";
    doubled.targets = "-1:40";
    Record mixed;
    mixed.show = "21:0, 31:10";
    mixed.targets = "31:30,9:2";
    mixed.pos = "{ 100 , 2400 }";
    mixed.move = " 18";
    writeTable({{4, doubled}, {5, mixed}});

    const auto& table = Level::getLevels();
    EXPECT_EQ(table[0]->move, 10);     // level 1 comes from "level0"
    // 149 % 80 is 69, and 10 + 69 gives 79.
    EXPECT_EQ(table[149]->move, 79);   // level 150 from "level149"

    const Level& five = *table[4];
    ASSERT_EQ(five.show_num, 2);
    EXPECT_EQ(five.show[0].type, 11);
    EXPECT_EQ(five.show[1].weight, 50);
    ASSERT_EQ(five.target_num, 1);
    EXPECT_EQ(five.targets[0].type, -1);
    EXPECT_EQ(five.targets[0].count, 40);

    const Level& six = *table[5];
    ASSERT_EQ(six.show_num, 2);
    EXPECT_EQ(six.show[0].weight, 0);  // listed, never spawns
    EXPECT_EQ(six.show[1].type, 31);
    // 30 of type 31 and 2 of type 9 make 32.
    EXPECT_EQ(six.GetTargetSum(), 32);
    EXPECT_EQ(six.move, 18);
    EXPECT_EQ(six.pos, eng::Vec2(100, 2400));
    EXPECT_TRUE(Level::loadErrors().empty());
}

// The file is deleted between the two calls, so a second read could not bring the record back. The
// same pointer with its node intact shows that the first table is still in use.
TEST_F(LevelTable, ReadOnceAndKeptForTheProcess) {
    writeTable({});
    const auto& first = Level::getLevels();
    Level* record = first[7];
    // The address serves only as a recognisable value; it is compared and never followed here.
    record->node = reinterpret_cast<eng::Node*>(&record);  // what the world map stores
    std::remove((tempDir() + "/levels.plist").c_str());
    const auto& second = Level::getLevels();
    EXPECT_EQ(second[7], record);
    EXPECT_EQ(second[7]->node, reinterpret_cast<eng::Node*>(&record));
    // Cleared because the record outlives this function, while the marker points at a local
    // variable.
    record->node = nullptr;
}

// Each bad record must produce its exact message, be marked unplayable and be refused by
// selectLevelForPlay(), while the untouched level0 stays playable. The errors are searched for and
// not counted, so their order does not matter.
TEST_F(LevelTable, BrokenRecordsAreReportedAndNotPlayable) {
    struct Case {
        int index;
        Record record;
        std::string message;
    };
    Record noColon, tooMany, noTargets, heavy, noWeight, longList, noMove;
    noColon.show = "11:20,2130";
    tooMany.targets = "11:1,21:1,31:1,41:1,51:1";
    noTargets.targets = "";
    heavy.show = "11:60,21:60";
    noWeight.show = "11:0,21:-1";
    // 120 commas and five more characters make 125, over the limit of 99, although the list holds
    // just one valid pair.
    longList.show = std::string(120, ',') + "11:20";
    // The "-" makes writeTable() leave the key out, which is reported differently from a value
    // that does not parse.
    noMove.move = "-";
    // What the level check names, the game refuses to play too.
    auto withMove = [](const char* move) {
        Record r;
        r.move = move;
        return r;
    };
    Record negativeCount, unknownTarget, unknownSpawn, negativeWeight;
    negativeCount.targets = "11:-10";
    unknownTarget.targets = "999:5";
    unknownSpawn.show = "999:50,11:20";
    // The weights add up to 30, which the total would allow, so the negative weight has to be
    // caught pair by pair.
    negativeWeight.show = "11:50,21:-20";
    const Case cases[] = {
        {1, noColon, "level1: show: pair \"2130\" has no ':'"},
        {2, tooMany, "level2: needs 1 to 4 targets"},
        {3, noTargets, "level3: needs 1 to 4 targets"},
        {4, heavy, "level4: show weights add up to 120, more than 100"},
        {5, noWeight, "level5: show has no positive weight"},
        {6, longList, "level6: show: longer than 99 characters"},
        {7, noMove, "level7: missing \"move\""},
        {9, withMove("-5"), "level9: moves \"-5\" is not a whole number from 1 to 99"},
        {10, withMove("0"), "level10: moves \"0\" is not a whole number from 1 to 99"},
        {11, withMove("abc"), "level11: moves \"abc\" is not a whole number from 1 to 99"},
        {12, withMove("99999999999"), "level12: moves \"99999999999\" is not a whole number from 1 to 99"},
        {13, negativeCount, "level13: target 11 asks for -10, not 1 to 999"},
        {14, unknownTarget, "level14: target code 999 cannot be collected (the board never counts it)"},
        {15, unknownSpawn, "level15: show code 999 is not a candy the board can spawn"},
        {16, negativeWeight, "level16: show weight -20 of code 21 is below 0"},
    };
    std::map<int, Record> special;
    for (const auto& c : cases) special[c.index] = c.record;
    // Index 8 is left out of the cases because its entry is missing altogether; it is checked
    // separately after the loop.
    writeTable(special, {8});
    const auto& table = Level::getLevels();
    const auto& errors = Level::loadErrors();
    for (const auto& c : cases) {
        EXPECT_FALSE(table[size_t(c.index)]->isPlayable()) << c.message;
        EXPECT_NE(std::find(errors.begin(), errors.end(), "levels.plist: " + c.message), errors.end()) << c.message;
        // The table index counts from 0 and the level number from 1, hence the + 1.
        EXPECT_FALSE(selectLevelForPlay(c.index + 1)) << c.message;
    }
    EXPECT_NE(std::find(errors.begin(), errors.end(), "levels.plist: level8: missing entry"), errors.end());
    EXPECT_TRUE(table[0]->isPlayable());
}

// No table is written. The list still has its 150 records, so code that indexes it keeps working,
// but the level tried cannot be played.
TEST_F(LevelTable, MissingFileLeavesEveryLevelUnplayable) {
    const auto& table = Level::getLevels();
    EXPECT_EQ(table.size(), 150u);
    EXPECT_FALSE(table[0]->isPlayable());
    EXPECT_FALSE(Level::loadErrors().empty());
    EXPECT_FALSE(selectLevelForPlay(1));
}

TEST_F(LevelTable, SelectingALevelSetsTheLevelState) {
    writeTable({});
    VellumFileUtils::saveIntegerDataToSD("SD_LEVEL_SCORE_1_12", 2);
    // Stale scores of two slots; selecting must replace them with one zero for the single target.
    TopGame::m_scores = {5, 5};
    ASSERT_TRUE(selectLevelForPlay(12));
    EXPECT_EQ(TopGame::m_level, 12);
    EXPECT_EQ(TopGame::m_star, 2);
    // Level 12 is index 11, and 10 + 11 gives 21 moves.
    EXPECT_EQ(TopGame::m_moves, 21);
    EXPECT_EQ(TopGame::m_target_num, 1);
    EXPECT_EQ(TopGame::m_targets, Level::getLevels()[11]->targets);  // points into the record
    EXPECT_EQ(TopGame::m_show_num, 4);
    EXPECT_EQ(TopGame::m_scores, std::vector<int>{0});

    TopGame::m_star = 3;
    // With false as the second argument the stored stars are not read, so the 3 set above
    // survives.
    ASSERT_TRUE(selectLevelForPlay(1, false));
    EXPECT_EQ(TopGame::m_star, 3);  // not every entry point reads the stars
    // Levels run from 1 to 150. A refused number must leave the earlier selection alone, so
    // m_level is still 1 afterwards.
    EXPECT_FALSE(selectLevelForPlay(0));
    EXPECT_FALSE(selectLevelForPlay(151));
    EXPECT_EQ(TopGame::m_level, 1);
}

}  // namespace
