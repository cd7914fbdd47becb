// The registered resets: after a played level, one call puts every group
// back where a fresh process starts.
#include <gtest/gtest.h>

#include <algorithm>

#include "SceneTest.h"
#include "board/KernelGame.h"
#include "economy/purchaseAPI.h"
#include "engine/FileUtils.h"
#include "engine/Resets.h"
#include "host/HostBackend.h"
#include "level/OverScene.h"
#include "level/TopGame.h"

namespace {

class Resets : public SceneTest {};

TEST_F(Resets, AfterAPlayedLevelEveryGroupIsBackAtItsFreshProcessValues) {
    const auto& fresh = freshProcessState();
    for (const char* group : {"board", "level state", "lives", "game scene", "director", "textures", "autorelease pool"})
        EXPECT_EQ(fresh.count(group), 1u) << group;

    eng::FileUtils::getInstance().addSearchPath(OSR_FIXTURES_DIR "/economy", true);
    ASSERT_TRUE(purchaseAPI::initPurchaseSystem("economy.plist", "economy.png"));
    host::setCallObserver([](const HostCall&) {});
    KernelGame::sound_on = false;
    // One move: the swap makes four reds in the bottom row, which wins.
    ASSERT_NE(openScene({"31 31 41 31 51", "41 51 31 51 41", "51 41 51 41 51", "41 51 11 41 51", "11 11 21 11 31"}, 1,
                        {{11, 3}}),
              nullptr);
    slide(1, 2, eng::Vec2(2, -40));
    step(12.f);
    ASSERT_NE(OverScene::OverScene_delegete, nullptr);

    const auto played = eng::resetSnapshots();
    for (const char* group : {"board", "level state", "lives", "director", "textures", "host call observer"})
        EXPECT_NE(played.at(group), fresh.at(group)) << group << " should show the play";

    eng::resetAll();
    const auto reset = eng::resetSnapshots();
    EXPECT_EQ(reset.size(), fresh.size());
    for (const auto& [group, state] : fresh) {
        ASSERT_EQ(reset.count(group), 1u) << group;
        EXPECT_EQ(reset.at(group), state) << group;
    }
}

TEST(ResetOrder, WhatHoldsAThingGoesBeforeIt) {
    const std::vector<std::string> names = eng::registeredResets();
    auto at = [&names](const std::string& name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
    // Lives leave the scheduler before the director goes; the texture loader
    // stops before it too; the caches go again once the nodes have.
    const std::vector<std::string> chain = {"lives", "textures, first pass", "director", "autorelease pool",
                                            "sprite frames", "textures"};
    for (size_t i = 0; i < chain.size(); ++i) {
        ASSERT_LT(size_t(at(chain[i])), names.size()) << chain[i];
        if (i > 0) {
            EXPECT_LT(at(chain[i - 1]), at(chain[i])) << chain[i - 1] << " before " << chain[i];
        }
    }
    EXPECT_LT(at("level state"), at("director"));
}

}  // namespace
