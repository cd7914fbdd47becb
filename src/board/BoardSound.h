// Board sound effects, played only while sounds are switched on.
#pragma once

void playBoardSound(const char* name);
// The fall sound of clearing wave `wave` of the current move.
void playFallSound(int wave);
