// Gamepads through SDL's game-controller layer, turned into the keys every
// screen already answers: the d-pad or the left stick are the arrows, A is
// Enter, B the back key, the shoulder buttons Page Up and Page Down (a level
// picks the previous or next booster with them). Pads come and go while the
// game runs.
#pragma once

#include <SDL.h>

#include <functional>
#include <map>

#include "engine/Event.h"

namespace eng {

class GamepadInput {
public:
    using KeySink = std::function<void(KeyCode key, bool pressed)>;

    explicit GamepadInput(KeySink sink) : m_sink(std::move(sink)) {}
    ~GamepadInput();
    GamepadInput(const GamepadInput&) = delete;
    GamepadInput& operator=(const GamepadInput&) = delete;

    // Opens the pads already plugged in (their "added" events may have come
    // before the shell listened).
    void openAttached();
    // Answers whether the event was a gamepad's.
    bool handle(const SDL_Event& e);
    // Lets go of every held direction and button, as when the game goes to the background.
    void releaseAll();
    size_t openCount() const { return m_pads.size(); }

    // The key a button stands for (KEY_NONE: none).
    static KeyCode keyForButton(int button);

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        // The left stick's direction on each axis: -1, 0 or 1.
        int stick[2] = {0, 0};
    };
    void open(int deviceIndex);
    void close(SDL_JoystickID id);
    void moveStick(Pad& pad, int axis, int value);

    KeySink m_sink;
    std::map<SDL_JoystickID, Pad> m_pads;
};

}  // namespace eng
