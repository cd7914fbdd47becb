#include "Dialogs.h"

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/Node.h"

namespace playtest {

namespace {
constexpr int kFingerId = 7;
}

bool swallowLayerShown(const eng::Node* root) {
    if (!root || !root->isVisible()) return false;
    if (dynamic_cast<const eng::SwallowLayer*>(root)) return true;
    for (const eng::Node* child : root->getChildren())
        if (swallowLayerShown(child)) return true;
    return false;
}

// The offer panel comes with the result screens; until then the game
// declines the offer on its own and there is nothing to find.
OfferButtons findOffer(eng::Node* /*root*/) { return {}; }

int offerPrice() { return 0; }

void pressButton(eng::MenuItem* item) {
    if (!item) return;
    const eng::Size size = item->getContentSize();
    const eng::Vec2 at = item->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
    auto* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchTouchBegan(kFingerId, at);
    dispatcher->dispatchTouchEnded(kFingerId, at);
}

bool anythingMoving(const eng::Node* node, const eng::Node* skip) {
    if (!node || node == skip) return false;
    if (node->getNumberOfRunningActions() > 0) return true;
    for (const eng::Node* child : node->getChildren())
        if (anythingMoving(child, skip)) return true;
    return false;
}

}  // namespace playtest
