/*
 * Runs the file lookup of the FileUtils singleton against a fixture tree and temporary folders.
 * Search paths, resolution folders and the writable path live in that one shared instance, so a
 * test sets what it depends on before it asks for a file. Lookups are checked by the path they
 * return, by the bytes read and, for missing files, by the log lines that EngineTest collects.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/FileUtils.h"
#include "EngineTest.h"

using namespace eng;

namespace {

const std::string kSearch = std::string(OSR_FIXTURES_DIR) + "/resources/search/";

class FileUtilsTest : public EngineTest {
protected:
    FileUtils& files() { return FileUtils::getInstance(); }
};

TEST_F(FileUtilsTest, SearchOrder) {
    // One folder is given without a trailing slash and one with it. Both forms must yield the same
    // kind of joined path, since the results are compared as exact strings.
    files().setSearchPaths({kSearch + "A", kSearch + "B/"});
    files().setSearchResolutionsOrder({"r1", "r2/"});
    struct Case {
        const char* name;
        const char* foundIn;  // relative to the search fixture, "" = not found
    };
    const Case cases[] = {
        // Each search path is exhausted (resolution folders, then itself) before the next.
        {"both.txt", "A/r2/both.txt"},
        {"only_root.txt", "A/only_root.txt"},
        // Resolution folders in their order.
        {"x.txt", "A/r1/x.txt"},
        {"deep.txt", "B/r2/deep.txt"},
        {"late.txt", "B/late.txt"},
        // Names with folders are looked up the same way.
        {"sub/n.txt", "A/r1/sub/n.txt"},
        {"missing.txt", ""},
        {"r1", ""},  // folders are not files
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string expected = *c.foundIn ? kSearch + c.foundIn : "";
        EXPECT_EQ(files().findFullPath(c.name), expected);
        EXPECT_EQ(files().isFileExist(c.name), *c.foundIn != '\0');
        if (*c.foundIn) {
            // Every fixture file listed here holds its own path relative to the search folder, so
            // the text read proves which copy was opened.
            EXPECT_EQ(files().getStringFromFile(c.name), c.foundIn);
        }
    }

    // Adding a search path in front (or a resolution folder) changes the answers at once.
    files().addSearchPath(kSearch + "B", true);
    // B now comes before A, so B/r1/both.txt wins over the earlier answer A/r2/both.txt.
    EXPECT_EQ(files().findFullPath("both.txt"), kSearch + "B/r1/both.txt");
    files().addSearchResolutionsOrder("r2", true);
    EXPECT_EQ(files().findFullPath("deep.txt"), kSearch + "B/r2/deep.txt");
    // With r2 tried before r1, x.txt moves from A/r1 to A/r2. The search reaches A because B has
    // no match.
    EXPECT_EQ(files().findFullPath("x.txt"), kSearch + "A/r2/x.txt");
    files().addSearchPath(kSearch + "nowhere");
    // Without the second argument the path goes to the back of the list, and it is stored with a
    // slash added.
    EXPECT_EQ(files().getSearchPaths().back(), kSearch + "nowhere/");
}

TEST_F(FileUtilsTest, MissingFileLogsOneLineAndAnswersNothing) {
    files().setSearchPaths({kSearch + "A"});
    // Lines logged earlier would upset the exact count below.
    clearLog();
    EXPECT_EQ(files().fullPathForFilename("ghost.png"), "");
    EXPECT_EQ(files().getStringFromFile("ghost.txt"), "");
    EXPECT_TRUE(files().getDataFromFile("ghost.bin").empty());
    ASSERT_EQ(logLines().size(), 3u);
    EXPECT_NE(logLines()[0].find("ghost.png"), std::string::npos);
    EXPECT_NE(logLines()[1].find("ghost.txt"), std::string::npos);
    EXPECT_NE(logLines()[2].find("ghost.bin"), std::string::npos);
    // Probing stays quiet.
    EXPECT_FALSE(files().isFileExist("ghost.png"));
    EXPECT_EQ(files().findFullPath("ghost.png"), "");
    EXPECT_EQ(logLines().size(), 3u);
}

TEST_F(FileUtilsTest, AbsolutePathsPassThroughAndBytesAreExact) {
    const std::string absolute = kSearch + "A/r1/x.txt";
    EXPECT_EQ(files().fullPathForFilename(absolute), absolute);
    const std::vector<uint8_t> bytes = files().getDataFromFile(absolute);
    // The comparison covers the whole file, so a newline added or dropped while reading would fail
    // it.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "A/r1/x.txt");
    EXPECT_FALSE(files().isFileExist(kSearch + "A/r1/none.txt"));
    // The slash stays on the folder part, so a file name can be appended directly; a bare name
    // gives an empty string.
    EXPECT_EQ(FileUtils::directoryOf("a/b/c.png"), "a/b/");
    EXPECT_EQ(FileUtils::directoryOf("c.png"), "");
}

TEST_F(FileUtilsTest, CachedLookupForgetsWhenTheSettingsChange) {
    const auto dir = std::filesystem::temp_directory_path() / "osr_fileutils_cache";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "hd");
    files().setSearchPaths({dir.string()});
    { std::ofstream(dir / "pic.png") << "low"; }
    // This read resolves pic.png while hd/pic.png does not exist yet, which gives the lookup a
    // chance to remember the low copy.
    EXPECT_EQ(files().getStringFromFile("pic.png"), "low");
    { std::ofstream(dir / "hd" / "pic.png") << "high"; }
    files().setSearchResolutionsOrder({"hd"});
    // A remembered path that outlived the settings change would still return "low" here.
    EXPECT_EQ(files().getStringFromFile("pic.png"), "high");
    std::filesystem::remove_all(dir);
}

TEST_F(FileUtilsTest, WritablePath) {
    const auto dir = std::filesystem::temp_directory_path() / "osr_fileutils_writable" / "nested";
    // Removing the parent leaves two missing levels, so setWritablePath has to create both.
    std::filesystem::remove_all(dir.parent_path());
    files().setWritablePath(dir.string());
    EXPECT_EQ(files().getWritablePath(), dir.string() + "/");
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    // The default follows the XDG data home.
    FileUtils::reset();
    // The variable must be in place before the default path is worked out, which happens after the
    // reset and no later than the next getWritablePath call.
    setenv("XDG_DATA_HOME", dir.parent_path().c_str(), 1);
    EXPECT_EQ(files().getWritablePath(), dir.parent_path().string() + "/OrchardSweetRush/");
    unsetenv("XDG_DATA_HOME");
    std::filesystem::remove_all(dir.parent_path());
}

}  // namespace
