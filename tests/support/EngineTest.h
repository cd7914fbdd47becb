// The fixture every engine and game test derives from: a fresh director with
// the headless renderer, a 720 x 1280 frame and the 800 x 1280 fixed-height design, fresh engine
// singletons, seeded random generators, captured log lines and a private
// temporary folder. Time only moves when the test steps it.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/HeadlessRenderer.h"
#include "engine/Types.h"

namespace eng {
class Scene;
}

// Puts every registered group back to its start state (eng::resetAll; each
// group registers its reset next to its statics).
void resetEngineSingletons();
// What every group that describes itself held before the first test ran.
const std::map<std::string, std::string>& freshProcessState();

class EngineTest : public ::testing::Test {
public:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr unsigned kSeed = 20240601u;

protected:
    void SetUp() override;
    void TearDown() override;

    // Runs whole 1/60 s frames through the director: round(seconds * 60) of them.
    void step(float seconds);
    void frames(int n);

    // Single-touch input in design space (y up), straight into the dispatcher.
    void touchDown(eng::Vec2 p);
    void touchMove(eng::Vec2 p);
    void touchUp(eng::Vec2 p);
    // Down at `from`, `steps` moves evenly spaced up to `to`, up at `to`.
    void drag(eng::Vec2 from, eng::Vec2 to, int steps = 4);
    // Press and release.
    void pressKey(eng::KeyCode key);

    // runWithScene plus one frame, so the scene is running when it answers.
    void runScene(eng::Scene* scene);

    const std::vector<std::string>& logLines() const { return m_log; }
    void clearLog() { m_log.clear(); }
    bool logContains(const std::string& text) const;

    // A folder for this test alone, created on first use and removed after it.
    const std::string& tempDir();

    std::mt19937& rng() { return m_rng; }

    // Installed in the director: every frame visits the running scene into it.
    eng::HeadlessRenderer& renderer() { return m_renderer; }

private:
    eng::HeadlessRenderer m_renderer;
    std::vector<std::string> m_log;
    std::string m_tempDir;
    std::mt19937 m_rng;
};
