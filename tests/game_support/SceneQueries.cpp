/*
 * Searches a node tree depth first and sends touches straight to the dispatcher, with no frame
 * between down and up.
 */
#include "SceneQueries.h"

#include <algorithm>

#include "engine/EventDispatcher.h"

eng::Node* findNode(eng::Node* root, bool (*match)(eng::Node*)) {
    if (!root) return nullptr;
    if (match(root)) return root;
    // A parent is tested before its children, and one child's whole subtree before the next
    // sibling.
    for (eng::Node* child : root->getChildren())
        if (eng::Node* hit = findNode(child, match)) return hit;
    return nullptr;
}

void tapNode(eng::Node* node) {
    // The node must not be null.
    const eng::Vec2 at = node->convertToWorldSpaceAR(eng::Vec2::ZERO);
    eng::EventDispatcher* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchTouchBegan(0, at);
    dispatcher->dispatchTouchEnded(0, at);
}

bool hasCall(const std::vector<std::string>& calls, const std::string& line) {
    return std::find(calls.begin(), calls.end(), line) != calls.end();
}
