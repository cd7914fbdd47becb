// The legacy profile and the bottle items.
#include <gtest/gtest.h>

#include "GameTest.h"
#include "engine/UserDefault.h"
#include "storage/PropSystemZOP.h"
#include "storage/UserInfo.h"
#include "storage/VellumFileUtils.h"

namespace {

class Profile : public GameTest {};

TEST_F(Profile, FreshInstallDefaults) {
    EXPECT_EQ(UserInfo::getLife(), 5);
    EXPECT_EQ(UserInfo::getGold(), 20);
    EXPECT_EQ(UserInfo::getMaxLife(), 5);
    EXPECT_FALSE(UserInfo::getUnlockLevel());
    EXPECT_EQ(UserInfo::getPropNum(0), 0);
    // Kind 0 is the exception checked above: it starts with none, while the others start with 3.
    for (int kind = 1; kind < UserInfo::kPropKinds; ++kind) EXPECT_EQ(UserInfo::getPropNum(kind), 3) << kind;
    EXPECT_EQ(UserInfo::getPropPrice(2), 20);
    EXPECT_EQ(UserInfo::getPropNum(11), 0);  // out of range answers nothing

    auto* bottles = PropSystemZOP::getInstence();
    EXPECT_EQ(bottles->getBottlelifeNum(), 1);
    EXPECT_EQ(bottles->getBottlemoveNum(), 1);
    EXPECT_FALSE(bottles->getUse_bottlemove());
}

TEST_F(Profile, SettersWriteThroughAndRefreshTheCache) {
    // Reading the gold first fills the cache, so the later read shows whether the setter refreshed
    // it.
    EXPECT_EQ(UserInfo::getGold(), 20);
    UserInfo::setGold(0);
    UserInfo::setPropNum(3, 7);
    EXPECT_EQ(UserInfo::getGold(), 0);
    EXPECT_EQ(UserInfo::getPropNum(3), 7);
    reloadStore();
    // Both the store and the cached profile are dropped, so the gold is read from disk. A stored 0
    // must stay 0 and not turn into the default of 20.
    UserInfo::reset();
    EXPECT_EQ(UserInfo::getGold(), 0);
    EXPECT_EQ(VellumFileUtils::getIntegerDataFromSD("SD_PROP_TYPE_3", 0), 7);
    EXPECT_TRUE(UserInfo::getHasShowPropHelp(5));
}

TEST_F(Profile, MovesBottleIsSetOncePerLevel) {
    auto* bottles = PropSystemZOP::getInstence();
    // One bottle is there from the start, so this makes two. The first use leaves one, and the
    // second is refused because the flag is still set, costing nothing.
    bottles->addProp_Bottlemove();
    EXPECT_TRUE(bottles->useProp_Bottlemove());
    EXPECT_FALSE(bottles->useProp_Bottlemove());
    EXPECT_EQ(bottles->getBottlemoveNum(), 1);
    EXPECT_TRUE(bottles->getUse_bottlemove());
    bottles->SetUse_bottlemoveFalse();
    EXPECT_TRUE(bottles->useProp_Bottlemove());
    EXPECT_EQ(bottles->getBottlemoveNum(), 0);
    // With the flag cleared, the last refusal can only come from the empty stock.
    bottles->SetUse_bottlemoveFalse();
    EXPECT_FALSE(bottles->useProp_Bottlemove());
}

TEST_F(Profile, LifeBottleAndSavePoint) {
    auto* bottles = PropSystemZOP::getInstence();
    EXPECT_TRUE(bottles->useProp_Bottlelife());
    EXPECT_FALSE(bottles->useProp_Bottlelife());
    // The starting bottle is used up by now, so these two adds give the 2 expected after the
    // reload.
    bottles->addProp_BottleLife();
    bottles->addProp_BottleLife();
    bottles->useProp_Bottlemove();
    bottles->saveData();
    eng::UserDefault::getInstance()->flush();
    reloadStore();
    // The instance goes after the store has been reread, so the next getInstence starts from what
    // reached the disk, including the flag of the used moves bottle.
    PropSystemZOP::destroyInstance();
    bottles = PropSystemZOP::getInstence();
    EXPECT_EQ(bottles->getBottlelifeNum(), 2);
    EXPECT_EQ(bottles->getBottlemoveNum(), 0);
    EXPECT_TRUE(bottles->getUse_bottlemove());
}

}  // namespace
