// What desktop players expect of the shell beyond mouse and keys: gamepads
// (through SDL's virtual joystick, plugged in while the game runs), fullscreen
// on F11 and Alt+Enter, and a window that keeps its size and place between
// runs without ever opening off every screen.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/View.h"
#include "platform/WindowSettings.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Runs a plain scene with a key recorder; `onFrame` is called at the start of
// every frame with its number (from 1).
class HabitsApp : public Application {
public:
    std::function<void(int)> onFrame;
    std::vector<std::string> keys;

    bool applicationDidFinishLaunching() override {
        View::create("Test", Size(720, 1280), 0.5f);
        Director::getInstance()->setDesignResolutionSize(720, 1280, ResolutionPolicy::FIXED_HEIGHT);
        Director::getInstance()->runWithScene(Scene::create());
        auto* keyboard = EventListenerKeyboard::create();
        keyboard->onKeyPressed = [this](KeyCode k, Event*) { keys.push_back("+" + std::to_string(int(k))); };
        keyboard->onKeyReleased = [this](KeyCode k, Event*) { keys.push_back("-" + std::to_string(int(k))); };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(keyboard, -1);
        Director::getInstance()->getScheduler()->scheduleUpdate(
            [this](float) {
                if (onFrame) onFrame(++m_frame);
            },
            this, 0, false);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

private:
    int m_frame = 0;
};

std::string press(KeyCode k) { return "+" + std::to_string(int(k)); }
std::string release(KeyCode k) { return "-" + std::to_string(int(k)); }

class DesktopHabitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        // The dummy window never has focus; a real desktop gives it.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        resetEngineSingletons();
    }
    void TearDown() override { resetEngineSingletons(); }
};

void keyEvent(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
}

}  // namespace

TEST_F(DesktopHabitsTest, APadPluggedInWhilePlayingIsTheArrowsEnterBackAndBoosterKeys) {
    HabitsApp app;
    SDL_Joystick* pad = nullptr;
    auto button = [&](SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(pad, b, down); };
    auto stick = [&](SDL_GameControllerAxis a, Sint16 v) { SDL_JoystickSetVirtualAxis(pad, a, v); };
    app.onFrame = [&](int frame) {
        switch (frame) {
            case 2: {
                const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                            SDL_CONTROLLER_BUTTON_MAX, 0);
                ASSERT_GE(index, 0) << SDL_GetError();
                pad = SDL_JoystickOpen(index);
                ASSERT_TRUE(pad) << SDL_GetError();
                break;
            }
            case 4: button(SDL_CONTROLLER_BUTTON_A, true); break;
            case 5: button(SDL_CONTROLLER_BUTTON_A, false); break;
            case 6: button(SDL_CONTROLLER_BUTTON_B, true); break;
            case 7: button(SDL_CONTROLLER_BUTTON_B, false); break;
            case 8: button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true); break;
            case 9: button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false); break;
            case 10: button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true); break;
            case 11: button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false); break;
            case 12: button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true); break;
            case 13: button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false); break;
            // The stick: a small nudge is nothing, a push is one press however
            // far it goes, and it lets go only near the middle.
            case 14: stick(SDL_CONTROLLER_AXIS_LEFTY, 6000); break;
            case 15: stick(SDL_CONTROLLER_AXIS_LEFTY, 20000); break;
            case 16: stick(SDL_CONTROLLER_AXIS_LEFTY, 32767); break;
            case 17: stick(SDL_CONTROLLER_AXIS_LEFTY, 12000); break;
            case 18: stick(SDL_CONTROLLER_AXIS_LEFTY, 0); break;
            case 19: stick(SDL_CONTROLLER_AXIS_LEFTX, -30000); break;
            // Pulled out with the stick pushed: the arrow is let go.
            case 21:
                SDL_JoystickClose(pad);
                SDL_JoystickDetachVirtual(0);
                break;
            default: break;
        }
    };
    DesktopOptions o;
    o.headless = true;
    o.frames = 25;
    ASSERT_EQ(app.run(o), 0);
    EXPECT_EQ(app.keys, (std::vector<std::string>{
                            press(KeyCode::KEY_ENTER), release(KeyCode::KEY_ENTER),
                            press(KeyCode::KEY_BACK), release(KeyCode::KEY_BACK),
                            press(KeyCode::KEY_LEFT_ARROW), release(KeyCode::KEY_LEFT_ARROW),
                            press(KeyCode::KEY_PG_DOWN), release(KeyCode::KEY_PG_DOWN),
                            press(KeyCode::KEY_PG_UP), release(KeyCode::KEY_PG_UP),
                            press(KeyCode::KEY_DOWN_ARROW), release(KeyCode::KEY_DOWN_ARROW),
                            press(KeyCode::KEY_LEFT_ARROW), release(KeyCode::KEY_LEFT_ARROW),
                        }));
}

