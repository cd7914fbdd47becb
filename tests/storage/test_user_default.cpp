// The store as the game uses it: typed entries, defaults, flush and reload,
// and what happens to a file it cannot read.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "StoreTest.h"

using eng::UserDefault;
namespace fs = std::filesystem;

namespace {

// Keys and values the file format has to carry through unchanged.
const std::string kHardStrings[] = {
    "plain",
    "",
    "with space",
    "  leading and trailing  ",
    "slashes/and\\back",
    "<tag attr=\"x\">",
    "a & b &amp; c",
    "quotes \" and '",
    "]]> and <!-- -->",
    "percent %41 %zz %",
    "äöü 水果 🍒",
    "tab\tnewline\ncarriage\rreturn",
    std::string("nul\0inside", 10),
    "\x01\x1f\x7f",
    "invalid utf-8 \xff\xfe \xc0\xaf \xed\xa0\x80 \xe6\xb0",
};

}  // namespace

TEST_F(StoreTest, HardKeysAndValuesRoundTripThroughTheFile) {
    // Each string is used twice, once as a value under a prefixed key and once as a key itself,
    // since both end up in the file. The prefix keeps the two sets of entries apart.
    for (const std::string& s : kHardStrings) {
        store()->setStringForKey("key:" + s, s);
        store()->setStringForKey(s, "value of " + s);
    }
    // One flush for all the strings together, so a badly escaped one would also spoil the reading
    // of its neighbours.
    ASSERT_TRUE(store()->flush());
    UserDefault* again = reopen();
    for (const std::string& s : kHardStrings) {
        SCOPED_TRACE(testing::PrintToString(s));
        EXPECT_TRUE(again->hasKey(s));
        // The default is a text that no entry holds, so a lost entry cannot pass for a stored
        // empty string.
        EXPECT_EQ(again->getStringForKey("key:" + s, "<absent>"), s);
        EXPECT_EQ(again->getStringForKey(s, "<absent>"), "value of " + s);
    }
    // A file that had been refused on reload would have logged a line, so silence shows that the
    // whole text was accepted.
    EXPECT_TRUE(logLines().empty()) << logLines().front();
}

TEST_F(StoreTest, TypedReadsConvertAfterReload) {
    // One stored entry and the answer each typed read must give for it. Reading as int cuts
    // towards zero (2.75 gives 2, -7.9 gives -7) and stops at the limit (1e300 gives INT_MAX),
    // while the float read of 1e300 becomes infinity.
    struct Case {
        const char* key;
        std::function<void(UserDefault*)> set;
        bool b;
        int i;
        float f;
        double d;
        std::string s;
    };
    const double tenth = 0.1;
    // Each setter names its key again inside the lambda. It must be the same text as the first
    // field, because the reads below go by that field.
    const Case cases[] = {
        {"int", [](UserDefault* u) { u->setIntegerForKey("int", 5); }, true, 5, 5.f, 5.0, "5"},
        {"negative", [](UserDefault* u) { u->setIntegerForKey("negative", -12); }, true, -12, -12.f, -12.0, "-12"},
        {"zero", [](UserDefault* u) { u->setIntegerForKey("zero", 0); }, false, 0, 0.f, 0.0, "0"},
        {"max", [](UserDefault* u) { u->setIntegerForKey("max", INT_MAX); }, true, INT_MAX, float(INT_MAX),
         double(INT_MAX), "2147483647"},
        {"true", [](UserDefault* u) { u->setBoolForKey("true", true); }, true, 1, 1.f, 1.0, "true"},
        {"false", [](UserDefault* u) { u->setBoolForKey("false", false); }, false, 0, 0.f, 0.0, "false"},
        {"float", [](UserDefault* u) { u->setFloatForKey("float", 2.75f); }, true, 2, 2.75f, 2.75, "2.75"},
        {"tenth", [](UserDefault* u) { u->setDoubleForKey("tenth", 0.1); }, true, 0, 0.1f, tenth, "0.1"},
        {"minus", [](UserDefault* u) { u->setDoubleForKey("minus", -7.9); }, true, -7, -7.9f, -7.9, "-7.9"},
        {"huge", [](UserDefault* u) { u->setDoubleForKey("huge", 1e300); }, true, INT_MAX, INFINITY, 1e300,
         "1e+300"},
        {"text5", [](UserDefault* u) { u->setStringForKey("text5", "5"); }, true, 5, 5.f, 5.0, "5"},
        {"text5.9", [](UserDefault* u) { u->setStringForKey("text5.9", "5.9"); }, true, 5, 5.9f, 5.9, "5.9"},
        {"textTrue", [](UserDefault* u) { u->setStringForKey("textTrue", "true"); }, true, 1, 1.f, 1.0, "true"},
        // Not a number: every numeric read answers its default.
        {"word", [](UserDefault* u) { u->setStringForKey("word", "apple"); }, true, 42, 4.5f, 4.25, "apple"},
        {"padded", [](UserDefault* u) { u->setStringForKey("padded", " 5"); }, true, 42, 4.5f, 4.25, " 5"},
    };
    // All entries are set first and then reloaded once, so the reads convert what the file carried
    // and not values still in memory.
    for (const Case& c : cases) c.set(store());
    ASSERT_TRUE(store()->flush());
    UserDefault* u = reopen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The numeric defaults 42, 4.5 and 4.25 equal no converted number in the table, so a read
        // that fell back to its default shows up. For "word" and "padded" the defaults are the
        // expected answers: the leading blank in " 5" is enough to make it no number.
        EXPECT_EQ(u->getBoolForKey(c.key, true), c.b);
        EXPECT_EQ(u->getIntegerForKey(c.key, 42), c.i);
        EXPECT_EQ(u->getFloatForKey(c.key, 4.5f), c.f);
        EXPECT_EQ(u->getDoubleForKey(c.key, 4.25), c.d);
        EXPECT_EQ(u->getStringForKey(c.key, "default"), c.s);
    }
    // A text that is no bool answers the default both ways.
    EXPECT_FALSE(u->getBoolForKey("word", false));
}

