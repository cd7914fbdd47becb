// The level validator over the shipped levels, and the faults it must catch.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "LevelValidator.h"
#include "engine/FileUtils.h"
#include "engine/TMXReader.h"

namespace {

using levelcheck::Record;

// Puts each fault on its own line, indented by two spaces, for the failure messages of the tests
// below; no test compares this text.
std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += "  " + x + "\n";
    return s;
}

// True when at least one fault contains the text, so a case can name a telling fragment without
// fixing the whole wording. With no faults the result is false.
bool mentions(const std::vector<std::string>& faults, const std::string& text) {
    for (const auto& f : faults)
        if (f.find(text) != std::string::npos) return true;
    return false;
}

// Builds a level record with all four fields as strings, numbers included, so the validator has to
// do the parsing and malformed text can be passed through unchanged.
eng::ValueMap entry(const std::string& move, const std::string& pos, const std::string& show,
                    const std::string& targets) {
    return {{"move", eng::Value(move)}, {"pos", eng::Value(pos)}, {"show", eng::Value(show)},
            {"targets", eng::Value(targets)}};
}

// A 3 x 3 map whose objects are given as (code, column, row from the top) triples,
// snapped to their cells as the level tool places them.
eng::TMXMapInfo* map3x3(const std::vector<std::array<int, 3>>& objects, bool withGroup = true) {
    // The board layer fills all nine cells with tile 1, the single tile of the set, so the cases
    // differ by their objects alone.
    std::string xml =
        "<map version=\"1.10\" orientation=\"orthogonal\" width=\"3\" height=\"3\" tilewidth=\"78\" "
        "tileheight=\"78\"><tileset firstgid=\"1\" name=\"b\" tilewidth=\"78\" tileheight=\"78\" tilecount=\"1\" "
        "columns=\"1\"/><layer id=\"1\" name=\"board\" width=\"3\" height=\"3\"><data encoding=\"csv\">"
        "1,1,1,1,1,1,1,1,1</data></layer>";
    // An empty object list still writes an empty group. Only withGroup = false leaves the group
    // out, which is a different fault from having no objects.
    if (withGroup) {
        xml += "<objectgroup id=\"2\" name=\"object\">";
        int id = 1;
        // Tile objects in a TMX map are anchored at their bottom left corner, hence top + 1. The
        // triple {11, 0, 2} becomes an object named 11 at x = 0, y = 234, the lower edge of the
        // bottom row.
        for (auto [code, col, top] : objects)
            xml += "<object id=\"" + std::to_string(id++) + "\" name=\"" + std::to_string(code) +
                   "\" gid=\"1\" x=\"" + std::to_string(col * 78) + "\" y=\"" + std::to_string((top + 1) * 78) +
                   "\" width=\"78\" height=\"78\"/>";
        xml += "</objectgroup>";
    }
    xml += "</map>";
    std::string error;
    // A fatal assertion can't be used in a function that returns a value, so a parse failure is
    // recorded here with its error text and the callers must check for null before they use the
    // map.
    eng::TMXMapInfo* map = eng::TMXMapInfo::createWithXML(xml, "", &error);
    EXPECT_NE(map, nullptr) << error;
    return map;
}

class LevelContentTest : public EngineTest {};

TEST_F(LevelContentTest, ShippedLevelsPassTheValidator) {
    auto& fu = eng::FileUtils::getInstance();
    fu.setSearchPaths({std::string(OSR_RESOURCES_DIR) + "/"});
    fu.setSearchResolutionsOrder({"data", "map"});
    const auto faults = levelcheck::checkAll();
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << joined(faults);
}

TEST_F(LevelContentTest, RecordFaultsAreNamed) {
    // One record and a fragment of the fault it must raise. The level number matters too, as some
    // rules depend on it.
    struct Case {
        int level;
        eng::ValueMap e;
        const char* fault;
    };
    // Four candies at 25 each add up to exactly 100. Most rows use it so that the field under test
    // is the one that breaks the record.
    const std::string ok = "11:25,21:25,31:25,41:25";
    // Rows near a limit come close on purpose. 11:60,21:50 adds up to 110 and passes the 100 limit
    // by ten. The two zero-padded targets both mean 10, but one is 19 characters long and the
    // other 20, so only their length tells them apart. In the level 2 row the candies do include
    // 51 and add up to 100, which leaves the missing target as its fault.
    const std::vector<Case> cases = {
        {40, entry("0", "{100,200}", ok, "11:10"), "moves"},
        {40, entry("20", "100,200", ok, "11:10"), "is not {x,y}"},
        {40, entry("20", "{900,200}", ok, "11:10"), "off the map"},
        {100, entry("20", "{100,12000}", ok, "11:10"), ""},  // 96-120 measure from twelve pages
        {100, entry("20", "{100,2000}", ok, "11:10"), "above the highest the map scrolls to"},
        {130, entry("20", "{100,2000}", ok, "11:10"), ""},  // no node past 120
        {40, entry("20", "{100,200}", "11:60,21:50", "11:10"), "more than 100"},
        {40, entry("20", "{100,200}", "11:0", "11:10"), "no positive weight"},
        {40, entry("20", "{100,200}", "11:x", "11:10"), "not code:number"},
        {40, entry("20", "{100,200}", "11:20,9:5", "11:10"), "not a candy the board can spawn"},
        {40, entry("20", "{100,200}", ok, "11:1,21:1,31:1,41:1,62:1"), "1 to 4 targets"},
        {40, entry("20", "{100,200}", ok, "51:10"), "never spawns"},
        {40, entry("20", "{100,200}", ok, "11:10,11:5"), "twice"},
        {40, entry("20", "{100,200}", ok, "70:3"), "cannot be collected"},
        {40, entry("20", "{100,200}", ok, "11:10,62:3"), "never counts"},  // stones count towards nothing
        {40, entry("20", "{100,200}", ok, "63:5"), "never counts"},
        {40, entry("20", "{100,200}", ok, std::string(120, '1')), "longer than"},
        // The loader's own limits: a pair shorter than 20 characters, and whole numbers on both sides.
        {40, entry("20", "{100,200}", ok, "11:0000000000000010"), ""},
        {40, entry("20", "{100,200}", ok, "11:00000000000000010"), "too long"},
        {40, entry("20", "{100,200}", ok, "11:10x"), "not code:number"},
        {2, entry("20", "{100,200}", "11:20,21:20,31:20,41:20,51:20", "11:20"), "tutorial needs a target of code 51"},
    };
    for (const Case& c : cases) {
        // A new record for each case, so nothing from an earlier row can carry over into this one.
        Record r;
        const auto faults = levelcheck::checkRecord(c.level, c.e, r);
        // An empty fragment demands that there are no faults at all. Any other fragment only has
        // to turn up in one of them, so a row may raise further faults and still pass.
        if (*c.fault == 0)
            EXPECT_TRUE(faults.empty()) << joined(faults);
        else
            EXPECT_TRUE(mentions(faults, c.fault)) << "expected \"" << c.fault << "\" in:\n" << joined(faults);
    }
}

