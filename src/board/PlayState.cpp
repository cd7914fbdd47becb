/*
 * Holds the shared state of one play and registers how to reset and describe it. The reset drops
 * the target and show pointers without freeing what they point to.
 */
#include "board/PlayState.h"
#include "engine/Resets.h"

int PlayState::level = 0;
int PlayState::moves = 0;
_Target* PlayState::targets = nullptr;
int PlayState::targetNum = 0;
std::vector<int> PlayState::scores;
_Show* PlayState::show = nullptr;
int PlayState::showNum = 0;
bool PlayState::win = false;

namespace {
const eng::ResetRegistrar g_playReset(
    "play state",
    [] {
        PlayState::level = PlayState::moves = PlayState::targetNum = PlayState::showNum = 0;
        PlayState::targets = nullptr;
        PlayState::show = nullptr;
        PlayState::scores.clear();
        PlayState::win = false;
    },
    eng::reset_order::kGame, [] {
        return eng::describeValues(PlayState::level, PlayState::moves, PlayState::targets != nullptr,
                                   PlayState::targetNum, PlayState::scores.size(), PlayState::show != nullptr,
                                   PlayState::showNum, PlayState::win);
    });
}  // namespace

// Scans the first targetNum entries in order; with no target array the answer is false, whatever
// targetNum says.
bool PlayState::hasTarget(int code) {
    if (!targets) return false;
    for (int i = 0; i < targetNum; ++i)
        if (targets[i].type == code) return true;
    return false;
}
