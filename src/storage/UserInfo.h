// The legacy player profile: lives, gold, booster counts of the first release.
// Values are cached and reloaded after any of its own writes.
#pragma once

class UserInfo {
public:
    static constexpr int kPropKinds = 11;

    static int life;
    static int gold;
    static int max_life;
    static bool unlock_level;
    static int propArray[kPropKinds];
    static const int propPriceArray[kPropKinds];
    static bool hasInit;
    static bool dataDirty;

    static void init();
    static int getLife();
    static int getGold();
    static int getMaxLife();
    static bool getUnlockLevel();
    static int getPropNum(int kind);
    static int getPropPrice(int kind);

    static void setLife(int value);
    static void setGold(int value);
    static void setMaxLife(int value);
    static void setUnlockLevel(bool value);
    static void setPropNum(int kind, int value);

    static void setHasShowPropHelp(int kind);
    // Every help is treated as shown.
    static bool getHasShowPropHelp(int kind);

    // Forgets the cache (tests).
    static void reset();

private:
    static void ensureLoaded();
    static bool validKind(int kind) { return kind >= 0 && kind < kPropKinds; }
};
