// What screen tests ask of the running scene and the host: the first node of a
// kind, a finger's tap on a node, and whether the host heard a call.
#pragma once

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"

// The first node under `root` (itself included) that `match` accepts.
eng::Node* findNode(eng::Node* root, bool (*match)(eng::Node*));

// The first node of type T under the running scene.
template <class T>
T* findInRunningScene() {
    return dynamic_cast<T*>(findNode(eng::Director::getInstance()->getRunningScene(),
                                     [](eng::Node* n) { return dynamic_cast<T*>(n) != nullptr; }));
}

// A finger down and up on the node's anchor point.
void tapNode(eng::Node* node);

// Whether `calls` (host calls as described) hold this one.
bool hasCall(const std::vector<std::string>& calls, const std::string& line);
