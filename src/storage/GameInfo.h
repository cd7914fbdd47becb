// Name and version of the game as the window and logs show them.
#pragma once


inline constexpr const char* kGameTitle = "OrchardSweetRush";
const char* versionString();