TEST_F(LevelContentTest, MapFaultsAreNamed) {
    // The record is filled by hand rather than by checkRecord, so the map checks are tested
    // without the parser. The candies stay the same for all cases; only the targets change.
    Record rec;
    rec.show = {{11, 30}, {21, 30}, {31, 30}};
    struct Case {
        int level;
        std::vector<std::array<int, 3>> objects;
        std::vector<levelcheck::Pair> targets;
        const char* fault;
    };
    // Objects read as code, column, row from the top. In the second swap row, 202 marks cells
    // (0,0) and (0,1); exchanging their candies brings the 11 up beside the 11s at (1,0) and
    // (2,0), which completes the top row. In the last row only (0,1) and (2,1) are free of stone
    // and ice. They aren't neighbours and each is surrounded by ice, so no candy can be swapped.
    const std::vector<Case> cases = {
        {40, {{11, 0, 2}, {21, 1, 2}}, {{11, 5}}, ""},
        {40, {{11, 0, 2}, {11, 1, 2}, {11, 2, 2}}, {{11, 5}}, "form a run"},
        {40, {{11, 0, 2}, {21, 0, 2}}, {{11, 5}}, "two candies"},
        {40, {{11, 0, 0}, {62, 0, 0}}, {{11, 5}}, "a candy under obstacle 62"},
        {40, {{63, 0, 0}}, {{63, 2}}, "more than the 1 on the board"},
        {40, {{67, 1, 1}}, {{66, 2}}, "more sugar-packed"},
        {40, {}, {{-1, 5}}, "no jam tile"},
        {40, {}, {{3, 1}}, "no cake"},
        {40, {{150, 0, 0}}, {{11, 5}}, "ignored by the board"},
        {40, {{203, 0, 0}}, {{11, 5}}, "level without tips"},
        {3, {{202, 0, 0}, {202, 2, 0}}, {{11, 5}}, "not neighbours"},
        {3, {{212, 0, 0}}, {{11, 5}}, "no swipe cells"},
        // The shown swap must match: red and yellow side by side make nothing, red up beside two reds does.
        {3, {{11, 0, 0}, {202, 0, 0}, {21, 1, 0}, {202, 1, 0}}, {{11, 5}}, "makes no match"},
        {3, {{21, 0, 0}, {202, 0, 0}, {11, 1, 0}, {11, 2, 0}, {11, 0, 1}, {202, 0, 1}}, {{11, 5}}, ""},
        {3, {{202, 0, 0}, {11, 0, 1}, {202, 0, 1}}, {{11, 5}}, "placed candy in both cells"},
        {40, {{11, 0, 2}, {7, 0, 2}}, {{11, 5}}, "gap or void"},
        {6, {{21, 0, 0}, {64, 0, 0}}, {{11, 5}}, "syrup tip needs a candy of a target colour"},
        // Stones down the middle: each side column can line up, but nothing can swap into it.
        {40, {{62, 1, 0}, {62, 1, 1}, {62, 1, 2}}, {{11, 5}}, "no arrangement of candies on this board gives a legal move"},
        {40, {{62, 1, 1}}, {{11, 5}}, ""},
        // Ice holds a line's candy but cannot move it.
        {40, {{62, 1, 0}, {63, 1, 1}, {62, 1, 2}, {63, 0, 0}, {63, 0, 2}, {63, 2, 0}, {63, 2, 2}}, {{11, 5}},
         "no arrangement"},
    };
    for (const Case& c : cases) {
        // The null check has to stop the test here, because checkMap takes the map by reference.
        eng::TMXMapInfo* map = map3x3(c.objects);
        ASSERT_NE(map, nullptr);
        rec.targets = c.targets;
        const auto faults = levelcheck::checkMap(c.level, *map, rec);
        if (*c.fault == 0)
            EXPECT_TRUE(faults.empty()) << joined(faults);
        else
            EXPECT_TRUE(mentions(faults, c.fault)) << "expected \"" << c.fault << "\" in:\n" << joined(faults);
    }
    // The record still holds the targets of the last case; they don't matter, as only the missing
    // group is looked for.
    eng::TMXMapInfo* bare = map3x3({}, false);
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(mentions(levelcheck::checkMap(40, *bare, rec), "no object group"));
}

}  // namespace
