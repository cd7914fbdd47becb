// The level table: 150 records read once from "levels.plist" and kept for the
// life of the process. Level N is entry N-1, stored under the key "level<N-1>".
#pragma once

#include <array>
#include <string>
#include <vector>

#include "board/PlayState.h"
#include "engine/Types.h"

namespace eng {
class Node;
}

class Level {
public:
    static constexpr int kLevelCount = 150;
    static constexpr const char* kFileName = "levels.plist";
    // The shipped file keeps within these; anything beyond is reported, not read.
    // A list and a pair are shorter than their limits in characters.
    static constexpr size_t kMaxListChars = 100;
    static constexpr size_t kMaxPairChars = 20;
    static constexpr size_t kMaxShowPairs = 20;
    static constexpr size_t kMaxTargetPairs = 10;
    // The display has four target slots.
    static constexpr int kMaxTargets = 4;
    static constexpr int kSpawnPoolSize = 100;
    static constexpr int kMinMoves = 1;
    static constexpr int kMaxMoves = 99;
    static constexpr int kMaxTargetCount = 999;

    Level(eng::Vec2 pos, int move, int show_num, const _Show* show, int target_num, const _Target* targets);

    // The table; the first call reads the file. A record that could not be read
    // is still present (so indexing never fails) but is not playable.
    static const std::array<Level*, kLevelCount>& getLevels();
    // Problems found while reading, one line each ("levels.plist: level7: ...").
    static const std::vector<std::string>& loadErrors();
    // Forgets the table so the next call reads the file again (tests, tools).
    static void reset();

    // Codes read from the file map to themselves.
    static int TranslateType(int code) { return code; }
    // The leading integer of a text: optional blanks, an optional sign, digits.
    static int leadingInteger(const std::string& text);
    // "code:value" pairs separated by commas; empty pieces are skipped.
    // Answers false (with a reason) for a pair without ":" or over the limits.
    // Strict parsing also refuses a side that is not a whole number (the level
    // tools' check); the game reads the leading integer of each side.
    static bool parsePairs(const std::string& text, size_t maxPairs, std::vector<std::pair<int, int>>& out,
                           std::string& why, bool strict = false);

    // What a record's "move", "show" and "targets" strings give, as far as
    // they can be read.
    struct Fields {
        int move = 0;
        std::vector<std::pair<int, int>> show, targets;
    };
    // The rules a record must meet to be played; the level tools check the
    // same. Moves a whole number from 1 to 99; "show" and "targets" lists of
    // code:number pairs within the limits; spawn codes the board can spawn,
    // no weight below 0 and 1 to 100 of them in all; 1 to 4 targets the board
    // counts, each asked for 1 to 999 times and only once, a candy target
    // among the spawns. One line a fault; none when the record is playable.
    static std::vector<std::string> recordFaults(const std::string& move, const std::string& show,
                                                 const std::string& targets, Fields& out);

    int GetTargetSum() const;
    bool isPlayable() const { return m_playable; }

    eng::Vec2 pos;
    eng::Node* node = nullptr;
    int move = 0;
    int show_num = 0;
    _Show* show = nullptr;
    int target_num = 0;
    _Target* targets = nullptr;

private:
    std::vector<_Show> m_showStore;
    std::vector<_Target> m_targetStore;
    bool m_playable = true;
};

// The steps every entry point runs before opening a level: the level state of
// TopGame set from the record (stars read from the store when asked). Answers
// false, changing nothing, for a level outside 1..150 or a broken record.
bool selectLevelForPlay(int level, bool readStars = true);
