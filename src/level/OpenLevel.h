// Straight into a level's game scene, past the menus and its intro: the
// desktop shell's "--level N" for level designers.
#pragma once

// Selects level N for play (stars read from the store) and runs its game
// scene, loading the board's sprite sheets first. False, with a log line,
// for a level that cannot be played.
bool openLevelDirectly(int level);

// The sprite sheets the board uses, which the loading screen would have
// loaded (loading twice costs nothing).
void preloadLevelArt();
