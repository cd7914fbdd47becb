// The option parser both programs declare their options with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/OptionParser.h"

namespace {

struct Parsed {
    bool ok = false;
    std::string error;
    bool flag = false;
    std::string path;
    // The -1 here and in `real` lies outside what --count and --wait accept, so an unset value
    // can't pass for a parsed one.
    long number = -1;
    double real = -1;
    std::string word;
};

// Declares one option of each kind, bound to a fresh Parsed, so calls share no state.
Parsed parse(std::vector<const char*> args) {
    Parsed out;
    eng::OptionParser p([](const std::string& arg) { return "no such option " + arg; });
    p.flag({"--quiet", "-q"}, out.flag);
    p.path("--dir", out.path, "--dir needs a path");
    p.whole("--count", 1, 9, [&out](long v) { out.number = v; }, "--count needs 1 to 9");
    p.real("--wait", 0, [&out](double v) { out.real = v; }, "--wait needs seconds");
    // The setter can refuse a value with its own message: "blue" gives "--colour: not blue", while
    // a missing value gives the declared text.
    p.text(
        "--colour", [&out](const std::string& v) { return v == "red" ? (out.word = v, "") : "--colour: not " + v; },
        "--colour needs a colour");
    // The parser takes arguments as main gets them, so a program name must fill slot 0 ahead of
    // the real options.
    args.insert(args.begin(), "prog");
    out.ok = p.parse(int(args.size()), args.data());
    out.error = p.error();
    return out;
}

TEST(OptionParser, ValuesComeAfterTheNameOrAfterAnEqualsSign) {
    const Parsed a = parse({"-q", "--dir", "d", "--count=+3", "--wait", "0.5", "--colour=red"});
    ASSERT_TRUE(a.ok) << a.error;
    EXPECT_TRUE(a.flag);
    EXPECT_EQ(a.path, "d");
    EXPECT_EQ(a.number, 3);
    EXPECT_DOUBLE_EQ(a.real, 0.5);
    EXPECT_EQ(a.word, "red");
    const Parsed none = parse({});
    EXPECT_TRUE(none.ok);
    EXPECT_FALSE(none.flag);
}

TEST(OptionParser, TheFirstBadArgumentStopsWithItsMessage) {
    // The parser adds " (try --help)" to each message. 0 and 10 lie one outside the range 1 to 9.
    // The last row holds two bad arguments, and the message names the first alone.
    const std::pair<std::vector<const char*>, const char*> cases[] = {
        {{"--loud"}, "no such option --loud (try --help)"},
        {{"--quiet=1"}, "no such option --quiet=1 (try --help)"},
        {{"--dir"}, "--dir needs a path (try --help)"},
        {{"--dir="}, "--dir needs a path (try --help)"},
        {{"--count", "0"}, "--count needs 1 to 9 (try --help)"},
        {{"--count", "10"}, "--count needs 1 to 9 (try --help)"},
        {{"--count", "3x"}, "--count needs 1 to 9 (try --help)"},
        {{"--count", " 3"}, "--count needs 1 to 9 (try --help)"},
        {{"--wait", "-1"}, "--wait needs seconds (try --help)"},
        {{"--wait", "nan"}, "--wait needs seconds (try --help)"},
        {{"--colour"}, "--colour needs a colour (try --help)"},
        {{"--colour", "blue", "--loud"}, "--colour: not blue (try --help)"},
    };
    for (const auto& [args, message] : cases) {
        const Parsed r = parse(args);
        EXPECT_FALSE(r.ok) << message;
        EXPECT_EQ(r.error, message);
    }
}

TEST(OptionParser, HelpListsTheDescribedOptionsInOrder) {
    bool a = false, b = false;
    std::string dir;
    eng::OptionParser p([](const std::string& arg) { return arg; });
    // The 10 is the width of the name column: "--dir DIR" takes nine characters and one space,
    // "--help" six and four. --hidden has no description and is left out.
    p.path("--dir", dir, "", {"DIR", "where"});
    p.flag({"--hidden"}, a);
    p.flag({"--help", "-h"}, b, {"", "this text"});
    EXPECT_EQ(p.helpLines(10), "  --dir DIR where\n  --help    this text\n");
}

}  // namespace
