/*
 * Checks the level table and the tile maps and answers with a list of readable faults, empty when
 * there are none. checkAll walks the levels: checkRecord reads a level's table entry into a
 * Record, and checkMap then judges the map with that Record at hand, because targets and tutorials
 * only make sense against the board. Faults are collected and not thrown, so one run reports as
 * much as it can. A check stops early only where the later steps would work on missing or unusable
 * data.
 */
#include "LevelValidator.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "engine/FileUtils.h"
#include "engine/PlistReader.h"
#include "board/MapObject.h"
#include "engine/TMXReader.h"
#include "level/Level.h"

namespace levelcheck {
namespace {

constexpr int kCell = int(kCellSize);
constexpr int kMaxSide = 10;  // cells that fit the 800-unit design width
// The world map scrolls up to the top of its tenth page; a node needs room
// below that for the marker standing over it.
constexpr float kMapReach = 10 * 1280.f - 200.f;
// A tutorial code in the map of a level not listed here is a fault. The levels named in the two
// tables below are all in this list.
const std::set<int> kTipLevels = {1, 2, 3, 6, 8, 11, 12, 13, 14, 15, 20, 30};
// Tip steps that highlight cells and show the finger need a swipe there.
const std::map<int, std::set<int>> kTipSwipes = {{1, {3, 2}}, {3, {2}}, {6, {3, 1}}, {20, {2}}, {30, {2}}};
// Targets a tutorial level must carry for its tips and boosters to make sense.
const std::map<int, std::set<int>> kTipTargets = {{2, {11, 51}}, {6, {66}}, {11, {3}}, {14, {66}}, {15, {3}},
                                                  {20, {-1}}, {30, {9}}};
// The level whose tip shows syrup adding numbers to target candies.
constexpr int kSyrupTipLevel = 6;

// Each fault names its file and level.
std::string recordPrefix(int level) {
    // The table counts from 0 and the levels from 1, so level 7 is the entry "level6". Map files
    // carry the level number itself.
    return "levels.plist: level " + std::to_string(level) + " (\"level" + std::to_string(level - 1) + "\"): ";
}
std::string mapPrefix(int level) { return "level" + std::to_string(level) + ".tmx: "; }

bool isString(const eng::ValueMap& m, const std::string& key) {
    auto it = m.find(key);
    return it != m.end() && it->second.getType() == eng::Value::Type::STRING;
}

}  // namespace

// The layer a code belongs to decides which rule it must meet. An empty fault text means the code
// is fine; the layer is filled in either way, because checkMap sorts by it even after a fault.
CodeVerdict judgeMapCode(int mapCode) {
    const code::MapLayer layer = code::layerOfMapCode(mapCode);
    auto verdict = [layer](bool fine, const char* why) { return CodeVerdict{layer, fine ? "" : why}; };
    switch (layer) {
        case code::MapLayer::Jam: return verdict(mapCode == code::kJamTarget, "is not a jam tile (-1)");
        case code::MapLayer::Piece: return verdict(code::isCandyCode(mapCode), "is no candy");
        case code::MapLayer::Obstacle:
        case code::MapLayer::Syrup: return verdict(code::isObstacleCode(mapCode), "has no obstacle behind it");
        case code::MapLayer::Ignored: return verdict(false, "is ignored by the board");
        case code::MapLayer::Tutorial:
            // Two conditions, since a code can have the form of a tip and still lie past the last
            // one there is.
            return verdict(code::namesTip(mapCode) && mapCode <= code::kLastTutorialCode, "names no tip 1 to 6");
    }
    return verdict(false, "is no map code");
}

std::vector<std::string> checkRecord(int level, const eng::ValueMap& entry, Record& out) {
    std::vector<std::string> faults;
    auto fault = [&](const std::string& s) { faults.push_back(recordPrefix(level) + s); };
    for (const char* key : {"move", "pos", "show", "targets"})
        if (!isString(entry, key)) fault(std::string("\"") + key + "\" missing or not a string");
    // The code below reads the four fields with at() and as strings, so it may only run when all
    // of them are there.
    if (!faults.empty()) return faults;

    // The game's own rules for what it plays.
    Level::Fields fields;
    // recordFaults reports the faults and also fills `fields`. What it read is copied to `out`
    // even when it complained, so the map can still be checked against it.
    for (const std::string& f : Level::recordFaults(entry.at("move").asString(), entry.at("show").asString(),
                                                    entry.at("targets").asString(), fields))
        fault(f);
    out.move = fields.move;
    for (const auto& [code, value] : fields.show) out.show.push_back({code, value});
    for (const auto& [code, value] : fields.targets) out.targets.push_back({code, value});

    int used = 0;
    const std::string pos = entry.at("pos").asString();
    float x = 0, y = 0;
    // %n notes how many characters were read and is not counted in the result. "{1,2}x" gives 5 of
    // 6 characters and is refused. "{1,2" never reaches %n, so `used` stays 0 and it is refused as
    // well.
    if (std::sscanf(pos.c_str(), "{%f,%f}%n", &x, &y, &used) != 2 || used != int(pos.size())) {
        fault("pos \"" + pos + "\" is not {x,y}");
    } else {
        out.pos = eng::Vec2(x, y);
        // The map measures levels 1-95 from the top of nine pages, 96-120 of twelve.
        const float block = level <= 95 ? 11520.f : 15360.f;
        // y runs down from the top of the block, so `block - y` is the height on the map. The
        // limit is 12800 - 200 = 12600. Level 100 at y 2000 stands at 15360 - 2000 = 13360 and is
        // too high. Up to level 95 the height is at most 11520, so only the page bounds can fail.
        // Levels above 120 have no bounds checked here.
        if (level <= 120 && (x < 0 || x > 800 || y < 0 || y > block))
            fault("pos " + pos + " lies off the map pages (0..800 x 0.." + std::to_string(int(block)) + ")");
        else if (level <= 120 && block - y > kMapReach)
            fault("pos " + pos + " puts the node " + std::to_string(int(block - y)) +
                  " up the map, above the highest the map scrolls to (" + std::to_string(int(kMapReach)) + ")");
    }

    // All the codes listed for a level are needed, not just one: level 2 must have both 11 and 51
    // among its targets, and each missing one is its own fault.
    std::set<int> seen;
    for (const Pair& t : out.targets) seen.insert(t.code);
    auto need = kTipTargets.find(level);
    if (need != kTipTargets.end())
        for (int code : need->second)
            if (!seen.count(code)) fault("its tutorial needs a target of code " + std::to_string(code));
    return faults;
}

// Works in stages: the map's frame first, then each object sorted into its layer, then rules about
// cells, possible moves, tutorial swipes and targets. The later stages read only the sorted
// layers.
std::vector<std::string> checkMap(int level, const eng::TMXMapInfo& map, const Record& record) {
    std::vector<std::string> faults;
    auto fault = [&](const std::string& s) { faults.push_back(mapPrefix(level) + s); };
    const int cols = map.getWidth(), rows = map.getHeight();
    if (map.getOrientation() != "orthogonal") fault("map is not orthogonal");
    if (map.getTileWidth() != kCell || map.getTileHeight() != kCell) fault("tiles are not 78 x 78");
    const std::string size = std::to_string(cols) + " x " + std::to_string(rows);
    // Two limits, the larger one for what the board can hold and the smaller for what fits the
    // screen. A board past the first is not reported for the second too.
    if (cols < 1 || rows < 1 || cols > kMaxGrid || rows > kMaxGrid)
        fault("board " + size + " is outside the board's grid (1 x 1 to 20 x 20)");
    else if (cols > kMaxSide || rows > kMaxSide)
        fault("board " + size + " does not fit the screen beside the display (at most 10 x 10)");
    if (map.getLayers().empty()) fault("map has no tile layer to draw");
    const eng::TMXObjectGroupInfo* group = map.getObjectGroup("object");
    if (!group) {
        fault("map has no object group \"object\"");
        return faults;
    }
    // A wrong size or tile measure would make the cell positions below meaningless and bring a
    // flood of follow-up faults.
    if (!faults.empty()) return faults;

    // Cell contents by layer, as the loader sorts them.
    std::map<std::pair<int, int>, int> candy, obstacle, syrup;
    std::set<std::pair<int, int>> jam;
    std::map<int, std::vector<std::pair<int, int>>> swipe, lit;
    std::map<int, int> obstacleCount;
    for (const eng::Value& v : group->objects) {
        const eng::ValueMap& o = v.asValueMap();
        // Answers null for a missing property, so that optional ones can be told from empty ones.
        auto get = [&](const char* k) -> const eng::Value* {
            auto it = o.find(k);
            return it == o.end() ? nullptr : &it->second;
        };
        const std::string name = get("name") ? get("name")->asString() : "";
        // The board's own reading: a whole-number name, a position on the map.
        MapObject read;
        std::string why;
        // An object the board cannot read has no usable code or cell, so it is reported and left
        // out of the later rules.
        if (!readMapObject(o, rows, cols, read, why)) {
            fault(why);
            continue;
        }
        const int code = read.code, row = read.row, col = read.col;
        if (!get("gid")) fault("object " + name + " is not a tile object (it would not show in the editor)");
        const double x = get("x")->asDouble(), y = get("y")->asDouble();
        // A position must be a multiple of the cell size: 156 is 2 x 78 and passes, 160 leaves 4
        // and fails. A skipped object takes no cell, so it cannot cause a second fault.
        if (std::fmod(x, kCell) != 0 || std::fmod(y, kCell) != 0 || x < 0) {
            fault("object " + name + " at (" + std::to_string(int(x)) + ", " + std::to_string(int(y)) +
                  ") is not snapped to a cell of the board");
            continue;
        }
        const auto cell = std::make_pair(row, col);
        const std::string at = " at row " + std::to_string(row) + ", column " + std::to_string(col);
        const CodeVerdict verdict = judgeMapCode(code);
        // No `continue` here: the cell is known, so the object is still sorted below and takes
        // part in the rules for its layer.
        if (!verdict.fault.empty())
            fault((verdict.layer == code::MapLayer::Tutorial ? "tutorial code " : "code ") + name + at + " " +
                  verdict.fault);
        switch (verdict.layer) {
            case code::MapLayer::Jam: jam.insert(cell); break;
            case code::MapLayer::Piece:
                // emplace keeps the first candy and reports that the cell was taken, so the later
                // rules see one candy a cell.
                if (!candy.emplace(cell, code).second) fault("two candies" + at);
                break;
            case code::MapLayer::Obstacle:
            case code::MapLayer::Syrup: {
                // Syrup is kept apart from the other obstacles, so one of each may share a cell,
                // but not two of the same layer.
                auto& layer = verdict.layer == code::MapLayer::Syrup ? syrup : obstacle;
                if (!layer.emplace(cell, code).second) fault("two obstacles of one layer" + at);
                // Counts by code over both layers, for comparing with the targets at the end.
                ++obstacleCount[code];
                break;
            }
            case code::MapLayer::Ignored: break;
            case code::MapLayer::Tutorial: {
                const int tip = code::tipOfCode(code);
                if (!kTipLevels.count(level)) fault("tutorial code " + name + at + " in a level without tips");
                // Kept per tip, because one level can show several swipes and each is judged by
                // itself.
                if (code::isSwipeCode(code)) swipe[tip].push_back(cell);
                lit[tip].push_back(cell);
                break;
            }
        }
    }

    int playing = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // Only the obstacle layer can make a hole. A cell without an entry there is a playing
            // cell, whatever syrup or jam it has.
            auto it = obstacle.find({r, c});
            const bool hole = it != obstacle.end() && code::isGapOrVoid(it->second);
            playing += !hole;
            const std::string at = " at row " + std::to_string(r) + ", column " + std::to_string(c);
            if (hole && (candy.count({r, c}) || jam.count({r, c}) || syrup.count({r, c})))
                fault("a piece in a gap or void cell" + at);
            // An obstacle and a candy may share a cell only if the obstacle is of a kind that
            // covers a candy. Holes are left out, having been reported above.
            if (candy.count({r, c}) && it != obstacle.end() && !hole && !code::coversCandy(it->second))
                fault("a candy under obstacle " + std::to_string(it->second) + at);
        }
    if (playing == 0) fault("board has no playing cell");

