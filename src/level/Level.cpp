/*
 * Turns the level dictionary into a table of Level objects and puts a chosen record into the
 * static state of TopGame. The first getLevels call reads the file and passes its root map to
 * readRecord once per index; recordFaults parses and checks three text fields there, and a
 * rejected record becomes an unplayable placeholder plus lines in g_errors. The table, its loaded
 * flag and the error list are one shared state that reset clears together. selectLevelForPlay
 * checks a record before handing its lists on by pointer, so the table must outlive the play.
 */
#include "level/Level.h"
#include "engine/Resets.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "board/BoardTypes.h"

#include "engine/Log.h"
#include "engine/PlistReader.h"
#include "engine/Value.h"
#include "level/TopGame.h"
#include "storage/VellumFileUtils.h"

namespace {

// Optional blanks, an optional sign and at least one digit, and nothing else.
bool isWholeNumber(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // Marks where the digits must start: a lone "+" leaves i equal to it and is refused, while "12
    // " is refused because the scan stops before the trailing blank.
    const size_t digits = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    return i > digits && i == text.size();
}

// Owns its entries, which are null until the first getLevels call and again after reset.
std::array<Level*, Level::kLevelCount> g_table{};
std::vector<std::string> g_errors;
bool g_loaded = false;
// The describing lambda reads the globals directly, because going through getLevels would load the
// file just to report on it.
const eng::ResetRegistrar g_tableReset(
    "level table", [] { Level::reset(); }, eng::reset_order::kGame, [] {
        size_t records = 0;
        for (const Level* level : g_table) records += level ? 1 : 0;
        return eng::describeValues(g_loaded, records, g_errors.size());
    });

void report(const std::string& key, const std::string& what) {
    std::string line = std::string(Level::kFileName) + ": " + key + ": " + what;
    eng::warn("%s", line.c_str());
    g_errors.push_back(std::move(line));
}

// Reads one record; a fault is reported and leaves the record unplayable.
Level* readRecord(const eng::ValueMap& root, int index) {
    const std::string key = "level" + std::to_string(index);
    const eng::Value& entry = eng::valueForKey(root, key);
    // Null lists make the constructor clear m_playable, so a faulty record still yields an object
    // to index instead of null.
    auto broken = [&](const std::string& why) {
        report(key, why);
        auto* level = new Level(eng::Vec2(), 0, 0, nullptr, 0, nullptr);
        level->node = nullptr;
        return level;
    };
    if (entry.getType() != eng::Value::Type::MAP) return broken("missing entry");
    const eng::ValueMap& fields = entry.asValueMap();
    for (const char* name : {"move", "pos", "show", "targets"})
        if (eng::valueForKey(fields, name).isNull()) return broken(std::string("missing \"") + name + "\"");

    Level::Fields read;
    const std::vector<std::string> faults =
        Level::recordFaults(eng::valueForKey(fields, "move").asString(), eng::valueForKey(fields, "show").asString(),
                            eng::valueForKey(fields, "targets").asString(), read);
    if (!faults.empty()) {
        // Every fault named, the record not played.
        for (size_t i = 0; i + 1 < faults.size(); ++i) report(key, faults[i]);
        // broken reports the fault it is given, so the loop above stops one short: of three
        // faults, two are reported there and the third here.
        return broken(faults.back());
    }

    std::vector<_Show> showRecords;
    for (const auto& [type, weight] : read.show) showRecords.push_back({Level::TranslateType(type), weight});
    std::vector<_Target> targetRecords;
    for (const auto& [type, count] : read.targets) targetRecords.push_back({Level::TranslateType(type), count});
    const int move = read.move;
    const eng::Vec2 pos = eng::PointFromString(eng::valueForKey(fields, "pos").asString());
    // The constructor copies both lists, so the local vectors may end with this function.
    return new Level(pos, move, int(showRecords.size()), showRecords.data(), int(targetRecords.size()),
                     targetRecords.data());
}

}  // namespace

