#include "board/PlayState.h"

int PlayState::level = 0;
int PlayState::moves = 0;
_Target* PlayState::targets = nullptr;
int PlayState::targetNum = 0;
std::vector<int> PlayState::scores;
_Show* PlayState::show = nullptr;
int PlayState::showNum = 0;
bool PlayState::win = false;

bool PlayState::hasTarget(int code) {
    if (!targets) return false;
    for (int i = 0; i < targetNum; ++i)
        if (targets[i].type == code) return true;
    return false;
}