    // Some arrangement must give a legal move, or the board could only ever
    // be reshuffled: three cells in a line that can hold candies, one of them
    // free to move, next to a free cell off the line.
    auto kindAt = [&](int r, int c) {
        auto it = obstacle.find({r, c});
        return it == obstacle.end() ? 0 : it->second;
    };
    auto inBoard = [&](int r, int c) { return r >= 0 && r < rows && c >= 0 && c < cols; };
    // Tells whether a candy can be in the cell at all, even one held under an obstacle. `free`
    // below is stricter: no obstacle, so the candy there can be swapped.
    auto holds = [&](int r, int c) {
        const int kind = kindAt(r, c);
        return inBoard(r, c) && (kind == 0 || (!code::isGapOrVoid(kind) && code::coversCandy(kind)));
    };
    auto free = [&](int r, int c) { return inBoard(r, c) && kindAt(r, c) == 0; };
    bool moveCanExist = false;
    for (int r = 0; r < rows && !moveCanExist; ++r)
        for (int c = 0; c < cols && !moveCanExist; ++c)
            for (auto [dr, dc] : {std::pair{0, 1}, std::pair{1, 0}}) {
                // Going right and down is enough, since a line is found from its left or top cell.
                // Near the edge the third cell falls off the board and `holds` refuses it.
                if (!holds(r, c) || !holds(r + dr, c + dc) || !holds(r + 2 * dr, c + 2 * dc)) continue;
                for (int k = 0; k < 3 && !moveCanExist; ++k) {
                    const int lr = r + k * dr, lc = c + k * dc;
                    // The cell at k is the one filled by the swap, so it must be free itself as
                    // well as the neighbour the candy comes from.
                    if (!free(lr, lc)) continue;
                    // Across the line, or along it just past either end.
                    const std::pair<int, int> off[] = {{lr + dc, lc + dr}, {lr - dc, lc - dr}};
                    // Swapping dr and dc turns the step across the line. For row 2, columns 3 to 5
                    // and k = 1, the neighbours tried are (3,4) and (1,4).
                    for (auto [orow, ocol] : off) moveCanExist |= free(orow, ocol);
                    // At the ends the candy may also come along the line: in the same example from
                    // (2,2) for k = 0 and from (2,6) for k = 2.
                    if (k == 0) moveCanExist |= free(lr - dr, lc - dc);
                    if (k == 2) moveCanExist |= free(lr + dr, lc + dc);
                }
            }
    // A board without playing cells has already been reported, so it does not get this fault on
    // top.
    if (playing > 0 && !moveCanExist) fault("no arrangement of candies on this board gives a legal move");

