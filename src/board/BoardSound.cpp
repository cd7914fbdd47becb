#include "board/BoardSound.h"

#include "board/KernelGame.h"
#include "engine/Audio.h"

void playBoardSound(const char* name) {
    if (KernelGame::sound_on) eng::AudioEngine::getInstance()->playEffect(name);
}
