// The world map as a player meets it: nodes, stars, the marker's walk, the
// unlock and its intro, taps and drags, the scroll limits, the keyboard and
// the wheel, and the newcomer's welcome.
#include <gtest/gtest.h>

#include <cmath>

#include "FrontTest.h"
#include "app/MainScene.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/UserDefault.h"
#include "engine/VisibleRect.h"
#include "level/Level.h"
#include "level/OpenLevel.h"
#include "level/TipScene.h"
#include "level/TopGame.h"
#include "map/LevelsScene.h"
#include "map/MapLayout.h"
#include "map/MapRewards.h"

namespace {

using eng::Vec2;

// Each test stores its progress first and builds the scene after, through openMap, since the map
// lays out its nodes, marker and scroll from what is stored by then. The unlock flag and the scene
// and intro delegates are static and outlive a scene, so a test cannot count on their being fresh.
class WorldMap : public FrontTest {
protected:
    // unlocked stands for arriving straight from the win that opened level current. welcomeDone is
    // stored negated, as the key holds true while the welcome is still due. The pointer returned
    // is good only while the map is up: once an intro has taken its place the delegate is null.
    LevelsScene* openMap(int current, bool unlocked = false, bool welcomeDone = true) {
        storeInt("SD_CURR_LEVEL_1.0", current);
        storeBool(LevelsScene::kWelcomeKey, !welcomeDone);
        LevelsScene::UnlockNewLevel_bool = unlocked;
        // Later in the run: the day's reward was offered on an earlier visit.
        MapRewards::ShowAniDialy = false;
        preloadLevelArt();
        runScene(LevelsScene::createScene());
        return LevelsScene::LevelsScene_delegate;
    }
    // False for a null sprite, so the result of a failed dynamic_cast can be passed straight in.
    static bool looks(const eng::Sprite* sprite, const char* picture) {
        return sprite && sprite->isFrameDisplayed(eng::SpriteFrameCache::getInstance().findSpriteFrame(picture));
    }
    // Where the marker rests when it stands at a level. The hop is left out, so heights are
    // compared with a margin.
    static Vec2 spot(LevelsScene* map, int level) {
        return map->levelNode(level)->getPosition() + Vec2(0, MapLayout::kMarkerLift);
    }
    static int starsOn(const eng::Sprite* node) {
        int n = 0;
        // Each bool adds 0 or 1; a child that is not a sprite casts to null and adds 0.
        for (eng::Node* child : node->getChildren()) n += looks(dynamic_cast<eng::Sprite*>(child), "show_star1.png");
        return n;
    }
    static bool introOpen() { return TipScene::TipScene_Delegate != nullptr; }
    // 0 with the map at its bottom, and further below zero the higher up the map the view goes.
    static float scroll(LevelsScene* map) { return map->mapContainer()->getPositionY(); }
};

TEST_F(WorldMap, OnLevelOneOnlyItIsOpenAndTheMarkerHopsAboveIt) {
    LevelsScene* map = openMap(1);
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(looks(map->levelNode(1), "level_di2.png"));
    EXPECT_TRUE(looks(map->levelNode(2), "level_di1.png"));
    EXPECT_EQ(map->levelNode(1)->getTag(), LevelsScene::kCurrentNodeTag);
    EXPECT_EQ(map->marker()->getTag(), LevelsScene::kMarkerTag);
    EXPECT_NE(map->marker()->getChildByTag(LevelsScene::kHeadTag), nullptr);
    // The level table counts from 0, so level 1 is entry 0.
    EXPECT_EQ(Level::getLevels()[0]->node, map->levelNode(1));
    // The marker is up at 0.25 s and back at rest at 0.5 s, which holds the hop to its timing.
    step(0.25f);
    EXPECT_GT(map->marker()->getPositionY(), spot(map, 1).y);  // mid-hop
    step(0.25f);
    EXPECT_NEAR(map->marker()->getPositionY(), spot(map, 1).y, 2.f);
    EXPECT_NEAR(map->levelNode(1)->getScale(), LevelsScene::kNodeScale, 1e-3f);
    // 2.5 s in all, long enough for an intro to have opened by itself had an unlock been pending.
    step(2.f);
    EXPECT_FALSE(introOpen());
}

TEST_F(WorldMap, AfterTheFirstWinOfLevelSevenTheMarkerWalksAndLevelEightsIntroOpens) {
    LevelsScene* map = openMap(8, true);
    ASSERT_NE(map, nullptr);
    // The flag is already cleared once the map is up, so a later visit does not play the unlock
    // again.
    EXPECT_FALSE(LevelsScene::UnlockNewLevel_bool);
    EXPECT_TRUE(looks(map->levelNode(8), "level_di1.png"));
    EXPECT_NEAR(map->marker()->getPositionY(), spot(map, 7).y, 40.f);
    // Counted from the opening, the marker has arrived by 0.9 s, the picture has changed by 1.75 s
    // and the intro is up by 1.95 s. The checks keep that order: the level looks open before its
    // intro shows.
    step(0.9f);
    EXPECT_NEAR(map->marker()->getPositionX(), spot(map, 8).x, 1.f);
    step(0.85f);  // the effect's four frames have played
    EXPECT_TRUE(looks(map->levelNode(8), "level_di2.png"));
    EXPECT_FALSE(introOpen());
    step(0.2f);
    EXPECT_TRUE(introOpen());
    EXPECT_EQ(TopGame::m_level, 8);
    // The intro has replaced the map, so map must not be used from here on. Level 8's table entry,
    // index 7, has let go of its node too and does not point at one that is gone.
    EXPECT_EQ(LevelsScene::LevelsScene_delegate, nullptr);
    EXPECT_EQ(Level::getLevels()[7]->node, nullptr);
}

TEST_F(WorldMap, ReEnteringWithoutAnUnlockWalksTheMarkerWithNoEffect) {
    LevelsScene* map = openMap(8);
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(looks(map->levelNode(8), "level_di2.png"));
    step(1.f);
    EXPECT_NEAR(map->marker()->getPositionX(), spot(map, 8).x, 1.f);
    // 3 s in all, past the 1.95 s by which an unlock would have opened the intro.
    step(2.f);
    EXPECT_FALSE(introOpen());
}

TEST_F(WorldMap, StarsShowFromTheLeftAsEarned) {
    const int stars[] = {0, 1, 2, 3};
    // Levels 1 to 4 get 0 to 3 stars, stored before the map is built.
    for (int level = 1; level <= 4; ++level) storeInt("SD_LEVEL_SCORE_1_" + std::to_string(level), stars[level - 1]);
    LevelsScene* map = openMap(5);
    ASSERT_NE(map, nullptr);
    for (int level = 1; level <= 4; ++level) EXPECT_EQ(starsOn(map->levelNode(level)), stars[level - 1]) << level;
    // Two stars: the left and the middle one.
    const eng::Sprite* two = map->levelNode(3);
    std::vector<Vec2> places;
    // Collected in child order, so the checks below also need the left star to be added before the
    // middle one.
    for (eng::Node* child : two->getChildren())
        if (looks(dynamic_cast<eng::Sprite*>(child), "show_star1.png")) places.push_back(child->getPosition());
    // Star positions count from the node's corner, so the expected offsets start at half its size.
    const Vec2 centre(two->getContentSize().width / 2, two->getContentSize().height / 2);
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0], centre + Vec2(-33, 45));
    EXPECT_EQ(places[1], centre + Vec2(0, 60));
}

