/*
 * Tells what lies over the board and works its buttons by sending touches through the engine's
 * dispatcher, the route a finger's touch takes. The lookups return null or empty results when
 * nothing is shown, and pressButton accepts null, so their results can be passed straight on.
 */
#include "Dialogs.h"

#include <cmath>

#include "economy/purchaseAPI.h"

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/Node.h"
#include "level/GameScene.h"
#include "level/BuyStepPanel.h"
#include "level/TopGame.h"

namespace playtest {

namespace {
// The down and the up carry the same id so that they form one touch.
constexpr int kFingerId = 7;
}

bool swallowLayerShown(const eng::Node* root) {
    if (!root) return false;
    // Asked every frame: start from the few live layers, not the whole tree.
    for (const eng::SwallowLayer* layer : eng::SwallowLayer::live()) {
        // Climbs until a hidden ancestor, the root or the top of the tree; only arriving at the
        // root proves the layer is both below it and visible.
        const eng::Node* node = layer;
        while (node && node != root && node->isVisible()) node = node->getParent();
        if (node == root && root->isVisible()) return true;
    }
    return false;
}

OfferButtons findOffer() {
    TopGame* hud = TopGame::getTopGame();
    if (!hud) return {};
    for (eng::Node* child : hud->getChildren())
        if (auto* panel = dynamic_cast<BuyStepPanel*>(child))
            return {panel, panel->buyButton(), panel->closeButton()};
    return {};
}

// Rounded up to whole coins, so a price of 8.1 counts as 9.
int offerPrice() { return int(std::ceil(purchaseAPI::getPropPrice(BuyStepPanel::kItem))); }

void pressButton(eng::MenuItem* item) {
    if (!item) return;
    const eng::Size size = item->getContentSize();
    // The centre is in the button's own coordinates and must be converted, as the dispatcher takes
    // a screen point.
    tapAt(item->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2)));
}

void tapAt(eng::Vec2 screenPoint) {
    auto* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchTouchBegan(kFingerId, screenPoint);
    dispatcher->dispatchTouchEnded(kFingerId, screenPoint);
}

eng::MenuItem* tipButtonToPress() {
    const GameScene* scene = GameScene::GameScene_delegate;
    eng::MenuItem* ok = scene ? scene->tipButton() : nullptr;
    if (!ok) return nullptr;
    // Read once the bubble has slid in, as a player would.
    for (const eng::Node* n = ok; n; n = n->getParent()) {
        // Checked before the tag test so that the bubble itself is covered too; the actions of
        // nodes above it do not matter.
        if (!n->isVisible() || n->getNumberOfRunningActions() > 0) return nullptr;
        if (n->getTag() == GameScene::kTipBubbleTag) break;
    }
    return ok;
}

bool anythingMoving(const eng::Node* node, const eng::Node* skip) {
    // A skipped node hides its whole subtree from the search.
    if (!node || node == skip) return false;
    if (node->getNumberOfRunningActions() > 0) return true;
    for (const eng::Node* child : node->getChildren())
        if (anythingMoving(child, skip)) return true;
    return false;
}

}  // namespace playtest
