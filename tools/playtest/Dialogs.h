// What covers the board for a player: banners and dialogs (each lies on a
// touch-swallowing layer), the out-of-moves offer and its buttons.
#pragma once

#include "engine/Types.h"

namespace eng {
class MenuItem;
class Node;
}  // namespace eng

namespace playtest {

// A visible touch-swallowing layer anywhere under `root`.
bool swallowLayerShown(const eng::Node* root);

struct OfferButtons {
    eng::Node* panel = nullptr;
    eng::MenuItem* buy = nullptr;
    eng::MenuItem* close = nullptr;
};
// The out-of-moves offer on the heads-up display, or an empty record.
OfferButtons findOffer();
// The coins one offer costs.
int offerPrice();

// Touches the middle of a button, as a finger would.
void pressButton(eng::MenuItem* item);
// A touch down and up at a point of the screen.
void tapAt(eng::Vec2 screenPoint);

// The "ok" of the tutorial tip on screen once its bubble has come to rest,
// else nothing.
eng::MenuItem* tipButtonToPress();

// Anything on `node` or below it (but not in `skip`) still has a running action.
bool anythingMoving(const eng::Node* node, const eng::Node* skip = nullptr);

}  // namespace playtest