    // The board must start without runs among the pieces the map places.
    auto sameColour = [&](int a, int b) { return a >= 11 && b >= 11 ? a / 10 == b / 10 : a == b; };
    for (const auto& [cell, code] : candy) {
        // Codes from 11 up match by their tens, so 11 and 15 go together and 21 does not; lower
        // codes must be equal. Looking only right and down finds each run from its first cell. A
        // run of four is reported twice, as it holds two runs of three.
        for (auto [dr, dc] : {std::pair{0, 1}, std::pair{1, 0}}) {
            auto b = candy.find({cell.first + dr, cell.second + dc});
            auto c = candy.find({cell.first + 2 * dr, cell.second + 2 * dc});
            if (b != candy.end() && c != candy.end() && sameColour(code, b->second) && sameColour(code, c->second))
                fault("placed candies form a run at row " + std::to_string(cell.first) + ", column " +
                      std::to_string(cell.second));
        }
    }

    // Tutorial swipes: two neighbouring cells with candies the player can swap.
    auto need = kTipSwipes.find(level);
    // The tips that must have a swipe on this level. They are crossed off as they turn up, and
    // what is left at the end is reported.
    std::set<int> wanted = need == kTipSwipes.end() ? std::set<int>{} : need->second;
    for (const auto& [tip, cells] : swipe) {
        if (cells.size() != 2) {
            fault("tip " + std::to_string(tip) + " swipe needs exactly two cells, has " + std::to_string(cells.size()));
            continue;
        }
        const std::string which = "tip " + std::to_string(tip) + " swipe";
        // Crossed off before the cells are judged, so a swipe found wrong below is not also
        // reported as absent.
        wanted.erase(tip);
        // Row distance plus column distance: (2,3) and (2,4) give 1 and pass, a diagonal pair
        // gives 2, and the same cell twice gives 0.
        if (std::abs(cells[0].first - cells[1].first) + std::abs(cells[0].second - cells[1].second) != 1) {
            fault(which + " cells are not neighbours");
            continue;
        }
        // The finger shows one swap; the placed candies must make it a match.
        auto a = candy.find(cells[0]), b = candy.find(cells[1]);
        if (a == candy.end() || b == candy.end()) {
            fault(which + " needs a placed candy in both cells");
            continue;
        }
        // The swap is tried on a copy, because the syrup and cake rules below still need the
        // candies as placed.
        auto swapped = candy;
        // Both cells are known to hold a candy, so the lookups find them and add no new entries to
        // the map.
        std::swap(swapped[cells[0]], swapped[cells[1]]);
        auto runThrough = [&](std::pair<int, int> at) {
            const int code = swapped[at];
            for (auto [dr, dc] : {std::pair{0, 1}, std::pair{1, 0}}) {
                int length = 1;
                // Counts outwards both ways from the cell and stops at the first gap or other
                // colour. With the same colour one cell to the left and one to the right, the
                // length is 1 + 1 + 1 = 3. A collectible stops at once and stays at 1, so it never
                // counts as a match.
                for (int sign : {-1, 1})
                    for (int k = 1;; ++k) {
                        auto it = swapped.find({at.first + sign * k * dr, at.second + sign * k * dc});
                        if (it == swapped.end() || code::isCollectible(code) || !sameColour(code, it->second)) break;
                        ++length;
                    }
                if (length >= 3) return true;
            }
            return false;
        };
        // A swap moves two candies, and it is enough that one of them ends up in a run.
        if (!runThrough(cells[0]) && !runThrough(cells[1])) fault(which + " makes no match with the placed candies");
    }
    for (int tip : wanted) fault("tip " + std::to_string(tip) + " shows the finger but has no swipe cells");

