// A damaged store never silently changes a value, and with a good copy beside
// it loses at most the last save; a store behind a symbolic link stays one;
// saves that keep failing are reported once; a batch of changes is one write,
// and a save point with nothing new writes nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <vector>

#include "StoreTest.h"

using eng::UserDefault;
using Problem = UserDefault::Problem;
namespace fs = std::filesystem;

namespace {

class StoreDamage : public StoreTest {
protected:
    // Two saves: the older state becomes the last good copy.
    void saveTwoStates() {
        write(kOlder);
        write(kNewer);
        m_newer = readFile(filePath());
        m_older = readFile(UserDefault::getBackupPath());
    }
    void write(const std::map<std::string, int>& state) {
        for (const auto& [k, v] : state) store()->setIntegerForKey(k, v);
        ASSERT_TRUE(store()->flush());
    }
    // The store as a new run loads it, and what it reported.
    std::map<std::string, int> load(std::vector<Problem>& problems) {
        UserDefault::reset();
        UserDefault::setDataDirectory(m_dir.string());
        std::map<std::string, int> seen;
        for (const auto& [k, v] : kNewer) seen[k] = store()->getIntegerForKey(k, -1);
        UserDefault::setProblemHandler([&](Problem p) { problems.push_back(p); });
        return seen;
    }
    void restoreFiles(const std::string& main) {
        for (const auto& e : fs::directory_iterator(m_dir)) fs::remove_all(e.path());
        writeFile(filePath(), main);
        writeFile(UserDefault::getBackupPath(), m_older);
    }

    const std::map<std::string, int> kOlder = {{"coins", 120}, {"stars/1", 2}, {"daily", 0}, {"level", 4}};
    const std::map<std::string, int> kNewer = {{"coins", 150}, {"stars/1", 3}, {"daily", 1}, {"level", 5}};
    std::string m_newer, m_older;
};

TEST_F(StoreDamage, DamageLosesAtMostTheLastSaveAndIsNeverSilent) {
    saveTwoStates();
    std::vector<std::pair<std::string, std::string>> damaged = {
        {"empty", ""},
        {"NULs", std::string(m_newer.size(), '\0')},
    };
    for (size_t at = 0; at < m_newer.size(); at += 5)
        damaged.push_back({"cut at " + std::to_string(at), m_newer.substr(0, at)});
    for (size_t at = 0; at < m_newer.size(); at += 3) {
        std::string flipped = m_newer;
        flipped[at] = char(flipped[at] ^ (1 << (at % 8)));
        damaged.push_back({"bit flip at " + std::to_string(at), flipped});
    }
    size_t restored = 0;
    for (const auto& [name, text] : damaged) {
        SCOPED_TRACE(name);
        restoreFiles(text);
        std::vector<Problem> problems;
        const auto seen = load(problems);
        if (seen == kNewer) continue;  // the damage touched nothing that matters
        ++restored;
        EXPECT_EQ(seen, kOlder) << "the last good copy, whole";
        EXPECT_EQ(problems, std::vector<Problem>{Problem::Restored});
    }
    EXPECT_GT(restored, damaged.size() * 9 / 10) << "nearly every change is caught";
    // Unreadable: a folder in the file's place.
    for (const auto& e : fs::directory_iterator(m_dir)) fs::remove_all(e.path());
    fs::create_directory(filePath());
    writeFile(UserDefault::getBackupPath(), m_older);
    std::vector<Problem> problems;
    EXPECT_EQ(load(problems), kOlder);
    EXPECT_EQ(problems, std::vector<Problem>{Problem::Restored});
}

TEST_F(StoreDamage, WithoutAGoodCopyEveryEntryThatStillReadsIsKept) {
    saveTwoStates();
    struct Case {
        const char* name;
        std::string main;
        std::string copy;
        std::map<std::string, int> kept;
        Problem problem;
    };
    // Entries are written in key order: coins, daily, level, stars/1.
    const std::string tornMain = m_newer.substr(0, m_newer.find("key=\"level\"") + 4);
    const std::string tornCopy = m_older.substr(0, m_older.find("key=\"stars/1\"") + 4);
    const Case cases[] = {
        {"torn main, no copy", tornMain, "", {{"coins", 150}, {"daily", 1}, {"level", -1}, {"stars/1", -1}},
         Problem::Salvaged},
        // The newer file's entries first, then what only the copy still has.
        {"torn main, torn copy", tornMain, tornCopy, {{"coins", 150}, {"daily", 1}, {"level", 4}, {"stars/1", -1}},
         Problem::Salvaged},
        {"nothing readable", "garbage", "", {{"coins", -1}, {"daily", -1}, {"level", -1}, {"stars/1", -1}},
         Problem::Reset},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& e : fs::directory_iterator(m_dir)) fs::remove_all(e.path());
        writeFile(filePath(), c.main);
        if (!c.copy.empty()) writeFile(UserDefault::getBackupPath(), c.copy);
        std::vector<Problem> problems;
        EXPECT_EQ(load(problems), c.kept);
        EXPECT_EQ(problems, std::vector<Problem>{c.problem});
        // The damaged file is kept aside for the player.
        EXPECT_EQ(readFile(filePath() + ".corrupt-1"), c.main);
    }
}

