// The desktop shell driving a small application: headless runs, limits,
// screenshots, idle frames, and (on SDL's offscreen video driver) the mouse as
// the touch and minimising as the background.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "EngineTest.h"
#include "engine/View.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Stands in for a game: it writes each lifecycle callback into calls in the order they arrive, and
// a test supplies the launch body through onLaunch.
class RecordingApp : public Application {
public:
    std::function<bool()> onLaunch;
    std::vector<std::string> calls;
    bool applicationDidFinishLaunching() override {
        calls.push_back("launch");
        // Without an onLaunch the launch counts as a success; a false result makes run() return
        // non-zero before any frame is stepped.
        return onLaunch ? onLaunch() : true;
    }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
};

// Fills its content with one colour the test can change.
class Swatch : public Node {
public:
    static Swatch* create(const Size& size, Color4B color) {
        auto* s = new Swatch();
        s->init();
        s->setContentSize(size);
        s->color = color;
        s->autorelease();
        return s;
    }
    // Assigning the field alone would go unnoticed, because frames in which nothing changed are
    // not drawn; markDirty() is what gets the new colour onto the screen.
    void setSwatchColor(Color4B c) {
        color = c;
        markDirty();
    }
    void draw(Renderer& renderer, const AffineTransform& t) override {
        const Size& s = getContentSize();
        Quad q;
        // Corners go bottom-left, bottom-right, top-left, top-right, each passed through the
        // node's transform. The second pair is the texture coordinate, with v running opposite to
        // y; it has no visible effect here, as the quad has no texture.
        q.v[0] = {t.apply({0, 0}), {0, 1}};
        q.v[1] = {t.apply({s.width, 0}), {1, 1}};
        q.v[2] = {t.apply({0, s.height}), {0, 0}};
        q.v[3] = {t.apply({s.width, s.height}), {1, 0}};
        renderer.drawQuad(nullptr, q, color, BlendMode::Alpha);
    }
    Color4B color;
};

class ApplicationTest : public ::testing::Test {
protected:
    // The variables must be in place before run() starts SDL, and the final 1 overrides whatever
    // the caller's environment holds. The process id in the folder name keeps test processes
    // running side by side apart.
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // GL through EGL works too, but the software path keeps leak checks clean.
        setenv("SDL_RENDER_DRIVER", "software", 1);
        resetEngineSingletons();
        dir = fs::temp_directory_path() / ("osr-app-" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        resetEngineSingletons();
        fs::remove_all(dir);
    }
    // A 72 x 128 frame with one swatch filling it.
    std::function<bool()> swatchScene(Color4B color, Swatch** out = nullptr) {
        // Captures by value because the returned function runs later, inside run(), when the
        // parameters are gone. The variable behind out is filled only at launch, so it must
        // outlive the run and must not be read before then.
        return [=] {
            View::create("Test", Size(72, 128), 1.f);
            Director::getInstance()->setDesignResolutionSize(72, 128, ResolutionPolicy::FIXED_HEIGHT);
            Scene* scene = Scene::create();
            Swatch* swatch = Swatch::create(Size(72, 128), color);
            scene->addChild(swatch);
            if (out) *out = swatch;
            Director::getInstance()->runWithScene(scene);
            return true;
        };
    }
    // Sets no limit on the run, so each test adds its own frames or seconds.
    static DesktopOptions headless() {
        DesktopOptions o;
        o.headless = true;
        return o;
    }
    fs::path dir;
};

// Reads one pixel, counting y from the top row. A file that can't be loaded gives all zeroes,
// which fails the checks for a channel of 200 instead of crashing.
Color4B pixelOf(const fs::path& png, int x, int y) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return {0, 0, 0, 0};
    // Converting to RGBA32 puts the bytes in r, g, b, a order whatever format the PNG was loaded
    // in, so the offsets below hold.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    // Rows are stepped by pitch, not by width * 4, since a surface may pad its rows. For (36, 64)
    // the offset is 64 * pitch + 144 bytes.
    const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    const Color4B c(p[0], p[1], p[2], p[3]);
    SDL_FreeSurface(s);
    return c;
}

}  // namespace

TEST_F(ApplicationTest, HeadlessRunStepsFixedFramesAndSavesOnTheWayOut) {
    RecordingApp app;
    app.onLaunch = swatchScene(Color4B(0, 128, 0, 255));
    DesktopOptions o = headless();
    o.frames = 5;
    EXPECT_EQ(app.run(o), 0);
    // Nothing minimised the app: the background call comes from the end of the run, which gives a
    // game its chance to save.
    EXPECT_EQ(app.calls, (std::vector<std::string>{"launch", "background"}));
    EXPECT_EQ(app.getSteppedFrameCount(), 5u);
    EXPECT_NEAR(app.getGameTime(), 5.0 / 60.0, 1e-5);

    RecordingApp timed;
    timed.onLaunch = swatchScene(Color4B(0, 128, 0, 255));
    // The fixture resets the engine only between tests, so a second run within one test needs a
    // fresh Director first.
    Director::reset();
    // The limit of 5 frames has to go, or it would still apply beside the limit in seconds. Half a
    // second at 60 steps a second then makes 30 frames.
    o.frames.reset();
    o.seconds = 0.5;
    EXPECT_EQ(timed.run(o), 0);
    EXPECT_EQ(timed.getSteppedFrameCount(), 30u);
}