    // The syrup tip shows the numbers syrup gives to candies of a target colour.
    if (level == kSyrupTipLevel) {
        bool shown = false;
        // One candy that meets all the conditions is enough: active syrup in its cell, a plain
        // candy, and its exact code among the targets.
        for (const auto& [cell, code] : candy) {
            auto under = syrup.find(cell);
            for (const Pair& t : record.targets)
                shown |= under != syrup.end() && code::isActiveSyrup(under->second) && code::isPlainCandy(code) && t.code == code;
        }
        if (!shown) fault("its syrup tip needs a candy of a target colour placed on syrup (64)");
    }

    // Targets the board can reach.
    auto count = [&](auto counts) {
        // Adds up the placed obstacles whose code the given test accepts, which serves both for a
        // single code and for a whole family.
        int n = 0;
        for (const auto& [code, k] : obstacleCount) n += counts(code) ? k : 0;
        return n;
    };
    bool cakes = false;
    // Codes 1 and 2 count as cakes here, whether they can spawn (a `show` value above 0) or are
    // already placed on the map.
    for (const Pair& p : record.show) cakes |= (p.code == 1 || p.code == 2) && p.value > 0;
    for (const auto& [cell, code] : candy) cakes |= code == 1 || code == 2;
    for (const Pair& t : record.targets) {
        const std::string what = "target " + std::to_string(t.code) + ":" + std::to_string(t.value);
        const int placed = count([&t](int code) { return code == t.code; });
        // For these kinds the number placed is the upper limit: a target of 5 with 3 on the board
        // is a fault.
        if ((t.code == code::kBee || t.code == code::kStone || t.code == code::kIce) && placed < t.value)
            fault(what + " asks for more than the " + std::to_string(placed) + " on the board");
        // The whole family counts towards this target, not only the one code the target names.
        const int packed = count(code::isSugarPackedFamily);
        if (t.code == code::kSugarPacked && packed < t.value)
            fault(what + " asks for more sugar-packed candies than the " + std::to_string(packed) + " placed");
        // Jam needs at least one tile to start from and can cover no more than the playing cells:
        // a target of 60 fails on a board with 55.
        if (t.code == code::kJamTarget && (jam.empty() || t.value > playing))
            fault(what + (jam.empty() ? " but no jam tile to spread from" : " needs more cells than the board has"));
        if ((t.code == 1 || t.code == 2 || t.code == 3) && !cakes) fault(what + " but no cake on the board or spawning");
    }
    return faults;
}

