// SDL key symbols -> the engine's key codes.
#pragma once

#include <cstdint>

#include "engine/Event.h"

namespace eng {

// Backspace is the engine's backspace key and Escape (or the AC Back key) the
// device's back key; keys the engine has no code for answer KEY_OTHER.
KeyCode keyCodeFromSdl(int32_t sdlKey);

}  // namespace eng