Level::Level(eng::Vec2 pos_, int move_, int show_num_, const _Show* show_, int target_num_, const _Target* targets_)
    : pos(pos_), move(move_), show_num(show_num_), target_num(target_num_) {
    // A null list or a count below 1 leaves its store empty. The counts are then taken again from
    // the stores, so a null list passed with a count of 3 ends as 0.
    if (show_ && show_num_ > 0) m_showStore.assign(show_, show_ + show_num_);
    if (targets_ && target_num_ > 0) m_targetStore.assign(targets_, targets_ + target_num_);
    show_num = int(m_showStore.size());
    target_num = int(m_targetStore.size());
    // Both pointers lead into this object's own vectors. Resizing a store later would leave them
    // stale, and a copied Level would still point at the lists of its source.
    show = m_showStore.empty() ? nullptr : m_showStore.data();
    targets = m_targetStore.empty() ? nullptr : m_targetStore.data();
    m_playable = show_num > 0 && target_num > 0;
}

const std::array<Level*, Level::kLevelCount>& Level::getLevels() {
    if (g_loaded) return g_table;
    // Set before reading, so a file that fails is not tried again on each call; reset is what
    // allows another attempt.
    g_loaded = true;
    eng::Value root;
    std::string error;
    const bool ok = eng::PlistReader::readFile(kFileName, root, &error) && root.getType() == eng::Value::Type::MAP;
    if (!ok) report("(file)", error.empty() ? "not a dictionary" : error);
    static const eng::ValueMap kEmpty;
    // With an unusable file the lookups run on the empty map: one "(file)" line is followed by a
    // "missing entry" line per level, and the table still holds no null.
    const eng::ValueMap& map = ok ? root.asValueMap() : kEmpty;
    for (int i = 0; i < kLevelCount; ++i) g_table[size_t(i)] = readRecord(map, i);
    return g_table;
}

const std::vector<std::string>& Level::loadErrors() {
    getLevels();
    return g_errors;
}

// Deletes the records, so pointers taken from getLevels, and the lists selectLevelForPlay left in
// TopGame, must not be used until a level has been selected again.
void Level::reset() {
    for (Level*& level : g_table) {
        delete level;
        level = nullptr;
    }
    g_errors.clear();
    g_loaded = false;
}

int Level::leadingInteger(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    // Capping at INT_MAX after each digit keeps value * 10 within long long however long the
    // number is, and the negated cap still fits an int.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = std::min<long long>(value * 10 + (text[i] - '0'), INT_MAX);
    return int(negative ? -value : value);
}

// Cuts the text at commas and each piece at its first colon: "1:30,,2:70" gives (1, 30) and (2,
// 70). An empty text answers true with no pairs, so a caller that needs one must check. After a
// fault, out keeps the pairs read before it.
bool Level::parsePairs(const std::string& text, size_t maxPairs, std::vector<std::pair<int, int>>& out,
                       std::string& why, bool strict) {
    out.clear();
    if (text.size() >= kMaxListChars) {
        why = "longer than " + std::to_string(kMaxListChars - 1) + " characters";
        return false;
    }
    size_t start = 0;
    // The last piece has no comma, so comma becomes the text's size and start moves one past it,
    // which ends the loop.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        const std::string piece = text.substr(start, comma - start);
        start = comma + 1;
        if (piece.empty()) continue;  // ",," gives no entry
        if (piece.size() >= kMaxPairChars) {
            why = "pair \"" + piece + "\" is too long";
            return false;
        }
        const size_t colon = piece.find(':');
        if (colon == std::string::npos) {
            why = "pair \"" + piece + "\" has no ':'";
            return false;
        }
        if (strict && (!isWholeNumber(piece.substr(0, colon)) || !isWholeNumber(piece.substr(colon + 1)))) {
            why = "pair \"" + piece + "\" is not code:number";
            return false;
        }
        if (out.size() == maxPairs) {
            why = "more than " + std::to_string(maxPairs) + " pairs";
            return false;
        }
        out.emplace_back(leadingInteger(piece.substr(0, colon)), leadingInteger(piece.substr(colon + 1)));
    }
    return true;
}

