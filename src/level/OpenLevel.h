// Straight to a level's intro screen, past the menus: the desktop shell's
// "--level N" for level designers.
#pragma once

// Selects level N for play (stars read from the store) and runs its intro
// screen, loading the board's sprite sheets first. False, with a log line,
// for a level that cannot be played.
bool openLevelDirectly(int level);

// The sprite sheets the board uses, which the loading screen would have
// loaded (loading twice costs nothing).
void preloadLevelArt();
