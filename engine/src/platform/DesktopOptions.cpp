/*
 * Turns the command line into a DesktopOptions and builds the matching help text. Both paths run
 * the same option table through a parser made the same way, so an option added there is parsed and
 * listed alike. Parsing fills the result in place, then checks the one rule that spans two
 * options.
 */
#include "engine/DesktopOptions.h"

#include <climits>

#include "engine/OptionParser.h"
#include "engine/UserFolders.h"

namespace eng {

namespace {

// Declared in the order the help lists them.
void declare(OptionParser& p, DesktopOptions& o) {
    p.flag({"--headless"}, o.headless, {"", "no window and no sound; the game clock steps 1/60 s per frame"});
    p.flag({"--gl"}, o.gl, {"", "draw the window with OpenGL instead of redrawing only what changed"});
    p.flag({"--stats"}, o.stats, {"", "show frame rate, time and CPU a frame and the area redrawn in the title"});
    p.path("--data-dir", o.dataDir, "--data-dir needs a path",
           {"DIR", "keep the saved game in DIR (headless without it: a throw-away folder)"});
    p.path("--resources", o.resourcesDir, "--resources needs a path",
           {"DIR", "look for images, fonts and sounds in DIR first"});
    // The setters capture the options by reference, so the object given here must outlive the
    // parser's use of them. A seed may be negative.
    p.whole("--seed", LONG_MIN, LONG_MAX, [&o](long v) { o.seed = v; }, "--seed needs a whole number",
            {"N", "fix the random generator"});
    // The shell compares frames + 1 with N before each step, so 1 exits after a single frame.
    p.whole("--frames", 1, LONG_MAX, [&o](long v) { o.frames = v; }, "--frames needs a whole number above 0",
            {"N", "run N frames, then exit"});
    p.real("--seconds", 0, [&o](double v) { o.seconds = v; }, "--seconds needs a number of seconds (0 or more)",
           {"S", "run S seconds of game time, then exit"});
    // Without --after, a run that has no limit takes its first frame.
    p.path("--screenshot", o.screenshotFile, "--screenshot needs a path",
           {"FILE", "write a frame as PNG (the last one of a limited run)"});
    // At 1/60 s a frame, 0.5 picks the 30th step.
    p.real("--after", 0, [&o](double v) { o.screenshotAfter = v; }, "--after needs a number of seconds (0 or more)",
           {"S", "... the one shown S seconds of game time in"});
    p.whole("--level", 1, LONG_MAX, [&o](long v) { o.level = v; }, "--level needs a level number above 0",
            {"N", "open level N to play at once, past the menus"});
    p.flag({"--verbose"}, o.verbose, {"", "print the game's own notes too, not only warnings"});
    p.flag({"--help", "-h"}, o.help, {"", "show this text"});
}

OptionParser parser() {
    return OptionParser([](const std::string& arg) { return "unknown option '" + arg + "'"; });
}

}  // namespace

// Sets ok only once every check has passed; a failure returns early with the error text.
DesktopOptionsResult parseDesktopOptions(int argc, const char* const* argv) {
    DesktopOptionsResult result;
    OptionParser p = parser();
    declare(p, result.options);
    if (!p.parse(argc, argv)) {
        result.error = p.error();
        return result;
    }
    // Checked after parsing, so the two options may come in either order. It tests whether a time
    // was given, not its value: --after 0 needs a file too.
    if (result.options.screenshotAfter && result.options.screenshotFile.empty()) {
        result.error = OptionParser::failure("--after needs --screenshot FILE");
        return result;
    }
    result.ok = true;
    return result;
}

std::string desktopUsage(const std::string& programName) {
    // Only gives the table something to bind to; nothing is parsed here.
    DesktopOptions unused;
    OptionParser p = parser();
    declare(p, unused);
    return "Usage: " + programName + " [options]\n\n" + p.helpLines(20) +
           "\n"
           "In the window: the left mouse button is your finger, Escape is the back key,\n"
           "F11 or Alt+Enter switches fullscreen, F12 saves a screenshot in the current folder.\n"
           "A gamepad works too: the d-pad or left stick moves, A is Enter, B is back,\n"
           "the shoulder buttons pick boosters.\n"
           "\n"
           "Saved game: " + userDataFolder() + "\n"
           "Window size and place: " + userConfigFolder() + "/" + kWindowSettingsFile + "\n";
}

}  // namespace eng