TEST_F(WorldMap, ATapOpensAnOpenLevelAndADragOrALockedLevelDoesNot) {
    struct Case {
        int level;
        float moved;  // finger travel between down and up
        bool opens;
    };
    // Travel of 25 is a drag and 15 still a tap, so the limit lies between them. Level 7 is beyond
    // the current level 5 and stays shut even with no travel. Each case opens a new map, as a tap
    // that works takes the old one away.
    for (const Case c : {Case{3, 25, false}, Case{7, 0, false}, Case{3, 15, true}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " moved " << c.moved);
        LevelsScene* map = openMap(5);
        ASSERT_NE(map, nullptr);
        step(0.6f);
        // Set so that the tap on level 3 can be seen to clear it.
        TopGame::m_battle = true;
        const Vec2 at = nodeOnScreen(c.level);
        touchDown(at);
        touchMove(at + Vec2(0, c.moved));
        touchUp(at + Vec2(0, c.moved));
        frames(2);
        EXPECT_EQ(introOpen(), c.opens);
        if (c.opens) {
            EXPECT_EQ(TopGame::m_level, c.level);
            EXPECT_FALSE(TopGame::m_battle);
        }
    }
}

TEST_F(WorldMap, TheMapStopsAtTheBottomAndAtTheTopOfTheLastPageWhereLevel150Stands) {
    LevelsScene* map = openMap(1);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(scroll(map), 0.f);  // levels 1-5 start at the bottom
    const float visible = eng::VisibleRect::getVisibleRect().size.height;
    const float s = eng::VisibleRect::getScale();
    const Vec2 middle = eng::VisibleRect::center();
    // The finger moves up, which would lift the map off the bottom of the screen; the scroll has
    // to stay at 0.
    drag(middle, middle + Vec2(0, 400));
    step(0.2f);
    EXPECT_EQ(scroll(map), 0.f);
    // 60 drags of 500 make 30000 units of finger travel, enough to press on against the upper
    // limit.
    for (int i = 0; i < 60; ++i) {
        drag(middle, middle - Vec2(0, 500));
        step(0.12f);
    }
    // At the limit the top of the last page meets the top of the view, so the scroll is the view's
    // height less that of the pages. Three pages of 1280 at scale 1 in a view of 1280 would give
    // -2560.
    EXPECT_FLOAT_EQ(scroll(map), visible - MapLayout::kScrollPages * 1280 * s);
    const Vec2 last = nodeOnScreen(150);
    EXPECT_GT(last.y, 0.f);
    EXPECT_LT(last.y, visible);
    // Only the pages in view are drawn.
    EXPECT_LE(map->shownPageCount(), 3);
}

