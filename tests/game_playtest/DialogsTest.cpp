// What the runner counts as covering the board: a visible touch-swallowing
// layer anywhere in the running scene.
#include <gtest/gtest.h>

#include "Dialogs.h"
#include "EngineTest.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"

namespace {

class Covering : public EngineTest {};

// The layer sits one level down, under a panel, so the search has to go through the whole tree and
// respect the visibility of parents too.
TEST_F(Covering, AVisibleSwallowLayerInTheSceneCovers) {
    eng::Scene* scene = eng::Scene::create();
    eng::Node* panel = eng::Node::create();
    scene->addChild(panel);
    EXPECT_FALSE(playtest::swallowLayerShown(scene));

    eng::SwallowLayer* layer = eng::SwallowLayer::create();
    panel->addChild(layer);
    EXPECT_TRUE(playtest::swallowLayerShown(scene));
    // The node passed in counts itself, not only its children.
    EXPECT_TRUE(playtest::swallowLayerShown(layer));

    panel->setVisible(false);
    EXPECT_FALSE(playtest::swallowLayerShown(scene)) << "a hidden parent hides it";
    panel->setVisible(true);
    layer->setVisible(false);
    EXPECT_FALSE(playtest::swallowLayerShown(scene));
    layer->setVisible(true);

    // The first scene's layer is still alive and visible here, so the answer must depend on the
    // node given.
    eng::Scene* other = eng::Scene::create();
    EXPECT_FALSE(playtest::swallowLayerShown(other)) << "a layer elsewhere covers nothing here";

    layer->removeFromParent();
    EXPECT_FALSE(playtest::swallowLayerShown(scene));
    // No scene at all counts as uncovered.
    EXPECT_FALSE(playtest::swallowLayerShown(nullptr));
}

}  // namespace
