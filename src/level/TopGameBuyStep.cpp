// The out-of-moves offer.
#include "engine/Log.h"
#include "level/TopGame.h"

// Placeholder until the offer's panel is built: the offer is declined at once,
// so the level ends as lost.
void TopGame::showBuyStep() {
    eng::log("out-of-moves offer: not built yet, ending the level as lost");
    win = false;
    toOverScene(-1);
}