TEST_F(StoreTest, AbsentKeysAnswerDefaultsAndDeletionIsWritten) {
    // Nothing has been stored yet, so the reads that follow can only answer with the default
    // passed in.
    EXPECT_FALSE(store()->hasKey("lives"));
    EXPECT_EQ(store()->getIntegerForKey("lives", 5), 5);
    EXPECT_EQ(store()->getStringForKey("name", "none"), "none");
    EXPECT_TRUE(store()->getBoolForKey("sound", true));

    store()->setIntegerForKey("lives", 3);
    store()->setIntegerForKey("coins", 10);
    // A key holds one entry whatever its type, so the text takes the place of the number 10 and no
    // int entry is left beside it.
    store()->setStringForKey("coins", "replaced by text");
    ASSERT_TRUE(store()->flush());
    // "lives" is already in the file at this point. The second flush therefore has to take it out
    // again, which the reload below confirms.
    store()->deleteValueForKey("lives");
    EXPECT_FALSE(store()->hasKey("lives"));
    ASSERT_TRUE(store()->flush());

    UserDefault* u = reopen();
    EXPECT_FALSE(u->hasKey("lives"));
    EXPECT_EQ(u->getIntegerForKey("lives", 5), 5);
    EXPECT_EQ(u->getStringForKey("coins"), "replaced by text");
}

TEST_F(StoreTest, TheRevisionMovesWithEveryChangeOnly) {
    // Only compared for being different, so the test does not depend on where the count starts or
    // how far it moves.
    uint64_t seen = UserDefault::revision();
    // Answers whether the revision differs from the one last seen and then remembers the new one.
    // Each check below thus covers just the calls made since the check before it.
    auto moved = [&seen] {
        const uint64_t now = UserDefault::revision();
        const bool did = now != seen;
        seen = now;
        return did;
    };
    // The key is absent, so this also checks that answering a default does not store it.
    store()->getIntegerForKey("coins", 3);
    store()->flush();
    EXPECT_FALSE(moved()) << "reads and flushes change nothing";
    store()->setIntegerForKey("coins", 4);
    EXPECT_TRUE(moved());
    store()->setIntegerForKey("coins", 4);
    EXPECT_TRUE(moved()) << "a write counts even when the value is the same";
    // "coins" exists but "absent" does not. A deletion that finds nothing to remove must leave the
    // revision alone, unlike the next one.
    store()->deleteValueForKey("absent");
    EXPECT_FALSE(moved());
    store()->deleteValueForKey("coins");
    EXPECT_TRUE(moved());
    reopen();
    EXPECT_TRUE(moved()) << "a reload may bring other values";
}

