#include "DesktopShell.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <optional>

#include <sys/resource.h>

#include "KeyMapping.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/BMFont.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/SdlMixerAudioBackend.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/View.h"

namespace eng {

namespace {

// A frame longer than this (a debugger stop, a suspended laptop) counts as
// this long, so actions do not jump and timers do not fire in a burst. Above
// the idle wait, so sleeping frames keep their time.
constexpr float kMaxFrameStep = 0.5f;
// How long an idle window sleeps at most before it looks at the clock again.
constexpr double kIdleWaitSeconds = 0.25;
constexpr Uint32 kIdleWaitMs = 250;
constexpr double kTimeEpsilon = 1e-6;
// While only endless loops move (a pulsing button, an idle character, the
// map's decorations) and the player has left the game alone this long, frames
// come at the calmer rate below, every fourth of a 60 Hz screen's: such loops
// read the same at it (the map's drifting sweets step a few pixels a frame),
// and a waiting game costs a quarter of the CPU. Any input brings back the full rate.
constexpr double kCalmAfterSeconds = 1.0;
constexpr double kCalmFrameInterval = 1.0 / 15.0;

// How often --stats puts new figures in the window title.
constexpr double kStatsPeriod = 1.0;

double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double secondsSince(uint64_t start) {
    return double(SDL_GetPerformanceCounter() - start) / double(SDL_GetPerformanceFrequency());
}

std::string datedScreenshotName() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char name[64];
    std::strftime(name, sizeof name, "screenshot-%Y%m%d-%H%M%S.png", &local);
    return name;
}

}  // namespace

DesktopShell::DesktopShell(Application& app, const DesktopOptions& options) : m_app(app), m_options(options) {}

DesktopShell::~DesktopShell() {
    Director::getInstance()->setRenderer(nullptr);
    m_app.m_renderer = nullptr;
    if (!m_sdlReady) return;
    releaseEngine();
    m_gamepads.reset();
    m_renderer.reset();
    if (m_window) {
        savePlacement();
        SDL_DestroyWindow(m_window);
    }
    IMG_Quit();
    SDL_Quit();
}

void releaseEngineResources() {
    // The texture loader posts to the director's scheduler: it stops before
    // the director goes, or a load finishing at exit lands on a freed one.
    TextureCache::reset();
    Director::reset();
    for (int i = 0; i < 16 && AutoreleasePool::getInstance().size() > 0; ++i) AutoreleasePool::getInstance().clear();
    SpriteFrameCache::reset();
    TextureCache::reset();
    Label::purgeCachedFonts();
    BMFont::purgeCache();
    AudioEngine::reset();
}

// Everything the game built goes while SDL is still up.
void DesktopShell::releaseEngine() { releaseEngineResources(); }

int DesktopShell::run() {
    // Gamepads and sound start after the first frame is up: looking for
    // devices and opening the sound card cost more than drawing it.
    Uint32 sdlFlags = SDL_INIT_EVENTS | SDL_INIT_TIMER;
    if (m_options.headless) {
        // Headless needs neither a display nor a sound card: draw into a
        // surface, and let the mixer run on SDL's silent dummy driver.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    } else {
        sdlFlags |= SDL_INIT_VIDEO;
    }
    if (SDL_Init(sdlFlags) != 0) {
        warn("Desktop: SDL did not start: %s", SDL_GetError());
        return 1;
    }
    m_sdlReady = true;
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    // A level opened at launch asks for its music while it is built.
    const bool soundFirst = m_options.level.has_value();
    if (soundFirst) startSound();

    if (!m_app.applicationDidFinishLaunching()) {
        warn("Desktop: the application did not launch");
        return 1;
    }
    if (!View::exists()) View::create("", Director::getInstance()->getFrameSize(), 1.f);
    if (!openOutput()) return 1;
    if (m_window) showFirstFrame();

    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) log("Desktop: no gamepads: %s", SDL_GetError());
    m_gamepads = std::make_unique<GamepadInput>([this](KeyCode key, bool pressed) { dispatchPadKey(key, pressed); });
    m_gamepads->openAttached();
    if (!soundFirst) startSound();

    loop();

    // Closing is the last trip to the background: the game saves what it keeps there.
    enterBackground();
    return m_exitCode;
}

