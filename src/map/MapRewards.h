// What the world map does for the economy each time it is entered: the free
// boosters after the first win of level 3 and the offer of the day's sign-in
// reward, plus the map's process-wide reward flags and the openings of the
// two reward dialogs.
#pragma once

namespace eng {
class Node;
}

class MapRewards {
public:
    // The day's reward has not been offered yet in this run.
    static bool ShowAniDialy;
    // A daily reward put a booster into the inventory that the player has not
    // looked at yet.
    static bool ShowAniPackage;

    // Dialogs over the map, above the bars and the castle.
    static constexpr int kDailyZ = 99999;
    static constexpr int kSpinZ = 65537;
    static constexpr int kShopZ = 11111;
    static constexpr int kInventoryZ = 999999;
    // The offer waits this long after entry, so the map is on screen first.
    static constexpr float kOfferDelay = 0.2f;
    // Two of each booster, once, after the first win of level 3
    // (TopGame::kFreeBoostersKey).
    static constexpr int kFreeBoosters = 2;
    // The factor of the next paid spin's price; back to 1 with each offer.
    static constexpr const char* kSpinTimesKey = "SD_SPIN_TIMES";

    // The entry steps, in order; `map` receives the delayed offer.
    static void onMapEntered(eng::Node* map);
    static void grantFreeBoosters();
    // True when the offer was scheduled.
    static bool offerDailyReward(eng::Node* map);

    // The daily dialog over `map` (clears ShowAniDialy) and the wheel dialog.
    static bool showDailyReword(eng::Node* map);
    static bool showSpinDialog(eng::Node* map);
    // The dialogs of later screens: the shop on its booster page and the
    // inventory; each logs and stays when its dialog is not there yet.
    static bool openShop();
    static bool openInventory(eng::Node* map);

    // The newcomer welcome of the map is over; offers wait until it is.
    static bool welcomeIsOver();

    static void reset();  // launch values, for tests
};
