// The file format from memory: what the writer produces reads back, and bad
// text is refused with an error naming the line.
#include <gtest/gtest.h>

#include "storage/StoreFormat.h"

using eng::StoreEntries;
using Type = eng::UserDefault::Entry::Type;

// One entry each of int, string and bool. The string entry has markup in its key and control text
// in its value, so both attributes go through the escaping.
TEST(StoreFormat, WriterOutputReadsBackAndStaysReadable) {
    StoreEntries in;
    in["lives"] = {Type::Int, "5"};
    in["a <b> & \"c\""] = {Type::String, "x\ny%"};
    in["soundOn"] = {Type::Bool, "true"};
    const std::string text = eng::serialiseStore(in);
    // Plain text stays plain in the file; only what XML cannot carry is escaped.
    EXPECT_NE(text.find("key=\"a &lt;b&gt; &amp; &quot;c&quot;\""), std::string::npos) << text;
    // The newline is byte 0x0A, hence %0A. The percent sign must be escaped too, as %25, or a
    // stored text like "%41" would read back as another character.
    EXPECT_NE(text.find("value=\"x%0Ay%25\""), std::string::npos) << text;

    StoreEntries out;
    std::string error;
    ASSERT_TRUE(eng::parseStore(text, out, error)) << error;
    // With the sizes equal, finding each key of `in` below also proves that `out` holds no extra
    // entry.
    ASSERT_EQ(out.size(), in.size());
    for (const auto& [k, e] : in) {
        ASSERT_TRUE(out.count(k)) << k;
        EXPECT_EQ(out[k].type, e.type);
        EXPECT_EQ(out[k].text, e.text);
    }
    // `out` still holds the three entries of the first parse, so this also shows that a parse
    // replaces the old content and does not add to it.
    ASSERT_TRUE(eng::parseStore(eng::serialiseStore({}), out, error)) << error;
    EXPECT_TRUE(out.empty());
}

TEST(StoreFormat, MalformedTextIsRefusedWithItsLine) {
    struct Case {
        std::string text;
        int line;
    };
    const std::string head = "<userDefault version=\"1\">\n";
    const Case cases[] = {
        {"", 1},
        {"<userDefault version=\"1\">\n<entry key=\"a\" type=\"int\" value=\"1\"/>\n", 2},
        {"<store version=\"1\"/>", 1},
        {"<userDefault version=\"2\"/>", 1},
        {head + "<item key=\"a\" type=\"int\" value=\"1\"/></userDefault>", 2},
        {head + "\n<entry key=\"a\" value=\"1\"/></userDefault>", 3},
        {head + "<entry key=\"a\" type=\"colour\" value=\"1\"/></userDefault>", 2},
        {head + "<entry key=\"a\" type=\"int\" value=\"1\" extra=\"\"/></userDefault>", 2},
        {head + "<entry key=\"a\" type=\"int\" value=\"1.5\"/></userDefault>", 2},
        {head + "<entry key=\"a\" type=\"int\" value=\"99999999999\"/></userDefault>", 2},
        {head + "<entry key=\"a\" type=\"bool\" value=\"yes\"/></userDefault>", 2},
        {head + "<entry key=\"a\" type=\"double\" value=\"\"/></userDefault>", 2},
        {head + "<entry key=\"%4\" type=\"string\" value=\"\"/></userDefault>", 2},
        {head + "<entry key=\"a\" type=\"string\" value=\"%G0\"/></userDefault>", 2},
        {head + "<entry key=\"a\" type=\"int\" value=\"1\"/>\n<entry key=\"a\" type=\"int\" value=\"2\"/>"
                "</userDefault>", 3},
        {head + "stray text</userDefault>", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts with an entry in it, so the empty map checked below must come from the refused
        // parse.
        StoreEntries out{{"stale", {Type::Int, "1"}}};
        std::string error;
        EXPECT_FALSE(eng::parseStore(c.text, out, error));
        EXPECT_TRUE(out.empty());
        EXPECT_EQ(error.rfind("line " + std::to_string(c.line) + ":", 0), 0u) << error;
    }
}