std::vector<std::string> checkAll() {
    std::vector<std::string> faults;
    const eng::ValueMap table = eng::PlistReader::getValueMapFromFile("levels.plist");
    // Without a table each level would be reported as absent, so this one fault stands for them
    // all.
    if (table.empty()) return {"levels.plist: missing or unreadable"};
    // Also the only place where surplus entries show, since the loop below looks up just the names
    // it expects.
    if (table.size() != size_t(kLevelCount))
        faults.push_back("levels.plist: " + std::to_string(table.size()) + " entries, expected 150");
    for (int level = 1; level <= kLevelCount; ++level) {
        auto it = table.find("level" + std::to_string(level - 1));
        if (it == table.end() || it->second.getType() != eng::Value::Type::MAP) {
            faults.push_back(recordPrefix(level) + "no such entry");
            // Skips the map as well, since there is no record to judge it with.
            continue;
        }
        Record record;
        // Faults here do not stop the level. The map is still checked with whatever the record
        // got, and fields that were not read leave their rules with nothing to test.
        for (auto& f : checkRecord(level, it->second.asValueMap(), record)) faults.push_back(f);
        std::string error;
        eng::TMXMapInfo* map = eng::TMXMapInfo::create("level" + std::to_string(level) + ".tmx", &error);
        if (!map) {
            faults.push_back(mapPrefix(level) + "unreadable: " + error);
            continue;
        }
        for (auto& f : checkMap(level, *map, record)) faults.push_back(f);
    }
    // The game's own loader must read the file without complaint; leave its table as it was found.
    Level::reset();
    for (const std::string& e : Level::loadErrors()) faults.push_back(e);
    Level::reset();
    return faults;
}

}  // namespace levelcheck
