// Straight into a level's game scene, past the menus and its intro: the
// desktop shell's "--level N" for level designers.
#pragma once

// Selects level N for play (stars read from the store) and runs its game
// scene, loading the board's sprite sheets first. False, with a log line,
// for a level that cannot be played.
bool openLevelDirectly(int level);

// The sprite sheets the board and the map use, with their frames known; the
// pictures of those the loading screen and the menu never draw are not
// decoded yet (a draw decodes them when it must). Adding twice costs nothing.
void registerLevelArt();
// Starts the decodes of those pictures on the loader thread: the ones a map
// or a level shows at once, the effects, or both.
enum class LevelArt { ShownFirst, Effects, All };
void decodeLevelArt(LevelArt which);
// registerLevelArt, and the pictures still to decode start decoding on the
// loader thread: for whoever is about to leave the menu or skips it.
void preloadLevelArt();