TEST_F(DesktopHabitsTest, FullscreenKeysAreTheWindowsAndThePlaceIsKeptBetweenRuns) {
    const std::string settings = windowSettingsPath();
    fs::remove(settings);
    HabitsApp first;
    first.onFrame = [&](int frame) {
        if (frame == 2) keyEvent(SDLK_F11);
    };
    DesktopOptions o;
    o.frames = 5;
    ASSERT_EQ(first.run(o), 0);
    EXPECT_TRUE(first.keys.empty()) << "F11 is the window's, not the game's";
    std::optional<WindowPlacement> saved = readWindowPlacement(settings);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->fullscreen);
    // The 720 x 1280 frame at zoom 0.5.
    EXPECT_EQ(saved->width, 360);
    EXPECT_EQ(saved->height, 640);

    // Started fullscreen, Alt+Enter makes it a window again; plain Enter is the game's.
    resetEngineSingletons();
    HabitsApp second;
    second.onFrame = [&](int frame) {
        if (frame == 2) keyEvent(SDLK_RETURN, KMOD_LALT);
        if (frame == 3) keyEvent(SDLK_RETURN);
    };
    ASSERT_EQ(second.run(o), 0);
    EXPECT_EQ(second.keys, (std::vector<std::string>{press(KeyCode::KEY_ENTER), release(KeyCode::KEY_ENTER)}));
    saved = readWindowPlacement(settings);
    ASSERT_TRUE(saved);
    EXPECT_FALSE(saved->fullscreen);
    EXPECT_EQ(saved->width, 360);

    // Left on a screen that is gone: it opens on the one there is, and is kept there.
    ASSERT_TRUE(writeWindowPlacement(settings, {5000, -3000, 400, 700, false}));
    resetEngineSingletons();
    HabitsApp third;
    ASSERT_EQ(third.run(o), 0);
    saved = readWindowPlacement(settings);
    ASSERT_TRUE(saved);
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Rect screen{};
    SDL_GetDisplayBounds(0, &screen);
    SDL_Quit();
    EXPECT_EQ(saved->width, 400);
    EXPECT_EQ(saved->height, std::min(700, screen.h));
    EXPECT_GE(saved->x, screen.x);
    EXPECT_GE(saved->y, screen.y);
    EXPECT_LE(saved->x + saved->width, screen.x + screen.w);
    fs::remove(settings);
}

TEST(WindowSettings, PlacesOffEveryScreenComeBackOntoTheFirst) {
    const std::vector<ScreenArea> screens = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    const struct {
        WindowPlacement saved;
        int x, y, width, height;
    } cases[] = {
        {{100, 100, 504, 896}, 100, 100, 504, 896},       // on the first screen
        {{2000, 50, 504, 896}, 2000, 50, 504, 896},       // on the second
        {{1900, 40, 504, 896}, 1900, 40, 504, 896},       // across both
        {{-440, 10, 504, 896}, -440, 10, 504, 896},       // mostly off, its top still grabbable
        {{-500, 10, 504, 896}, 708, 92, 504, 896},        // a sliver only: back on the first, centred
        {{100, -40, 504, 896}, 708, 92, 504, 896},        // title bar above the top
        {{3300, 200, 504, 896}, 708, 92, 504, 896},       // right of everything (a screen unplugged)
        {{0, 0, 2500, 1400}, 0, 0, 2500, 1400},           // larger than a screen but reachable
        {{5000, 5000, 2500, 1400}, 0, 0, 1920, 1080},     // lost and too large: shrunk to fit
    };
    for (const auto& c : cases) {
        const WindowPlacement p = placeOnScreens(c.saved, screens);
        EXPECT_EQ((std::vector<int>{p.x, p.y, p.width, p.height}), (std::vector<int>{c.x, c.y, c.width, c.height}))
            << c.saved.x << "," << c.saved.y;
    }
}

TEST(WindowSettings, ReadsBackWhatItWroteAndRefusesBrokenFiles) {
    const fs::path dir = fs::temp_directory_path() / ("osr-window-" + std::to_string(getpid()));
    const std::string path = (dir / "sub" / "window.ini").string();
    ASSERT_TRUE(writeWindowPlacement(path, {-20, 30, 640, 900, true}));
    const auto back = readWindowPlacement(path);
    ASSERT_TRUE(back);
    EXPECT_EQ((std::vector<int>{back->x, back->y, back->width, back->height, back->fullscreen}),
              (std::vector<int>{-20, 30, 640, 900, 1}));

    for (const char* broken : {"", "width=640\n", "width=abc\nheight=900\n", "width=10\nheight=900\n",
                               "width=640\nheight=99999999\n", "\x01\x02garbage"}) {
        { std::ofstream(path) << broken; }
        EXPECT_FALSE(readWindowPlacement(path)) << broken;
    }
    EXPECT_FALSE(readWindowPlacement((dir / "missing.ini").string()));
    fs::remove_all(dir);
}
