// A running scene with resources from the labels fixtures folder.
#pragma once

#include <gtest/gtest.h>

#include "EngineTest.h"
#include "engine/BMFont.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"

// SetUp points the file search at the labels fixtures before it starts a new scene, so bare names
// such as btn_normal.png resolve there in each test that does not change the search path.
class LabelsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::FileUtils::getInstance().setSearchPaths({OSR_FIXTURES_DIR "/labels/"});
        scene = eng::Scene::create();
        runScene(scene);
    }

    static eng::EventDispatcher* dispatcher() { return eng::Director::getInstance()->getEventDispatcher(); }
    void step() { frames(1); }
    void tap(eng::Vec2 p) {
        touchDown(p);
        touchUp(p);
    }

    // Set by SetUp and null until then; tests attach their nodes to it.
    eng::Scene* scene = nullptr;
};

inline const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const char* kMicroHei = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
