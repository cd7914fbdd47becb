/*
 * Checks how command-line arguments become desktop options, without starting the engine. Each test
 * passes its arguments through one helper, which adds the program name and returns the parser's
 * result. Good input is checked field by field, and bad input by its failure flag and a piece of
 * its error text.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/DesktopOptions.h"

using eng::parseDesktopOptions;

namespace {

eng::DesktopOptionsResult parse(std::vector<const char*> args) {
    // The parser expects argv as main() gets it, with the program name first. args is the helper's
    // own copy, so the insertion doesn't touch the caller's list.
    args.insert(args.begin(), "orchard-sweet-rush");
    return parseDesktopOptions(int(args.size()), args.data());
}

}  // namespace

TEST(DesktopOptions, EveryOptionLandsInItsField) {
    // Mixes the two spellings, a value as the next argument and a value after an equals sign. It
    // also shows that "-42" is taken as the seed and not as another option.
    const auto r = parse({"--headless", "--data-dir", "/tmp/d", "--resources=/tmp/r", "--seed", "-42", "--frames",
                          "30", "--seconds", "2.5", "--screenshot", "out.png", "--after=1.25", "--level", "12", "--verbose"});
    ASSERT_TRUE(r.ok) << r.error;
    const auto& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.resourcesDir, "/tmp/r");
    EXPECT_EQ(o.seed, -42);
    EXPECT_EQ(o.frames, 30);
    // An unset option turns into -1 and fails the comparison, where reading an empty optional
    // would be undefined.
    EXPECT_DOUBLE_EQ(o.seconds.value_or(-1), 2.5);
    EXPECT_EQ(o.screenshotFile, "out.png");
    EXPECT_DOUBLE_EQ(o.screenshotAfter.value_or(-1), 1.25);
    EXPECT_EQ(o.level, 12);
    EXPECT_TRUE(o.verbose);
    EXPECT_FALSE(o.help);
}

TEST(DesktopOptions, NoArgumentsMeansAWindowRunUntilClosed) {
    const auto r = parse({});
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(r.options.headless);
    EXPECT_FALSE(r.options.frames);
    EXPECT_FALSE(r.options.seconds);
    EXPECT_FALSE(r.options.seed);
    EXPECT_FALSE(r.options.level);
    EXPECT_FALSE(r.options.verbose);
    EXPECT_TRUE(r.options.screenshotFile.empty());
}

TEST(DesktopOptions, HelpIsAcceptedInBothSpellings) {
    EXPECT_TRUE(parse({"--help"}).options.help);
    EXPECT_TRUE(parse({"-h"}).options.help);
    EXPECT_NE(eng::desktopUsage("prog").find("--screenshot"), std::string::npos);
}

TEST(DesktopOptions, BadCommandLinesAreRejectedWithTheReason) {
    // mentions need only occur somewhere in the error, so some rows pin the wording and others
    // just the option's name.
    struct Case {
        std::vector<const char*> args;
        const char* mentions;
    };
    const std::vector<Case> cases = {
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"level3"}, "unknown option 'level3'"},
        {{"--headless=yes"}, "unknown option"},
        {{"--data-dir"}, "--data-dir needs a path"},
        {{"--screenshot", ""}, "--screenshot needs a path"},
        {{"--seed", "abc"}, "--seed needs a whole number"},
        {{"--seed", "12x"}, "--seed"},
        {{"--frames", "0"}, "--frames needs a whole number above 0"},
        {{"--frames", "-5"}, "--frames"},
        {{"--frames"}, "--frames"},
        {{"--seconds", "-1"}, "--seconds needs a number of seconds"},
        {{"--seconds", "inf"}, "--seconds"},
        {{"--after", "1"}, "--after needs --screenshot"},
        {{"--level", "0"}, "--level needs a level number above 0"},
        {{"--level=x"}, "--level"},
    };
    for (const auto& c : cases) {
        const auto r = parse(c.args);
        // Prints the first argument, since the loop alone wouldn't tell which row failed.
        EXPECT_FALSE(r.ok) << c.args.front();
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << "error was: " << r.error;
    }
}
