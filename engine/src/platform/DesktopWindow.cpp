// The desktop window's habits: it opens where and as large as it was left,
// F11 and Alt+Enter switch it to fullscreen and back (the renderer letterboxes
// the frame either way), and a place no screen shows any more is given up.
#include <vector>

#include "DesktopShell.h"
#include "WindowSettings.h"
#include "engine/Log.h"
#include "engine/View.h"

namespace eng {

namespace {

std::vector<ScreenArea> screenAreas() {
    std::vector<ScreenArea> screens;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0)
            screens.push_back({r.x, r.y, r.w, r.h});
    }
    return screens;
}

}  // namespace

SDL_Window* DesktopShell::createWindow(int width, int height) {
    const std::optional<WindowPlacement> saved = readWindowPlacement(windowSettingsPath());
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (saved) {
        m_placement = placeOnScreens(*saved, screenAreas());
        x = m_placement.x;
        y = m_placement.y;
        width = m_placement.width;
        height = m_placement.height;
    } else {
        m_placement = {0, 0, width, height, false};
    }
    SDL_Window* window = SDL_CreateWindow(View::getInstance()->getTitle().c_str(), x, y, width, height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return nullptr;
    if (!saved) SDL_GetWindowPosition(window, &m_placement.x, &m_placement.y);
    if (m_placement.fullscreen && SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        m_placement.fullscreen = false;
    return window;
}

bool DesktopShell::handleWindowKey(const SDL_KeyboardEvent& e) {
    const SDL_Keycode key = e.keysym.sym;
    const bool altEnter = (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (e.keysym.mod & KMOD_ALT);
    if (key != SDLK_F11 && !altEnter) return false;
    // The release of the same keys is swallowed too, so the game never sees half of it.
    if (e.type == SDL_KEYDOWN) toggleFullscreen();
    return true;
}

void DesktopShell::toggleFullscreen() {
    if (!m_window) return;
    const bool fullscreen = !(SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (SDL_SetWindowFullscreen(m_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log("Desktop: fullscreen refused: %s", SDL_GetError());
        return;
    }
    m_placement.fullscreen = fullscreen;
    if (!fullscreen) {
        // Back to the size and place it had before.
        SDL_SetWindowSize(m_window, m_placement.width, m_placement.height);
        SDL_SetWindowPosition(m_window, m_placement.x, m_placement.y);
    }
    m_forceDraw = true;
}

void DesktopShell::notePlacement() {
    if (!m_window) return;
    const Uint32 flags = SDL_GetWindowFlags(m_window);
    if (flags & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN))
        return;
    SDL_GetWindowPosition(m_window, &m_placement.x, &m_placement.y);
    SDL_GetWindowSize(m_window, &m_placement.width, &m_placement.height);
}

void DesktopShell::savePlacement() {
    notePlacement();
    writeWindowPlacement(windowSettingsPath(), m_placement);
}

}  // namespace eng
