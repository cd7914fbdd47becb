/*
 * Runs a table of SDL keycodes through eng::keyCodeFromSdl and compares each result with the
 * engine code listed beside it.
 */
#include <gtest/gtest.h>

#include <SDL_keyboard.h>

#include "platform/KeyMapping.h"

using eng::KeyCode;

TEST(KeyMapping, DesktopKeysBecomeEngineKeyCodes) {
    // Several SDL keys may share one engine code: Escape and AC_BACK both give KEY_BACK. The
    // letter, digit and function-key rows are the ends of their ranges, and F13, one past F12,
    // falls to KEY_OTHER.
    const std::pair<SDL_Keycode, KeyCode> cases[] = {
        {SDLK_BACKSPACE, KeyCode::KEY_BACKSPACE}, {SDLK_ESCAPE, KeyCode::KEY_BACK},
        {SDLK_AC_BACK, KeyCode::KEY_BACK},        {SDLK_RETURN, KeyCode::KEY_ENTER},
        {SDLK_KP_ENTER, KeyCode::KEY_ENTER},      {SDLK_SPACE, KeyCode::KEY_SPACE},
        {SDLK_a, KeyCode::KEY_A},                 {SDLK_z, KeyCode::KEY_Z},
        {SDLK_0, KeyCode::KEY_0},                 {SDLK_9, KeyCode::KEY_9},
        {SDLK_F1, KeyCode::KEY_F1},               {SDLK_F12, KeyCode::KEY_F12},
        {SDLK_LEFT, KeyCode::KEY_LEFT_ARROW},     {SDLK_DOWN, KeyCode::KEY_DOWN_ARROW},
        {SDLK_PAGEUP, KeyCode::KEY_PG_UP},        {SDLK_PAGEDOWN, KeyCode::KEY_PG_DOWN},
        {SDLK_HOME, KeyCode::KEY_HOME},           {SDLK_END, KeyCode::KEY_END},
        {SDLK_CAPSLOCK, KeyCode::KEY_OTHER},      {SDLK_F13, KeyCode::KEY_OTHER},
    };
    for (const auto& [sdl, engine] : cases) EXPECT_EQ(eng::keyCodeFromSdl(sdl), engine) << SDL_GetKeyName(sdl);
}