void DesktopShell::startSound() { AudioEngine::getInstance()->setBackend(std::make_unique<SdlMixerAudioBackend>()); }

void DesktopShell::showFirstFrame() {
    // The first scene comes in and is drawn at once, without game time
    // passing: what it leaves for its later frames waits until it is seen.
    Director::getInstance()->mainLoop(0.f);
    m_drawnRevision = Node::sceneRevision();
    ++m_app.m_drawnFrames;
    m_renderer->present();
}

bool DesktopShell::openOutput() {
    View* view = View::getInstance();
    const Size frame = view->getFrameSize();
    if (m_options.headless) {
        m_renderer = SdlRenderer::createForSurface(int(frame.width), int(frame.height));
    } else {
        const float zoom = view->getFrameZoomFactor();
        m_window = createWindow(std::max(1, int(frame.width * zoom + 0.5f)), std::max(1, int(frame.height * zoom + 0.5f)));
        if (!m_window) {
            warn("Desktop: no window: %s", SDL_GetError());
            return false;
        }
        // GL only when asked for: without a GPU driver it is a slow software
        // rasteriser behind a library load and shader compiles, and SDL makes
        // the window again to give it GL. SDL's software renderer draws into
        // the window's own pixels, which lets a frame redraw only what changed.
        if (m_options.gl) m_renderer = SdlRenderer::createForWindow(m_window);
        if (!m_renderer) m_renderer = SdlRenderer::createForWindowSurface(m_window);
        if (!m_renderer && !m_options.gl) m_renderer = SdlRenderer::createForWindow(m_window);
        // Some video drivers show, hide and show a new window while creating
        // it; those events are stale and must not send the game to the background.
        SDL_PumpEvents();
        SDL_FlushEvent(SDL_WINDOWEVENT);
    }
    if (!m_renderer) return false;
    // The only renderer of the process: a picture's pixels live in it alone.
    m_renderer->setDropPixelsAfterUpload(true);
    m_renderer->setFrameSize(frame);
    m_viewRevision = view->getRevision();
    Director::getInstance()->setRenderer(m_renderer.get());
    m_app.m_renderer = m_renderer.get();
    const char* videoDriver = SDL_GetCurrentVideoDriver();
    if (m_window) log("Desktop: window pixels %s", SDL_GetPixelFormatName(SDL_GetWindowPixelFormat(m_window)));
    log("Desktop: %s renderer on %s, frame %gx%g", m_renderer->getBackendName().c_str(),
        m_options.headless ? "a surface" : (videoDriver ? videoDriver : "?"), frame.width, frame.height);
    return true;
}