TEST_F(StoreDamage, SealedFilesCarryAChecksumAndUnsealedOnesStillRead) {
    write({{"coins", 120}});
    const std::string sealed = readFile(filePath());
    EXPECT_NE(sealed.find("\n<!-- crc32 "), std::string::npos) << sealed;
    // A file from before the seal: the same without its last line.
    const std::string unsealed = sealed.substr(0, sealed.rfind("<!--"));
    writeFile(filePath(), unsealed);
    std::vector<Problem> problems;
    EXPECT_EQ(load(problems).at("coins"), 120);
    EXPECT_TRUE(problems.empty());
}

TEST_F(StoreDamage, AStoreBehindALinkIsWrittenThroughIt) {
    const fs::path elsewhere = m_dir / "elsewhere";
    fs::create_directory(elsewhere);
    const fs::path target = elsewhere / "saved.xml";
    fs::create_symlink(target, filePath());  // dangling until the first save
    UserDefault* u = reopen();
    u->setIntegerForKey("coins", 7);
    ASSERT_TRUE(u->flush());
    u->setIntegerForKey("coins", 8);
    ASSERT_TRUE(u->flush());
    EXPECT_TRUE(fs::is_symlink(filePath()));
    EXPECT_TRUE(fs::exists(target.string() + ".bak"));
    EXPECT_EQ(reopen()->getIntegerForKey("coins"), 8);
    // Replacing the target by hand is seen through the link too.
    fs::remove(target);
    fs::copy_file(target.string() + ".bak", target);
    EXPECT_EQ(reopen()->getIntegerForKey("coins"), 7);
}

TEST_F(StoreDamage, SavesThatKeepFailingAreReportedOnceAndRetried) {
    std::vector<Problem> problems;
    UserDefault::setProblemHandler([&](Problem p) { problems.push_back(p); });
    store()->setIntegerForKey("coins", 1);
    ASSERT_TRUE(store()->flush());
    fs::create_directory(filePath() + ".tmp");  // no temporary can be written
    store()->setIntegerForKey("coins", 2);
    EXPECT_FALSE(store()->flush());
    EXPECT_TRUE(problems.empty()) << "one failure is retried at the next save point";
    for (int i = 0; i < UserDefault::kFailuresBeforeNotice + 2; ++i) EXPECT_FALSE(store()->flush());
    EXPECT_EQ(problems, std::vector<Problem>{Problem::SaveFailing});
    fs::remove(filePath() + ".tmp");
    EXPECT_TRUE(store()->flush());
    EXPECT_EQ(reopen()->getIntegerForKey("coins"), 2) << "the retry saved what the failures had not";
}

TEST_F(StoreDamage, ABatchIsOneWrite) {
    const int before = UserDefault::flushCount();
    {
        UserDefault::Batch outer;
        store()->setIntegerForKey("a", 1);
        store()->flush();
        {
            UserDefault::Batch inner;
            store()->setIntegerForKey("b", 2);
            store()->flush();
        }
        EXPECT_EQ(UserDefault::flushCount(), before) << "held until the outermost batch ends";
        EXPECT_FALSE(fs::exists(filePath()));
    }
    EXPECT_EQ(UserDefault::flushCount(), before + 1);
    EXPECT_EQ(reopen()->getIntegerForKey("b"), 2);
    { UserDefault::Batch nothingAsked; }
    EXPECT_EQ(UserDefault::flushCount(), before + 1) << "a batch without a flush writes nothing";
}

// Each write replaces the file by a rename, so a new inode means it was written.
TEST_F(StoreDamage, ASavePointWithNothingNewWritesNothing) {
    auto inode = [&] {
        struct stat st {};
        return ::stat(filePath().c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    store()->setIntegerForKey("coins", 5);
    store()->setBoolForKey("tip", true);
    ASSERT_TRUE(store()->flush());
    const struct Case {
        const char* what;
        std::function<void(UserDefault*)> change;
        bool writes;
    } cases[] = {
        {"nothing", [](UserDefault*) {}, false},
        {"the same value", [](UserDefault* s) { s->setIntegerForKey("coins", 5); }, false},
        {"an absent key deleted", [](UserDefault* s) { s->deleteValueForKey("none"); }, false},
        {"a new value", [](UserDefault* s) { s->setIntegerForKey("coins", 6); }, true},
        {"the same text as another type", [](UserDefault* s) { s->setStringForKey("coins", "6"); }, true},
        {"a new key", [](UserDefault* s) { s->setBoolForKey("other", false); }, true},
        {"a key deleted", [](UserDefault* s) { s->deleteValueForKey("tip"); }, true},
        {"a value set and set back", [](UserDefault* s) {
             s->setIntegerForKey("coins", 1);
             s->setStringForKey("coins", "6");
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ino_t before = inode();
        const int writes = UserDefault::flushCount();
        c.change(store());
        EXPECT_TRUE(store()->flush());
        EXPECT_EQ(UserDefault::flushCount() - writes, c.writes ? 1 : 0);
        EXPECT_EQ(inode() != before, c.writes);
    }
    // A store read whole from its file has nothing to save; one restored
    // from the last good copy must put it back in place.
    const ino_t saved = inode();
    reopen()->flush();
    EXPECT_EQ(inode(), saved);
    writeFile(filePath(), "torn");
    std::vector<Problem> problems;
    UserDefault::reset();
    UserDefault::setDataDirectory(m_dir.string());
    EXPECT_EQ(store()->getStringForKey("coins"), "6");
    UserDefault::setProblemHandler([&](Problem p) { problems.push_back(p); });
    ASSERT_EQ(problems, std::vector<Problem>{Problem::Restored});
    EXPECT_TRUE(store()->flush());
    EXPECT_NE(readFile(filePath()), "torn");
}

}  // namespace
