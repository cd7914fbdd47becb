// Where the game keeps things of the player's, after the XDG base directory
// rules: the saved game under the data folder, the desktop's own settings
// (window size and place) under the config folder.
#pragma once

#include <string>

namespace eng {

// The folder name under each base folder.
inline constexpr const char* kUserFolderName = "OrchardSweetRush";
// The desktop shell's settings, in the config folder.
inline constexpr const char* kWindowSettingsFile = "window.ini";

// $XDG_DATA_HOME/OrchardSweetRush, else ~/.local/share/OrchardSweetRush (no
// trailing '/'). Relative XDG values are ignored, as the rules say.
std::string userDataFolder();
// $XDG_CONFIG_HOME/OrchardSweetRush, else ~/.config/OrchardSweetRush.
std::string userConfigFolder();

}  // namespace eng
