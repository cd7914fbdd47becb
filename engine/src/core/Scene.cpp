/*
 * Gives scenes and layers the size of the window, and fades from one scene to another through a
 * colour. The transition is a scene of its own that stands in while both others are alive: onEnter
 * starts the incoming scene, update counts the time, and finish asks the director to put the
 * incoming scene in its place. onExit then settles both scenes, whether the fade ended or was cut
 * short.
 */
#include "engine/Scene.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/Renderer.h"

namespace eng {

Scene::Scene() {
    // Position refers to the lower-left corner, while scaling and turning still use the middle as
    // their centre.
    m_ignoreAnchor = true;
    m_anchorPoint = Vec2::ANCHOR_MIDDLE;
}

Scene* Scene::create() { return initOrDelete(new Scene()); }

bool Scene::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

Layer::Layer() {
    m_ignoreAnchor = true;
    m_anchorPoint = Vec2::ANCHOR_MIDDLE;
    // Fading a layer therefore fades its children along with it.
    m_cascadeOpacity = true;
}

Layer* Layer::create() { return initOrDelete(new Layer()); }

bool Layer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

// --- TransitionFade ---

TransitionFade::TransitionFade() = default;

TransitionFade::~TransitionFade() {
    if (m_inScene) m_inScene->release();
    if (m_outScene) m_outScene->release();
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    return initOrDelete(new TransitionFade(), duration, scene, color);
}

bool TransitionFade::init(float duration, Scene* scene, const Color3B& color) {
    // Fails before anything is retained; once init has succeeded, m_inScene is set, and the other
    // methods use it without a test.
    if (!scene || !Scene::init()) return false;
    m_duration = std::max(0.f, duration);
    m_color = color;
    scene->retain();
    m_inScene = scene;
    return true;
}

// The director hands over the outgoing scene (m_outScene) before onEnter.
void TransitionFade::onEnter() {
    Scene::onEnter();
    // The old scene only hears that its exit begins. It keeps running through the fade until
    // onExit stops it.
    if (m_outScene) m_outScene->onExitTransitionDidStart();
    m_inScene->onEnter();
    scheduleUpdate();
}

void TransitionFade::update(float dt) {
    if (m_finished) return;
    m_elapsed += dt;
    markDirty();  // the cover changes every frame
    // Same margin as the scheduler: a fade of n frames ends on frame n.
    if (m_elapsed + 1e-4f >= m_duration) finish();
}

void TransitionFade::finish() {
    // Set before the scene is replaced, so that the onExit which follows takes the finished
    // branch.
    m_finished = true;
    m_elapsed = m_duration;
    unscheduleUpdate();
    Director::getInstance()->replaceScene(m_inScene);
}

void TransitionFade::onExit() {
    Scene::onExit();
    if (m_outScene) {
        m_outScene->onExit();
        if (m_cleanupOutScene) m_outScene->cleanup();
    }
    if (m_finished) {
        // The incoming scene has been running since onEnter, so it is not entered a second time.
        m_inScene->onEnterTransitionDidFinish();
    } else if (m_inScene->isRunning()) {
        // Replaced before the fade ended: the new scene never took over.
        m_inScene->onExit();
    }
}

void TransitionFade::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    const float half = m_duration / 2;
    float cover;  // 0 = scene fully visible, 1 = only the colour
    // Also catches a fade of zero length, which would otherwise divide by zero below.
    if (m_finished || half <= 0.f) {
        m_inScene->visit(renderer, parentToWorld);
        return;
    }
    // The scenes change over while the colour covers everything. With a duration of 2, the cover
    // is 0.5 over the old scene at 0.5, full at 1, and 0.5 over the new scene at 1.5.
    if (m_elapsed < half) {
        if (m_outScene) m_outScene->visit(renderer, parentToWorld);
        cover = m_elapsed / half;
    } else {
        m_inScene->visit(renderer, parentToWorld);
        cover = 1.f - (m_elapsed - half) / half;
    }
    cover = std::clamp(cover, 0.f, 1.f);
    const Director* d = Director::getInstance();
    const Vec2 o = d->getVisibleOrigin();
    const Size s = d->getVisibleSize();
    Quad q;
    q.v[0] = {parentToWorld.apply(o), {0, 1}};
    q.v[1] = {parentToWorld.apply({o.x + s.width, o.y}), {1, 1}};
    q.v[2] = {parentToWorld.apply({o.x, o.y + s.height}), {0, 0}};
    q.v[3] = {parentToWorld.apply({o.x + s.width, o.y + s.height}), {1, 0}};
    // Adding 0.5 rounds to the nearest step: a cover of 0.5 gives alpha 128.
    renderer.drawQuad(nullptr, q, Color4B(m_color, uint8_t(cover * 255.f + 0.5f)), BlendMode::Alpha);
}

}  // namespace eng
