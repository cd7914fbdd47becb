// Command-line options of the desktop shell. The game itself has none; these
// only choose how the shell runs it (window or headless, where data lives,
// how long to run, what to capture).
#pragma once

#include <optional>
#include <string>

namespace eng {

struct DesktopOptions {
    // No window and no audio device: the game clock advances in fixed 1/60 s
    // steps as fast as the machine draws them.
    bool headless = false;
    // Draw the window with OpenGL (unset: SDL's software renderer, which
    // redraws only what changed).
    bool gl = false;
    // Frame rate, time and CPU a frame and the share redrawn, in the window title.
    bool stats = false;
    // Folder of the key-value store (empty: the per-user default).
    std::string dataDir;
    // Extra resource folder searched before the shipped ones (empty: none).
    std::string resourcesDir;
    // Seeds the 48-bit random generator.
    std::optional<long> seed;
    // Stop after this many frames / this much game time (unset: run until closed).
    std::optional<long> frames;
    std::optional<double> seconds;
    // PNG of the frame shown `screenshotAfter` seconds of game time in (unset:
    // the last frame of a limited run, else the first frame).
    std::string screenshotFile;
    std::optional<double> screenshotAfter;
    // Opens this level's game scene straight away, past the menus (a tool for
    // level designers; unset: the normal start).
    std::optional<long> level;
    // The game's own notes on the terminal too, not only what a player or a
    // level designer must act on.
    bool verbose = false;
    bool help = false;
};

struct DesktopOptionsResult {
    bool ok = false;
    DesktopOptions options;
    // Why parsing failed, ready to print.
    std::string error;
};

// argv[0] is the program name and is skipped.
DesktopOptionsResult parseDesktopOptions(int argc, const char* const* argv);

// The --help text.
std::string desktopUsage(const std::string& programName);

}  // namespace eng
