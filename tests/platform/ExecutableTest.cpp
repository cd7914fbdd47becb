// The desktop program itself, run the way CI and tools run it.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The exit code starts at -1, a value that no test expects.
struct ProgramRun {
    int exitCode = -1;
    std::string out, err;
};

class ExecutableTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("osr-exe-" + std::to_string(getpid()));
        fs::create_directories(dir / "data");
    }
    void TearDown() override { fs::remove_all(dir); }

    // A file that can't be opened reads as an empty string, not as an error.
    static std::string slurp(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Always with a private store, never the player's.
    ProgramRun run(const std::string& args) const {
        return runWith("", "--data-dir '" + (dir / "data").string() + "' " + args);
    }
    // Runs the program through the shell and waits for it. The extra environment comes after the
    // SDL defaults, so it can override them. Both output files are overwritten by each run, which
    // is why they are read into the result before returning. Paths are in single quotes to survive
    // spaces, but a quote inside one would break the command.
    ProgramRun runWith(const std::string& environment, const std::string& args) const {
        const std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + environment + " '" OSR_GAME_BINARY
                                    "' " + args + " > '" +
                                    (dir / "out.txt").string() + "' 2> '" + (dir / "err.txt").string() + "'";
        const int status = std::system(command.c_str());
        ProgramRun r;
        // The status from system() is packed and must be decoded; -1 means the shell itself did
        // not exit normally.
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = slurp(dir / "out.txt");
        r.err = slurp(dir / "err.txt");
        return r;
    }
    fs::path dir;
};

}  // namespace

TEST_F(ExecutableTest, HeadlessRunExitsCleanlyWithAFullFrameScreenshot) {
    const fs::path shot = dir / "out.png";
    const ProgramRun r = run("--headless --seconds 2 --seed 7 --screenshot '" + shot.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_TRUE(loaded) << IMG_GetError();
    SDL_Surface* img = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(img->w, 720);
    EXPECT_EQ(img->h, 1280);
    // Not blank: a real picture has many colours and few pure black pixels.
    std::set<uint32_t> colours;
    int black = 0;
    // Looks at every fourth pixel both ways, 180 x 320 = 57,600 samples, of which fewer than half
    // may be nearly black.
    for (int y = 0; y < img->h; y += 4) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(img->pixels) + y * img->pitch);
        for (int x = 0; x < img->w; x += 4) {
            colours.insert(row[x]);
            const auto* p = reinterpret_cast<const uint8_t*>(&row[x]);
            black += p[0] < 8 && p[1] < 8 && p[2] < 8;
        }
    }
    SDL_FreeSurface(img);
    EXPECT_GT(colours.size(), 200u);
    EXPECT_LT(black, 180 * 320 / 2);
}

TEST_F(ExecutableTest, UnknownOptionsAreRefusedWithAMessage) {
    const ProgramRun r = run("--frobnicate");
    // A bad command line has its own exit code, 2, and its message goes to the error stream; help
    // goes to standard output and exits with 0.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("unknown option '--frobnicate'"), std::string::npos) << r.err;

    const ProgramRun help = run("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
}

TEST_F(ExecutableTest, ALevelPlaysQuietlyUnlessVerbose) {
    // Level 3 opens with a tutorial tip, builds a board and plays its music.
    const ProgramRun quiet = run("--headless --seconds 4 --seed 7 --level 3");
    ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
    EXPECT_EQ(quiet.err, "") << "nothing here needs a person";
    const ProgramRun verbose = run("--headless --seconds 4 --seed 7 --level 3 --verbose");
    ASSERT_EQ(verbose.exitCode, 0) << verbose.err;
    // Shows that the log does reach the error stream, so the empty one above comes from being
    // quiet and not from a lost message.
    EXPECT_NE(verbose.err.find("opened level 3 directly"), std::string::npos) << verbose.err;
}

TEST_F(ExecutableTest, HeadlessWithoutADataDirLeavesThePlayersSaveAlone) {
    // A player's home with a save in it, and a temporary folder of its own.
    const fs::path home = dir / "home", tmp = dir / "tmp";
    const fs::path save = home / ".local/share/OrchardSweetRush/UserDefault.xml";
    fs::create_directories(save.parent_path());
    fs::create_directories(tmp);
    { std::ofstream(save) << "<?xml version=\"1.0\"?><userDefaultRoot/>"; }
    // Taken after the save is written and before the program runs, so any later write would show
    // as a changed time.
    const auto before = fs::last_write_time(save);
    const std::string env = "HOME='" + home.string() + "' TMPDIR='" + tmp.string() +
                            "' XDG_DATA_HOME= XDG_CONFIG_HOME=";
    // Calls runWith() directly because run() would add --data-dir, the very option this test
    // leaves out.
    const ProgramRun r = runWith(env, "--headless --seconds 1 --seed 3");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(fs::last_write_time(save), before);
    std::vector<fs::path> written;
    // Looks for stray files anywhere below the test folder. The save itself is skipped, and so is
    // whatever lies directly in the folder, where runWith() puts out.txt and err.txt.
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.path() != save && e.path().parent_path() != dir && !fs::is_directory(e.path()))
            written.push_back(e.path());
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // vector.
    EXPECT_TRUE(written.empty()) << written.front();
    // Also catches an empty folder left behind, which the walk above passes over.
    EXPECT_TRUE(fs::is_empty(tmp)) << "the throw-away store is gone at the end";

    // The help says where the real one is.
    const ProgramRun help = runWith(env, "--help");
    EXPECT_NE(help.out.find("Saved game: " + (home / ".local/share/OrchardSweetRush").string()), std::string::npos)
        << help.out;
}