void DesktopShell::loop() {
    Director* director = Director::getInstance();
    const bool limited = m_options.frames || m_options.seconds;
    double gameTime = 0.0;
    long frames = 0;
    uint64_t last = SDL_GetPerformanceCounter();

    while (!m_quit) {
        const uint64_t frameStart = SDL_GetPerformanceCounter();
        // Input may reach an action outside the manager; ask afresh each frame.
        m_motionRevision.reset();
        if (!pumpEvents()) break;

        if (View* view = View::getInstance(); view && view->getRevision() != m_viewRevision) {
            m_viewRevision = view->getRevision();
            if (m_window) SDL_SetWindowTitle(m_window, view->getTitle().c_str());
            m_renderer->setFrameSize(view->getFrameSize());
            m_forceDraw = true;
        }
        if (m_app.m_inBackground) {
            // Minimised: no frames at all until the window comes back.
            SDL_WaitEventTimeout(nullptr, int(kIdleWaitMs));
            last = SDL_GetPerformanceCounter();
            continue;
        }

        // The only place that reads the clock for the game: headless runs step
        // a fixed frame, the window steps what really passed.
        float dt = float(director->getAnimationInterval());
        if (!m_options.headless) {
            const uint64_t now = SDL_GetPerformanceCounter();
            dt = std::clamp(float(double(now - last) / double(SDL_GetPerformanceFrequency())), 0.f, kMaxFrameStep);
            last = now;
        }

        const bool lastFrame = (m_options.frames && frames + 1 >= *m_options.frames) ||
                               (m_options.seconds && gameTime + dt >= *m_options.seconds - kTimeEpsilon);
        std::string shotPath;
        bool optionShot = false;
        if (!m_app.m_pendingScreenshot.empty()) {
            shotPath = std::move(m_app.m_pendingScreenshot);
            m_app.m_pendingScreenshot.clear();
        } else if (!m_options.screenshotFile.empty() && !m_screenshotTaken) {
            const bool due = m_options.screenshotAfter
                                 ? gameTime + dt >= *m_options.screenshotAfter - kTimeEpsilon
                                 : (!limited || lastFrame);
            if (due) {
                shotPath = m_options.screenshotFile;
                optionShot = true;
            }
        }

        // Step without drawing, then draw only if the step changed something.
        director->setRenderer(nullptr);
        director->mainLoop(dt);
        director->setRenderer(m_renderer.get());
        gameTime += dt;
        ++frames;
        m_app.m_gameTime = gameTime;
        m_app.m_steppedFrames = uint64_t(frames);

        const bool draw = m_forceDraw || !shotPath.empty() || frameNeedsDrawing();
        if (draw) {
            if (m_forceDraw) m_renderer->invalidate();
            director->drawScene();
            m_drawnRevision = Node::sceneRevision();
            m_forceDraw = false;
            ++m_app.m_drawnFrames;
            if (!shotPath.empty()) {
                const bool saved = m_renderer->saveScreenshot(shotPath);
                if (saved) log("Desktop: screenshot %s", shotPath.c_str());
                if (optionShot) {
                    m_screenshotTaken = true;
                    if (!saved) m_exitCode = 2;
                }
            }
            if (!m_options.headless) m_renderer->present();
        }

        if (m_options.stats) {
            m_stats.busySeconds += secondsSince(frameStart);
            if (draw) {
                ++m_stats.drawn;
                m_stats.redrawnPixels += double(m_renderer->getRedrawnPixels());
            }
            showStats();
        }

        if (director->isEnding() || lastFrame) break;
        // A headless run without a limit is there for its screenshot.
        if (m_options.headless && !limited && m_screenshotTaken) break;
        if (!m_options.headless) {
            // How long until a run limit or a timed screenshot needs the clock.
            double deadline = -1;
            auto until = [&](const std::optional<double>& at) {
                if (at) deadline = deadline < 0 ? *at - gameTime : std::min(deadline, *at - gameTime);
            };
            until(m_options.seconds);
            if (!m_screenshotTaken && !m_options.screenshotFile.empty()) until(m_options.screenshotAfter);
            const bool busy = draw || m_options.frames || !m_app.m_pendingScreenshot.empty() ||
                              (!m_options.screenshotFile.empty() && !m_screenshotTaken && !m_options.screenshotAfter);
            m_sinceInput += dt;
            const bool calm = busy && !m_options.frames && !m_mouseDown && m_sinceInput >= kCalmAfterSeconds &&
                              actionMotion().onlyIdle &&
                              !dynamic_cast<TransitionFade*>(director->getRunningScene());
            waitForNextFrame(frameStart, busy, deadline, calm);
        }
    }
}

void DesktopShell::showStats() {
    const uint64_t now = SDL_GetPerformanceCounter();
    if (!m_stats.since) {
        m_stats = Stats{};
        m_stats.since = now;
        m_stats.cpuAtStart = processCpuSeconds();
        return;
    }
    const double elapsed = double(now - m_stats.since) / double(SDL_GetPerformanceFrequency());
    if (elapsed < kStatsPeriod) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer->getSdlRenderer(), &w, &h);
    const double cpu = processCpuSeconds();
    const double perFrame = m_stats.drawn ? m_stats.busySeconds / double(m_stats.drawn) : 0.0;
    const double area = m_stats.drawn && w > 0 && h > 0
                            ? m_stats.redrawnPixels / (double(m_stats.drawn) * double(w) * double(h))
                            : 0.0;
    char text[160];
    std::snprintf(text, sizeof text, " | %.0f fps, %.1f ms a frame, CPU %.1f %%, redrawn %.0f %%",
                  double(m_stats.drawn) / elapsed, perFrame * 1000.0, (cpu - m_stats.cpuAtStart) / elapsed * 100.0,
                  area * 100.0);
    View* view = View::getInstance();
    if (m_window && view) SDL_SetWindowTitle(m_window, (view->getTitle() + text).c_str());
    m_stats = Stats{};
    m_stats.since = now;
    m_stats.cpuAtStart = cpu;
}

