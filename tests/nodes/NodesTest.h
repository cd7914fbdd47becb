// EngineTest with the headless renderer installed and the node fixtures
// folder searched first, plus helpers to read back what a frame drew.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HeadlessRenderer.h"
#include "engine/Scene.h"
#include "engine/Texture2D.h"

class NodesTest : public EngineTest {
public:
    // A plain texture w x h whose path is `key`.
    static eng::Texture2D* texture(const std::string& key, int w, int h) {
        return eng::Texture2D::createWithPixels(w, h, std::vector<uint8_t>(size_t(w * h * 4), 255), key);
    }

protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::FileUtils::getInstance().setSearchPaths({fixtures()});
        eng::Director::getInstance()->setRenderer(&m_renderer);
        m_scene = eng::Scene::create();
        runScene(m_scene);
    }
    void TearDown() override {
        eng::Director::getInstance()->setRenderer(nullptr);
        EngineTest::TearDown();
    }

    static std::string fixtures() { return std::string(OSR_FIXTURES_DIR) + "/nodes"; }

    // The running scene; what is added to it is drawn by the next frame.
    eng::Scene* scene() const { return m_scene; }
    // One frame, then what it drew.
    const eng::HeadlessRenderer& draw() {
        frames(1);
        return m_renderer;
    }

    eng::HeadlessRenderer m_renderer;

private:
    eng::Scene* m_scene = nullptr;
};

// Corners and uvs of a quad, compared with a tolerance for rotations.
inline void expectQuad(const eng::Quad& q, const eng::Vec2 (&pos)[4], const eng::Vec2 (&uv)[4]) {
    static const char* names[4] = {"bottom-left", "bottom-right", "top-left", "top-right"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(q.v[i].pos.x, pos[i].x, 1e-3) << names[i] << " x";
        EXPECT_NEAR(q.v[i].pos.y, pos[i].y, 1e-3) << names[i] << " y";
        EXPECT_NEAR(q.v[i].uv.x, uv[i].x, 1e-5) << names[i] << " u";
        EXPECT_NEAR(q.v[i].uv.y, uv[i].y, 1e-5) << names[i] << " v";
    }
}
