// Scenes (the root of what the director shows), plain layers and the fade
// transition between scenes.
#pragma once

#include "engine/Node.h"

namespace eng {

// A scene fills the design screen; its lower-left corner is at the origin.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

protected:
    Scene();
};

// A full-screen container for a screen's content; like a scene it ignores its
// anchor for positioning and cascades opacity to its children.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    Layer();
};

// Fades the running scene out to a colour, then the new scene in from it.
// A duration of 0 switches on the next frame without a visible fade.
class TransitionFade : public Scene {
public:
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::BLACK);
    using Scene::init;
    bool init(float duration, Scene* scene, const Color3B& color);
    Scene* getInScene() const { return m_inScene; }
    float getDuration() const { return m_duration; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;
    ~TransitionFade() override;

protected:
    TransitionFade();
    void finish();

    Scene* m_inScene = nullptr;
    Scene* m_outScene = nullptr;
    float m_duration = 0.f;
    float m_elapsed = 0.f;
    Color3B m_color;
    bool m_finished = false;
    // The outgoing scene is cleaned up when the transition replaced it (not
    // when it was pushed over it).
    bool m_cleanupOutScene = true;
    friend class Director;
};

}  // namespace eng