bool DesktopShell::frameNeedsDrawing() {
    if (Node::sceneRevision() != m_drawnRevision) return true;
    if (actionMotion().any) return true;
    return dynamic_cast<TransitionFade*>(Director::getInstance()->getRunningScene()) != nullptr;
}

const ActionManager::Motion& DesktopShell::actionMotion() {
    if (m_motionRevision != ActionManager::getRevision()) {
        m_motion = Director::getInstance()->getActionManager()->motion();
        m_motionRevision = ActionManager::getRevision();
    }
    return m_motion;
}

void DesktopShell::waitForNextFrame(uint64_t frameStart, bool busy, double deadline, bool calm) {
    Director* director = Director::getInstance();
    double interval = director->getAnimationInterval();
    if (calm) {
        // Idle loops come at the calm rate, or as their next change is due
        // when that is later (a frame animation's next picture). A timer, a
        // deadline or the player wakes the loop sooner.
        double quiet = std::min(actionMotion().quietFor, kIdleWaitSeconds);
        const double timer = director->getScheduler()->getTimeToNextTimer();
        if (timer >= 0) quiet = std::min(quiet, timer);
        if (deadline >= 0) quiet = std::min(quiet, deadline);
        interval = std::max({kCalmFrameInterval, interval, quiet});
    }
    double next = busy ? 0.0 : director->getScheduler()->getTimeToNextTimer();
    if (next == 0.0) {
        // Drawing, or a per-frame update runs: keep the frame rate. Vsync
        // usually did the waiting already inside present(). A calm frame
        // wakes early for the player.
        const double remaining = interval - secondsSince(frameStart);
        if (remaining > 0.001) {
            // Rounded up: waking a little early would step to a frame that shows no change yet.
            if (calm) SDL_WaitEventTimeout(nullptr, int(std::ceil(remaining * 1000.0)));
            else SDL_Delay(Uint32(remaining * 1000.0));
        }
        return;
    }
    // Nothing moves: sleep until the next timer is due, a deadline comes, or
    // the player does something, but look at the clock now and then.
    double wait = next < 0 ? kIdleWaitSeconds : std::min(next, kIdleWaitSeconds);
    if (deadline >= 0) wait = std::min(wait, deadline);
    wait = std::max(wait, interval) - secondsSince(frameStart);
    if (wait > 0) SDL_WaitEventTimeout(nullptr, int(std::ceil(wait * 1000.0)));
}

bool DesktopShell::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: m_quit = true; break;
            case SDL_WINDOWEVENT: handleWindowEvent(e.window); break;
            case SDL_APP_WILLENTERBACKGROUND: enterBackground(); break;
            case SDL_APP_DIDENTERFOREGROUND: enterForeground(); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION: handleMouse(e); break;
            case SDL_MOUSEWHEEL: handleWheel(e.wheel); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: handleKey(e.key); break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET: m_forceDraw = true; break;
            default: m_gamepads->handle(e); break;
        }
    }
    return !m_quit;
}

void DesktopShell::handleWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: enterBackground(); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_EXPOSED: {
            const Uint32 flags = m_window ? SDL_GetWindowFlags(m_window) : 0;
            if (!(flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN))) enterForeground();
            m_forceDraw = true;
            break;
        }
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            m_forceDraw = true;
            notePlacement();
            break;
        case SDL_WINDOWEVENT_MOVED: notePlacement(); break;
        // Losing focus alone keeps the game running, as desktop players expect;
        // only a finger held down is let go.
        case SDL_WINDOWEVENT_FOCUS_LOST: cancelTouch(); break;
        case SDL_WINDOWEVENT_LEAVE:
            if (m_window && !(SDL_GetWindowFlags(m_window) & SDL_WINDOW_MOUSE_CAPTURE)) cancelTouch();
            break;
        case SDL_WINDOWEVENT_CLOSE: m_quit = true; break;
        default: break;
    }
}

