/*
 * Gives each test an engine in a known state and lets it drive that engine by hand. SetUp catches
 * the log, resets the singletons and then hands the director its renderer, sizes and search path,
 * so the order matters: a reset after these would undo them. The input helpers go straight to the
 * director's dispatcher, and frames run only through calls of its main loop. TearDown resets once
 * more and deletes the temporary folder. A global environment around all tests records the
 * untouched start state first.
 */
#include "EngineTest.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Resets.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/View.h"

namespace {
// Shared by down, move and up, so the dispatcher sees them as one finger.
constexpr int kTouchId = 0;
std::map<std::string, std::string> g_freshState;

// Plain TESTs outside the fixture can leave objects in the pool; free them
// before the program exits so the leak checker reports only real leaks.
class EngineEnvironment : public ::testing::Environment {
public:
    // Before any test: what a fresh process holds, for the tests of the resets.
    void SetUp() override {
        g_freshState = eng::resetSnapshots();
        // A window a test opens remembers its place here, not in the player's settings.
        m_config = std::filesystem::temp_directory_path() / ("osr-config-" + std::to_string(getpid()));
        setenv("XDG_CONFIG_HOME", m_config.c_str(), 1);
    }
    void TearDown() override {
        eng::resetAll();
        // The overload with an error code does not throw, so a failed removal cannot break the end
        // of the run.
        std::error_code ec;
        std::filesystem::remove_all(m_config, ec);
    }

private:
    std::filesystem::path m_config;
};
// Registered while globals are initialised, before main starts the tests. The framework owns and
// deletes the object; the pointer exists only to make the call happen.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new EngineEnvironment);
}  // namespace

void resetEngineSingletons() { eng::resetAll(); }

const std::map<std::string, std::string>& freshProcessState() { return g_freshState; }

void EngineTest::SetUp() {
    // Set before the reset so that lines logged by the reset are caught too. The sink holds
    // `this`, so TearDown must remove it before the fixture goes.
    eng::setLogSink([this](const std::string& line) { m_log.push_back(line); });
    eng::resetAll();
    // Never the player's real store.
    eng::UserDefault::setDataDirectory(tempDir() + "/userdata");
    eng::FileUtils::getInstance().setSearchPaths({OSR_FIXTURES_DIR});
    eng::Director* d = eng::Director::getInstance();
    d->setRenderer(&m_renderer);
    d->setFrameSize(eng::Size(720, 1280));
    d->setDesignResolutionSize(800, 1280, eng::ResolutionPolicy::FIXED_HEIGHT);
    // Two generators, both restarted for each test, so the numbers a test draws do not depend on
    // the tests run before it.
    srand48(kSeed);
    m_rng.seed(kSeed);
}

void EngineTest::TearDown() {
    eng::resetAll();
    eng::setLogSink({});
    if (!m_tempDir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(m_tempDir, ec);
    }
}

// Rounds to the nearest frame: 0.25 s runs 15, 0.01 s runs 1, and anything under half a frame runs
// none.
void EngineTest::step(float seconds) { frames(int(std::lround(seconds * 60.0))); }

void EngineTest::frames(int n) {
    for (int i = 0; i < n; ++i) eng::Director::getInstance()->mainLoop(kFrame);
}

void EngineTest::touchDown(eng::Vec2 p) {
    eng::Director::getInstance()->getEventDispatcher()->dispatchTouchBegan(kTouchId, p);
}

void EngineTest::touchMove(eng::Vec2 p) {
    eng::Director::getInstance()->getEventDispatcher()->dispatchTouchMoved(kTouchId, p);
}

void EngineTest::touchUp(eng::Vec2 p) {
    eng::Director::getInstance()->getEventDispatcher()->dispatchTouchEnded(kTouchId, p);
}

void EngineTest::drag(eng::Vec2 from, eng::Vec2 to, int steps) {
    touchDown(from);
    // From x 0 to 100 in 4 steps the moves land on 25, 50, 75 and 100, so the last one is already
    // at `to`. With 0 steps the touch goes up without any move.
    for (int i = 1; i <= steps; ++i) touchMove(from + (to - from) * (float(i) / float(steps)));
    touchUp(to);
}

void EngineTest::pressKey(eng::KeyCode key) {
    auto* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchKey(key, true);
    dispatcher->dispatchKey(key, false);
}

void EngineTest::runScene(eng::Scene* scene) {
    eng::Director::getInstance()->runWithScene(scene);
    frames(1);
}

bool EngineTest::logContains(const std::string& text) const {
    for (const auto& line : m_log)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

const std::string& EngineTest::tempDir() {
    if (m_tempDir.empty()) {
        // mkdtemp fills in the X's in place, so it needs a writable string, and its answer points
        // into that string and must be copied. If it fails, m_tempDir stays empty and the next
        // call tries again.
        std::string pattern = (std::filesystem::temp_directory_path() / "osr-test-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) m_tempDir = made;
    }
    return m_tempDir;
}