TEST_F(ApplicationTest, AFailedLaunchEndsTheProgramWithoutAFrame) {
    RecordingApp app;
    app.onLaunch = [] { return false; };
    DesktopOptions o = headless();
    o.frames = 5;
    EXPECT_NE(app.run(o), 0);
    EXPECT_EQ(app.getSteppedFrameCount(), 0u);
}

TEST_F(ApplicationTest, DirectorEndStopsTheLoopAfterThatFrame) {
    RecordingApp app;
    const auto scene = swatchScene(Color4B(0, 0, 0, 255));
    app.onLaunch = [&] {
        scene();
        // Interval 0.1 s, no repeats, no delay, not paused: it fires once. Five frames reach only
        // 0.083 s and the sixth reaches 0.1 s.
        Director::getInstance()->getScheduler()->schedule([](float) { Director::getInstance()->end(); }, &app,
                                                          0.1f, 0, 0.f, false, "end");
        return true;
    };
    DesktopOptions o = headless();
    // Far above the 6 frames expected, so a count of 100 would show that end() had been ignored.
    o.frames = 100;
    EXPECT_EQ(app.run(o), 0);
    EXPECT_EQ(app.getSteppedFrameCount(), 6u);  // the timer fires on the frame that crosses 0.1 s
}

TEST_F(ApplicationTest, ScreenshotShowsTheFrameAtTheRequestedGameTime) {
    RecordingApp app;
    Swatch* swatch = nullptr;
    const auto scene = swatchScene(Color4B(200, 0, 0, 255), &swatch);
    app.onLaunch = [&] {
        scene();
        // Turns green half a second in; the shot at 0.25 s must still be red.
        swatch->scheduleOnce([&](float) { swatch->setSwatchColor(Color4B(0, 200, 0, 255)); }, 0.5f, "green");
        return true;
    };
    DesktopOptions o = headless();
    o.seconds = 1;
    o.screenshotFile = (dir / "early.png").string();
    o.screenshotAfter = 0.25;
    ASSERT_EQ(app.run(o), 0);
    // The middle of the 72 x 128 frame, well inside the swatch.
    const Color4B early = pixelOf(dir / "early.png", 36, 64);
    EXPECT_EQ(early.r, 200);
    EXPECT_EQ(early.g, 0);

    // Without --after the shot is the last frame of the run.
    RecordingApp late;
    Director::reset();
    // The copied function still refers to this test's scene and swatch variables. Launching it
    // again builds a new swatch and overwrites the pointer, which is stale between the reset and
    // that launch.
    late.onLaunch = app.onLaunch;
    o.screenshotFile = (dir / "late.png").string();
    o.screenshotAfter.reset();
    ASSERT_EQ(late.run(o), 0);
    EXPECT_EQ(pixelOf(dir / "late.png", 36, 64).g, 200);
}

TEST_F(ApplicationTest, IdleFramesAreSteppedButNotDrawn) {
    RecordingApp still;
    still.onLaunch = swatchScene(Color4B(0, 0, 255, 255));
    DesktopOptions o = headless();
    o.frames = 60;
    ASSERT_EQ(still.run(o), 0);
    EXPECT_EQ(still.getSteppedFrameCount(), 60u);
    // The first picture has to be drawn, and one more is tolerated; the remaining frames change
    // nothing.
    EXPECT_LE(still.getDrawnFrameCount(), 2u);

    // Something that changes every frame is drawn every frame.
    RecordingApp moving;
    Director::reset();
    Swatch* swatch = nullptr;
    const auto scene = swatchScene(Color4B(0, 0, 255, 255), &swatch);
    moving.onLaunch = [&] {
        scene();
        // An interval of 0 runs the callback on every frame. Moving the node is enough to have it
        // redrawn, with no call to markDirty() here.
        swatch->schedule([&](float) { swatch->setPositionX(swatch->getPositionX() + 1); }, 0.f, "move");
        return true;
    };
    ASSERT_EQ(moving.run(o), 0);
    EXPECT_GE(moving.getDrawnFrameCount(), 59u);
}

