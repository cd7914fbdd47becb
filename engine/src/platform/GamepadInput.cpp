/*
 * Feeds game-controller events into a sink as key presses and releases. Device events open and
 * close the pads in m_pads, keyed by SDL's instance id, and button and stick events count only for
 * pads found there. Buttons go straight through keyForButton, while the left stick goes through
 * moveStick, which remembers a direction for each axis and reports just the changes.
 */
#include "GamepadInput.h"

#include <cstdlib>

#include "engine/Log.h"

namespace eng {

namespace {

// A stick counts as pushed past this, and as back in the middle below the
// second value, so a stick resting near the edge does not chatter.
constexpr int kStickPressed = 16000;
// Between the two values the direction stays as it was: 16000 presses the arrow, a drop to 9000
// keeps it held, and 7999 lets it go.
constexpr int kStickReleased = 8000;

KeyCode stickKey(int axis, int direction) {
    if (axis == 0) return direction < 0 ? KeyCode::KEY_LEFT_ARROW : KeyCode::KEY_RIGHT_ARROW;
    // SDL's stick y grows downwards.
    return direction < 0 ? KeyCode::KEY_UP_ARROW : KeyCode::KEY_DOWN_ARROW;
}

}  // namespace

GamepadInput::~GamepadInput() {
    // Each entry owns its controller, so a copied object would close the same ones twice.
    for (auto& [id, pad] : m_pads) SDL_GameControllerClose(pad.controller);
}

KeyCode GamepadInput::keyForButton(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::KEY_UP_ARROW;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::KEY_DOWN_ARROW;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::KEY_LEFT_ARROW;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::KEY_RIGHT_ARROW;
        case SDL_CONTROLLER_BUTTON_A:
        case SDL_CONTROLLER_BUTTON_START: return KeyCode::KEY_ENTER;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK: return KeyCode::KEY_BACK;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return KeyCode::KEY_PG_UP;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return KeyCode::KEY_PG_DOWN;
        default: return KeyCode::KEY_NONE;
    }
}

void GamepadInput::openAttached() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) open(i);
}

void GamepadInput::open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // A pad opened by openAttached can be announced again by its "added" event; the instance id
    // shows it is already here.
    if (m_pads.count(id)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        log("Desktop: gamepad %d did not open: %s", deviceIndex, SDL_GetError());
        return;
    }
    m_pads[id].controller = controller;
}

void GamepadInput::close(SDL_JoystickID id) {
    const auto it = m_pads.find(id);
    if (it == m_pads.end()) return;
    // A pad pulled out with the stick pushed must not leave an arrow held.
    moveStick(it->second, 0, 0);
    moveStick(it->second, 1, 0);
    // The entry goes last, since moveStick works on the Pad stored inside it.
    SDL_GameControllerClose(it->second.controller);
    m_pads.erase(it);
}

void GamepadInput::releaseAll() {
    for (auto& [id, pad] : m_pads) {
        moveStick(pad, 0, 0);
        moveStick(pad, 1, 0);
    }
}

// Takes a raw axis reading, or 0 to let the stick go, and calls the sink only when the direction
// changes, so a stream of motion events gives one press.
void GamepadInput::moveStick(Pad& pad, int axis, int value) {
    int direction = pad.stick[axis];
    if (std::abs(value) >= kStickPressed) {
        direction = value < 0 ? -1 : 1;
    } else if (std::abs(value) < kStickReleased) {
        direction = 0;
    }
    if (direction == pad.stick[axis]) return;
    // A stick flung from left to right can skip the middle, so the old arrow is released before
    // the new one is pressed.
    if (pad.stick[axis] != 0) m_sink(stickKey(axis, pad.stick[axis]), false);
    pad.stick[axis] = direction;
    if (direction != 0) m_sink(stickKey(axis, direction), true);
}

bool GamepadInput::handle(const SDL_Event& e) {
    switch (e.type) {
        // SDL puts a device index in "which" when a pad is added, but an instance id when it is
        // removed.
        case SDL_CONTROLLERDEVICEADDED: open(e.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: close(e.cdevice.which); return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            if (!m_pads.count(e.cbutton.which)) return true;
            const KeyCode key = keyForButton(e.cbutton.button);
            if (key != KeyCode::KEY_NONE) m_sink(key, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const auto it = m_pads.find(e.caxis.which);
            if (it == m_pads.end()) return true;
            // The right stick and the triggers match neither axis, and their events are swallowed
            // without a key.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) moveStick(it->second, 0, e.caxis.value);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) moveStick(it->second, 1, e.caxis.value);
            return true;
        }
        default: return false;
    }
}

}  // namespace eng
