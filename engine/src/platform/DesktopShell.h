// The desktop main loop behind Application::run: SDL set-up and tear-down,
// event handling, frame pacing and idle frames, screenshots and run limits.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "GamepadInput.h"
#include "WindowSettings.h"
#include "engine/Action.h"
#include "engine/Application.h"
#include "engine/SdlRenderer.h"
#include "engine/Types.h"

namespace eng {

class DesktopShell {
public:
    DesktopShell(Application& app, const DesktopOptions& options);
    ~DesktopShell();
    int run();

private:
    bool openOutput();
    // The sound backend the game plays through (silent SDL when there is no card).
    void startSound();
    // Shows the first scene in the window before the rest of the start-up.
    void showFirstFrame();
    // Frees what the game left in the engine, so an exit leaves no leaks behind.
    void releaseEngine();
    void loop();
    // One pass over the event queue; false when the window closed.
    bool pumpEvents();
    void handleWindowEvent(const SDL_WindowEvent& e);
    void handleMouse(const SDL_Event& e);
    void handleKey(const SDL_KeyboardEvent& e);
    void handleWheel(const SDL_MouseWheelEvent& e);
    // A gamepad's button or stick, as the key it stands for.
    void dispatchPadKey(KeyCode key, bool pressed);

    // The window's own habits (DesktopWindow.cpp): its remembered place and
    // size, and fullscreen.
    SDL_Window* createWindow(int width, int height);
    // F11 and Alt+Enter: answers whether the key was the window's, not the game's.
    bool handleWindowKey(const SDL_KeyboardEvent& e);
    void toggleFullscreen();
    // Notes where the window is while it is a normal one (not fullscreen, maximised or minimised).
    void notePlacement();
    void savePlacement();
    void enterBackground();
    void enterForeground();
    void cancelTouch();
    Vec2 windowToDesign(int x, int y) const;
    // Whether the coming frame has to be drawn (something changed or moves).
    bool frameNeedsDrawing();
    // What the actions ask of the screen. The loop asks up to three times a
    // frame and walking every action is not free, so the answer is kept for
    // as long as nothing in the action manager moved on.
    const ActionManager::Motion& actionMotion();
    void takeScreenshot(const std::string& path);
    // --stats: frames drawn, time and CPU a frame, and the share of the
    // window drawn again, put in the window's title once a second.
    void showStats();
    // Sleeps until the next frame is due; an idle one (`busy` false) until the
    // next timer, the deadline (seconds of game time, < 0 for none) or an event.
    // A `calm` one (only idle loops move) at the calm frame rate, or later
    // when none of them changes before.
    void waitForNextFrame(uint64_t frameStart, bool busy, double deadline, bool calm);

    Application& m_app;
    const DesktopOptions& m_options;
    bool m_sdlReady = false;
    SDL_Window* m_window = nullptr;
    std::unique_ptr<SdlRenderer> m_renderer;
    std::unique_ptr<GamepadInput> m_gamepads;
    WindowPlacement m_placement;
    unsigned m_viewRevision = 0;

    bool m_quit = false;
    bool m_mouseDown = false;
    Vec2 m_lastTouch;
    double m_sinceInput = 0;  // seconds of game time since the last mouse or key event
    bool m_forceDraw = true;
    uint64_t m_drawnRevision = 0;
    ActionManager::Motion m_motion;
    std::optional<uint64_t> m_motionRevision;  // of the manager when m_motion was worked out
    bool m_screenshotTaken = false;
    int m_exitCode = 0;

    struct Stats {
        uint64_t since = 0;
        double cpuAtStart = 0;
        double busySeconds = 0;  // stepping and drawing, without the waits
        long drawn = 0;
        double redrawnPixels = 0;
    } m_stats;
};

}  // namespace eng
