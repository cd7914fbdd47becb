// Board sound effects, played only while sounds are switched on.
#pragma once

void playBoardSound(const char* name);
