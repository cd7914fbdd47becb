// The window's size and place between runs, in the desktop's own settings
// file (kWindowSettingsFile under the XDG config folder), not in the game's
// store: they belong to this screen and this desktop, not to the player's
// progress.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace eng {

struct WindowPlacement {
    int x = 0, y = 0, width = 0, height = 0;
    bool fullscreen = false;
};

struct ScreenArea {
    int x = 0, y = 0, width = 0, height = 0;
};

std::string windowSettingsPath();
// Nothing for a missing file or one without a usable size.
std::optional<WindowPlacement> readWindowPlacement(const std::string& path);
bool writeWindowPlacement(const std::string& path, const WindowPlacement& placement);

// A window that would show less than a grip of its top on every screen (a
// screen unplugged, a resolution lowered) comes back centred on the first one,
// shrunk to fit it; one still reachable stays where it was.
WindowPlacement placeOnScreens(WindowPlacement placement, const std::vector<ScreenArea>& screens);

}  // namespace eng