TEST_F(StoreTest, WritesStayInMemoryUntilFlush) {
    store()->setIntegerForKey("level", 7);
    EXPECT_FALSE(fs::exists(filePath()));
    // Reopening must not save on its own: the 7 was never flushed, so the reloaded store knows no
    // level and answers -1.
    EXPECT_EQ(reopen()->getIntegerForKey("level", -1), -1);
    store()->setIntegerForKey("level", 8);
    ASSERT_TRUE(store()->flush());
    store()->setIntegerForKey("level", 9);  // never flushed
    // The file holds the 8 of the last flush. The later 9 lived only in memory and went with the
    // old instance.
    EXPECT_EQ(reopen()->getIntegerForKey("level", -1), 8);
    // Only the store's file is left behind, no temporary.
    EXPECT_EQ(folderListing(), std::vector<std::string>{"UserDefault.xml"});
}

TEST_F(StoreTest, CorruptFilesAreMovedAsideAndDefaultsServed) {
    const std::string valid = "<?xml version=\"1.0\"?>\n<userDefault version=\"1\">\n"
                              "  <entry key=\"lives\" type=\"int\" value=\"3\"/>\n</userDefault>\n";
    // Besides text that is not XML, the list has well-formed files with the wrong root, a value
    // that does not fit its type and a key given twice.
    const std::string corrupt[] = {
        "",
        "not xml at all",
        valid.substr(0, valid.size() / 2),  // torn in the middle
        "<plist><dict/></plist>",
        "<userDefault version=\"1\"><entry key=\"lives\" type=\"int\" value=\"three\"/></userDefault>",
        "<userDefault version=\"1\"><entry key=\"a\" type=\"int\" value=\"1\"/>"
        "<entry key=\"a\" type=\"int\" value=\"2\"/></userDefault>",
    };
    int n = 0;
    for (const std::string& text : corrupt) {
        SCOPED_TRACE(testing::PrintToString(text));
        // Counts from 1 along with the suffix the store picks. The files moved aside earlier stay
        // in the folder, so the next free number goes up by one each round.
        ++n;
        clearLog();
        writeFile(filePath(), text);
        UserDefault* u = reopen();
        // A refused file gives no entries at all. Nothing is salvaged from it, and the game sees
        // the same defaults as on a first start.
        EXPECT_FALSE(u->hasKey("lives"));
        EXPECT_EQ(u->getIntegerForKey("lives", 5), 5);
        // Moving the file away frees its name, so a later flush cannot overwrite the bad text
        // before someone has looked at it.
        EXPECT_FALSE(fs::exists(filePath()));
        // Each bad file gets its own name, none overwrites an earlier one.
        const std::string aside = filePath() + ".corrupt-" + std::to_string(n);
        EXPECT_EQ(readFile(aside), text);
        // Asserted and not just expected, because the next lines index the first log line. That
        // one line has to name both the old path and the new one.
        ASSERT_EQ(logLines().size(), 1u);
        EXPECT_NE(logLines()[0].find(filePath()), std::string::npos) << logLines()[0];
        EXPECT_NE(logLines()[0].find(aside), std::string::npos) << logLines()[0];
    }
    // The game carries on and its next flush writes a good file.
    store()->setIntegerForKey("lives", 4);
    ASSERT_TRUE(store()->flush());
    EXPECT_EQ(reopen()->getIntegerForKey("lives"), 4);
    // The first bad file is still under its own name after five more bad ones and a good flush.
    EXPECT_EQ(readFile(filePath() + ".corrupt-1"), corrupt[0]);
}

TEST_F(StoreTest, UnreadableFileIsMovedAside) {
    // A folder in the file's place cannot be read, whoever runs the test.
    fs::create_directory(filePath());
    // The reload finds something at the path that it cannot read as a file and has to treat it
    // like a corrupt one: move it, log once, serve defaults.
    UserDefault* u = reopen();
    EXPECT_EQ(u->getIntegerForKey("lives", 5), 5);
    EXPECT_TRUE(fs::is_directory(filePath() + ".corrupt-1"));
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_NE(logLines()[0].find("unreadable"), std::string::npos) << logLines()[0];
    // The path is free again after the move, so the flush can put a regular file where the folder
    // stood.
    u->setIntegerForKey("lives", 2);
    EXPECT_TRUE(u->flush());
    EXPECT_EQ(reopen()->getIntegerForKey("lives"), 2);
}

