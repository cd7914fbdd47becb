// The player reads on screen, once, that the saved game was damaged or that
// saving keeps failing.
#include <gtest/gtest.h>

#include <filesystem>

#include "GameTest.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "level/StoreNotice.h"

namespace fs = std::filesystem;

namespace {

class StoreNoticeTest : public GameTest {
protected:
    // An empty string means no notice is up, and "(no text)" means a band without a label, so a
    // failed comparison tells the two apart.
    static std::string shownText() {
        eng::Node* band = StoreNotice::shown();
        if (!band) return "";
        for (eng::Node* child : band->getChildren())
            if (auto* label = dynamic_cast<eng::Label*>(child)) return label->getString();
        return "(no text)";
    }
};

TEST_F(StoreNoticeTest, FailingSavesAreToldOnceOverTheRunningScene) {
    StoreNotice::install();
    runScene(eng::Scene::create());
    eng::UserDefault* store = eng::UserDefault::getInstance();
    // A directory in the place of the store's temporary file makes every flush fail.
    fs::create_directories(eng::UserDefault::getFilePath() + ".tmp");
    // Stops one failure short of the limit, so the single flush below is the one that brings up
    // the notice.
    for (int i = 0; i < eng::UserDefault::kFailuresBeforeNotice - 1; ++i) store->flush();
    EXPECT_EQ(StoreNotice::shown(), nullptr);
    store->flush();
    EXPECT_EQ(shownText(), StoreNotice::textFor(eng::UserDefault::Problem::SaveFailing));
    step(StoreNotice::kSeconds + 0.1f);
    EXPECT_EQ(StoreNotice::shown(), nullptr) << "gone after a few seconds";
    for (int i = 0; i < 5; ++i) store->flush();
    EXPECT_EQ(StoreNotice::shown(), nullptr) << "told once";
}

TEST_F(StoreNoticeTest, ADamagedStoreFoundBeforeAnySceneIsToldWhenTheFirstOneRuns) {
    fs::create_directories(eng::UserDefault::getDataDirectory());
    {
        FILE* file = std::fopen(eng::UserDefault::getFilePath().c_str(), "w");
        ASSERT_NE(file, nullptr);
        // The text breaks off inside a tag, so it cannot be parsed as XML.
        std::fputs("<userDefault version=\"1\"><entry", file);
        std::fclose(file);
    }
    reloadStore();
    // This read makes the store load the broken file, so the damage is known before the notice is
    // installed.
    eng::UserDefault::getInstance()->getIntegerForKey("coins", 0);
    StoreNotice::install();
    // No scene runs yet, so the notice has to wait.
    EXPECT_EQ(StoreNotice::shown(), nullptr);
    runScene(eng::Scene::create());
    frames(1);
    EXPECT_EQ(shownText(), StoreNotice::textFor(eng::UserDefault::Problem::Reset));
}

}  // namespace