// Gathers faults instead of stopping at the first. After a failed parse the pairs already read are
// still checked, so one bad list can add several lines.
std::vector<std::string> Level::recordFaults(const std::string& move, const std::string& show,
                                            const std::string& targets, Fields& out) {
    std::vector<std::string> faults;
    auto fault = [&faults](const std::string& s) { faults.push_back(s); };
    // leadingInteger alone would take 12 from "12x", hence the check first. The length limit below
    // counts signs and blanks too: "+99" passes, "0099" does not.
    out.move = isWholeNumber(move) ? leadingInteger(move) : 0;
    if (!isWholeNumber(move) || move.size() > 3 || out.move < kMinMoves || out.move > kMaxMoves)
        fault("moves \"" + move + "\" is not a whole number from 1 to 99");

    std::string why;
    if (!parsePairs(show, kMaxShowPairs, out.show, why, true)) fault("show: " + why);
    // Summed as long long because a single weight can reach INT_MAX. Negative weights are left out
    // so they cannot hide an excess: 60, 50 and -20 count as 110, above the pool of 100.
    long long weights = 0;
    int positive = 0;
    for (const auto& [type, weight] : out.show) {
        weights += weight > 0 ? weight : 0;
        positive += weight > 0;
        if (!code::isCandyCode(type) || code::isCollectible(type))
            fault("show code " + std::to_string(type) + " is not a candy the board can spawn");
        if (weight < 0) fault("show weight " + std::to_string(weight) + " of code " + std::to_string(type) + " is below 0");
    }
    if (weights > kSpawnPoolSize)
        fault("show weights add up to " + std::to_string(weights) + ", more than " + std::to_string(kSpawnPoolSize));
    if (positive == 0) fault("show has no positive weight");

    if (!parsePairs(targets, kMaxTargetPairs, out.targets, why, true)) fault("targets: " + why);
    if (out.targets.empty() || out.targets.size() > size_t(kMaxTargets)) fault("needs 1 to 4 targets");
    std::vector<int> seen;
    for (const auto& [type, count] : out.targets) {
        if (!code::isCountedTarget(type))
            fault("target code " + std::to_string(type) + " cannot be collected (the board never counts it)");
        if (count < 1 || count > kMaxTargetCount)
            fault("target " + std::to_string(type) + " asks for " + std::to_string(count) + ", not 1 to " +
                  std::to_string(kMaxTargetCount));
        if (std::find(seen.begin(), seen.end(), type) != seen.end())
            fault("target " + std::to_string(type) + " appears twice");
        seen.push_back(type);
        // A plain candy listed with weight 0 counts as never spawning. Other counted targets are
        // not looked up in the spawn list.
        if (code::isPlainCandy(type)) {
            bool spawns = false;
            for (const auto& [spawn, weight] : out.show) spawns |= spawn == type && weight > 0;
            if (!spawns) fault("target candy " + std::to_string(type) + " never spawns");
        }
    }
    return faults;
}

int Level::GetTargetSum() const {
    int sum = 0;
    for (int i = 0; i < target_num; ++i) sum += targets[i].count;
    return sum;
}

// Both checks come before the first write, so a refusal leaves TopGame as it was. With readStars
// false m_star is left alone too, and the caller has to set it, as OverScene::ShowNextTipScene
// does.
bool selectLevelForPlay(int level, bool readStars) {
    if (level < 1 || level > Level::kLevelCount) {
        eng::warn("level %d does not exist", level);
        return false;
    }
    Level* record = Level::getLevels()[size_t(level - 1)];
    if (!record || !record->isPlayable()) {
        eng::warn("level %d cannot be played: its record in %s is broken", level, Level::kFileName);
        return false;
    }
    TopGame::m_level = level;
    if (readStars)
        TopGame::m_star = VellumFileUtils::getIntegerDataFromSD(("SD_LEVEL_SCORE_1_" + std::to_string(level)).c_str(), 0);
    TopGame::m_show_num = record->show_num;
    TopGame::m_show = record->show;
    TopGame::m_target_num = record->target_num;
    TopGame::m_targets = record->targets;
    // One zero per target, so three targets give {0, 0, 0} and no count of the previous play
    // remains.
    TopGame::m_scores.assign(size_t(record->target_num), 0);
    TopGame::m_moves = record->move;
    return true;
}
