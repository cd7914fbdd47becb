/*
 * Drives the frame and owns the scene stack, action manager, scheduler and event dispatcher behind
 * one lazily created instance. Scene calls change the stack at once but just record the next
 * scene; setNextScene makes the switch at the start of a later mainLoop. A stack slot holds one
 * reference and m_runningScene a separate one, so a scene taken off the stack stays alive until it
 * has been exited. Frame and design sizes feed updateWinSize, which derives the scale that turns
 * frame points into design points.
 */
#include "engine/Director.h"
#include "engine/Resets.h"

#include <cmath>

#include "engine/Action.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

namespace eng {
namespace {
// Never destroyed at exit: nodes released during static destruction must not
// find a half-destroyed director. reset() replaces it explicitly.
Director* s_instance = nullptr;

// The director with its scenes goes first among the engine's groups.
const ResetRegistrar g_directorReset(
    "director", [] { Director::reset(); }, reset_order::kEngine,
    [] { return std::string(s_instance ? "running" : "none"); });

// A zero-length fade is a plain switch.
Scene* withoutInstantFade(Scene* scene) {
    // A null scene fails the cast and is returned as null, so callers test for null after this
    // call.
    if (auto* fade = dynamic_cast<TransitionFade*>(scene); fade && fade->getDuration() <= 0.f)
        return fade->getInScene();
    return scene;
}
}  // namespace

Director::Director()
    : m_scheduler(std::make_unique<Scheduler>()),
      m_actionManager(std::make_unique<ActionManager>()),
      m_eventDispatcher(std::make_unique<EventDispatcher>()) {
    updateWinSize();
}

Director::~Director() = default;

Director* Director::getInstance() {
    if (!s_instance) s_instance = new Director();
    return s_instance;
}

Director* Director::getInstanceIfAny() { return s_instance; }

void Director::reset() {
    if (!s_instance) return;
    // Runs while s_instance is still set, so callbacks that ask for the director get this one. The
    // pointer is cleared before the delete, so getInstanceIfAny returns null during destruction.
    s_instance->teardown();
    Director* old = s_instance;
    s_instance = nullptr;
    delete old;
}

void Director::teardown() {
    if (m_runningScene) {
        m_runningScene->onExitTransitionDidStart();
        m_runningScene->onExit();
        m_runningScene->cleanup();
        // Gives back the running scene's own reference; the one held by its stack slot is released
        // in the loop below.
        m_runningScene->release();
        m_runningScene = nullptr;
    }
    m_nextScene = nullptr;  // owned by the stack
    for (Scene* s : m_sceneStack) {
        s->cleanup();
        s->release();
    }
    // The stack is emptied before the drain, which is capped at 16 rounds so that objects that
    // keep autoreleasing others cannot hang the teardown.
    m_sceneStack.clear();
    // Drain until nothing is left: releases may autorelease more.
    for (int i = 0; i < 16 && AutoreleasePool::getInstance().size() > 0; ++i) AutoreleasePool::getInstance().clear();
    m_actionManager->removeAllActions();
    m_scheduler->unscheduleAll();
    m_eventDispatcher->removeAllEventListeners();
}

// --- scenes ---
// The stack holds every scene the director keeps, the current one on top;
// m_nextScene is what the next frame switches to.

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("Director::runWithScene: no scene");
        return;
    }
    if (m_runningScene || !m_sceneStack.empty()) {
        log("Director::runWithScene: a scene is already running; replacing it");
        replaceScene(scene);
        return;
    }
    pushScene(scene);
}

void Director::replaceScene(Scene* scene) {
    scene = withoutInstantFade(scene);
    if (!scene) {
        log("Director::replaceScene: no scene");
        return;
    }
    if (m_sceneStack.empty()) {
        pushScene(scene);
        return;
    }
    // Retained before the old top is released, so replacing a scene with itself cannot drop its
    // last reference.
    scene->retain();
    m_sceneStack.back()->release();
    m_sceneStack.back() = scene;
    // The outgoing scene has lost its stack slot, so it is cleaned up on the switch. pushScene
    // clears this flag because the scene below will be returned to.
    m_sendCleanupToScene = true;
    m_nextScene = scene;
}

void Director::pushScene(Scene* scene) {
    scene = withoutInstantFade(scene);
    if (!scene) {
        log("Director::pushScene: no scene");
        return;
    }
    scene->retain();
    m_sceneStack.push_back(scene);
    m_sendCleanupToScene = false;
    m_nextScene = scene;
}

void Director::popScene() {
    if (m_sceneStack.empty()) return;
    m_sceneStack.back()->release();
    m_sceneStack.pop_back();
    if (m_sceneStack.empty()) {
        // With nothing left to switch to, the running scene is not exited here; teardown does
        // that.
        end();
        return;
    }
    m_sendCleanupToScene = true;
    m_nextScene = m_sceneStack.back();
}

Scene* Director::getRunningScene() const { return m_runningScene; }

size_t Director::getSceneStackSize() const { return m_sceneStack.size(); }

// Just raises a flag. mainLoop does not test it, so frames go on for as long as mainLoop is
// called.
void Director::end() { m_ending = true; }

