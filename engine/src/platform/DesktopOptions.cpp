#include "engine/DesktopOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace eng {

namespace {

bool parseLong(const char* text, long& out) {
    if (!text || !*text) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

bool parseSeconds(const char* text, double& out) {
    if (!text || !*text) return false;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text, &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(v) || v < 0) return false;
    out = v;
    return true;
}

}  // namespace

DesktopOptionsResult parseDesktopOptions(int argc, const char* const* argv) {
    DesktopOptionsResult result;
    DesktopOptions& o = result.options;
    auto fail = [&](std::string message) {
        result.ok = false;
        result.error = std::move(message) + " (try --help)";
        return result;
    };

    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Options that take a value accept both "--name value" and "--name=value".
        std::string_view name = arg;
        const char* value = nullptr;
        std::string inlineValue;
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            inlineValue = std::string(arg.substr(eq + 1));
        }
        auto takeValue = [&]() -> const char* {
            if (name.size() != arg.size()) return inlineValue.c_str();
            if (i + 1 >= argc) return nullptr;
            return argv[++i];
        };
        auto flagOnly = [&]() { return name.size() == arg.size(); };

        if (name == "--headless" && flagOnly()) {
            o.headless = true;
        } else if ((name == "--help" || name == "-h") && flagOnly()) {
            o.help = true;
        } else if (name == "--data-dir" || name == "--resources" || name == "--screenshot") {
            value = takeValue();
            if (!value || !*value) return fail(std::string(name) + " needs a path");
            if (name == "--data-dir") o.dataDir = value;
            else if (name == "--resources") o.resourcesDir = value;
            else o.screenshotFile = value;
        } else if (name == "--seed") {
            long v = 0;
            value = takeValue();
            if (!parseLong(value, v)) return fail("--seed needs a whole number");
            o.seed = v;
        } else if (name == "--frames") {
            long v = 0;
            value = takeValue();
            if (!parseLong(value, v) || v <= 0) return fail("--frames needs a whole number above 0");
            o.frames = v;
        } else if (name == "--level") {
            long v = 0;
            value = takeValue();
            if (!parseLong(value, v) || v <= 0) return fail("--level needs a level number above 0");
            o.level = v;
        } else if (name == "--seconds" || name == "--after") {
            double v = 0;
            value = takeValue();
            if (!parseSeconds(value, v)) return fail(std::string(name) + " needs a number of seconds (0 or more)");
            if (name == "--seconds") o.seconds = v;
            else o.screenshotAfter = v;
        } else {
            return fail("unknown option '" + std::string(arg) + "'");
        }
    }
    if (o.screenshotAfter && o.screenshotFile.empty()) return fail("--after needs --screenshot FILE");
    result.ok = true;
    return result;
}

std::string desktopUsage(const std::string& programName) {
    return "Usage: " + programName +
           " [options]\n"
           "\n"
           "  --headless          no window and no sound; the game clock steps 1/60 s per frame\n"
           "  --data-dir DIR      keep the saved game in DIR\n"
           "  --resources DIR     look for images, fonts and sounds in DIR first\n"
           "  --seed N            fix the random generator\n"
           "  --frames N          run N frames, then exit\n"
           "  --seconds S         run S seconds of game time, then exit\n"
           "  --screenshot FILE   write a frame as PNG (the last one of a limited run)\n"
           "  --after S           ... the one shown S seconds of game time in\n"
           "  --level N           open level N to play at once, past the menus\n"
           "  --help              show this text\n"
           "\n"
           "In the window: the left mouse button is your finger, Escape is the back key,\n"
           "F12 saves a screenshot in the current folder.\n";
}

}  // namespace eng
