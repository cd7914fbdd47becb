/*
 * Saves the window's placement as key=value lines, reads it back and fits it to the screens
 * present now. Reading skips lines it cannot use and gives up just when the width or height is
 * missing or out of range. placeOnScreens works on its own copy and touches no file, so a caller
 * can run it between reading and opening the window.
 */
#include "WindowSettings.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "engine/UserFolders.h"
#include "storage/AtomicFile.h"

namespace eng {

namespace {

// How much of the window's top edge must lie on a screen to grab it there.
constexpr int kGrip = 48;
// Smaller or larger than this is no window anybody meant to keep.
constexpr int kMinSide = 64;
constexpr int kMaxSide = 32768;

// The whole text must be one number: "12" passes, while "12px", " 12", an empty text or a value
// too big for int fails.
bool readInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

std::string windowSettingsPath() { return userConfigFolder() + "/" + kWindowSettingsFile; }

std::optional<WindowPlacement> readWindowPlacement(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    WindowPlacement p;
    bool haveWidth = false, haveHeight = false;
    std::string line;
    while (std::getline(in, line)) {
        const size_t eq = line.find('=');
        // The "[window]" heading has no equals sign and is dropped here.
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        int v = 0;
        if (!readInt(value, v)) continue;
        if (key == "x") p.x = v;
        if (key == "y") p.y = v;
        // The value is stored before its range is tested, but a failed test leaves the flag false
        // and the whole placement is then thrown away. If a key repeats, its last readable line
        // decides.
        if (key == "width") haveWidth = (p.width = v) >= kMinSide && v <= kMaxSide;
        if (key == "height") haveHeight = (p.height = v) >= kMinSide && v <= kMaxSide;
        if (key == "fullscreen") p.fullscreen = v != 0;
    }
    if (!haveWidth || !haveHeight) return std::nullopt;
    return p;
}

bool writeWindowPlacement(const std::string& path, const WindowPlacement& p) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    const std::string text = "[window]\nx=" + std::to_string(p.x) + "\ny=" + std::to_string(p.y) +
                             "\nwidth=" + std::to_string(p.width) + "\nheight=" + std::to_string(p.height) +
                             "\nfullscreen=" + (p.fullscreen ? "1" : "0") + "\n";
    std::string error;
    if (writeFileAtomically(path, text, error)) return true;
    log("Desktop: window settings not saved: %s", error.c_str());
    return false;
}

WindowPlacement placeOnScreens(WindowPlacement p, const std::vector<ScreenArea>& screens) {
    // Without a screen there is nothing to fit to, and front() below needs at least one.
    if (screens.empty()) return p;
    for (const ScreenArea& s : screens) {
        // The top edge, where the title bar is, must be reachable.
        const int left = std::max(p.x, s.x), right = std::min(p.x + p.width, s.x + s.width);
        const bool topInside = p.y >= s.y && p.y + kGrip <= s.y + s.height;
        // On a screen 1920 wide at x 0, a window at x 1880 and 800 wide shows 1920 - 1880 = 40
        // columns, less than the grip, so the search goes on.
        if (right - left >= kGrip && topInside) return p;
    }
    const ScreenArea& s = screens.front();
    // Shrinking must come before centring: 2560 on a 1920 screen becomes 1920 and lands at offset
    // 0, not at -320.
    p.width = std::min(p.width, s.width);
    p.height = std::min(p.height, s.height);
    p.x = s.x + (s.width - p.width) / 2;
    p.y = s.y + (s.height - p.height) / 2;
    return p;
}

}  // namespace eng