TEST_F(WorldMap, TheStartingScrollFollowsTheCurrentLevel) {
    const float visible = eng::VisibleRect::getVisibleRect().size.height;
    struct Case {
        int current;
        int anchor;
        float fraction;
    };
    // The level held to a height on screen is a neighbour of the current one: from 40, level 41
    // stands at 0.65 of the view, and from 117, level 115 at 0.25. In a view 1280 high that is 832
    // and 320 from the bottom.
    for (const Case c : {Case{40, 41, 0.65f}, Case{117, 115, 0.25f}, Case{140, 141, 0.65f}}) {
        SCOPED_TRACE(c.current);
        LevelsScene* map = openMap(c.current);
        ASSERT_NE(map, nullptr);
        EXPECT_NEAR(nodeOnScreen(c.anchor).y, c.fraction * visible, 1.f);
        EXPECT_TRUE(map->levelNode(c.current)->isVisible());
    }
}

TEST_F(WorldMap, KeysAndTheWheelScrollEnterOpensTheCurrentLevelBackspaceGoesToTheMenu) {
    // From level 40 there is room both ways, so the scroll limits do not cut the page or the wheel
    // steps short.
    LevelsScene* map = openMap(40);
    ASSERT_NE(map, nullptr);
    const float start = scroll(map);
    const float page = eng::VisibleRect::getVisibleRect().size.height * 0.8f;
    pressKey(eng::KeyCode::KEY_PG_UP);
    step(0.2f);
    EXPECT_NEAR(scroll(map), start - page, 0.5f);
    // A negative turn goes back down the map, so two notches take two kScrollStep off the page
    // just climbed.
    eng::Director::getInstance()->getEventDispatcher()->dispatchMouseScroll(eng::VisibleRect::center(), 0, -2);
    step(0.2f);
    EXPECT_NEAR(scroll(map), start - page + 2 * LevelsScene::kScrollStep, 0.5f);
    pressKey(eng::KeyCode::KEY_BACK);  // the device's back key does nothing here
    frames(2);
    EXPECT_EQ(LevelsScene::LevelsScene_delegate, map);
    pressKey(eng::KeyCode::KEY_ENTER);
    frames(2);
    EXPECT_TRUE(introOpen());
    EXPECT_EQ(TopGame::m_level, 40);

    // Enter has replaced the map with the intro, so Backspace needs a new one.
    map = openMap(40);
    pressKey(eng::KeyCode::KEY_BACKSPACE);
    step(0.6f);
    EXPECT_NE(find<MainScene>(), nullptr);
}

TEST_F(WorldMap, TheNewcomerIsWelcomedAndTheLevelsAheadAppearOneByOne) {
    // Level 1 has just been won and the welcome is still due, so the unlock of level 2 has to wait
    // behind the welcome.
    LevelsScene* map = openMap(2, true, false);
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->isWelcomePending());
    EXPECT_NE(map->getChildByTag(LevelsScene::kWelcomeLayerTag), nullptr);
    EXPECT_FALSE(map->levelNode(3)->isVisible());
    EXPECT_NEAR(map->levelNode(3)->getScale(), 0.1f, 1e-3f);
    EXPECT_TRUE(map->levelNode(2)->isVisible());
    EXPECT_NEAR(map->marker()->getPositionY(), spot(map, 1).y, 12.f);
    step(0.5f);
    // The cover takes every touch: level 1's node does not open.
    const Vec2 one = nodeOnScreen(1);
    touchDown(one);
    touchUp(one);
    frames(2);
    EXPECT_FALSE(introOpen());

    tap(map->welcomeOkButton());
    EXPECT_FALSE(map->welcomeOkButton()->isVisible());
    // After the OK, level 3 shows within 0.1 s and level 4 only by 0.55 s, when the cover is gone
    // too.
    step(0.1f);
    EXPECT_TRUE(map->levelNode(3)->isVisible());
    EXPECT_FALSE(map->levelNode(4)->isVisible());
    step(0.45f);
    EXPECT_TRUE(map->levelNode(4)->isVisible());
    EXPECT_EQ(map->getChildByTag(LevelsScene::kWelcomeLayerTag), nullptr);
    // Read with a default of true, so a key that was never written fails the check as well.
    EXPECT_FALSE(eng::UserDefault::getInstance()->getBoolForKey(LevelsScene::kWelcomeKey, true));
    step(0.9f);
    EXPECT_NEAR(map->marker()->getPositionX(), spot(map, 2).x, 1.f);
    // The win that came with the first visit unlocks level 2, whose intro opens.
    step(1.1f);
    EXPECT_TRUE(introOpen());
    EXPECT_EQ(TopGame::m_level, 2);
}

}  // namespace
