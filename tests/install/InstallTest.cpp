// The game as a player gets it: installed into a prefix, or unpacked from the
// Debian package, started from an unrelated folder with a home of its own.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Output {
    int exitCode = -1;
    std::string text;  // stdout and stderr together
};

Output shell(const std::string& command) {
    Output out;
    std::string full = command + " 2>&1";
    FILE* pipe = popen(full.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.text.append(buffer, n);
    const int status = pclose(pipe);
    out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

std::set<std::string> filesUnder(const fs::path& root) {
    std::set<std::string> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (!it->is_directory()) files.insert(fs::relative(it->path(), root).string());
    return files;
}

bool haveTool(const char* tool) { return shell(std::string("command -v ") + tool).exitCode == 0; }

class InstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("osr-install-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        for (const char* sub : {"home", "config", "data", "tmp", "cwd", "save"}) fs::create_directories(dir / sub);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The game from `program`, in an empty working folder, with nothing of the
    // machine's user reachable: HOME, the XDG folders and TMPDIR are ours.
    Output play(const fs::path& program, const std::string& args) const {
        return shell("cd " + quoted(dir / "cwd") + " && env -i PATH=/usr/bin:/bin HOME=" + quoted(dir / "home") +
                     " XDG_DATA_HOME=" + quoted(dir / "data") + " XDG_CONFIG_HOME=" + quoted(dir / "config") +
                     " TMPDIR=" + quoted(dir / "tmp") + " SDL_AUDIODRIVER=dummy " + quoted(program) + " " + args);
    }

    // Plays level 1 into a given save and checks that nothing but the save and
    // the screenshot was written anywhere we can see.
    void expectPlaysFrom(const fs::path& root, const fs::path& program) {
        const std::set<std::string> installed = filesUnder(root);
        const Output r = play(program, "--headless --seconds 3 --level 1 --seed 5 --screenshot shot.png --data-dir " +
                                           quoted(dir / "save"));
        ASSERT_EQ(r.exitCode, 0) << r.text;
        EXPECT_GT(fs::file_size(dir / "cwd/shot.png"), 20000u) << "a real frame, not an empty one";
        EXPECT_EQ(filesUnder(dir / "cwd"), (std::set<std::string>{"shot.png"}));
        // The store and the last good copy it keeps beside itself.
        const std::set<std::string> saved = filesUnder(dir / "save");
        EXPECT_EQ(saved.count("UserDefault.xml"), 1u);
        for (const std::string& f : saved) EXPECT_EQ(f.rfind("UserDefault.xml", 0), 0u) << f;
        for (const char* untouched : {"home", "config", "data", "tmp"})
            EXPECT_TRUE(filesUnder(dir / untouched).empty()) << untouched;
        EXPECT_EQ(filesUnder(root), installed);
    }

    fs::path dir;
};

}  // namespace

TEST_F(InstallTest, InstalledGameRunsFromAnyFolderAndItsDesktopFilesValidate) {
    const fs::path prefix = dir / "prefix";
    const Output install = shell("cmake --install " + quoted(OSR_BINARY_DIR) + " --prefix " + quoted(prefix));
    ASSERT_EQ(install.exitCode, 0) << install.text;

    const fs::path entry = prefix / "share/applications" / (OSR_APP_ID ".desktop");
    const fs::path metainfo = prefix / "share/metainfo" / (OSR_APP_ID ".metainfo.xml");
    EXPECT_TRUE(fs::is_regular_file(prefix / "share" / OSR_PROGRAM / "data/levels.plist"));
    for (const char* size : {"16x16", "32x32", "48x48", "64x64", "128x128", "256x256", "512x512"})
        EXPECT_TRUE(fs::is_regular_file(prefix / "share/icons/hicolor" / size / "apps" / (OSR_APP_ID ".png"))) << size;
    ASSERT_TRUE(haveTool("desktop-file-validate") && haveTool("appstreamcli"))
        << "./osr deps installs desktop-file-utils and appstream";
    const Output entryCheck = shell("desktop-file-validate " + quoted(entry));
    EXPECT_EQ(entryCheck.exitCode, 0) << entryCheck.text;
    EXPECT_EQ(entryCheck.text, "");
    const Output metaCheck = shell("appstreamcli validate --no-net " + quoted(metainfo));
    EXPECT_EQ(metaCheck.exitCode, 0) << metaCheck.text;

    // Moved elsewhere after installing, it still finds its content beside itself.
    const fs::path moved = dir / "moved";
    fs::rename(prefix, moved);
    expectPlaysFrom(moved, moved / "bin" / OSR_PROGRAM);

    // Without --data-dir a headless run keeps no save at all.
    const Output throwAway = play(moved / "bin" / OSR_PROGRAM, "--headless --frames 5");
    ASSERT_EQ(throwAway.exitCode, 0) << throwAway.text;
    for (const char* untouched : {"home", "config", "data", "tmp"})
        EXPECT_TRUE(filesUnder(dir / untouched).empty()) << untouched;
}

TEST_F(InstallTest, DebianPackagePassesLintianAndRunsUnpacked) {
    ASSERT_TRUE(haveTool("lintian") && haveTool("dpkg-deb")) << "./osr deps installs lintian";
    const fs::path out = dir / "package";
    const Output pack = shell("cpack --config " + quoted(fs::path(OSR_BINARY_DIR) / "CPackConfig.cmake") +
                              " -G DEB -B " + quoted(out));
    ASSERT_EQ(pack.exitCode, 0) << pack.text;
    fs::path deb;
    for (const auto& e : fs::directory_iterator(out))
        if (e.path().extension() == ".deb") deb = e.path();
    ASSERT_FALSE(deb.empty()) << pack.text;

    const Output lint = shell("lintian --tag-display-limit 0 " + quoted(deb));
    EXPECT_EQ(lint.text.find("\nE: "), std::string::npos) << lint.text;
    EXPECT_NE(lint.text.rfind("E: ", 0), 0u) << lint.text;

    // Unpacked where dpkg would put it, under a stand-in root.
    const fs::path root = dir / "root";
    const Output unpack = shell("dpkg-deb -x " + quoted(deb) + " " + quoted(root));
    ASSERT_EQ(unpack.exitCode, 0) << unpack.text;
    std::ifstream entryFile(root / "usr/share/applications" / (OSR_APP_ID ".desktop"));
    std::stringstream entry;
    entry << entryFile.rdbuf();
    EXPECT_NE(entry.str().find("\nExec=/usr/games/" OSR_PROGRAM "\n"), std::string::npos) << entry.str();
    expectPlaysFrom(root, root / "usr/games" / OSR_PROGRAM);
}