Vec2 DesktopShell::windowToDesign(int x, int y) const {
    int windowW = 1, windowH = 1, outW = 1, outH = 1;
    if (m_window) SDL_GetWindowSize(m_window, &windowW, &windowH);
    SDL_GetRendererOutputSize(m_renderer->getSdlRenderer(), &outW, &outH);
    if (!m_window) {
        windowW = outW;
        windowH = outH;
    }
    // Window points -> output pixels (they differ on HiDPI screens) -> frame -> design.
    const Vec2 output(float(x) * float(outW) / float(std::max(windowW, 1)),
                      float(y) * float(outH) / float(std::max(windowH, 1)));
    return Director::getInstance()->convertFrameToDesign(m_renderer->getLetterbox().outputToFrame(output));
}

void DesktopShell::handleMouse(const SDL_Event& e) {
    if (m_app.m_inBackground) return;
    m_sinceInput = 0;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT || m_mouseDown) return;
            m_mouseDown = true;
            m_lastTouch = windowToDesign(e.button.x, e.button.y);
            dispatcher->dispatchTouchBegan(0, m_lastTouch);
            break;
        case SDL_MOUSEMOTION: {
            if (!m_mouseDown) return;
            if (!(e.motion.state & SDL_BUTTON_LMASK)) {
                // The release happened where we could not see it.
                cancelTouch();
                return;
            }
            const Vec2 p = windowToDesign(e.motion.x, e.motion.y);
            if (p == m_lastTouch) return;
            m_lastTouch = p;
            dispatcher->dispatchTouchMoved(0, p);
            break;
        }
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT || !m_mouseDown) return;
            m_mouseDown = false;
            m_lastTouch = windowToDesign(e.button.x, e.button.y);
            dispatcher->dispatchTouchEnded(0, m_lastTouch);
            break;
        default: break;
    }
}

void DesktopShell::handleWheel(const SDL_MouseWheelEvent& e) {
    if (m_app.m_inBackground) return;
    m_sinceInput = 0;
    const float flip = e.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    Director::getInstance()->getEventDispatcher()->dispatchMouseScroll(windowToDesign(x, y), flip * float(e.x),
                                                                       flip * float(e.y));
}

void DesktopShell::cancelTouch() {
    if (!m_mouseDown) return;
    m_mouseDown = false;
    Director::getInstance()->getEventDispatcher()->dispatchTouchCancelled(0, m_lastTouch);
}

void DesktopShell::handleKey(const SDL_KeyboardEvent& e) {
    if (m_app.m_inBackground || e.repeat) return;
    m_sinceInput = 0;
    if (handleWindowKey(e)) return;
    const bool pressed = e.type == SDL_KEYDOWN;
    if (pressed && e.keysym.sym == SDLK_F12) m_app.requestScreenshot(datedScreenshotName());
    Director::getInstance()->getEventDispatcher()->dispatchKey(keyCodeFromSdl(e.keysym.sym), pressed);
}

void DesktopShell::dispatchPadKey(KeyCode key, bool pressed) {
    if (m_app.m_inBackground) return;
    m_sinceInput = 0;
    Director::getInstance()->getEventDispatcher()->dispatchKey(key, pressed);
}

void DesktopShell::enterBackground() {
    if (m_app.m_inBackground) return;
    cancelTouch();
    if (m_gamepads) m_gamepads->releaseAll();
    m_app.m_inBackground = true;
    m_app.applicationDidEnterBackground();
    Director::getInstance()->stopAnimation();
    AudioEngine::getInstance()->pauseAll();
}

void DesktopShell::enterForeground() {
    if (!m_app.m_inBackground) return;
    m_app.m_inBackground = false;
    AudioEngine::getInstance()->resumeAll();
    m_app.applicationWillEnterForeground();
    Director::getInstance()->startAnimation();
    m_forceDraw = true;
}

}  // namespace eng
