/*
 * Translates SDL key symbols into engine key codes, by arithmetic for letters, digits and F1 to
 * F12, and through a table for the rest.
 */
#include "KeyMapping.h"

#include <SDL_keycode.h>

namespace eng {

KeyCode keyCodeFromSdl(int32_t sdlKey) {
    // The offset works because both sides number these keys in one unbroken run: SDLK_c is 2 past
    // SDLK_a and gives KEY_A + 2. The engine's letters, digits and function keys must each stay
    // consecutive.
    if (sdlKey >= SDLK_a && sdlKey <= SDLK_z) return KeyCode(int(KeyCode::KEY_A) + (sdlKey - SDLK_a));
    if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9) return KeyCode(int(KeyCode::KEY_0) + (sdlKey - SDLK_0));
    if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F12) return KeyCode(int(KeyCode::KEY_F1) + (sdlKey - SDLK_F1));
    switch (sdlKey) {
        case SDLK_BACKSPACE: return KeyCode::KEY_BACKSPACE;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::KEY_BACK;
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER: return KeyCode::KEY_ENTER;
        case SDLK_SPACE: return KeyCode::KEY_SPACE;
        case SDLK_TAB: return KeyCode::KEY_TAB;
        case SDLK_LEFT: return KeyCode::KEY_LEFT_ARROW;
        case SDLK_RIGHT: return KeyCode::KEY_RIGHT_ARROW;
        case SDLK_UP: return KeyCode::KEY_UP_ARROW;
        case SDLK_DOWN: return KeyCode::KEY_DOWN_ARROW;
        case SDLK_PAGEUP: return KeyCode::KEY_PG_UP;
        case SDLK_PAGEDOWN: return KeyCode::KEY_PG_DOWN;
        case SDLK_HOME: return KeyCode::KEY_HOME;
        case SDLK_END: return KeyCode::KEY_END;
        default: return KeyCode::KEY_OTHER;
    }
}

}  // namespace eng
