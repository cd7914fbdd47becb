/*
 * Checks how PlistReader turns plist text and files into trees of Value, and how those values
 * convert, compare and get written back. Parsing from a string reports errors through an optional
 * message, while the file functions also log a line on failure. The helpers that read points,
 * sizes and rectangles out of strings are covered too, because plist content stores such shapes as
 * text.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/FileUtils.h"
#include "engine/PlistReader.h"
#include "EngineTest.h"

using namespace eng;

namespace {

// The fixture's search path is the fixtures folder.
using PlistTest = EngineTest;

TEST_F(PlistTest, ConversionsFollowTheContentFiles) {
    const ValueMap root = PlistReader::getValueMapFromFile("resources/conversions.plist");
    ASSERT_FALSE(root.empty());
    // The explicit return type keeps this a reference; a plain lambda would deduce Value and copy
    // the entry at each call.
    auto v = [&](const char* key) -> const Value& { return valueForKey(root, key); };

    struct Case {
        const char* key;
        Value::Type type;
        int asInt;
        double asDouble;
        bool asBool;
        const char* asString;
    };
    // Reals are cut toward zero as integers, so 49.9 gives 49 and -2.75 gives -2. Text is read up
    // to where its number ends, so the date string gives 2024, and text without a leading number
    // gives 0. The boolean reading of text is separate from the numeric one: "true" is true
    // although its number is 0, while "0", "false", ordinary words and empty text are false.
    const Case cases[] = {
        {"int", Value::Type::INTEGER, 42, 42.0, true, "42"},
        {"negative", Value::Type::INTEGER, -7, -7.0, true, "-7"},
        {"real", Value::Type::DOUBLE, 49, 49.9, true, "49.9"},
        {"negreal", Value::Type::DOUBLE, -2, -2.75, true, "-2.75"},
        {"text5", Value::Type::STRING, 5, 5.0, true, "5"},
        {"textreal", Value::Type::STRING, 3, 3.9, true, "3.9"},
        {"texttrue", Value::Type::STRING, 0, 0.0, true, "true"},
        {"textfalse", Value::Type::STRING, 0, 0.0, false, "false"},
        {"text1", Value::Type::STRING, 1, 1.0, true, "1"},
        {"text0", Value::Type::STRING, 0, 0.0, false, "0"},
        {"word", Value::Type::STRING, 0, 0.0, false, "apple & pear"},
        {"empty", Value::Type::STRING, 0, 0.0, false, ""},
        {"yes", Value::Type::BOOLEAN, 1, 1.0, true, "true"},
        {"no", Value::Type::BOOLEAN, 0, 0.0, false, "false"},
        {"when", Value::Type::STRING, 2024, 2024.0, true, "2024-05-01T10:00:00Z"},
        {"blob", Value::Type::STRING, 0, 0.0, false, "SGVsbG8="},
        {"absent", Value::Type::NONE, 0, 0.0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(v(c.key).getType(), c.type);
        EXPECT_EQ(v(c.key).asInt(), c.asInt);
        EXPECT_DOUBLE_EQ(v(c.key).asDouble(), c.asDouble);
        EXPECT_FLOAT_EQ(v(c.key).asFloat(), float(c.asDouble));
        EXPECT_EQ(v(c.key).asBool(), c.asBool);
        EXPECT_EQ(v(c.key).asString(), c.asString);
    }

    // Absent keys read as empty all the way down, and the lookup inserts nothing.
    EXPECT_TRUE(v("nested")["missing"]["deeper"].isNull());
    // Indexing a value that is no dictionary yields an empty value instead of failing, so chained
    // lookups need no type checks in between.
    EXPECT_TRUE(v("int")["not a dict"].asValueMap().empty());
    EXPECT_EQ(root.count("absent"), 0u);

    const ValueVector& list = v("list").asValueVector();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].asInt(), 1);
    EXPECT_EQ(list[1].asString(), "two");
    EXPECT_EQ(list[2]["three"].asInt(), 3);
    EXPECT_EQ(list[3].getType(), Value::Type::VECTOR);
    // The list has four elements; an index past the end reads as null, like an absent key.
    EXPECT_TRUE(v("list")[9].isNull());
    EXPECT_EQ(PointFromString(v("nested")["inner"]["deep"].asString()), Vec2(320, 1480));
}

TEST_F(PlistTest, ShapesFromStrings) {
    struct Case {
        const char* text;
        Vec2 point;
    };
    // Spaces and a leading sign are accepted, but the text must have both braces, a comma and two
    // finite numbers. Anything else gives the zero point, with no partial result: "{1,2" yields
    // {0, 0}, not {1, 2}.
    const Case points[] = {
        {"{320,1480}", {320, 1480}}, {" { -1.5 , 2 } ", {-1.5f, 2}}, {"{+3,4}", {3, 4}},
        {"{320 1480}", {0, 0}},      {"320,1480", {0, 0}},          {"{1,}", {0, 0}},
        {"", {0, 0}},                {"{nan,1}", {0, 0}},          {"{1,2", {0, 0}},
    };
    for (const Case& c : points) EXPECT_EQ(PointFromString(c.text), c.point) << c.text;

    EXPECT_EQ(SizeFromString("{16, 8}"), Size(16, 8));
    EXPECT_EQ(SizeFromString("{16}"), Size::ZERO);
    EXPECT_EQ(RectFromString("{{1,2},{3,4}}"), Rect(1, 2, 3, 4));
    EXPECT_EQ(RectFromString(" { {1 ,2} , { 3, 4 } } "), Rect(1, 2, 3, 4));
    EXPECT_EQ(RectFromString("{{1,2},{3,4}"), Rect::ZERO);
    // A rectangle needs its two inner pairs; four numbers in one pair of braces are refused.
    EXPECT_EQ(RectFromString("{1,2,3,4}"), Rect::ZERO);
}

TEST_F(PlistTest, MalformedTextNamesSourceAndLine) {
    struct Case {
        const char* text;
        const char* expected;  // substring of the error
    };
    // The number after the source name is the line of the offending element, counted from 1 with
    // blank lines included: the bad integer follows an empty line and is reported at 4. A key
    // without a value is reported at the key's own line. Number elements must be numeric to the
    // end, so "12x" is an error here, although a string value that merely starts with a number
    // still converts. For empty or cut-off text no particular line is expected.
    const Case cases[] = {
        {"<plist>\n<dict>\n<key>a</key>\n<string>x</dict>\n</plist>", "bad.plist:4"},
        {"<plist>\n<dict>\n<key>a</key>\n</dict>\n</plist>", "bad.plist:3: <key>a</key> has no value"},
        {"<plist>\n<dict>\n<string>a</string>\n</dict>\n</plist>", "bad.plist:3: <string> in <dict>"},
        {"<plist>\n<array>\n\n<integer>12x</integer>\n</array>\n</plist>", "bad.plist:4: <integer> holds \"12x\""},
        {"<plist>\n<real>abc</real>\n</plist>", "bad.plist:2: <real> holds \"abc\""},
        {"<plist>\n  <bogus/>\n</plist>", "bad.plist:2: unknown element <bogus>"},
        {"<plist></plist>", "bad.plist:1: <plist> holds no value"},
        {"", "bad.plist"},
        {"<?xml version=\"1.0\"?>\n<plist>\n<dict>\n", "bad.plist:"},
    };
    for (const Case& c : cases) {
        // Starting from 5 makes the null check below meaningful: a failed read must clear the
        // output, not leave the old value in place.
        Value out(5);
        std::string error;
        EXPECT_FALSE(PlistReader::readString(c.text, out, &error, "bad.plist")) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << "error: " << error << "\nwanted: " << c.expected;
        EXPECT_TRUE(out.isNull());
    }
}

TEST_F(PlistTest, DeepNestingIsRefusedNotCrashed) {
    // Builds well-formed text with the given number of arrays inside each other, so depth is the
    // only reason it can be refused.
    auto nested = [](int depth) {
        std::string text = "<plist>";
        for (int i = 0; i < depth; ++i) text += "<array>";
        for (int i = 0; i < depth; ++i) text += "</array>";
        return text + "</plist>";
    };
    Value out;
    // The limit is inclusive: exactly kMaxPlistDepth arrays still parse, and one more is an error.
    EXPECT_TRUE(PlistReader::readString(nested(kMaxPlistDepth), out));
    std::string error;
    EXPECT_FALSE(PlistReader::readString(nested(kMaxPlistDepth + 1), out, &error));
    EXPECT_NE(error.find("nesting deeper"), std::string::npos) << error;
    // Far beyond the limit, the reader must still return false; recursing through all these levels
    // could exhaust the stack.
    EXPECT_FALSE(PlistReader::readString(nested(100000), out, &error));
}

TEST_F(PlistTest, FileErrorsLogOneLineNamingTheFile) {
    clearLog();
    Value out;
    std::string error;
    // The failure is logged even though the caller also receives the message through the error
    // argument.
    EXPECT_FALSE(PlistReader::readFile("resources/nothing_here.plist", out, &error));
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_NE(logLines()[0].find("nothing_here.plist"), std::string::npos);
    // This form has no way to report an error, so the caller sees an empty map and the reason goes
    // to the log as one more line.
    EXPECT_TRUE(PlistReader::getValueMapFromFile("resources/nothing_here.plist").empty());
    EXPECT_EQ(logLines().size(), 2u);

    // A broken file names its full path and line.
    EXPECT_FALSE(PlistReader::readFile("resources/images/broken.png", out, &error));
    EXPECT_NE(error.find("resources/images/broken.png:2: No document element"), std::string::npos) << error;
    EXPECT_EQ(logLines().size(), 3u);

    // A file that parses to another root type gives an empty dictionary.
    EXPECT_TRUE(PlistReader::getValueVectorFromFile("resources/conversions.plist").empty());
}

TEST_F(PlistTest, WriterRoundTrips) {
    ValueMap inner;
    // The key and the text both contain characters that are markup in XML, so the writer has to
    // escape them in both places.
    inner["escaped <&>"] = Value("a < b & c > d");
    inner["number"] = Value(49.9);
    inner["tiny"] = Value(0.1f);
    inner["count"] = Value(-12);
    inner["flag"] = Value(true);
    inner["empty list"] = Value(ValueVector{});
    ValueVector list{Value(1), Value("two"), Value(ValueMap{}), Value(false)};
    ValueMap root;
    // The move hands the tree over; inner, list and root must not be read after this, which is why
    // later checks use original.
    root["inner"] = Value(std::move(inner));
    root["list"] = Value(std::move(list));
    const Value original{std::move(root)};

    const std::string text = PlistReader::writeToString(original);
    Value back;
    std::string error;
    ASSERT_TRUE(PlistReader::readString(text, back, &error)) << error << "\n" << text;
    // Floats come back as doubles; compare the values that matter.
    EXPECT_EQ(back["inner"]["escaped <&>"].asString(), "a < b & c > d");
    EXPECT_DOUBLE_EQ(back["inner"]["number"].asDouble(), 49.9);
    // 0.1f is not exactly 0.1, so the value is narrowed to float again before comparing.
    EXPECT_FLOAT_EQ(back["inner"]["tiny"].asFloat(), 0.1f);
    EXPECT_EQ(back["inner"]["count"], Value(-12));
    EXPECT_EQ(back["inner"]["flag"], Value(true));
    EXPECT_EQ(back["inner"]["empty list"], Value(ValueVector{}));
    // Comparing the whole list also covers its order, the empty dictionary inside it and the type
    // of each element.
    EXPECT_EQ(back["list"], original["list"]);

    const std::string path = (std::filesystem::temp_directory_path() / "osr_plist_roundtrip.plist").string();
    // The parsed copy is written, not the original. Its floats have already become doubles, so a
    // second pass can be compared with plain equality.
    ASSERT_TRUE(PlistReader::writeToFile(back, path));
    Value again;
    ASSERT_TRUE(PlistReader::readFile(path, again));
    EXPECT_EQ(again, back);
    std::filesystem::remove(path);
}

}  // namespace