void Director::setNextScene() {
    Scene* next = m_nextScene;
    m_nextScene = nullptr;
    // With A running, a push of B and a pop before the next frame make A the next scene again, and
    // it gets no exit or enter calls.
    if (next == m_runningScene) return;
    auto* incomingFade = dynamic_cast<TransitionFade*>(next);
    // A scene coming out of a finished fade was entered by the fade already.
    auto* runningFade = dynamic_cast<TransitionFade*>(m_runningScene);
    // Worked out before the running scene is released, since that release may free the fade.
    const bool enteredByFade = runningFade && runningFade->m_finished && runningFade->m_inScene == next;

    next->retain();
    if (incomingFade) {
        // The fade takes the outgoing scene over and exits it when done.
        if (m_runningScene) {
            incomingFade->m_outScene = m_runningScene;
            incomingFade->m_outScene->retain();
        }
        incomingFade->m_cleanupOutScene = m_sendCleanupToScene;
    } else if (m_runningScene) {
        m_runningScene->onExitTransitionDidStart();
        m_runningScene->onExit();
        if (m_sendCleanupToScene) m_runningScene->cleanup();
    }
    // Comes after the exit calls. An incoming fade has taken its own reference to the outgoing
    // scene by now.
    if (m_runningScene) m_runningScene->release();
    m_runningScene = next;
    Node::markDirty();
    // A scene that its fade has already entered gets neither call. An incoming fade gets onEnter
    // but not the finish call.
    if (!enteredByFade) {
        m_runningScene->onEnter();
        if (!incomingFade) m_runningScene->onEnterTransitionDidFinish();
    }
}

// --- view ---

void Director::setFrameSize(const Size& frame) {
    m_frameSize = frame;
    updateWinSize();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    m_designSize = Size(width, height);
    m_policy = policy;
    updateWinSize();
}

void Director::updateWinSize() {
    // Until both sizes are positive the previous scale and window size stay, which avoids dividing
    // by zero and lets the two setters come in either order.
    if (m_designSize.width <= 0 || m_designSize.height <= 0 || m_frameSize.width <= 0 || m_frameSize.height <= 0)
        return;
    const float sx = m_frameSize.width / m_designSize.width;
    const float sy = m_frameSize.height / m_designSize.height;
    switch (m_policy) {
        case ResolutionPolicy::FIXED_HEIGHT:
            m_frameScaleX = m_frameScaleY = sy;
            // A 960x640 design in a 1920x1080 frame gives sy = 1.6875; 1920 / 1.6875 is about
            // 1137.8 and rounds up, so the window is 1138x640.
            m_winSize = Size(std::ceil(m_frameSize.width / sy), m_designSize.height);
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            m_frameScaleX = m_frameScaleY = sx;
            // The same sizes give sx = 2 and a window of 960x540.
            m_winSize = Size(m_designSize.width, std::ceil(m_frameSize.height / sx));
            break;
        case ResolutionPolicy::EXACT_FIT:
            // The axes scale separately, here by 2 and 1.6875, so the picture is stretched.
            m_frameScaleX = sx;
            m_frameScaleY = sy;
            m_winSize = m_designSize;
            break;
    }
}

Size Director::getVisibleSize() const { return m_winSize; }

Vec2 Director::getVisibleOrigin() const { return Vec2::ZERO; }

Vec2 Director::convertFrameToDesign(const Vec2& framePoint) const {
    // Frame y runs down from the top and design y up from the bottom. At a scale of 2 and a frame
    // height of 1080, (200, 80) becomes (100, 500).
    return {framePoint.x / m_frameScaleX, (m_frameSize.height - framePoint.y) / m_frameScaleY};
}

// --- timing ---

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0) m_animationInterval = seconds;
}

void Director::stopAnimation() { m_animationStopped = true; }

void Director::startAnimation() { m_animationStopped = false; }

// Order within a frame is fixed: scene change, actions, scheduler (queued
// main-thread work, per-frame updates, interval timers), drawing, pool drain.
void Director::mainLoop(float dt) {
    // Returns before everything else, so a pending scene change also waits and the pool is not
    // drained here.
    if (m_animationStopped) return;
    if (dt < 0) dt = 0;
    if (m_nextScene) setNextScene();
    // Actions get scaled time, while the scheduler and m_totalTime get the plain dt: at a scale of
    // 0.5, a dt of 0.02 steps actions by 0.01.
    m_actionManager->update(dt * m_scheduler->getTimeScale());
    m_scheduler->update(dt);
    drawScene();
    AutoreleasePool::getInstance().clear();
    m_totalTime += dt;
    ++m_totalFrames;
}

void Director::drawScene() {
    if (!m_renderer) return;
    m_renderer->beginFrame(Rect(getVisibleOrigin(), getVisibleSize()));
    // beginFrame and endFrame stay paired when there is no scene, so the renderer still gets a
    // frame.
    if (m_runningScene) m_runningScene->visit(*m_renderer, AffineTransform::IDENTITY);
    m_renderer->endFrame();
}

}  // namespace eng
