// The director: owns the running scene and the scene stack, the scheduler, the
// action manager and the event dispatcher, and turns a frame's elapsed time
// into one step of the game. It never reads the clock itself: the desktop loop
// (or a test) passes the elapsed time to mainLoop().
#pragma once

#include <memory>
#include <vector>

#include "engine/Types.h"

namespace eng {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;

enum class ResolutionPolicy {
    // The whole design height is shown; the visible width follows the frame's aspect.
    FIXED_HEIGHT,
    // The whole design width is shown; the visible height follows the frame's aspect.
    FIXED_WIDTH,
    // Design size stretched over the frame.
    EXACT_FIT,
};

class Director {
public:
    static Director* getInstance();
    // The director if one exists, without creating it (for code that runs
    // while objects are torn down).
    static Director* getInstanceIfAny();
    // Tears down every scene, timer, action and listener and restores the
    // defaults below; tests call it before each case.
    static void reset();

    // --- scenes (changes take effect at the start of the next mainLoop) ---
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    Scene* getRunningScene() const;
    size_t getSceneStackSize() const;
    // Ends the current loop: the desktop shell exits after this frame.
    void end();
    bool isEnding() const { return m_ending; }

    // --- view ---
    // Size of the window's drawable area in pixels (default 720 x 1280).
    void setFrameSize(const Size& frame);
    const Size& getFrameSize() const { return m_frameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // Design size after the policy adjusted it (800 x 1280 FIXED_HEIGHT on a 720 x 1280 frame -> 720 x 1280).
    const Size& getWinSize() const { return m_winSize; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Frame pixels per design unit, and the inverse mapping used for input
    // (frame pixels have y down, design units y up).
    float getFrameScaleX() const { return m_frameScaleX; }
    float getFrameScaleY() const { return m_frameScaleY; }
    Vec2 convertFrameToDesign(const Vec2& framePoint) const;

    // --- timing ---
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return m_animationInterval; }
    // Background/foreground: while stopped, mainLoop does nothing.
    void stopAnimation();
    void startAnimation();
    bool isAnimationStopped() const { return m_animationStopped; }
    void setDisplayStats(bool on) { m_displayStats = on; }
    // Total game time stepped so far and frames run.
    double getTotalTime() const { return m_totalTime; }
    uint64_t getTotalFrames() const { return m_totalFrames; }

    // One frame: pending scene change, scheduler and actions advanced by dt,
    // the running scene drawn into the renderer (if any), the pool drained.
    void mainLoop(float dt);
    // Draws the running scene into the renderer, as mainLoop does after its
    // update. The desktop loop steps with no renderer set and calls this only
    // for frames in which something changed.
    void drawScene();

    Scheduler* getScheduler() const { return m_scheduler.get(); }
    ActionManager* getActionManager() const { return m_actionManager.get(); }
    EventDispatcher* getEventDispatcher() const { return m_eventDispatcher.get(); }
    // Non-owning; nothing is drawn while it is null.
    void setRenderer(Renderer* renderer) { m_renderer = renderer; }
    Renderer* getRenderer() const { return m_renderer; }

    ~Director();

private:
    Director();
    void setNextScene();
    void updateWinSize();
    void teardown();

    std::unique_ptr<Scheduler> m_scheduler;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<EventDispatcher> m_eventDispatcher;
    Renderer* m_renderer = nullptr;
    Scene* m_runningScene = nullptr;
    Scene* m_nextScene = nullptr;
    bool m_sendCleanupToScene = false;
    std::vector<Scene*> m_sceneStack;
    Size m_frameSize{720, 1280};
    Size m_designSize{800, 1280};
    ResolutionPolicy m_policy = ResolutionPolicy::FIXED_HEIGHT;
    Size m_winSize{720, 1280};
    float m_frameScaleX = 1.f, m_frameScaleY = 1.f;
    double m_animationInterval = 1.0 / 60.0;
    bool m_animationStopped = false;
    bool m_displayStats = false;
    bool m_ending = false;
    double m_totalTime = 0.0;
    uint64_t m_totalFrames = 0;
};

}  // namespace eng
