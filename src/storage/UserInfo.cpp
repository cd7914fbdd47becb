/*
 * Keeps the player's lives, gold and booster counts in static fields backed by plain key-value
 * entries. Getters that need stored values call ensureLoaded, which has init read the entries in
 * one go; setters write their entry and mark the fields stale instead of updating them. A field
 * read directly after a setter therefore holds the old value until a getter reloads it.
 */
#include "storage/UserInfo.h"
#include "engine/Resets.h"

#include <string>

#include "storage/VellumFileUtils.h"

int UserInfo::life = 0;
int UserInfo::gold = 0;
int UserInfo::max_life = 0;
bool UserInfo::unlock_level = false;
int UserInfo::propArray[UserInfo::kPropKinds] = {};
const int UserInfo::propPriceArray[UserInfo::kPropKinds] = {0, 15, 20, 15, 15, 20, 20, 25, 25, 25, 25};
bool UserInfo::hasInit = false;
bool UserInfo::dataDirty = false;

namespace {
// The description reads the fields themselves, not the getters, so asking for it does not trigger
// a load.
const eng::ResetRegistrar g_userInfoReset(
    "user info", [] { UserInfo::reset(); }, eng::reset_order::kGame, [] {
        std::string props;
        for (int n : UserInfo::propArray) props += std::to_string(n) + ",";
        return eng::describeValues(UserInfo::hasInit, UserInfo::dataDirty, UserInfo::life, UserInfo::gold,
                                   UserInfo::max_life, UserInfo::unlock_level, props);
    });
}  // namespace

namespace {
std::string propKey(int kind) { return "SD_PROP_TYPE_" + std::to_string(kind); }
}  // namespace

void UserInfo::init() {
    // The default is 0 for kind 0 and 3 for kinds 1 to 10.
    for (int kind = 0; kind < kPropKinds; ++kind)
        propArray[kind] = VellumFileUtils::getIntegerDataFromSD(propKey(kind).c_str(), kind == 0 ? 0 : 3);
    life = VellumFileUtils::getIntegerDataFromSD("SD_LIFE_1.0", 5);
    gold = VellumFileUtils::getIntegerDataFromSD("SD_GOLD_1.0", 20);
    unlock_level = VellumFileUtils::getIntegerDataFromSD("SD_UNLOCK_LEVEL_40", 0) != 0;
    max_life = VellumFileUtils::getIntegerDataFromSD("SD_MAX_LIFE_1.0", 5);
    hasInit = true;
    dataDirty = false;
}

void UserInfo::ensureLoaded() {
    // After setGold(50) the next getGold reads the store again; the one after that answers from
    // the field.
    if (!hasInit || dataDirty) init();
}

int UserInfo::getLife() { ensureLoaded(); return life; }
int UserInfo::getGold() { ensureLoaded(); return gold; }
int UserInfo::getMaxLife() { ensureLoaded(); return max_life; }
bool UserInfo::getUnlockLevel() { ensureLoaded(); return unlock_level; }

int UserInfo::getPropNum(int kind) {
    ensureLoaded();
    return validKind(kind) ? propArray[kind] : 0;
}

int UserInfo::getPropPrice(int kind) { return validKind(kind) ? propPriceArray[kind] : 0; }

void UserInfo::setLife(int value) {
    VellumFileUtils::saveIntegerDataToSD("SD_LIFE_1.0", value);
    dataDirty = true;
}

void UserInfo::setGold(int value) {
    VellumFileUtils::saveIntegerDataToSD("SD_GOLD_1.0", value);
    dataDirty = true;
}

void UserInfo::setMaxLife(int value) {
    VellumFileUtils::saveIntegerDataToSD("SD_MAX_LIFE_1.0", value);
    dataDirty = true;
}

void UserInfo::setUnlockLevel(bool value) {
    VellumFileUtils::saveIntegerDataToSD("SD_UNLOCK_LEVEL_40", value ? 1 : 0);
    dataDirty = true;
}

void UserInfo::setPropNum(int kind, int value) {
    // An unknown kind, such as -1 or 11, writes no entry, and getPropNum answers 0 for it.
    if (!validKind(kind)) return;
    VellumFileUtils::saveIntegerDataToSD(propKey(kind).c_str(), value);
    dataDirty = true;
}

void UserInfo::setHasShowPropHelp(int kind) {
    // dataDirty is left alone because init reads none of these entries.
    VellumFileUtils::saveIntegerDataToSD(("SD_HAS_SHOW_PROP_HELP_" + std::to_string(kind)).c_str(), 1);
}

bool UserInfo::getHasShowPropHelp(int /*kind*/) { return true; }

void UserInfo::reset() {
    // Stored entries stay; clearing hasInit makes the next loading getter fetch them again.
    hasInit = false;
    dataDirty = false;
    life = gold = max_life = 0;
    unlock_level = false;
    for (int& n : propArray) n = 0;
}