TEST_F(StoreTest, FlushFailureIsReportedAndKeepsTheOldFile) {
    store()->setIntegerForKey("coins", 100);
    ASSERT_TRUE(store()->flush());
    // Kept to compare byte for byte after the failed flush. The new text must not touch the real
    // file before the temporary is complete.
    const std::string before = readFile(filePath());

    // The temporary cannot be created: a folder holds its name.
    fs::create_directory(filePath() + ".tmp");
    store()->setIntegerForKey("coins", 200);
    clearLog();
    EXPECT_FALSE(store()->flush());
    EXPECT_EQ(logLines().size(), 1u);
    EXPECT_EQ(readFile(filePath()), before);
    // With the obstacle gone, the next flush must write the 200 although nothing was set in
    // between. A failed flush may not count the change as saved.
    fs::remove(filePath() + ".tmp");
    EXPECT_TRUE(store()->flush());
    EXPECT_EQ(reopen()->getIntegerForKey("coins"), 200);
}

TEST_F(StoreTest, FlushIntoAFolderTakenByAFileFails) {
    // The data folder's place is taken by a plain file.
    const fs::path blocked = m_dir / "blocked";
    writeFile(blocked.string(), "x");
    // The store's file would now have to lie inside "blocked", which is a plain file, so neither
    // the folder nor anything in it can be created.
    UserDefault::setDataDirectory(blocked.string());
    clearLog();
    store()->setIntegerForKey("coins", 1);
    EXPECT_FALSE(store()->flush());
    EXPECT_FALSE(logLines().empty());
}

TEST_F(StoreTest, FlushIntoAReadOnlyFolderFails) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
    const fs::path readOnly = m_dir / "readonly";
    fs::create_directory(readOnly);
    UserDefault::setDataDirectory(readOnly.string());
    // Read and enter rights without the write right: the folder can be opened, but no file can be
    // created in it.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    store()->setIntegerForKey("coins", 1);
    EXPECT_FALSE(store()->flush());
    // Gives the write right back so that the folder can be cleaned up. The check above is an
    // EXPECT and not an ASSERT, so this line runs even when it fails.
    fs::permissions(readOnly, fs::perms::owner_all);
}

TEST_F(StoreTest, DefaultFolderFollowsXdgDataHome) {
    const std::string home = (m_dir / "home").string();
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied before the first setenv, which may invalidate what getenv returned. From here on the
    // two pointers only tell whether a variable was set at all, which an empty copy could not.
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    setenv("HOME", home.c_str(), 1);

    struct Case {
        const char* xdg;  // nullptr: unset
        std::string expected;
    };
    // The third case is a relative path. The XDG rules accept only absolute ones, so the answer is
    // the same as with the variable unset.
    const Case cases[] = {
        {nullptr, home + "/.local/share/OrchardSweetRush"},
        {"/srv/data", "/srv/data/OrchardSweetRush"},
        {"relative/ignored", home + "/.local/share/OrchardSweetRush"},
    };
    for (const Case& c : cases) {
        if (c.xdg) setenv("XDG_DATA_HOME", c.xdg, 1); else unsetenv("XDG_DATA_HOME");
        // Done in each round, after the environment has changed, so that the folder is worked out
        // from the new values.
        UserDefault::reset();
        UserDefault::setDataDirectory("");
        EXPECT_EQ(UserDefault::getDataDirectory(), c.expected) << (c.xdg ? c.xdg : "(unset)");
        EXPECT_EQ(UserDefault::getFilePath(), c.expected + "/UserDefault.xml");
    }
    if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1); else unsetenv("XDG_DATA_HOME");
    if (oldHome) setenv("HOME", savedHome.c_str(), 1); else unsetenv("HOME");
    // The loop left the store on a default folder. This points it back at the test's own one.
    UserDefault::setDataDirectory(m_dir.string());
}