TEST_F(ApplicationTest, MouseIsTheTouchKeysPassAndMinimisingIsTheBackground) {
    RecordingApp app;
    std::vector<std::string> touches;
    int frame = 0;
    // SDL copies the event into its queue, so passing the address of a local is fine. The loop
    // picks it up after the update that pushed it.
    auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
    auto mouse = [&](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so motion and button events must be filled through their own
        // members. The state mask marks the motion as a drag with the left button held.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        push(e);
    };
    auto key = [&](SDL_Keycode sym) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        push(e);
        e.type = SDL_KEYUP;
        push(e);
    };
    std::vector<KeyCode> keys;
    auto window = [&](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        push(e);
    };
    app.onLaunch = [&] {
        // 720 x 1280 shown at zoom 0.5: a 360 x 640 window.
        View::create("Test", Size(720, 1280), 0.5f);
        Director::getInstance()->setDesignResolutionSize(720, 1280, ResolutionPolicy::FIXED_HEIGHT);
        Director::getInstance()->runWithScene(Scene::create());
        auto* listener = EventListenerTouchOneByOne::create();
        // The listeners copy note, because it is a local of the launch function and touches arrive
        // after that has returned. The copies still write to the test's own touches vector.
        auto note = [&](const char* what, Touch* t) {
            touches.push_back(std::string(what) + " " + std::to_string(int(t->getLocation().x)) + "," +
                              std::to_string(int(t->getLocation().y)));
        };
        listener->onTouchBegan = [=](Touch* t, Event*) {
            note("began", t);
            // Returning true claims the touch; without it the later moved, ended and cancelled
            // calls would not reach this listener.
            return true;
        };
        listener->onTouchMoved = [=](Touch* t, Event*) { note("moved", t); };
        listener->onTouchEnded = [=](Touch* t, Event*) { note("ended", t); };
        listener->onTouchCancelled = [=](Touch* t, Event*) { note("cancelled", t); };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, -1);
        auto* keyboard = EventListenerKeyboard::create();
        keyboard->onKeyPressed = [&](KeyCode k, Event*) { keys.push_back(k); };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(keyboard, -1);
        Director::getInstance()->getScheduler()->scheduleUpdate(
            [&](float) {
                // Counts before switching, so the first update is frame 1 and does nothing.
                // Spreading the input over frames lets each event be handled before the next is
                // pushed.
                switch (++frame) {
                    case 2: mouse(SDL_MOUSEBUTTONDOWN, 180, 160); break;
                    case 3: mouse(SDL_MOUSEMOTION, 90, 480); break;
                    case 4: mouse(SDL_MOUSEBUTTONUP, 90, 480); break;
                    case 5: mouse(SDL_MOUSEBUTTONDOWN, 0, 0); break;
                    // The button pressed in frame 5 is still down, so losing focus must cancel
                    // that touch. It must not count as going to the background.
                    case 6: window(SDL_WINDOWEVENT_FOCUS_LOST); break;
                    case 7:
                        // Both are pushed in one update, so the restore doesn't depend on frames
                        // being stepped while the window is minimised.
                        window(SDL_WINDOWEVENT_MINIMIZED);
                        window(SDL_WINDOWEVENT_RESTORED);
                        break;
                    case 8:
                        key(SDLK_ESCAPE);
                        key(SDLK_BACKSPACE);
                        key(SDLK_F12);
                        break;
                    default: break;
                }
            },
            &app, 0, false);
        return true;
    };
    // Not headless(): this run needs the window loop, which handles the mouse, keys and window
    // events.
    DesktopOptions o;
    o.frames = 10;
    // F12 saves into the working folder.
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    const int rc = app.run(o);
    // Restored before any check, because a failing ASSERT leaves the test at once and TearDown
    // deletes the folder.
    fs::current_path(before);
    ASSERT_EQ(rc, 0);
    // Window points are divided by the zoom and y is flipped: (180, 160) becomes 180 / 0.5 = 360
    // and (640 - 160) / 0.5 = 960. In the same way (90, 480) gives 180,320 and the top-left corner
    // gives 0,1280.
    EXPECT_EQ(touches, (std::vector<std::string>{"began 360,960", "moved 180,320", "ended 180,320", "began 0,1280",
                                                 "cancelled 0,1280"}));
    // The middle pair comes from minimising and restoring, the last background from the end of the
    // run.
    EXPECT_EQ(app.calls, (std::vector<std::string>{"launch", "background", "foreground", "background"}));
    // Escape reaches the game as the back key. F12 is passed on as well as saving the screenshot
    // counted below.
    EXPECT_EQ(keys, (std::vector<KeyCode>{KeyCode::KEY_BACK, KeyCode::KEY_BACKSPACE, KeyCode::KEY_F12}));
    int shots = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        shots += entry.path().filename().string().starts_with("screenshot-") && entry.path().extension() == ".png";
    EXPECT_EQ(shots, 1);
}
